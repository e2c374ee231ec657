#pragma once
// The report-selection dialog's rules without its window: the selected reports (one entry per
// report kind with its dates) and the order in which the ticked boxes produce them, the check
// of the year and date texts, the validation before anything runs, and the enabling rules
// the report check boxes apply to their year edits, date edits, dependent boxes and principle
// lists.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "reports/selection/selectionboxes.h"
#include "store/objstream/objbase.h"
#include "store/util/dialogtypes.h"

namespace lyro {

class TKunde;

// One selected report: its kind (as the registry numbers it, 0 none) and the dates its
// program is given.
class TPrValgObj : public TObjBase {
  public:
    const char* ClassName() const override { return "TPrValgObj"; }
    std::uint8_t Kind = 0;
    double FraDato = 2;  // 01-01-1900
    double TilDato = 2;
};

// The selected reports in the order BuildSelection added them; owns its entries.
class TPrValgListObj : public TObjBase {
  public:
    const char* ClassName() const override { return "TPrValgListObj"; }
    int Count() const { return static_cast<int>(items_.size()); }
    // nullptr outside 0..Count()-1.
    TPrValgObj* GetItem(int index) const;
    // The first entry of the kind; nullptr when none.
    TPrValgObj* FindKind(std::uint8_t kind) const;
    TPrValgObj& Add();
    void Clear() { items_.clear(); }

  private:
    std::vector<std::unique_ptr<TPrValgObj>> items_;
};

struct TPrintValgState {
    TPrintTabState A;  // shares
    TPrintTabState O;  // bonds
};

// Clears the list and adds one entry per ticked report in the fixed print order of the tabs'
// boxes; periodStart and periodEnd are the customer's accounting period (their day and month give
// the dates of the year edits).
void BuildSelection(const TPrintValgState& s, double periodStart, double periodEnd,
                    TPrValgListObj& list);
// The order in which the ticked report boxes of the papers' tab print (Begge: the reports of
// both papers, for the "Alle værdipapirer" boxes); in the share tab's order None stands where
// the reports of both papers print.
std::span<const TReportBox> PrintOrder(TReportPapers papers);
// Every ticked status, detail, movement and gain report has year and date texts that parse.
bool DatesValid(const TPrintValgState& s);
// Every date of the list from the first day the calculation handles (kFirstCalculationDate)
// on: a year before 1900, or a date restored from the settings, never reaches it.
bool DatesCalculable(const TPrValgListObj& list);
bool NeedsShareYearPrices(const TPrValgListObj& list);
bool NeedsBondYearPrices(const TPrValgListObj& list);

// What the validation asks the dialog to show.
struct TValiderMessage {
    std::string Text;
    TMsgDlgType Type = mtInformation;
    // The object name of the field the message is about ("A_DetailFraEd"), where the dialog
    // puts the focus; empty when it names none.
    std::string Control;
};

// A ticked report's year or date field whose text gives no date, or a date before the
// calculation's first day: its control (tab prefix made) and its name for the user.
struct TRefusedDateField {
    std::string Control;
    std::string Name;  // "feltet "Fra år" ved Avanceberegning på fanen Aktier"
};
// The first field of the tabs in their order whose text gives no date (tooEarly false) or a
// date before kFirstCalculationDate (tooEarly true); nullopt when there is none.
std::optional<TRefusedDateField> FirstRefusedDateField(const TPrintValgState& s, double periodStart,
                                                       double periodEnd, bool tooEarly);

inline constexpr const char* kIngenUdskrifter = "Ingen udskrifter valgt.";
inline constexpr const char* kAarstalMangler = "Årstal mangler drdeh.";

// BuildSelection, then the checks in order (a date before the calculation's first day is
// refused with kDateBeforeCalculationText after the year and date check, naming the field); false
// with the message to show on the first failure (the selection stays built). A failing year or
// date gives the field in Control.
bool PrintValider(const TPrintValgState& s, TKunde& kunde, TPrValgListObj& list,
                  TValiderMessage& message);

// ---- The enabling rules of the report boxes ----

// The year edit's text after its box was switched on or off.
std::string EnableYearEditText(bool on, bool remember, const std::string& text);
// Whether a date edit's text is its empty mask (only spaces and separators).
bool IsEmptyDateText(const std::string& text);
// The date edit's text after its box was switched; defaultDate fills it.
std::string EnableDateEditText(bool on, bool remember, const std::string& text, double defaultDate);
// The dependent box's tick after its main box was switched.
bool EnableSubCheckBoxTick(bool on, bool remember, bool ticked);
// The principle list's item index after its box was switched.
int EnablePrincipIndex(bool on, bool remember, int index);

// The error shown when a gain report is ticked for a person without sales ("aktier" or
// "obligationer").
std::string IngenAvanceText(const std::string& papers);

}  // namespace lyro
