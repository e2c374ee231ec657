// The purchase/sale sheet's layout, lines and expand commands for shares and bonds.
#include "holdings/core/tradesheet.h"

#include <cstring>
#include <iterator>
#include <typeinfo>
#include <vector>

#include "app/core/fieldtypes.h"
#include "app/core/messages.h"
#include "app/core/screen.h"
#include "domain/aktie.h"
#include "domain/bevagelse.h"
#include "domain/businessobjlist.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "holdings/core/sheetnumber.h"
#include "holdings/core/stdcells.h"
#include "store/util/amount.h"
#include "store/util/clock.h"
#include "store/util/dateconv.h"
#include "store/util/dialogtypes.h"

namespace lyro::holdings {

namespace {

// Fills the table manager with a two-level sheet: a head, then per paper a line at level 0, with a
// sub-header and the chosen person's movements at level 1. Build first reduces a paper or movement
// to a record of the figures it shows; an old line whose record still matches is put back,
// otherwise a new one is made. sources_ runs parallel to the manager's lines and carries these
// records to the next Build. Lines point at the domain objects without owning them. The toggle
// methods store the open state in the papers, where Build reads it; DeleteLine changes the
// customer but not the sheet.
constexpr int kKeyEnter = 13;
constexpr int kKeyLeft = 37;
constexpr int kKeyDown = 40;

// Numbers with the decimals of a picture mask, 15 significant digits, thousands separated;
// the decimals of the sheet's masks.
const int kCountDecimals = app::MaskDecimals("99,999,999.99");
const int kPriceDecimals = app::MaskDecimals("99,999,999.99999");
const int kCostDecimals = app::MaskDecimals("999,999,999,999.99");
const int kNominalDecimals = app::MaskDecimals("99,999,999");
const int kRateDecimals = app::MaskDecimals("999.999");

std::string Masked(double value, int decimals) {
    return SheetNumberText(value, decimals);
}

std::string DayMonthText(double date) {
    return FormatOleDate("dd-mm", date);
}

std::vector<std::int32_t> NoTags(std::size_t n) {
    return std::vector<std::int32_t>(n, 0);
}

// Moves the strings into the text alternative of TLineValue, the kind a static cell accepts. The
// new line is returned so that callers can set its Data.
TLine& AddTexts(TTableManager& m, const char* lineDef, std::vector<std::string> texts, int level) {
    const std::size_t n = texts.size();
    return m.AddLine(lineDef,
                     std::vector<TLineValue>(std::make_move_iterator(texts.begin()),
                                             std::make_move_iterator(texts.end())),
                     level, NoTags(n));
}

// The object as T. The exact class is asked first: far cheaper than a dynamic_cast through
// the class tree, and the sheet asks once per movement.
template <class T>
const T* As(const TBusinessObj* obj) {
    // The null test has to come first: typeid on a dereferenced null pointer throws
    // std::bad_typeid. A null obj then falls through to the dynamic_cast, which gives null, and so
    // does an object of an unrelated class. A class derived from T fails the exact test but is
    // still found by the cast.
    if (obj != nullptr && typeid(*obj) == typeid(T)) return static_cast<const T*>(obj);
    return dynamic_cast<const T*>(obj);
}

// A paper or movement of the list, its kind's own class asked first.
template <class Own, class Base>
const Base* ItemOf(const TBusinessObjList& list, int index) {
    const TBusinessObj* item = list.GetItem(index);
    if (const Own* own = As<Own>(item)) return own;
    return dynamic_cast<const Base*>(item);
}

// Start slot of an address in a table whose size is a power of two, mask being size - 1. An
// address aligned to 16 bytes ends in four zero bits, and multiplying by an odd number leaves them
// zero; the shifted xor brings higher bits down to where the mask looks, so neighbouring objects
// don't crowd into a few slots.
std::size_t Slot(const void* data, std::size_t mask) {
    auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(data));
    h *= 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>(h ^ (h >> 29)) & mask;
}

// The largest size_t, which no row index reaches; it fills the empty slots of the index and is the
// answer of a failed search.
constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);

}  // namespace

