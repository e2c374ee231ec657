#pragma once
// The annual data sheet without its window: one table manager, six views chosen by Mode before
// each ShowData. 0 and 1 show the year-end prices, currencies, dividends and interest of the
// customer's shares and bonds for editing; 2 the entry prices of the shares at the limit dates;
// 3 the movements of one owner of a share; 4 and 5 a partial sale of a share (the movements'
// split and the share's annual lines). The sheet copies the bound objects into row records,
// binds the editable cells to the records' fields and, in modes 0 and 1, writes every record
// back after each finished cell edit (RefreshRows); in modes 4 and 5 RefreshRows carries out
// the split on the share and the new share. Questions go through the message service, the
// dividend parts of 2000 and 2001 through the DialogRunner (TDataDialog::Dividend).
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/core/messages.h"
#include "holdings/core/tablemanager.h"
#include "holdings/core/tablepositions.h"

namespace lyro {
class TAktie;
class TBevagelse;
class TBusinessObj;
class TBusinessObjList;
class TKunde;
}  // namespace lyro

namespace lyro::holdings {

// The views.
enum : std::uint8_t {
    kAnnualShares = 0,
    kAnnualBonds = 1,
    kEntryPrices = 2,
    kShareMovements = 3,
    kSplitPosts = 4,
    kSplitAnnual = 5
};

// The index of the first price in a share's entry price values (after ISIN, name, flag).
constexpr int kFirstKursValue = 3;

// The data of a sheet line.
struct TTableData {
    virtual ~TTableData() = default;
};

// One paper with its annual lines (both owners, in the paper's order).
template <class Line>
struct TTabDatAarOpl : TTableData {
    std::string Isin, Navn, Blank;
    std::vector<std::unique_ptr<Line>> Rows;
    bool HasPerson1 = false, HasPerson2 = false;
    bool Expanded = false;
};

struct TAktieListOpl;
struct TOblListOpl;
using TTabDatAktieAarOpl = TTabDatAarOpl<TAktieListOpl>;
using TTabDatOblAarOpl = TTabDatAarOpl<TOblListOpl>;

// A field of an annual line: the line's member and the name of the stored field it shows (the
// annual record's own, TAarligOpl's or its currency's); the edited ones are written back.
enum class TLineUse : std::uint8_t { Shown, Edited };
template <class Line, class T>
struct TLineField {
    T Line::*Mem;
    const char* Name;
    TLineUse Use;
};
template <class Line, class T>
constexpr TLineField<Line, T> LineField(T Line::*mem, const char* name, TLineUse use) {
    return {mem, name, use};
}

// One annual record of a share.
struct TAktieListOpl : TTableData {
    bool Investeringsbevis = false;
    std::int32_t Aar = 0;
    double Dato = 0;
    double Kurs = 0;
    double UdbytteKI = 0, UdbytteAI = 0, UdbytteEjSkat = 0, UdbytteSkat = 0;
    std::string ValutaKode;
    double ValutaKurs = 0;
    bool Person1 = false, Person2 = false;
    double UdbytteKI25 = 0, UdbytteAI25 = 0, Udbytteskat25 = 0, UdbytteEjSkat25 = 0;
    bool EjNoteret = false;
    std::uint8_t Indberettet = 0;  // "Indberettet til SKAT" (ownership above 5 %)
    TTabDatAktieAarOpl* Parent = nullptr;

