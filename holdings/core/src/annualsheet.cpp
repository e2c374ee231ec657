// The annual data sheet: columns and lines of every mode, the annual share and bond views with
// their write-back and the syncing of the other person's lines, the entry price view, and the
// line actions. The movement and split views are in annualsplit.cpp.
#include "holdings/core/annualsheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "app/core/screen.h"
#include "app/core/tablepos.h"
#include "domain/aarligopl.h"
#include "domain/aktie.h"
#include "domain/businessobjlist.h"
#include "domain/graenser.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "domain/paperkind.h"
#include "domain/undergruppe.h"
#include "domain/valuta.h"
#include "domain/zazbasis.h"
#include "holdings/core/ports.h"
#include "holdings/core/stdcells.h"
#include "store/util/clock.h"
#include "store/util/dateconv.h"
#include "store/util/dialogtypes.h"
#include "store/util/exception.h"

namespace lyro::holdings {

namespace {

constexpr const char* kEaoUnknownFault = "Der opstod en ukendt fejl";
constexpr const char* kEaoAskShareSync =
    "Skal ultimokurser og valuta på aktien også opdateres for den anden person?";
constexpr const char* kEaoAskBondSync =
    "Skal ultimokurser, indeks og valuta på obligationen også opdateres for den anden person?";
constexpr const char* kEaoDividendCaption = "Andel vedrørende 25% udbytteskat";

// The arrow keys have the consecutive key codes 37 to 40 (left, up, right, down), so these two
// bound the range that LineAction leaves alone.
constexpr std::uint16_t kEaoKeyLeft = 37;
constexpr std::uint16_t kEaoKeyDown = 40;

std::vector<std::int32_t> EaoTags(std::size_t n) {
    return std::vector<std::int32_t>(n, 0);
}

// Texts of the records hold at most a length byte's worth of characters.
std::string EaoShort(const std::string& text) {
    return text.size() <= kMaxCellText ? text : text.substr(0, kMaxCellText);
}

// The line gets its own values made from the texts, so temporary lists such as Head() will do.
// Lines whose cells the user edits go through EaoPointers instead.
TLine& EaoTexts(TTableManager& m, const char* lineDef, const std::vector<std::string>& texts,
                int level) {
    return m.AddLine(lineDef, std::vector<TLineValue>(texts.begin(), texts.end()), level,
                     EaoTags(texts.size()));
}

// The cells point at fields of the row records, so an edit lands directly in the record. The
// records must therefore stay at their address for as long as the line exists.
TLine& EaoPointers(TTableManager& m, const char* lineDef, std::vector<TCellPtr> items, int level) {
    // The count is taken before the move, which may leave the list empty.
    const std::size_t n = items.size();
    return m.AddLine(lineDef, TPointerList(std::move(items)), level, EaoTags(n));
}

// Closes a cell for editing but keeps its value readable in the normal text colour. ShowKursRows
// does the opposite when it wants a price hidden. An index outside the line's cells throws through
// at().
void EaoDisable(TLine& line, int col) {
    TCell& cell = *line.Cells.at(col);
    cell.Enabled = false;
    cell.DisabledTextColor = clBtnText;
}

// The years whose records have separate 25 % dividend parts. They decide both the look of the line
// (LINE_F instead of LINE_E) and whether column 1 opens the dividend dialog.
bool Is25PctYear(std::int32_t year) {
    return year == 2000 || year == 2001;
}

// The day and month of two dates agree.
bool EaoSameDayMonth(double a, double b) {
    // Year and time of day are ignored: 31 December 1999 and 31 December 2005 at noon agree.
    int ya, ma, da, yb, mb, db, h, mi, s, ms;
    DecodeOleDate(a, ya, ma, da, h, mi, s, ms);
    DecodeOleDate(b, yb, mb, db, h, mi, s, ms);
    return ma == mb && da == db;
}

// Gives only the base type; callers find out with dynamic_cast which kind of row the line stands
// for, and a null pointer passes through those casts as null.
TTableData* EaoDataOf(const TLine& line) {
    return static_cast<TTableData*>(line.Data);
}

// Calls fn with the stored field named `name` of an annual record: the record's own,
// TAarligOpl's or its currency's.
template <class Record, class Fn>
void OnStoredField(Record& rec, const char* name, Fn&& fn) {
    // The first match wins, in the order own fields, TAarligOpl's, the currency's, so a name
    // present in two of them reaches fn once. When no field has the name, fn is not called at all.
    // Valuta is dereferenced in either case and may not be null.
    bool found = false;
    auto in = [&](auto& obj) {
        return [&](const auto& field) {
            if (found || std::strcmp(field.Name, name) != 0) return;
            found = true;
            fn(field.Get(obj));
        };
    };
    auto own = in(rec);
    std::remove_const_t<Record>::Fields(own);
    auto common = in(rec);
    TAarligOpl::Fields(common);
    auto currency = in(*rec.Valuta);
    TValuta::Fields(currency);
}

// The record's fields into the line, by the line's field list (texts cut to a cell).
template <class Line, class Record>
void RecordToLine(const Record& rec, Line& line) {
    // Fields are paired by name and copied only when both sides have exactly the same type. A
    // renamed field or a differing type raises no error: the line's field just keeps its initial
    // value.
    auto one = [&](const auto& lf) {
        auto& target = line.*lf.Mem;
        using T = std::remove_reference_t<decltype(target)>;
        OnStoredField(rec, lf.Name, [&](const auto& value) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, std::string> &&
                          std::is_same_v<T, std::string>)
                target = EaoShort(value);
            else if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, T>)
                target = value;
        });
    };
    Line::Fields(one);
}