std::string TradeDateTimeText(double dateTime) {
    return FormatOleDate("dd-mm-yyyy, kl. hh:nn", dateTime);
}

TTradeSheet::TTradeSheet(TTableManager& manager, TFieldOwner form, TTradeKind kind)
    : manager_(&manager), kind_(kind) {
    manager.AutoIndentContent = true;
    const int other = app::ScaleByDpi(75);
    if (kind == TTradeKind::Shares) {
        // The column count comes before the line definitions because setting it discards lines and
        // line definitions.
        manager.SetColCount(8);
        manager.SetColWidths(
            {app::ScaleByDpi(100), app::ScaleByDpi(100), other, other, other, other, other, other});
        // Column 1, the name, is left out and so stays stretching: its 100 in the widths above
        // counts as a weight, not as pixels. The minimum below keeps it readable when the grid is
        // narrow.
        for (int c : {0, 2, 3, 4, 5, 6, 7}) manager.SetColFixed(c);
        manager.SetColMinWidth(1, app::ScaleByDpi(75));
    } else {
        manager.SetColCount(7);
        manager.SetColWidths(
            {app::ScaleByDpi(100), app::ScaleByDpi(100), other, other, other, other, other});
        for (int c : {0, 2, 3, 4, 5, 6}) manager.SetColFixed(c);
    }
    // Cell definitions must exist before the AddLineDef calls, which look them up by name.
    // Registering twice for one manager raises an error, so a manager can serve one sheet object.
    RegisterStdCells(manager, form);
    RegisterCellSet(manager, form);
    // Height -1 takes the manager's default height. A list shorter than the columns repeats its
    // last name, so one name covers the whole line.
    manager.AddLineDef("LINE_A", -1, {"STD_CELL_A"});
    manager.AddLineDef("LINE_G", -1, {"CELL_A"});
    if (kind == TTradeKind::Shares) {
        manager.AddLineDef("LINE_I", -1, {"STD_CELL_A"});
        // Five names for eight columns: CELL_D serves columns 4 to 7.
        manager.AddLineDef("LINE_B", -1,
                           {"STD_CELL_E", "STD_CELL_D", "STD_CELL_E", "STD_CELL_E", "CELL_D"});
        manager.AddLineDef("LINE_F", -1,
                           {"STD_CELL_E", "STD_CELL_D", "STD_CELL_E", "STD_CELL_E", "STD_CELL_E",
                            "STD_CELL_E", "STD_CELL_E", "STD_CELL_D"});
    } else {
        manager.AddLineDef("LINE_B", -1,
                           {"STD_CELL_E", "STD_CELL_D", "STD_CELL_E", "STD_CELL_E", "STD_CELL_D",
                            "STD_CELL_D", "CELL_D"});
        manager.AddLineDef("LINE_F", -1, {"STD_CELL_E", "STD_CELL_D", "STD_CELL_E"});
    }
}

// Data is an untyped pointer, so the name of the line definition decides what it may be cast to.
// The cast must name the type AddPaperLine stored, TZuvedoZoruz, not the share or bond class. The
// empty bond line is a LINE_B too, but its Data is null and so is the result.
TZuvedoZoruz* TTradeSheet::PaperOf(const TLine& line) {
    return line.LineDef->Name == "LINE_B" ? static_cast<TZuvedoZoruz*>(line.Data) : nullptr;
}

// Counterpart of PaperOf for the lines AddMovementLine makes; heads, sub-headers and paper lines
// give null.
TBevagelse* TTradeSheet::MovementOf(const TLine& line) {
    return line.LineDef->Name == "LINE_F" ? static_cast<TBevagelse*>(line.Data) : nullptr;
}

// Line is left out of the comparison because a new record has none until Append sets it. Comparing
// bits also lets a NaN equal itself, where == would rebuild its line at each Build.
bool TTradeSheet::TSource::SameFigures(const TSource& other) const {
    // Bit for bit: -0 and 0 may show alike, but a figure that changed is made anew.
    return Data == other.Data &&
           std::memcmp(Numbers.data(), other.Numbers.data(), sizeof(double) * Numbers.size()) ==
               0 &&
           Codes == other.Codes && Isin == other.Isin && Name == other.Name;
}