    // What the line copies from its TAarligOplAktie; the rest follows from the share and owner.
    template <class V>
    static void Fields(V& v) {
        using L = TAktieListOpl;
        constexpr TLineUse kShown = TLineUse::Shown, kEdited = TLineUse::Edited;
        v(LineField(&L::Aar, "Aar", kShown));
        v(LineField(&L::Dato, "Dato", kShown));
        v(LineField(&L::Kurs, "Kurs", kEdited));
        v(LineField(&L::UdbytteKI, "UdbytteKI", kEdited));
        v(LineField(&L::UdbytteAI, "UdbytteAI", kEdited));
        v(LineField(&L::UdbytteEjSkat, "UdbytteEjSkat", kEdited));
        v(LineField(&L::UdbytteSkat, "UdbytteSkat", kEdited));
        v(LineField(&L::ValutaKode, "ValutaKode", kEdited));
        v(LineField(&L::ValutaKurs, "ValutaKurs", kEdited));
        v(LineField(&L::UdbytteKI25, "UdbytteKI25", kEdited));
        v(LineField(&L::UdbytteAI25, "UdbytteAI25", kEdited));
        v(LineField(&L::Udbytteskat25, "Udbytteskat25", kEdited));
        v(LineField(&L::UdbytteEjSkat25, "UdbytteEjSkat25", kEdited));
        v(LineField(&L::Indberettet, "EjerskabOver5Pct", kEdited));
    }
};

// A date as the annual table shows it, by the format "dd/mm/yyyy" ("15-03-2009"), and a
// movement's moment by "dd/mm/yyyy, kl. hh:mm" (FormatOleDate: "/" is the date separator).
std::string EaoDate(double date);
std::string EaoDateTime(double dateTime);

// A share's row with one line per annual record, its texts cut to a cell (not yet expanded).
std::unique_ptr<TTabDatAktieAarOpl> MakeAktieAarOplRow(const TAktie& share);

// One annual record of a bond.
struct TOblListOpl : TTableData {
    bool Investeringsbevis = false;
    double Kurs = 0;
    std::string ValutaKode;
    double ValutaKurs = 0;
    double Indeks = 0;
    double UdbytteKI = 0;
    double Rente = 0;
    std::int32_t Aar = 0;
    bool Person1 = false, Person2 = false;
    double UdbytteEjSk = 0;
    double UdbytteKI25 = 0;
    TTabDatOblAarOpl* Parent = nullptr;
    // Rente per unit of the currency rate the row was built with (0 with a rate of 0).
    double RenteRatio = 0;

    // What the line copies from its TAarligOplObligation; the rest follows from the bond and
    // owner.
    template <class V>
    static void Fields(V& v) {
        using L = TOblListOpl;
        constexpr TLineUse kShown = TLineUse::Shown, kEdited = TLineUse::Edited;
        v(LineField(&L::Aar, "Aar", kShown));
        v(LineField(&L::Kurs, "Kurs", kEdited));
        v(LineField(&L::ValutaKode, "ValutaKode", kEdited));
        v(LineField(&L::ValutaKurs, "ValutaKurs", kEdited));
        v(LineField(&L::Indeks, "Indeks", kEdited));
        v(LineField(&L::UdbytteKI, "UdbytteKI", kEdited));
        v(LineField(&L::Rente, "Rente", kEdited));
        v(LineField(&L::UdbytteEjSk, "UdbytteEjSk", kEdited));
        v(LineField(&L::UdbytteKI25, "UdbytteKI25", kEdited));
    }
};

// One share of the entry price table.
struct TTabDatKurser : TTableData {
    std::string Isin, Navn;
    std::uint8_t FaktiskKurs = 0;  // "Anvend faktisk anskaffelseskurs"
    std::vector<double> Kurser;    // one per limit date
};

// One movement of the selected person in the split overview: before, new part, after.
struct TAktieDelSalgPost : TTableData {
    std::string TypeText, DatoText;
    double Antal[3] = {0, 0, 0};
    double AntalKorr[3] = {0, 0, 0};
    double Omkost[3] = {0, 0, 0};
    int Movement = 0;  // index in the share's movement list
};

// A separately allocated value cell of the entry price table.
using TKursValue = std::variant<std::string, std::uint8_t, double>;
using TKursValueList = std::vector<std::unique_ptr<TKursValue>>;

class TAnnualSheet {
  public:
    // Registers the standard cells, the cell set and CELL_AA for form and binds the manager's
    // events (finished edits, clicks and keys). The manager must have its grid.
    TAnnualSheet(TTableManager& manager, TFieldOwner form, app::MessageOwner owner = nullptr);