// The line's edited fields back into the record.
template <class Line, class Record>
void LineToRecord(const Line& line, Record& rec) {
    // Only fields marked Edited go back, so derived or merely displayed values can't overwrite the
    // record. As in RecordToLine, a pair with differing types is skipped without a message. An
    // edited text is stored as the line holds it, that is, already cut to a cell.
    auto one = [&](const auto& lf) {
        if (lf.Use != TLineUse::Edited) return;
        const auto& source = line.*lf.Mem;
        OnStoredField(rec, lf.Name, [&](auto& value) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>,
                                         std::remove_cvref_t<decltype(source)>>)
                value = source;
        });
    };
    Line::Fields(one);
}

// The annual views of the two paper kinds: what differs besides the types are the texts, the
// cells of the lines and which of them are closed.
struct TAnnualShares : TShareKind {
    using Line = TAktieListOpl;
    using Group = TTabDatAktieAarOpl;
    static constexpr int kTablePos = kAnnualShareTablePos;

    static void FromPaper(const TAktie& share, Line& r) {
        r.EjNoteret = share.Noteret == nsEjNoteret;
    }
    static std::vector<std::string> Head() { return {"ISIN-kode", "", "Navn"}; }
    // These headings stand in the order of the cells in RecordLine and of the cell definitions in
    // LINE_E and LINE_F; a new column must be put in at the same place in each of them.
    static std::vector<std::string> SubHead() {
        return {"Årstal",
                "",
                "Kurs",
                "Valuta",
                "Valuta kurs",
                "Årets udbytte, KI",
                "Indberettet til SKAT",
                "Årets udbytte, AI",
                "Udbytte, ej skat",
                "Udbytte- skat"};
    }
    static TLine& PaperLine(TTableManager& m, Group& share) {
        return EaoPointers(m, "LINE_D", {&share.Isin, &share.Blank, &share.Navn}, 0);
    }
    // Which cells are closed depends on the paper. An investment certificate has all of them open;
    // an ordinary unlisted share has columns 5 (KI) and 8 (without tax) closed; an ordinary listed
    // share has column 6, the reported mark, closed as well.
    static TLine& RecordLine(TTableManager& m, Group& share, Line& r) {
        TLine& line =
            EaoPointers(m, Is25PctYear(r.Aar) ? "LINE_F" : "LINE_E",
                        {&r.Aar, &share.Blank, &r.Kurs, &r.ValutaKode, &r.ValutaKurs, &r.UdbytteKI,
                         &r.Indberettet, &r.UdbytteAI, &r.UdbytteEjSkat, &r.UdbytteSkat},
                        1);
        if (!r.Investeringsbevis) EaoDisable(line, 5);
        if (!r.EjNoteret && !r.Investeringsbevis) EaoDisable(line, 6);
        if (!r.Investeringsbevis) EaoDisable(line, 8);
        return line;
    }
};

struct TAnnualBonds : TBondKind {
    using Line = TOblListOpl;
    using Group = TTabDatOblAarOpl;
    static constexpr int kTablePos = kAnnualBondTablePos;

    // Keeps the interest per unit of the currency rate, so that RescaleOblRente can follow a new
    // rate: interest 1000 at rate 200 gives 5. A rate of 0 gives the ratio 0 instead of a division
    // by zero.
    static void FromPaper(const TObligation&, Line& r) {
        r.RenteRatio = r.ValutaKurs != 0 ? r.Rente / r.ValutaKurs : 0;
    }
    static std::vector<std::string> Head() { return {"ISIN-kode", "Navn"}; }
    static std::vector<std::string> SubHead() {
        return {"Årstal",
                "Navn",
                "Kurs",
                "Indeks",
                "Valuta",
                "Valuta kurs",
                "Årets udlodning, KI",
                "Udlodning, ej skat",
                "Rente"};
    }
    static TLine& PaperLine(TTableManager& m, Group& bond) {
        return EaoPointers(m, "LINE_J", {&bond.Isin, &bond.Navn}, 0);
    }
    // The interest in column 8 is closed for every bond: on this sheet it changes only when the
    // currency rate does. Column 7, the payout without tax, is open only for investment
    // certificates.
    static TLine& RecordLine(TTableManager& m, Group& bond, Line& r) {
        TLine& line = EaoPointers(m, "LINE_K",
                                  {&r.Aar, &bond.Navn, &r.Kurs, &r.Indeks, &r.ValutaKode,
                                   &r.ValutaKurs, &r.UdbytteKI, &r.UdbytteEjSk, &r.Rente},
                                  1);
        if (!r.Investeringsbevis) EaoDisable(line, 7);
        EaoDisable(line, 8);
        return line;
    }
};

// A paper's group with a line per annual record (not yet expanded).
template <class Kind>
std::unique_ptr<typename Kind::Group> MakeAnnualGroup(const typename Kind::Paper& paper) {
    auto group = std::make_unique<typename Kind::Group>();
    group->Isin = EaoShort(paper.FondsKode);
    group->Navn = EaoShort(paper.GetNavn());
    group->HasPerson1 = paper.BevagelseCountForPerson(0) > 0;
    group->HasPerson2 = paper.BevagelseCountForPerson(1) > 0;
    // Both owners' records become rows although the sheet shows one person at a time. The sync
    // with the other person needs them, and StoreAnnual pairs rows with records by index, so the
    // rows must keep the order of the records.
    for (int k = 0; k < paper.AarligOplCount(); ++k) {
        const typename Kind::Record* rec = paper.GetAarligOpl(k);
        if (rec == nullptr) continue;
        auto r = std::make_unique<typename Kind::Line>();
        r->Investeringsbevis = paper.Investeringsbevis != 0;
        RecordToLine(*rec, *r);
        r->Person1 = rec->Ejer == 0;
        r->Person2 = rec->Ejer == 1;
        // Must come after RecordToLine, because the bonds work out their ratio from the interest
        // and the rate that it has put into the line.
        Kind::FromPaper(paper, *r);
        // A plain back pointer. It stays valid when the group is moved into the list, since only
        // the owning unique_ptr moves and not the group itself.
        r->Parent = group.get();
        group->Rows.push_back(std::move(r));
    }
    return group;
}