// Collects what AddPaperLine shows, in the positions it reads: for shares Numbers 0 and 1 are the
// two counts, for bonds Numbers 2 is the date. Reuse is decided on this record alone, so a figure
// added to the line must be added here, or a changed value would leave the old text standing.
TTradeSheet::TSource TTradeSheet::PaperSource(const TZuvedoZoruz& paper,
                                              std::uint8_t person) const {
    TSource source;
    source.Data = &paper;
    source.Isin = paper.FondsKode;
    source.Name = paper.GetNavn();
    if (kind_ == TTradeKind::Shares) {
        const auto& share = static_cast<const TAktie&>(paper);
        // Without a last movement, or with one that is no share movement, the code falls back to
        // asEjHovedAktionar below.
        const auto* last = As<TBevagelseAktie>(share.GetSidsteBevagelse(person));
        source.Numbers = {share.SumAntalStyk(person), share.SumAntal(person)};
        source.Codes = {share.Noteret,
                        last != nullptr ? last->Hovedaktionaer : std::uint8_t{asEjHovedAktionar},
                        share.Investeringsbevis};
    } else {
        auto& bond = const_cast<TObligation&>(static_cast<const TObligation&>(paper));
        source.Numbers = {bond.GetNominelPersonValgt(), bond.RenteSats, bond.Terminsdato};
        source.Codes = {bond.Tilskriv, bond.Investeringsbevis};
    }
    return source;
}

// Must cover the fields AddMovementLine formats, since a change in a field missing here would not
// remake the line. The ISIN belongs to it because column 0 shows it; the paper's name is not shown
// on these lines and stays unset.
TTradeSheet::TSource TTradeSheet::MovementSource(const TZuvedoZoruz& paper,
                                                 const TBevagelse& movement) const {
    TSource source;
    source.Data = &movement;
    source.Isin = paper.FondsKode;
    if (const auto* share = As<TBevagelseAktie>(&movement)) {
        source.Numbers = {share->Dato,  share->Stykstoerrelse, share->AntalStyk,
                          share->Antal, share->Kurs,           share->GetOmkostninger()};
        source.Codes = {1, share->Aktietype};
    } else {
        const auto* bond = As<TBevagelseObligation>(&movement);
        source.Numbers = {movement.Dato, movement.GetNominel(), movement.Kurs,
                          movement.GetOmkostninger(), bond != nullptr ? bond->Handelsrente : 0.0};
    }
    return source;
}

// Formats the figures from the record, not from the paper again, so the texts and the figures
// compared at the next Build come from the same reading.
void TTradeSheet::AddPaperLine(const TZuvedoZoruz& paper, const TSource& source) {
    TTableManager& m = *manager_;
    std::vector<std::string> texts;
    if (kind_ == TTradeKind::Shares) {
        texts = {source.Isin,
                 source.Name,
                 Masked(source.Numbers[0], kCountDecimals),
                 Masked(source.Numbers[1], kCountDecimals),
                 NoteringStatToStr(source.Codes[0]),
                 AktionarStatToStr(source.Codes[1]),
                 JaNejToStr(source.Codes[2]),
                 ""};
    } else {
        texts = {source.Isin,
                 source.Name,
                 Masked(source.Numbers[0], kNominalDecimals),
                 Masked(source.Numbers[1], kRateDecimals),
                 TilskrivTypeToStr(source.Codes[0]),
                 DayMonthText(source.Numbers[2]),
                 JaNejToStr(source.Codes[1])};
    }
    // The line borrows the paper. ToggleRow later writes the open state through this pointer, so
    // the paper has to stay in place as long as the line can be toggled.
    AddTexts(m, "LINE_B", std::move(texts), 0).Data = const_cast<TZuvedoZoruz*>(&paper);
}

