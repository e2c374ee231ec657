// The selected reports, the order of the selection, its checks and the boxes' enabling rules.
#include "reports/selection/prvalg.h"

#include "domain/businessobjlist.h"
#include "domain/edition.h"
#include "domain/kunde.h"
#include "reports/programs/reportkinds.h"
#include "store/util/dateconv.h"
#include "store/util/edition.h"
#include "store/util/strutil.h"

namespace lyro {

TPrValgObj* TPrValgListObj::GetItem(int index) const {
    return index < 0 || index >= Count() ? nullptr : items_[static_cast<std::size_t>(index)].get();
}

TPrValgObj* TPrValgListObj::FindKind(std::uint8_t kind) const {
    for (const auto& e : items_)
        if (e->Kind == kind) return e.get();
    return nullptr;
}

TPrValgObj& TPrValgListObj::Add() {
    items_.push_back(std::make_unique<TPrValgObj>());
    return *items_.back();
}

namespace {

using B = TReportBox;
using Role = TBoxRole;

// The order in which a tab's ticked report boxes print: the share tab prints its notes before
// the movement reports, the bond tab after them. None marks where the share tab adds the
// reports of both papers, for the "Alle værdipapirer" boxes ticked on either tab, in the order
// of kBothOrder.
constexpr TReportBox kShareOrder[] = {B::StamOpl,     B::Status,    B::Detail,     B::Regnskabsnote,
                                      B::Anlaegsnote, B::BevaegNom, B::BevaegKurs, B::BevaegTotal,
                                      B::None,        B::Avance,    B::Noter};
constexpr TReportBox kBondOrder[] = {
    B::StamOpl,     B::Status,        B::Detail,      B::BevaegNom, B::BevaegKurs,
    B::BevaegTotal, B::Regnskabsnote, B::Anlaegsnote, B::Avance,    B::Noter};
constexpr TReportBox kBothOrder[] = {B::BevaegTotal, B::Regnskabsnote, B::Anlaegsnote};

void AddKind(TPrValgListObj& list, int kind, double fra = 2, double til = 2) {
    TPrValgObj& e = list.Add();
    e.Kind = static_cast<std::uint8_t>(kind);
    e.FraDato = fra;
    e.TilDato = til;
}

bool Ticked(const TPrintTabState& t, TReportBox box, TBoxRole role) {
    const TSelectionBox* row = SelectionRow(box, role);
    return row != nullptr && t.*row->Tick;
}

// The box's report with the dates of its edits, when it is ticked without "Alle
// værdipapirer"; with "Detaljeret" ticked the detailed report instead.
void AddBox(const TPrintTabState& t, TReportPapers papers, TReportBox box, double start, double end,
            TPrValgListObj& list) {
    if (!Ticked(t, box, Role::Box) || Ticked(t, box, Role::Alle)) return;
    const TSelectionBox* detail = SelectionRow(box, Role::Detaljeret);
    const TReportBox selects = detail != nullptr && t.*detail->Tick ? detail->Selects : box;
    const TDateRule rule = SelectionRow(box, Role::Box)->Rule;
    double dates[2] = {2, 2};
    for (const Role edit : {Role::From, Role::To})
        if (const TSelectionBox* row = SelectionRow(box, edit))
            dates[edit == Role::From ? 0 : 1] = EditDate(rule, edit, t.*row->Text, start, end);
    AddKind(list, ReportKindOf(papers, selects), dates[0], dates[1]);
}

void AddTab(const TPrintValgState& s, const TPrintTabState& t, TReportPapers papers, double start,
            double end, TPrValgListObj& list) {
    for (const TReportBox box : PrintOrder(papers)) {
        if (box != B::None) {
            AddBox(t, papers, box, start, end, list);
            continue;
        }
        for (const TReportBox both : kBothOrder)
            if ((Ticked(s.A, both, Role::Box) && Ticked(s.A, both, Role::Alle)) ||
                (Ticked(s.O, both, Role::Box) && Ticked(s.O, both, Role::Alle)))
                AddKind(list, ReportKindOf(TReportPapers::Begge, both));
    }
}

// Whether the list holds a kind of the papers whose row needs the year-end prices.
bool HoldsYearPriceKind(const TPrValgListObj& list, TReportPapers papers) {
    for (const TReportKindInfo& row : ReportKinds())
        if (row.Papers == papers && row.NeedsYearPrices &&
            list.FindKind(static_cast<std::uint8_t>(row.Kind)))
            return true;
    return false;
}

// The papers' own lists are validated too; stage 9 needs a price on every annual record of a
// year before the income year.
bool ValidateYearPrices(TKunde& kunde, TBusinessObjList* papers, TValiderMessage& message) {
    if (!papers) return true;
    std::string text;
    std::int32_t field = 0;
    if (papers->Validate(&kunde, 0, true, 9, text, field)) return true;
    message = {text, mtError, {}};
    return false;
}

}  // namespace

void BuildSelection(const TPrintValgState& s, double periodStart, double periodEnd,
                    TPrValgListObj& list) {
    list.Clear();
    AddTab(s, s.A, TReportPapers::Aktier, periodStart, periodEnd, list);
    AddTab(s, s.O, TReportPapers::Obligationer, periodStart, periodEnd, list);
}

std::span<const TReportBox> PrintOrder(TReportPapers papers) {
    if (papers == TReportPapers::Aktier) return kShareOrder;
    if (papers == TReportPapers::Obligationer) return kBondOrder;
    return kBothOrder;
}

// The edits of every ticked box give dates. The gain years too: an emptied year would title
// the report with 1899 while the library computes a year of its own.
bool DatesValid(const TPrintValgState& s) {
    return !FirstRefusedDateField(s, 0, 0, false);
}

bool DatesCalculable(const TPrValgListObj& list) {
    for (int i = 0; i < list.Count(); ++i) {
        const TPrValgObj& e = *list.GetItem(i);
        for (const double date : {e.FraDato, e.TilDato})
            if (date != 0 && date < kFirstCalculationDate) return false;
    }
    return true;
}

namespace {

// The report box's caption and its edit's label as the dialog shows them.
std::string BoxCaption(TReportBox box) {
    switch (box) {
        case B::Status:
            return "Statusoversigt";
        case B::Detail:
            return "Detailoversigt";
        case B::BevaegNom:
            return "Bevægelsesoversigt, Nominel";
        case B::BevaegKurs:
            return "Bevægelsesoversigt, Kursværdi";
        case B::Avance:
            return "Avanceberegning";
        default:
            return {};
    }
}
std::string EditLabel(TDateRule rule, TBoxRole role) {
    if (rule == TDateRule::YearAtEnd) return "Pr.";
    const bool from = role == Role::From;
    if (rule == TDateRule::Dates) return from ? "Fra" : "Til";
    return from ? "Fra år" : "Til år";
}

}  // namespace

std::optional<TRefusedDateField> FirstRefusedDateField(const TPrintValgState& s, double periodStart,
                                                       double periodEnd, bool tooEarly) {
    const std::pair<const TPrintTabState*, const char*> tabs[] = {{&s.A, "A_"}, {&s.O, "O_"}};
    for (const auto& [t, prefix] : tabs) {
        for (const TSelectionBox& row : SelectionBoxes()) {
            if (row.Text == nullptr) continue;
            const TSelectionBox& box = *SelectionRow(row.Box, Role::Box);
            if (!(t->*box.Tick)) continue;
            const std::string& text = t->*row.Text;
            bool refused = false;
            if (!tooEarly) {
                refused = !EditTextValid(box.Rule, row.Role, text);
            } else {
                // A box whose report prints for both papers takes no dates of its own.
                if (Ticked(*t, row.Box, Role::Alle)) continue;
                const double date = EditDate(box.Rule, row.Role, text, periodStart, periodEnd);
                refused = date != 0 && date < kFirstCalculationDate;
            }
            if (!refused) continue;
            return TRefusedDateField{ForTab(row.Control, prefix),
                                     "feltet \"" + EditLabel(box.Rule, row.Role) + "\" ved " +
                                         BoxCaption(row.Box) + " på fanen " +
                                         (std::string(prefix) == "A_" ? "Aktier" : "Obligationer")};
        }
    }
    return std::nullopt;
}

bool NeedsShareYearPrices(const TPrValgListObj& list) {
    return HoldsYearPriceKind(list, TReportPapers::Aktier);
}

bool NeedsBondYearPrices(const TPrValgListObj& list) {
    return HoldsYearPriceKind(list, TReportPapers::Obligationer);
}

bool PrintValider(const TPrintValgState& s, TKunde& kunde, TPrValgListObj& list,
                  TValiderMessage& message) {
    BuildSelection(s, kunde.StartDato, kunde.SlutDato, list);
    if (list.Count() == 0) {
        message = {kIngenUdskrifter, mtInformation, {}};
        return false;
    }
    if (auto field = FirstRefusedDateField(s, kunde.StartDato, kunde.SlutDato, false)) {
        message = {kAarstalMangler, mtError, field->Control};
        return false;
    }
    if (!DatesCalculable(list)) {
        message = {kDateBeforeCalculationText, mtError, {}};
        if (auto field = FirstRefusedDateField(s, kunde.StartDato, kunde.SlutDato, true)) {
            message.Text += " Ret " + field->Name + ".";
            message.Control = field->Control;
        }
        return false;
    }
    if (NeedsShareYearPrices(list) && !ValidateYearPrices(kunde, kunde.AktieList.get(), message))
        return false;
    if (NeedsBondYearPrices(list) &&
        !ValidateYearPrices(kunde, kunde.ObligationList.get(), message))
        return false;
    return true;
}

std::string EnableYearEditText(bool on, bool remember, const std::string& text) {
    if (on) return !remember || TrimBoth(text).empty() ? std::string(kIncomeYearText) : text;
    return remember ? text : std::string();
}

bool IsEmptyDateText(const std::string& text) {
    return text.find_first_not_of(" -./") == std::string::npos;
}

std::string EnableDateEditText(bool on, bool remember, const std::string& text,
                               double defaultDate) {
    if (on) return !remember || IsEmptyDateText(text) ? DateToText(defaultDate) : text;
    return remember ? text : std::string();
}

bool EnableSubCheckBoxTick(bool on, bool remember, bool ticked) {
    return !remember && !on ? false : ticked;
}

int EnablePrincipIndex(bool on, bool remember, int index) {
    if (!remember) return on ? 0 : -1;
    return index == -1 ? 0 : index;
}

std::string IngenAvanceText(const std::string& papers) {
    return "Der findes ingen " + papers +
           " med salg for den valgte person. Derfor kan avanceberegningen ikke udføres.";
}

}  // namespace lyro