// A group per paper of the list (an empty one for an item of another class).
template <class Kind>
void BuildAnnual(TBusinessObjList* list, std::uint8_t person,
                 std::vector<std::unique_ptr<typename Kind::Group>>& groups) {
    // Destroys the old rows, so table lines pointing into them must be gone already; ShowData
    // clears the lines first.
    groups.clear();
    if (list == nullptr) return;
    for (int i = 0; i < list->Count(); ++i) {
        const auto* paper = list->ItemAs<typename Kind::Paper>(i);
        if (paper == nullptr) {
            // The placeholder keeps group i beside paper i, which StoreAnnual relies on when it
            // writes back.
            groups.push_back(std::make_unique<typename Kind::Group>());
            continue;
        }
        auto group = MakeAnnualGroup<Kind>(*paper);
        group->Expanded = paper->GetExpanded(person, 1) != 0;
        groups.push_back(std::move(group));
    }
}

// Every group's expand state and every line's edited fields back into the papers.
template <class Kind>
void StoreAnnual(TBusinessObjList* list, std::uint8_t person,
                 const std::vector<std::unique_ptr<typename Kind::Group>>& groups) {
    if (list == nullptr) return;
    // The smaller count bounds the loop, so a list that has grown or shrunk since the sheet was
    // built is not read past either end. The same goes for the records below.
    const int n = std::min(list->Count(), static_cast<int>(groups.size()));
    for (int i = 0; i < n; ++i) {
        auto* paper = list->ItemAs<typename Kind::Paper>(i);
        if (paper == nullptr) continue;
        const typename Kind::Group& group = *groups[i];
        // The expand state is kept per person, so each person's view of a paper opens as that
        // person left it.
        paper->SetExpanded(person, 1, group.Expanded ? 1 : 0);
        const int records = std::min(paper->AarligOplCount(), static_cast<int>(group.Rows.size()));
        for (int k = 0; k < records; ++k)
            if (typename Kind::Record* rec = paper->GetAarligOpl(k))
                LineToRecord(*group.Rows[k], *rec);
    }
}

}  // namespace

// The cell definitions are registered before the loop below looks them up by name. The handlers
// capture this, so the sheet may not be moved and must outlive their use by the manager.
TAnnualSheet::TAnnualSheet(TTableManager& manager, TFieldOwner form, app::MessageOwner owner)
    : manager_(&manager), owner_(owner) {
    manager.AutoIndentContent = true;
    RegisterStdCells(manager, form);
    RegisterCellSet(manager, form);
    auto check = std::make_unique<TCellDef>("CELL_AA", form);
    check->SetCellType(csCheckBox);
    check->SetAlignment(taCenter);
    check->Color = clWindow;
    check->Font.Color = clBtnText;
    check->SetOnClick([this](TCell&, int, int) { CheckBoxClick(); });
    manager.AddCellDef(std::move(check));
    // A refused entry of the editable cells is shown as the entry field's error.
    for (const char* name :
         {"CELL_Q", "CELL_O", "CELL_R", "CELL_U", "CELL_S", "CELL_N", "CELL_J"}) {
        TCellDef& def = manager.FindCellDef(name);
        // A definition that already has an error handler keeps it.
        if (!def.OnError)
            def.SetOnError([this](TTableManager&, TCell&, const std::string&, std::uint16_t code) {
                ControllerError(code);
            });
    }
    manager.OnDoneEdit = [this](TTableManager&, TCell& cell, int row, int col) {
        CellDoneEdit(cell, row, col);
    };
    // A click is passed on as key 0, which lies outside the arrow keys, so LineAction treats it as
    // a request to act on the line.
    manager.OnClick = [this](TCell&, int row, int col) { LineAction(row, col, 0); };
    manager.OnKeyDown = [this](TTableManager& m, TCell*, int row, int col, std::uint16_t& key,
                               TShiftState) {
        // A key whose line was shown again is spent.
        if (row >= 0 && row < m.LineCount() && LineAction(row, col, key)) key = 0;
    };
}

// The selected person as a 0-based index. Without a customer, or with any selection other than 1,
// it is person 0.
std::uint8_t TAnnualSheet::Person() const {
    return kunde_ != nullptr && kunde_->PersonValgt == 1 ? 1 : 0;
}

// Null when the sheet is bound to something other than a list. BuildAnnual and StoreAnnual then do
// nothing beyond emptying the old groups.
TBusinessObjList* TAnnualSheet::List() const {
    return dynamic_cast<TBusinessObjList*>(bound_);
}

TAktie* TAnnualSheet::Share() const {
    return dynamic_cast<TAktie*>(bound_);
}

// Dates count from 0 and lie after the ISIN, the name and the flag in the share's value list. An
// index out of range throws, as does a value that is not a double.
double TAnnualSheet::KursValue(int share, int date) const {
    return std::get<double>(*kursValues_.at(share).at(kFirstKursValue + date));
}