// Reads the movement directly, unlike AddPaperLine, so its fields have to be kept in step with
// MovementSource by hand. A movement that is no bond movement shows 0 as Handelsrente, the same
// fallback as there.
void TTradeSheet::AddMovementLine(const TZuvedoZoruz& paper, const TBevagelse& movement) {
    std::vector<std::string> texts;
    if (const auto* share = As<TBevagelseAktie>(&movement)) {
        texts = {paper.FondsKode,
                 TradeDateTimeText(share->Dato),
                 Masked(share->Stykstoerrelse, kCountDecimals),
                 Masked(share->AntalStyk, kCountDecimals),
                 Masked(share->Antal, kCountDecimals),
                 Masked(share->Kurs, kPriceDecimals),
                 Masked(share->GetOmkostninger(), kCostDecimals),
                 AktieTypeToStr(share->Aktietype)};
    } else {
        const auto* bond = As<TBevagelseObligation>(&movement);
        texts = {paper.FondsKode,
                 TradeDateTimeText(movement.Dato),
                 Masked(movement.GetNominel(), kNominalDecimals),
                 Masked(movement.Kurs, kPriceDecimals),
                 Masked(movement.GetOmkostninger(), kCostDecimals),
                 Masked(bond != nullptr ? bond->Handelsrente : 0.0, kCountDecimals),
                 ""};
    }
    AddTexts(*manager_, "LINE_F", std::move(texts), 1).Data = const_cast<TBevagelse*>(&movement);
}

// Builds a hash table from object address to previous row, with collisions moved on to the next
// free slot. The size doubles from 16 until it is at least twice the row count: 20 rows need 40,
// so 16 grows to 32 and then 64, and the mask is 63. At least half the slots thus stay empty,
// which is what ends the probing loops.
void TTradeSheet::IndexPrevious() {
    std::size_t size = 16;
    while (size < 2 * previousSources_.size()) size *= 2;
    previousRows_.assign(size, {nullptr, kNoRow});
    const std::size_t mask = size - 1;
    for (std::size_t row = 0; row < previousSources_.size(); ++row) {
        const TSource& source = previousSources_[row];
        // Lines of fixed texts have no object to be found by. A row whose recorded line is no
        // longer the one at that place is left out as well.
        if (source.Data == nullptr || source.Line != previous_[row].get()) continue;
        std::size_t i = Slot(source.Data, mask);
        while (previousRows_[i].first != nullptr) i = (i + 1) & mask;
        previousRows_[i] = {source.Data, row};
    }
}

// Probes from the object's start slot until it meets the object or an empty slot. The table is
// empty when Build found the record and line counts unequal; the early return then also keeps the
// mask from being computed from size 0.
std::size_t TTradeSheet::PreviousRow(const void* data) const {
    if (previousRows_.empty()) return kNoRow;
    const std::size_t mask = previousRows_.size() - 1;
    for (std::size_t i = Slot(data, mask);; i = (i + 1) & mask) {
        if (previousRows_[i].first == data) return previousRows_[i].second;
        if (previousRows_[i].first == nullptr) return kNoRow;
    }
}

// Hands over a previous line that can stay as it is, or null when a new one is needed. Moving it
// out leaves null in previous_, so a second request for the same row fails the fits test and a
// line cannot be given away twice.
std::unique_ptr<TLine> TTradeSheet::Reusable(const TSource& source, const TLineDef& def) {
    const auto fits = [&](std::size_t row) {
        return previous_[row] != nullptr && previous_[row]->LineDef == &def;
    };
    if (source.Data == nullptr) {
        // Any line of fixed texts of that definition; the sub-headers are taken from the end.
        for (std::size_t i = previousFixed_.size(); i-- > 0;) {
            // Searching from the end finds sub-headers at once and makes their removal cheap. The
            // head, at row 0, is passed over by the definition test when a sub-header is wanted.
            const std::size_t row = previousFixed_[i];
            if (!fits(row)) continue;
            previousFixed_.erase(previousFixed_.begin() + static_cast<std::ptrdiff_t>(i));
            return std::move(previous_[row]);
        }
        return nullptr;
    }
    const std::size_t row = PreviousRow(source.Data);
    // A new object at a deleted one's address matches only if its figures agree too, and then the
    // old line's texts and Data hold for it as well.
    if (row == kNoRow || !fits(row) || !previousSources_[row].SameFigures(source)) return nullptr;
    return std::move(previous_[row]);
}