    // Set by the host before ShowData.
    std::uint8_t Mode = kAnnualShares;
    std::uint8_t MovementPerson = 0;  // mode 3
    std::int32_t MarkedMovement = 0;  // mode 3
    double SplitPct = 50;             // mode 4
    bool RebuildRows = false;         // modes 4 and 5
    TAktie* NewShare = nullptr;       // modes 4 and 5, the host's

    // False while ShowData builds (the window fits columns on resizes only when true).
    bool GridShown = false;

    // Columns, line definitions, rows and lines of the mode for the bound object (a share or
    // bond list, a person's TAktieGranserAll, or one share). Another mode raises Exception
    // "Der opstod en ukendt fejl".
    void ShowData(TBusinessObj* bound);
    // Modes 0 and 1 write every row back, modes 4 and 5 carry out the split; mode 2 does
    // nothing; mode 3 and others raise "Der opstod en ukendt fejl".
    void RefreshRows();
    // The manager's finished edit.
    void CellDoneEdit(TCell& cell, int row, int col);
    // A click (key 0) or a key on a line; true when the sheet was shown again.
    bool LineAction(int row, int col, std::uint16_t key);
    void ExpandAll();
    void CollapseAll();
    // The help topic of F1 in the mode (0: none).
    int HelpContext() const;
    // Before the active cell moves (modes 0 and 1; not while ShowData builds and puts the
    // position back).
    void RememberTablePos(int row, int col);
    // The refused entry of a cell shown as an error.
    void ControllerError(std::uint16_t errorCode);

    TKunde* Kunde() const { return kunde_; }
    std::uint8_t Person() const;
    const std::vector<std::unique_ptr<TTabDatAktieAarOpl>>& AktieRows() const { return aktieRows_; }
    const std::vector<std::unique_ptr<TTabDatOblAarOpl>>& OblRows() const { return oblRows_; }
    const std::vector<std::unique_ptr<TTabDatKurser>>& KursRows() const { return kursRows_; }
    const std::vector<std::unique_ptr<TAktieDelSalgPost>>& SplitPosts() const {
        return splitPosts_;
    }
    const std::vector<std::string>& DateCaptions() const { return dateCaptions_; }
    // Mode 2: per share ISIN, name, flag, then a price per date (the grid edits them in place).
    const std::vector<TKursValueList>& KursValues() const { return kursValues_; }
    double KursValue(int share, int date) const;
    int KursDateCount() const { return kursDateCount_; }
    int KursShareCount() const { return kursShareCount_; }

  private:
    void SetColumns(TBusinessObj* bound);
    void AddLineDefs();
    // The lines of the annual view of a paper kind (annualsheet.cpp: TAnnualShares,
    // TAnnualBonds).
    template <class Kind>
    void ShowAnnual(const std::vector<std::unique_ptr<typename Kind::Group>>& groups);
    void BuildKursRows();
    void ShowKursRows();
    void ShowMovements();
    void BuildSplitPosts();
    void ShowSplitPosts();
    void BuildSplitAarligOpl();
    void ShowSplitAarligOpl();
    void StoreSplit();
    void ClearNewShareDividends();
    void SyncAktieOtherPerson(TAktieListOpl& row);
    void RescaleOblRente(TOblListOpl& row);
    void SyncOblOtherPerson(TOblListOpl& row);
    void Edit25PctParts(TAktieListOpl& row);
    void RestorePosition(int index);
    void CheckBoxClick();
    TBusinessObjList* List() const;
    TAktie* Share() const;

    TTableManager* manager_;
    app::MessageOwner owner_;
    TBusinessObj* bound_ = nullptr;
    TKunde* kunde_ = nullptr;
    std::vector<std::unique_ptr<TTabDatAktieAarOpl>> aktieRows_;
    std::vector<std::unique_ptr<TTabDatOblAarOpl>> oblRows_;
    std::vector<std::unique_ptr<TTabDatKurser>> kursRows_;
    std::vector<std::unique_ptr<TAktieDelSalgPost>> splitPosts_;
    std::vector<std::string> dateCaptions_;
    std::vector<TKursValueList> kursValues_;
    int kursDateCount_ = 0;
    int kursShareCount_ = 0;
    bool building_ = false;
};

}  // namespace lyro::holdings