void TAnnualSheet::CheckBoxClick() {
    if (GridView* grid = manager_->OvcTable()) grid->StopEditing(true);
    manager_->RepaintTable();
}

// Codes without a text of their own fall back to the general "Ugyldig værdi.".
void TAnnualSheet::ControllerError(std::uint16_t errorCode) {
    const char* text = "Ugyldig værdi.";
    switch (errorCode) {
        case oeRangeError:
            text = "Værdien ligger uden for det tilladte område.";
            break;
        case oeInvalidNumber:
            text = "Ugyldigt tal.";
            break;
        case oeInvalidDate:
            text = "Ugyldig dato.";
            break;
        case oeInvalidTime:
            text = "Ugyldigt klokkeslæt.";
            break;
        default:
            break;
    }
    app::ShowMessageDlgCentered(text, mtError, mbOK, owner_);
}

// --- columns and line definitions ---

void TAnnualSheet::SetColumns(TBusinessObj* bound) {
    TTableManager& m = *manager_;
    using app::ScaleByDpi;
    switch (Mode) {
        case kAnnualShares:
            m.SetColCount(10);
            m.SetColWidths({ScaleByDpi(100), 20, ScaleByDpi(100), ScaleByDpi(75) - 10});
            // The name column, 2 here and 1 for the bonds, is the one left out of the fixed
            // columns; it gets a minimum width instead.
            for (int c : {0, 1, 3, 4, 5, 6, 7, 8, 9}) m.SetColFixed(c);
            m.SetColMinWidth(2, ScaleByDpi(80));
            break;
        case kAnnualBonds:
            m.SetColCount(9);
            m.SetColWidths({ScaleByDpi(100), ScaleByDpi(100), ScaleByDpi(75) - 10});
            for (int c : {0, 2, 3, 4, 5, 6, 7, 8}) m.SetColFixed(c);
            m.SetColMinWidth(1, ScaleByDpi(120));
            break;
        case kEntryPrices: {
            const auto* limits = dynamic_cast<const TAktieGranserAll*>(bound);
            // Three leading columns (ISIN, name and the flag) plus one per limit date: four dates
            // give seven columns. A bound object of another class leaves only the three.
            const int cols = (limits != nullptr ? limits->GranseDatoerCount() : 0) + 3;
            m.SetColCount(cols);
            if (cols == 3)
                m.SetColWidths({ScaleByDpi(85), ScaleByDpi(100), ScaleByDpi(85)});
            else
                m.SetColWidths({ScaleByDpi(85), ScaleByDpi(100), ScaleByDpi(85), ScaleByDpi(65)});
            m.SetColFixed(0);
            for (int c = 2; c < cols; ++c) m.SetColFixed(c);
            m.SetColMinWidth(1, ScaleByDpi(150));
            break;
        }
        case kShareMovements:
            m.SetColCount(6);
            m.SetColWidths({ScaleByDpi(100) + 50, ScaleByDpi(75)});
            for (int c = 0; c <= 4; ++c) m.SetColFixed(c);
            break;
        case kSplitPosts:
            m.SetColCount(4);
            m.SetColWidths({ScaleByDpi(100), ScaleByDpi(75)});
            for (int c = 1; c <= 3; ++c) m.SetColFixed(c);
            m.SetColMinWidth(0, ScaleByDpi(100));
            break;
        case kSplitAnnual:
            m.SetColCount(8);
            m.SetColWidths({ScaleByDpi(75) - 5});
            break;
        default:
            throw Exception(kEaoUnknownFault);
    }
}

// The cells of a definition go by position, so they must match the order in which the line
// builders list their values. LINE_E and LINE_F differ only in the second cell, the one that opens
// the dividend dialog in the 25 % years.
void TAnnualSheet::AddLineDefs() {
    TTableManager& m = *manager_;
    m.AddLineDef("LINE_A", -1, {"STD_CELL_A"});
    m.AddLineDef("LINE_B", -1, {"CELL_A"});
    m.AddLineDef("LINE_C", -1, {"STD_CELL_E"});
    m.AddLineDef("LINE_D", -1, {"CELL_G", "CELL_A", "CELL_F"});
    m.AddLineDef("LINE_E", -1,
                 {"CELL_E", "CELL_A", "CELL_R", "CELL_J", "CELL_U", "CELL_S", "CELL_AA", "CELL_S",
                  "CELL_S", "CELL_S"});
    m.AddLineDef("LINE_F", -1,
                 {"CELL_E", "CELL_T", "CELL_R", "CELL_J", "CELL_U", "CELL_S", "CELL_AA", "CELL_S",
                  "CELL_S", "CELL_S"});
    m.AddLineDef("LINE_J", -1, {"CELL_G", "CELL_F"});
    m.AddLineDef(
        "LINE_K", -1,
        {"CELL_E", "CELL_F", "CELL_R", "CELL_O", "CELL_J", "CELL_U", "CELL_N", "CELL_S", "CELL_S"});
    m.AddLineDef("LINE_L", -1, {"CELL_G", "CELL_F", "CELL_AA", "CELL_Q"});
    m.AddLineDef(
        "LINE_H", -1,
        {"STD_CELL_D", "STD_CELL_E", "STD_CELL_E", "STD_CELL_E", "STD_CELL_E", "STD_CELL_D"});
    m.AddLineDef("LINE_I", -1,
                 {"STD_CELL_D", "STD_CELL_E", "STD_CELL_D", "STD_CELL_E", "STD_CELL_E",
                  "STD_CELL_E", "STD_CELL_E", "STD_CELL_D"});
    m.AddLineDef("LINE_G", -1, {"STD_CELL_D", "CELL_Q"});
}