// Adds one line, reused or new, and its record, which keeps sources_ and the manager's lines in
// step row by row. make must append exactly one line, because the last line is taken as its
// result. The stored Line address stays valid while the manager adds more, as it holds its lines
// through unique_ptr.
template <class Make>
void TTradeSheet::Append(const TLineDef& def, TSource source, int level, Make make) {
    if (std::unique_ptr<TLine> line = Reusable(source, def)) {
        source.Line = &manager_->AddTakenLine(std::move(line), level);
    } else {
        make();
        source.Line = &manager_->Line(manager_->LineCount() - 1);
    }
    sources_.push_back(std::move(source));
}

// Takes the old lines out, appends the sheet anew from the papers and reopens those marked as
// expanded for the person. Redrawing is off until the rows are complete and measured.
void TTradeSheet::Build(const TBusinessObjList& papers, std::uint8_t person) {
    TTableManager& m = *manager_;
    m.SetAllowRedraw(false);
    // The previous build's lines, known by their objects; a line the sheet did not make
    // (the manager's lines changed in between) is not reused.
    previous_ = m.TakeLines();
    previousSources_.swap(sources_);
    sources_.clear();
    sources_.reserve(previous_.size());
    previousRows_.clear();
    previousFixed_.clear();
    // Records and lines are paired by position, so with unequal counts nothing is indexed and the
    // whole sheet is made anew.
    if (previousSources_.size() == previous_.size()) {
        for (std::size_t row = 0; row < previous_.size(); ++row) {
            const TSource& source = previousSources_[row];
            if (source.Data == nullptr && source.Line == previous_[row].get())
                previousFixed_.push_back(row);
        }
        IndexPrevious();
    }
    // Reusable compares definitions by address, so these must be the manager's own objects, not
    // copies.
    const TLineDef& lineA = m.FindLineDef("LINE_A");
    const TLineDef& lineB = m.FindLineDef("LINE_B");
    const TLineDef& lineG = m.FindLineDef("LINE_G");
    const TLineDef& lineF = m.FindLineDef("LINE_F");

    const bool shares = kind_ == TTradeKind::Shares;
    Append(lineA, {}, 0, [&] {
        if (shares)
            AddTexts(m, "LINE_A",
                     {"ISIN-kode", "Navn", "Styk, opr.", "Styk, korr.", "Noteret",
                      "Hoved- aktionær", "Investerings- bevis", ""},
                     0);
        else
            AddTexts(m, "LINE_A",
                     {"ISIN-kode", "Navn", "Nominel sum", "Rentesats", "Tilskrivning",
                      "Terminsdato", "Investerings- bevis"},
                     0);
    });
    std::vector<int> expanded;
    for (int i = 0; i < papers.Count(); ++i) {
        const TZuvedoZoruz* paper = shares ? ItemOf<TAktie, TZuvedoZoruz>(papers, i)
                                           : ItemOf<TObligation, TZuvedoZoruz>(papers, i);
        // Papers without movements of this person get no line, even when another person has some.
        if (paper == nullptr || paper->BevagelseCountForPerson(person) == 0) continue;
        // The row number is taken before the line is appended: with just the head present
        // LineCount is 1, and the first paper lands in row 1.
        if (paper->GetExpanded(person, 0) != 0) expanded.push_back(m.LineCount());
        TSource source = PaperSource(*paper, person);
        // source is passed as a copy because the lambda still reads it while Append runs.
        Append(lineB, source, 0, [&] { AddPaperLine(*paper, source); });
        Append(lineG, {}, 1, [&] {
            if (shares)
                AddTexts(m, "LINE_G",
                         {"ISIN-kode", "Dato", "Stykstr.", "Styk, opr.", "Styk, korr.", "Kurs",
                          "Omkostninger", "Aktietype"},
                         1);
            else
                AddTexts(m, "LINE_G",
                         {"ISIN-kode", "Dato", "Nominel beløb", "Kurs", "Omkostninger",
                          "Handelsrente", ""},
                         1);
        });
        // The person's movements in the paper's order, in one pass over the list.
        for (int k = 0; k < paper->BevagelseList->Count(); ++k) {
            const TBevagelse* movement =
                shares ? ItemOf<TBevagelseAktie, TBevagelse>(*paper->BevagelseList, k)
                       : ItemOf<TBevagelseObligation, TBevagelse>(*paper->BevagelseList, k);
            // The list holds the movements of all persons; Ejer picks out this one's.
            if (movement == nullptr || movement->Ejer != person) continue;
            Append(lineF, MovementSource(*paper, *movement), 1,
                   [&] { AddMovementLine(*paper, *movement); });
        }
    }
    // Just the head was added, so no paper had a movement of this person.
    if (m.LineCount() == 1) {
        // The empty line (for bonds a paper's line without a paper).
        const char* def = shares ? "LINE_I" : "LINE_B";
        Append(m.FindLineDef(def), {}, 0, [&] { AddTexts(m, def, {"", "", "", ""}, 0); });
    }
    // What is left here found no use in the new sheet: lines whose figures changed or whose paper
    // or movement is gone. Clearing destroys them.
    previous_.clear();
    previousSources_.clear();
    previousRows_.clear();
    previousFixed_.clear();
    // Everything is closed first, so the toggles at the end can only open a paper. Toggling a line
    // that was already open would hide its movements.
    m.CollapseAll();
    m.FitColumns();
    m.SetAllowRedraw(true);
    for (int row : expanded) m.ToggleSubLines(row);
}