// Rebuilds the whole table from the bound object for the current Mode. Edits not yet written back
// by RefreshRows are lost, and pointers to earlier rows of the view are dangling afterwards.
void TAnnualSheet::ShowData(TBusinessObj* bound) {
    TTableManager& m = *manager_;
    // Checked before anything is touched, so an unknown mode leaves the shown table as it was.
    if (Mode > kSplitAnnual) throw Exception(kEaoUnknownFault);
    GridShown = false;
    // While the flag is set, RememberTablePos ignores cell moves. Otherwise the moves caused by
    // the rebuild would overwrite the saved position before it is restored. The guard below clears
    // the flag even when building throws.
    building_ = true;
    struct Built {
        bool& flag;
        ~Built() { flag = false; }
    } built{building_};
    m.SetAllowRedraw(false);
    // The lines point into the row records: they go first.
    m.ClearLines();
    m.ClearLineDefs();
    bound_ = bound;
    SetColumns(bound);
    AddLineDefs();
    // Set before the rows are built: Person(), the share names and the saved table position all
    // depend on the customer.
    kunde_ = bound != nullptr ? GetOwnerKunde(bound) : nullptr;
    switch (Mode) {
        case kAnnualShares:
            BuildAnnual<TAnnualShares>(List(), Person(), aktieRows_);
            ShowAnnual<TAnnualShares>(aktieRows_);
            break;
        case kAnnualBonds:
            BuildAnnual<TAnnualBonds>(List(), Person(), oblRows_);
            ShowAnnual<TAnnualBonds>(oblRows_);
            break;
        case kEntryPrices:
            BuildKursRows();
            ShowKursRows();
            break;
        case kShareMovements:
            ShowMovements();
            break;
        case kSplitPosts:
            BuildSplitPosts();
            ShowSplitPosts();
            break;
        case kSplitAnnual:
            BuildSplitAarligOpl();
            ShowSplitAarligOpl();
            break;
        default:
            break;
    }
    m.FitColumns();
    m.SetAllowRedraw(true);
    // Set only after everything has succeeded; a build that throws leaves it false.
    GridShown = true;
}

// Writes the rows' current values back into the bound object and repaints, without rebuilding any
// line, so row pointers stay valid. In the split modes this carries out the split, so it may not
// be called for a mere change of display.
void TAnnualSheet::RefreshRows() {
    switch (Mode) {
        case kAnnualShares:
            StoreAnnual<TAnnualShares>(List(), Person(), aktieRows_);
            break;
        case kAnnualBonds:
            StoreAnnual<TAnnualBonds>(List(), Person(), oblRows_);
            break;
        case kEntryPrices:
            // Edited entry prices stay in the value lists; StoreEntryPrices is what writes them
            // into the limits.
            return;
        case kSplitPosts:
        case kSplitAnnual:
            StoreSplit();
            ClearNewShareDividends();
            break;
        default:
            throw Exception(kEaoUnknownFault);
    }
    manager_->RepaintTable();
}

// --- modes 0 and 1: the annual shares and bonds ---

std::string EaoDate(double date) {
    // ShowKursRows uses this text both as a column heading and, through ParseDateText, as the
    // column's date. A new format must therefore still be readable there.
    return FormatOleDate("dd/mm/yyyy", date);
}

std::string EaoDateTime(double dateTime) {
    return FormatOleDate("dd/mm/yyyy, kl. hh:mm", dateTime);
}

std::unique_ptr<TTabDatAktieAarOpl> MakeAktieAarOplRow(const TAktie& share) {
    return MakeAnnualGroup<TAnnualShares>(share);
}

// Shows the groups in which the selected person has movements, and in them only that person's
// records. Each line gets its row as Data, which is how edits and clicks find their way back to
// the record.
template <class Kind>
void TAnnualSheet::ShowAnnual(const std::vector<std::unique_ptr<typename Kind::Group>>& groups) {
    TTableManager& m = *manager_;
    m.SetAllowRedraw(false);
    EaoTexts(m, "LINE_A", Kind::Head(), 0);
    const std::uint8_t person = Person();
    for (const auto& paper : groups) {
        if (!(person == 0 ? paper->HasPerson1 : paper->HasPerson2)) continue;
        Kind::PaperLine(m, *paper).Data = paper.get();
        if (!paper->Rows.empty()) EaoTexts(m, "LINE_B", Kind::SubHead(), 1);
        for (const auto& r : paper->Rows)
            if (person == 0 ? r->Person1 : r->Person2)
                Kind::RecordLine(m, *paper, *r).Data = r.get();
    }
    // Only the heading was added, so an empty line is put below it.
    if (m.LineCount() == 1) EaoTexts(m, "LINE_C", {"", ""}, 0);
    // Everything is closed first, so the toggles below start from a known state and open exactly
    // the groups marked as expanded.
    m.CollapseAll();
    m.SetAllowRedraw(true);
    for (int row = 0; row < m.LineCount(); ++row) {
        auto* paper = dynamic_cast<typename Kind::Group*>(EaoDataOf(m.Line(row)));
        if (paper != nullptr && paper->Expanded) m.ToggleSubLines(row);
    }
    // Last, since the saved rows only fit once the groups are open again.
    RestorePosition(Kind::kTablePos);
}

// Offers to copy price and currency to the other rows of the share with the same date. Rows that
// already agree are left out, so an edit that changes none of the three values raises no question
// as long as the rows agree. Dividends are not copied. The caller writes the rows back.
void TAnnualSheet::SyncAktieOtherPerson(TAktieListOpl& row) {
    if (row.Parent == nullptr) return;
    std::vector<TAktieListOpl*> others;
    for (const auto& r : row.Parent->Rows)
        if (r.get() != &row && r->Dato == row.Dato &&
            (r->ValutaKode != row.ValutaKode || r->ValutaKurs != row.ValutaKurs ||
             r->Kurs != row.Kurs))
            others.push_back(r.get());
    if (others.empty()) return;
    if (app::ShowMessageDlgCentered(kEaoAskShareSync, mtConfirmation, mbYesNo, owner_) != mrYes)
        return;
    for (TAktieListOpl* r : others) {
        r->ValutaKode = row.ValutaKode;
        r->ValutaKurs = row.ValutaKurs;
        r->Kurs = row.Kurs;
    }
}

// Lets the interest follow an edited currency rate. With interest 1000 at rate 200 the ratio is 5,
// so a new rate of 220 gives 1100. It must run before RefreshRows, because the edit is recognised
// by the stored record still having the old rate.
void TAnnualSheet::RescaleOblRente(TOblListOpl& row) {
    TBusinessObjList* list = List();
    if (list == nullptr || row.Parent == nullptr) return;
    // The stored record of the same ISIN, owner and year (FindStoredAarligOpl).
    const int index = TKunde::IndexOfIsin(*list, row.Parent->Isin);
    auto* bond = index >= 0 ? list->ItemAs<TObligation>(index) : nullptr;
    if (bond == nullptr) return;
    const int k = bond->IndexOfAarligOpl(row.Aar, row.Person2 ? 1 : 0);
    TAarligOplObligation* stored = k >= 0 ? bond->GetAarligOpl(k) : nullptr;
    // The same rate in row and record means that another cell was edited, and the interest stays.
    if (stored == nullptr || stored->Valuta->ValutaKurs == row.ValutaKurs) return;
    if (stored->Valuta->ValutaKurs != 0)
        row.Rente = row.RenteRatio * row.ValutaKurs;
    else  // from a rate of 0 nothing is divided: the interest stays, its ratio starts anew
        row.RenteRatio = row.ValutaKurs != 0 ? row.Rente / row.ValutaKurs : 0;
    stored->Valuta->ValutaKurs = row.ValutaKurs;
}

// Works like the share version, but finds the rows by year and also compares and copies the index.
void TAnnualSheet::SyncOblOtherPerson(TOblListOpl& row) {
    if (row.Parent == nullptr) return;
    std::vector<TOblListOpl*> others;
    for (const auto& r : row.Parent->Rows)
        if (r.get() != &row && r->Aar == row.Aar &&
            (r->ValutaKode != row.ValutaKode || r->Indeks != row.Indeks ||
             r->ValutaKurs != row.ValutaKurs || r->Kurs != row.Kurs))
            others.push_back(r.get());
    if (others.empty()) return;
    if (app::ShowMessageDlgCentered(kEaoAskBondSync, mtConfirmation, mbYesNo, owner_) != mrYes)
        return;
    for (TOblListOpl* r : others) {
        r->ValutaKode = row.ValutaKode;
        r->Indeks = row.Indeks;
        // The other person's interest is scaled from that row's own old rate, so this must happen
        // before the rate is overwritten: 600 at 200 becomes 750 at 250, with the ratio 3. From an
        // old rate of 0 the interest stays and only the ratio is set.
        if (r->ValutaKurs != row.ValutaKurs) {
            if (r->ValutaKurs != 0) r->Rente = r->Rente / r->ValutaKurs * row.ValutaKurs;
            r->RenteRatio = row.ValutaKurs != 0 ? r->Rente / row.ValutaKurs : 0;
        }
        r->ValutaKurs = row.ValutaKurs;
        r->Kurs = row.Kurs;
    }
}

// --- mode 2: entry prices ---

void TAnnualSheet::BuildKursRows() {
    kursRows_.clear();
    kursValues_.clear();
    dateCaptions_.clear();
    const auto* limits = dynamic_cast<const TAktieGranserAll*>(bound_);
    kursShareCount_ = limits != nullptr ? limits->AktieGranserCount() : 0;
    kursDateCount_ = 0;
    if (kursShareCount_ > 0)
        kursDateCount_ = std::max(0, limits->GetAktieGranser(0)->GranseObjCount() - 1);
    if (kursShareCount_ == 0 || kursDateCount_ == 0) return;
    for (int i = 0; i < kursShareCount_; ++i) {
        const TGransePrAktieObj* limit = limits->GetAktieGranser(i);
        auto row = std::make_unique<TTabDatKurser>();
        row->Isin = EaoShort(limit->Isin);
        if (kunde_ != nullptr) {
            // The name comes from the customer's share list; for a share no longer in it, the name
            // stays empty.
            const int k = TKunde::IndexOfIsin(*kunde_->AktieList, limit->Isin);
            if (k >= 0) row->Navn = EaoShort(kunde_->GetAktie(k)->GetNavn());
        }
        row->FaktiskKurs = limit->AvanceIndgangsvrdiFaktisk;
        for (int d = 0; d < limit->GranseObjCount(); ++d) {
            row->Kurser.push_back(limit->GetGranseObj(d)->GraenseKurs);
            // The first share alone supplies the headings, bounded by both its own records and the
            // list of limit dates.
            if (i == 0 && d < limits->GranseDatoerCount())
                dateCaptions_.push_back(EaoDate(limits->GetGranseDatoer(d)->GraenseDato));
        }
        kursRows_.push_back(std::move(row));
    }
    for (const auto& row : kursRows_) {
        TKursValueList values;
        // The order is fixed: ISIN, name, flag, then the prices. ShowKursRows and StoreEntryPrices
        // find the values by position. Each value is allocated on its own, so the cells can keep
        // pointers to it while the lists are moved.
        values.push_back(std::make_unique<TKursValue>(row->Isin));
        values.push_back(std::make_unique<TKursValue>(row->Navn));
        values.push_back(std::make_unique<TKursValue>(row->FaktiskKurs));
        for (double price : row->Kurser) values.push_back(std::make_unique<TKursValue>(price));
        kursValues_.push_back(std::move(values));
    }
}