// Reacts in column 0 alone, and not to Enter or the arrow keys, codes 37 to 40, which would
// otherwise open and close papers while the user moves through the sheet. The paper's flag is
// flipped along with the lines so that the next Build shows the same state; rows without a paper
// leave the flags alone.
void TTradeSheet::ToggleRow(int row, int col, int key, std::uint8_t person) {
    if (col != 0 || key == kKeyEnter || (key >= kKeyLeft && key <= kKeyDown)) return;
    if (row < 0 || row >= manager_->LineCount()) return;
    manager_->ToggleSubLines(row);
    if (TZuvedoZoruz* paper = PaperOf(manager_->Line(row)))
        paper->SetExpanded(person, 0, paper->GetExpanded(person, 0) != 0 ? 0 : 1);
}

// Opens the lines and then marks all papers of the list, including those the sheet leaves out
// because the person has no movements in them; such a paper appears open once it gets one.
void TTradeSheet::ExpandAll(TBusinessObjList& papers, std::uint8_t person) {
    for (int row = 0; row < manager_->LineCount(); ++row)
        if (manager_->Line(row).Expandable) manager_->ExpandLine(row, false);
    for (int i = 0; i < papers.Count(); ++i)
        if (auto* paper = papers.ItemAs<TZuvedoZoruz>(i)) paper->SetExpanded(person, 0, 1);
}

// Closes the lines with redrawing off, then clears the person's flag in all papers so that the
// next Build keeps them closed.
void TTradeSheet::CollapseAll(TBusinessObjList& papers, std::uint8_t person) {
    manager_->SetAllowRedraw(false);
    manager_->CollapseAll();
    manager_->SetAllowRedraw(true);
    for (int i = 0; i < papers.Count(); ++i)
        if (auto* paper = papers.ItemAs<TZuvedoZoruz>(i)) paper->SetExpanded(person, 0, 0);
}