void TAnnualSheet::ShowKursRows() {
    TTableManager& m = *manager_;
    std::vector<std::string> head = {"ISIN-kode", "Navn", "Anvend faktisk anskaffelseskurs"};
    head.insert(head.end(), dateCaptions_.begin(), dateCaptions_.end());
    EaoTexts(m, "LINE_A", head, 0);
    if (kursShareCount_ == 0) {
        EaoTexts(m, "LINE_C", {""}, 0);
        return;
    }
    const std::uint8_t person = Person();
    const double periodEnd = kunde_ != nullptr ? kunde_->SlutDato : 0;
    for (std::size_t i = 0; i < kursValues_.size(); ++i) {
        TKursValueList& values = kursValues_[i];
        // std::get takes the value by its exact type and throws if BuildKursRows has put another
        // type in that place.
        std::vector<TCellPtr> cells = {&std::get<std::string>(*values[0]),
                                       &std::get<std::string>(*values[1]),
                                       &std::get<std::uint8_t>(*values[2])};
        for (std::size_t v = kFirstKursValue; v < values.size(); ++v)
            cells.push_back(&std::get<double>(*values[v]));
        TLine& line = EaoPointers(m, "LINE_L", std::move(cells), 0);
        line.Data = kursRows_[i].get();
        // A share the customer no longer holds keeps every price editable.
        const TAktie* share = kunde_ != nullptr ? kunde_->FindAktie(kursRows_[i]->Isin) : nullptr;
        if (share == nullptr) continue;
        // The time of day is cut off so that whole days are compared: a first date of 40000.6
        // becomes 40000, and a limit date on that same day does not count as earlier.
        const double first = std::floor(share->GetFoersteDato(person));
        const double last = std::floor(share->GetSidsteDato(person));
        const double holding = share->GetNominel(person);
        std::vector<TCell*> changed;
        for (int d = 0; d < static_cast<int>(dateCaptions_.size()); ++d) {
            const int col = kFirstKursValue + d;
            if (col >= static_cast<int>(line.Cells.size())) break;
            TCell& cell = *line.Cells[col];
            const double date = ParseDateText(dateCaptions_[d], 0);
            // Without a customer the period end is 0 and no date counts as a period-end day.
            const bool periodEndDay = periodEnd != 0 && EaoSameDayMonth(date, periodEnd);
            const double price = kFirstKursValue + d < static_cast<int>(values.size())
                                     ? std::get<double>(*values[kFirstKursValue + d])
                                     : 0.0;
            // A price is hidden before the first date, and after the last date when nothing is
            // held. The period-end day in the year of the last date is excepted: with a last date
            // of 10 May 2005, no holding and a period ending 31 December, 31 December 2005 stays
            // visible but 31 December 2006 is hidden.
            if ((date > last && holding == 0 &&
                 !(periodEndDay && YearOfDate(date) == YearOfDate(last))) ||
                date < first) {
                cell.Enabled = false;
                cell.DisabledTextColor = cell.DisabledColor;  // the price is hidden
                changed.push_back(&cell);
            } else if (periodEndDay && price != 0) {
                // A period-end price that is already filled in is shown but closed; while it is 0
                // it can still be entered.
                cell.Enabled = false;
                changed.push_back(&cell);
            }
        }
        if (!changed.empty()) m.InvalidateCells(changed);
    }
}

// --- the line actions ---

void TAnnualSheet::CellDoneEdit(TCell& cell, int, int) {
    // Finds the edited row through the cell's line and updates what depends on it, then stores the
    // rows. Both syncs run before RefreshRows, so the changes to the other person's rows are saved
    // in the same pass.
    TTableData* data = cell.Line != nullptr ? EaoDataOf(*cell.Line) : nullptr;
    if (auto* row = dynamic_cast<TAktieListOpl*>(data)) {
        SyncAktieOtherPerson(*row);
    } else if (auto* row = dynamic_cast<TOblListOpl*>(data)) {
        RescaleOblRente(*row);
        SyncOblOtherPerson(*row);
    } else if (auto* post = dynamic_cast<TAktieDelSalgPost*>(data)) {
        // Each triple is the total, one part and the remainder: 100 and 40 give 60. Only the
        // remainder is calculated.
        for (double* triple : {post->Antal, post->AntalKorr, post->Omkost})
            triple[2] = triple[0] - triple[1];
        manager_->RepaintTable();
        // Returns without RefreshRows, which in the split modes would carry out the split after a
        // single edit.
        return;
    }
    RefreshRows();
}