namespace {

// The texts of the delete questions, per kind.
struct TDeleteTexts {
    const char* NoMovementsLeft;  // %s: the ISIN
    const char* PaperQuestion;
};
constexpr TDeleteTexts kShareTexts{
    "Aktien med ISIN-koden %s har nu ingen bevægelser. Ønskes aktiens stamoplysninger også "
    "slettet?",
    "Ønsker du at slette den valgte aktie og alle dens evt. bevægelser for alle personer?"};
constexpr TDeleteTexts kBondTexts{
    "Obligationen med ISIN-koden %s har nu ingen bevægelser. Ønskes obligationens "
    "stamoplysninger også slettet?",
    "Ønsker du at slette den valgte obligation og alle dens evt. bevægelser for alle personer?"};

// Plain replacement of the first %s, so a percent sign in the ISIN has no effect. The format must
// contain %s: without it find gives npos and replace throws std::out_of_range.
std::string WithIsin(const char* format, const std::string& isin) {
    std::string text = format;
    text.replace(text.find("%s"), 2, isin);
    return text;
}

// Any answer but Yes counts as a refusal.
bool Asked(const std::string& text, TMsgDlgType type) {
    return app::ShowMessageDlgCentered(text, type, mbYesNo) == mrYes;
}

// kind must match the paper's real class, since the casts are unchecked; DeleteLine ensures it by
// looking the paper up with the same kind. Callers don't use the pointer afterwards.
void DeletePaper(TKunde& customer, TTradeKind kind, TZuvedoZoruz* paper) {
    if (kind == TTradeKind::Shares) {
        auto* share = static_cast<TAktie*>(paper);
        customer.DeleteAktie(share);
    } else {
        auto* bond = static_cast<TObligation*>(paper);
        customer.DeleteObligation(bond);
    }
}

}  // namespace

// True means the customer's data changed, even if the user then keeps the emptied paper. The
// sheet's lines remain as they were until the next Build.
bool TTradeSheet::DeleteLine(int row, TKunde& customer) {
    if (row < 0 || row >= manager_->LineCount()) return false;
    const TLine& line = manager_->Line(row);
    const TDeleteTexts& texts = kind_ == TTradeKind::Shares ? kShareTexts : kBondTexts;
    // Paper and movement lines both show the ISIN in column 0. Heads, sub-headers and the empty
    // line have no Data, so the text stays empty, no paper is looked up and the call ends with
    // false.
    const std::string isin = line.Data != nullptr ? manager_->GetCellText(*line.Cells[0]) : "";
    TZuvedoZoruz* paper = nullptr;
    if (!isin.empty())
        paper = kind_ == TTradeKind::Shares ? static_cast<TZuvedoZoruz*>(customer.FindAktie(isin))
                                            : customer.FindObligation(isin);
    if (paper == nullptr) return false;

    if (const TBevagelse* movement = MovementOf(line)) {
        // A movement no longer in the paper's list ends the call before the user is asked
        // anything.
        const int index = paper->BevagelseList->IndexOf(movement);
        if (index < 0) return false;
        if (!Asked("Ønsker du at slette den valgte bevægelse?", mtConfirmation)) return false;
        // Check on a copy that the paper stays valid without the movement; the copy loses the
        // movement at the same place (not merely one of the same owner and date).
        std::unique_ptr<TBusinessObj> copyObj = paper->NewInstance(nullptr);
        auto& copy = static_cast<TZuvedoZoruz&>(*copyObj);
        copy.Assign(*paper, true, 0, 0);
        copy.DeleteBevagelse(copy.GetBevagelse(index));
        std::string message;
        std::int32_t field = 0;
        // A refusal leaves the real paper untouched, since up to here the copy alone has lost the
        // movement.
        if (!copy.Validate(nullptr, 1, false, 0, message, field)) {
            app::ShowMessageDlgCentered(
                "Den ønskede sletning er ikke mulig idet nedenstående fejl så vil opstå.\n\n" +
                    message,
                mtError, mbOK);
            return false;
        }
        paper->DeleteBevagelse(movement);
        paper->DropGamleAarligOpl();
        paper->Genberegnes = 1;
        // The count covers all persons, so the question comes only when nobody has a movement
        // left. After a No the paper remains without movements, and Build leaves it out of the
        // sheet.
        if (paper->BevagelseList->Count() == 0 &&
            Asked(WithIsin(texts.NoMovementsLeft, isin), mtWarning))
            DeletePaper(customer, kind_, paper);
        return true;
    }

    // A paper's line: the other person's movements go too.
    const std::uint8_t other = customer.IsPerson1Valgt() ? 1 : 0;
    std::string question = texts.PaperQuestion;
    if (paper->BevagelseCountForPerson(other) > 0)
        question += " (Person " + std::to_string(other + 1) +
                    " har også bevægelser hertil, de vil også blive slettet!).";
    if (!Asked(question, mtConfirmation)) return false;
    DeletePaper(customer, kind_, paper);
    return true;
}

}  // namespace lyro::holdings