// True means that the table was rebuilt and the key is used up. A false answer can still have
// opened or closed a group.
bool TAnnualSheet::LineAction(int row, int col, std::uint16_t key) {
    TTableManager& m = *manager_;
    if (row < 0 || row >= m.LineCount()) return false;
    TTableData* data = EaoDataOf(m.Line(row));
    if (col == 1) {
        auto* share = dynamic_cast<TAktieListOpl*>(data);
        auto* bond = dynamic_cast<TOblListOpl*>(data);
        if ((share != nullptr && Is25PctYear(share->Aar)) ||
            (bond != nullptr && Is25PctYear(bond->Aar))) {
            if (share != nullptr) Edit25PctParts(*share);
            // Rebuilding destroys the row that share or bond points to, so neither may be used
            // after this call. Changes from the dialog survive because Edit25PctParts has already
            // stored them in the record.
            ShowData(bound_);
            return true;
        }
    }
    // Only column 0 opens and closes groups, and there the arrow keys keep their normal use of
    // moving the cell. A click comes as key 0 and passes.
    if (col != 0 || (key >= kEaoKeyLeft && key <= kEaoKeyDown)) return false;
    m.ToggleSubLines(row);
    // The group's own mark is turned together with the table line, since it is the mark that
    // StoreAnnual saves and ShowAnnual opens by.
    if (auto* share = dynamic_cast<TTabDatAktieAarOpl*>(data)) share->Expanded = !share->Expanded;
    if (auto* bond = dynamic_cast<TTabDatOblAarOpl*>(data)) bond->Expanded = !bond->Expanded;
    // Only the annual views write back; in the others RefreshRows would fail (mode 3) or
    // carry out the split (modes 4 and 5) on a mere click.
    if (Mode == kAnnualShares || Mode == kAnnualBonds) RefreshRows();
    return false;
}

void TAnnualSheet::Edit25PctParts(TAktieListOpl& row) {
    TDividendRequest request;
    request.Caption = kEaoDividendCaption;
    // The order is the one TDividendRequest prescribes: tax comes before the amount without tax,
    // the reverse of the columns on the sheet. The report is read back in the same order below.
    request.Amounts = {row.UdbytteKI,   row.UdbytteAI,   row.UdbytteSkat,   row.UdbytteEjSkat,
                       row.UdbytteKI25, row.UdbytteAI25, row.Udbytteskat25, row.UdbytteEjSkat25};
    request.InvestmentCertificate = row.Investeringsbevis;
    const TDividendReport report = RunDialog(request);
    // Cancelled without changes, or no dialog installed: the row stays as it is.
    if (!report.IsModified) return;
    const auto& a = report.Amounts;
    row.UdbytteKI = a[0];
    row.UdbytteAI = a[1];
    row.UdbytteSkat = a[2];
    row.UdbytteEjSkat = a[3];
    row.UdbytteKI25 = a[4];
    row.UdbytteAI25 = a[5];
    row.Udbytteskat25 = a[6];
    row.UdbytteEjSkat25 = a[7];
    // Stores the amounts at once, because LineAction rebuilds the rows from the records right
    // after this.
    RefreshRows();
}

void TAnnualSheet::ExpandAll() {
    TTableManager& m = *manager_;
    for (int row = 0; row < m.LineCount(); ++row)
        if (m.Line(row).Expandable) m.ExpandLine(row, false);
    // Groups that are not shown for the selected person are marked too, since StoreAnnual saves
    // the state of every group under that person.
    for (auto& r : aktieRows_) r->Expanded = true;
    for (auto& r : oblRows_) r->Expanded = true;
    if (Mode == kAnnualShares || Mode == kAnnualBonds) RefreshRows();
}

void TAnnualSheet::CollapseAll() {
    TTableManager& m = *manager_;
    m.SetAllowRedraw(false);
    m.CollapseAll();
    m.SetAllowRedraw(true);
    for (auto& r : aktieRows_) r->Expanded = false;
    for (auto& r : oblRows_) r->Expanded = false;
    if (Mode == kAnnualShares || Mode == kAnnualBonds) RefreshRows();
}

int TAnnualSheet::HelpContext() const {
    switch (Mode) {
        case kAnnualShares:
            return 1413;
        case kAnnualBonds:
            return 1416;
        case kEntryPrices:
            return 1459;
        case kShareMovements:
        case kSplitPosts:
            return 1466;
        default:
            return 0;
    }
}

// Keeps the place in the annual views for the next ShowData. Nothing is kept while the table is
// being built, without a customer, when PanelSkift is set or when HuskTabel is off.
void TAnnualSheet::RememberTablePos(int row, int col) {
    if (building_ || (Mode != kAnnualShares && Mode != kAnnualBonds)) return;
    if (kunde_ == nullptr || kunde_->PanelSkift != 0 || kunde_->HuskTabel == 0) return;
    const std::unique_ptr<THuskTabObj> saved = app::SaveTablePos(*manager_, row, col);
    // A reference to the customer's own object for this view, so the assignments below change it
    // directly. The index must be the kTablePos of the same view, from which ShowAnnual restores.
    THuskTabObj& kept =
        kunde_->HuskTab(Mode == kAnnualShares ? kAnnualShareTablePos : kAnnualBondTablePos);
    kept.TopRow = saved->TopRow;
    kept.LeftCol = saved->LeftCol;
    kept.CurRow = saved->CurRow;
    kept.CurCol = saved->CurCol;
}

void TAnnualSheet::RestorePosition(int index) {
    if (kunde_ == nullptr) return;
    // The HuskTabel setting is passed along instead of being tested here, so RestoreTablePos is
    // called even when it is off.
    app::RestoreTablePos(*manager_, kunde_->HuskTabel != 0, kunde_->HuskTab(index));
}

}  // namespace lyro::holdings
