// Finishing passes and cell wrapping.
#include "print/engine/document/divcalc.h"

#include <algorithm>

#include "print/engine/document/component.h"
#include "print/engine/document/docuobj.h"
#include "print/engine/elements/positioned.h"
#include "print/engine/prtglo.h"
#include "store/util/strutil.h"

namespace lyro {

// Merges neighbouring plain texts, tells which lines and pages count as empty, and breaks the
// texts of table cells into lines that fit. Wrapping runs in two steps: PlanTableLine walks a
// line's codes, measures each text in the font in force and records the result under the code's
// index, and ApplyPlan writes those results into a line. WrapTableLine applies the plan to a
// clone, WrapTableLineInPlace to the line itself. The two switches here are shared by the whole
// program and go back to false through a registered reset.
bool SuppressEmptyPages = false;
bool PadCellLines = false;

namespace {

void ResetLayoutSwitches() {
    SuppressEmptyPages = false;
    PadCellLines = false;
    RegisterActivePrintComponent(nullptr);
}
// Registers the reset while this file's constants are initialised; the comma expression only
// supplies a value to store.
const bool kRegistered = (AddPrintEngineReset(&ResetLayoutSwitches), true);

bool IsPlainText(const TCodeBaseObj* c) {
    return IsObjOfClass<TCodeStrObj>(c);
}

// A table head is marked in two ways, by an object of its own or by a single code of kind TBLHEAD,
// and both must be recognised.
bool IsHeadMarker(const TCodeBaseObj* c) {
    if (IsObjOfClass<TTblHeadObj>(c)) return true;
    const auto* s = dynamic_cast<const TCodeSingObj*>(c);
    return s && IsObjOfClass<TCodeSingObj>(c) && s->Kind == SingKind::TBLHEAD;
}

// Each code's class is tested once: whether the code before is plain text is carried along.
void MergeLine(TLineObj& line) {
    bool afterPlain = false;
    for (int i = 0; i < line.CodeCount();) {
        auto* b = line.GetCode(static_cast<std::uint16_t>(i));
        const bool plain = IsPlainText(b);
        if (plain && afterPlain) {
            auto* sa = static_cast<TCodeStrObj*>(line.GetCode(static_cast<std::uint16_t>(i - 1)));
            // The joined string is complete before SetText runs, so neither text is read while it
            // is being replaced.
            sa->SetText(std::string(sa->GetText()) +
                        std::string(static_cast<TCodeStrObj*>(b)->GetText()));
            // The index stays where it is after a deletion, as the next code has moved into this
            // place. For A, B, C, B joins A, and then C joins AB.
            line.DeleteCode(static_cast<std::uint16_t>(i));
        } else {
            afterPlain = plain;
            ++i;
        }
    }
}

void MergePart(TPageObj* page) {
    if (!page) return;
    for (const auto& l : page->Lines()) MergeLine(*l);
}

// Strips blanks only, no tabs or other white space; a text of nothing but blanks becomes empty.
std::string TrimBlanks(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

// A wrap result of one line, its text copied once (a braced list would copy it twice).
std::vector<TWrappedLine> OneLine(std::string text, double width) {
    std::vector<TWrappedLine> lines(1);
    lines[0].Text = std::move(text);
    lines[0].Width = static_cast<float>(width);
    return lines;
}

// Steps over one UTF-8 character: bytes whose top two bits are 10 continue the character before.
// From the start of a two-byte character at 0 the result is 2.
std::size_t NextCharEnd(const std::string& s, std::size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// The marker must not be empty, as the position would then never advance.
std::string Without(const std::string& s, const std::string& marker) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        if (s.compare(i, marker.size(), marker) == 0) {
            i += marker.size();
        } else {
            out += s[i++];
        }
    }
    return out;
}

}  // namespace

void TDivCalcObj::MergeAdjacentTexts(TDocuObj& d) const {
    for (const auto& p : d.Pages) {
        MergePart(p->Header->Page.get());
        MergePart(p->Body->Page.get());
        MergePart(p->Footer->Page.get());
    }
}

// Not the same test as IsLineEmpty: this one looks for both text classes and takes no notice of
// wrapped texts, pictures or head markers.
bool TDivCalcObj::HasNoText(const TLineObj& line) const {
    for (const auto& c : line.Codes())
        if (IsObjOfClass<TCodeStrObj>(c.get()) || IsObjOfClass<TCodeTxtObj>(c.get())) return false;
    return true;
}

// The first deciding code settles the result: a head marker makes the line empty even if text
// follows it, while text ahead of the marker makes it non-empty.
bool TDivCalcObj::IsLineEmpty(const TLineObj& line) const {
    for (const auto& c : line.Codes()) {
        if (IsHeadMarker(c.get())) return true;
        if (IsPlainText(c.get()) || IsObjOfClass<TCodeWrapObj>(c.get()) ||
            IsObjOfClass<TPicObj>(c.get()))
            return false;
    }
    return true;
}

// A page without any lines counts as empty too.
bool TDivCalcObj::IsPageEmpty(const TPageObj& page) const {
    return std::all_of(page.Lines().begin(), page.Lines().end(),
                       [&](const auto& l) { return IsLineEmpty(*l); });
}

// Counts back from the last page and looks at the bodies only. Four pages with the last two empty
// give 2; a single page gives 0 even when empty. If every page is empty, the first is counted as
// well.
int TDivCalcObj::TrailingEmptyPages(const TDocuObj& d) const {
    const int n = d.PageCount();
    if (n < 2) return 0;
    int count = 0;
    for (int i = n - 1; i >= 0 && IsPageEmpty(*d.Pages[i]->Body->Page); --i) ++count;
    return count;
}

// Breaks a text into lines no wider than width, measured in the document's current font. An empty
// text or one that must not wrap comes back as one line, whatever its width. On entry numberCheck
// asks for the number test.
std::vector<TWrappedLine> TDivCalcObj::WrapText(TDocuObj& d, const std::string& text, bool noWrap,
                                                double width, bool& numberCheck) const {
    auto w = [&](const std::string& s) { return d.TextWidth(s); };
    if (text.empty() || noWrap) return OneLine(text, w(text));
    if (numberCheck) {
        // Cleared before the test and raised again only when a number is too wide and has been
        // replaced by stars, so the caller can tell the two outcomes apart.
        numberCheck = false;
        bool isNumber = false;
        d.IsStringANumber(text, isNumber);
        if (isNumber) {
            const double tw = w(text);
            if (tw <= width) return OneLine(text, tw);
            const double w50 = w(std::string(50, '*'));
            // The width of one star is the average over 50. If 50 stars measure 100, one takes 2,
            // and a width of 15 holds 7. A measured width of zero gives no stars and avoids the
            // division.
            const int n = w50 > 0 ? static_cast<int>(width / (w50 / 50)) : 0;
            numberCheck = true;
            // A negative width would give a negative count, which must not reach the string's
            // size.
            const std::string stars(static_cast<std::size_t>(std::max(0, n)), '*');
            const double starsWidth = w(stars);
            return OneLine(stars, starsWidth);
        }
    }
    std::vector<TWrappedLine> lines;
    const std::string marker = SoftHyphenMarker;
    std::string rest = TrimBlanks(text);
    if (rest.find(marker) != std::string::npos) {
        const std::string plain = Without(rest, marker);
        const double plainWidth = w(plain);
        // The markers show only where a line breaks, so a text that fits without them comes back
        // as one line with all of them removed.
        if (plainWidth <= width) return OneLine(plain, plainWidth);
    }
    while (!rest.empty()) {
        // Break points: after a blank (the blank dropped) or at a marker (a "-" shown).
        std::string line;
        double lineWidth = 0;  // each line is measured once
        std::size_t taken = 0;
        const std::string all = Without(rest, marker);
        if (const double allWidth = w(all); allWidth <= width) {
            line = all;
            lineWidth = allWidth;
            taken = rest.size();
        } else {
            std::size_t best = 0;
            std::string bestLine;
            double bestWidth = 0;
            // Tries the break points from left to right, keeps the last one that fits and stops at
            // the first that is too wide. For "aaa bbb ccc" with room for seven equal characters,
            // "aaa" and then "aaa bbb" fit, and "ccc" is left for the next round.
            for (std::size_t i = 0; i < rest.size();) {
                const bool atBlank = rest[i] == ' ';
                const bool atMarker = rest.compare(i, marker.size(), marker) == 0;
                if (atBlank || atMarker) {
                    std::string candidate = TrimBlanks(Without(rest.substr(0, i), marker));
                    // The hyphen is added before measuring, so that it is included in the width
                    // that must fit.
                    if (atMarker && !candidate.empty()) candidate += "-";
                    const double candidateWidth = candidate.empty() ? 0 : w(candidate);
                    if (!candidate.empty() && candidateWidth <= width) {
                        // The next line starts behind the blank or the whole marker, so neither is
                        // carried over.
                        best = i + (atMarker ? marker.size() : 1);
                        bestLine = candidate;
                        bestWidth = candidateWidth;
                    } else if (!candidate.empty()) {
                        // An empty candidate does not end the scan; only a text that is too wide
                        // does, since longer ones follow.
                        break;
                    }
                    i += atMarker ? marker.size() : 1;
                } else {
                    i = NextCharEnd(rest, i);
                }
            }
            if (best > 0) {
                line = bestLine;
                lineWidth = bestWidth;
                taken = best;
            } else {
                // No break point fits: characters from the front while the line fits.
                std::size_t i = 0;
                while (i < rest.size()) {
                    const std::size_t next = NextCharEnd(rest, i);
                    const std::string grown = Without(rest.substr(0, next), marker);
                    // Whole characters are added until the next would overrun, so a multi-byte
                    // character is not split.
                    if (w(grown) > width) break;
                    i = next;
                }
                line = Without(rest.substr(0, i), marker);
                lineWidth = w(line);
                taken = i;
            }
        }
        // Not even one character fits. The loop must end here, as the rest would never get
        // shorter.
        if (taken == 0) {
            if (lines.empty()) lines.push_back({"", 0});
            break;
        }
        lines.push_back({std::move(line), static_cast<float>(lineWidth)});
        // Something was taken, so the rest shrinks with each round and the loop comes to an end.
        rest = TrimBlanks(rest.substr(taken));
    }
    // A text of blanks only is trimmed to nothing and still gives one empty line.
    if (lines.empty()) lines.push_back({"", 0});
    return lines;
}

// Changes no code of the line: the result is a plan with one record for each plain text inside a
// cell. Codes are followed in order, because font, table, cell and wrapping depend on those that
// came before.
TDivCalcObj::TWrapPlan TDivCalcObj::PlanTableLine(TDocuObj& d, const TLineObj& line,
                                                  TTableObj* table) const {
    // Measuring runs through the document's own font, so its settings and table are saved here and
    // put back after the loop.
    const TSettingsRec savedSettings = d.Settings;
    TTableObj* const savedTable = d.Table;
    std::vector<TWrapRecObj> records;
    // -1 means outside any cell; plain text met then is not recorded.
    int cell = -1;
    bool wrapOn = true;
    TTableObj* inForce = table;
    // A cell's font codes come in a run: the canvas takes the font once, before a text is
    // measured.
    bool fontChanged = false;
    for (int i = 0; i < line.CodeCount(); ++i) {
        const TCodeBaseObj* c = line.Codes()[i].get();
        if (IsObjOfClass<TCodeBooleanObj>(c) || IsObjOfClass<TCodeTxtObj>(c)) {
            // SetFontField stands first in the condition so that it runs for each code; the other
            // way round, the first change would keep later ones from being applied.
            fontChanged = d.SetFontField(*c) || fontChanged;
        } else if (IsObjOfClass<TCodeIntegerObj>(c)) {
            const auto* ic = static_cast<const TCodeIntegerObj*>(c);
            if (ic->Kind == IntegerKind::FONTSIZE) {
                fontChanged = d.SetFontField(*c) || fontChanged;
            } else if (ic->Kind == IntegerKind::BEGINCELL) {
                // A BEGINCELL that arrives while a cell is open closes it, and one whose number
                // the table does not have opens none.
                if (cell >= 0)
                    cell = -1;
                else if (inForce && ic->Value >= 0 && inForce->CellCount() > ic->Value)
                    cell = ic->Value;
            } else if (ic->Kind == IntegerKind::ENDCELL) {
                cell = -1;
                // CELLNOWRAP holds up to the end of its cell, so the next cell wraps again.
                wrapOn = true;
            }
        } else if (IsObjOfClass<TTableObj>(c)) {
            // A table definition within the line replaces the one passed in for the cells that
            // follow.
            inForce = const_cast<TTableObj*>(static_cast<const TTableObj*>(c));
        } else if (IsObjOfClass<TCodeSingObj>(c)) {
            if (static_cast<const TCodeSingObj*>(c)->Kind == SingKind::CELLNOWRAP) wrapOn = false;
        } else if (IsPlainText(c) && cell >= 0) {
            if (fontChanged) {
                d.UpdateCanvasFont();
                fontChanged = false;
            }
            // A cell is opened only with a table in force, so inForce is not null here.
            const TCellObj* cellObj = inForce->CellAt(cell);
            // The margins come off the cell's width: 50 with margins of 2 and 3 leaves 45 for the
            // text.
            const double avail =
                cellObj->GetWidth() - cellObj->GetLMargin() - cellObj->GetRMargin();
            const bool check = cellObj->GetCellTyp() == CellTyp::RightCell ||
                               cellObj->GetCellTyp() == CellTyp::DecimCell;
            const std::string_view text = static_cast<const TCodeStrObj*>(c)->GetText();
            TWrapRecObj rec;
            rec.Cell = cell;
            // The index is how ApplyPlan finds the code again.
            rec.CodeIndex = i;
            bool previousOverflow = true;  // the first paragraph is always checked
            const auto wrapParagraph = [&](std::string_view paragraph) {
                // Later paragraphs are tested for numbers only while the one before came back with
                // its flag set.
                bool nc = check && previousOverflow;
                auto lines = WrapText(d, std::string(paragraph), !wrapOn, avail, nc);
                previousOverflow = nc;
                rec.NumberOverflow = rec.NumberOverflow || nc;
                if (rec.Lines.empty())
                    rec.Lines = std::move(lines);
                else
                    rec.Lines.insert(rec.Lines.end(), lines.begin(), lines.end());
            };
            std::size_t start = 0, at;
            while ((at = text.find(CellLineBreakChar, start)) != std::string_view::npos) {
                wrapParagraph(text.substr(start, at - start));
                start = at + 1;
            }
            // The piece behind the last break is wrapped here; a text without breaks passes
            // through this call alone.
            wrapParagraph(text.substr(start));
            const TLineMetrics m = d.FontMetrics();
            rec.Ascent = m.Ascent;
            rec.Descent = m.Descent;
            records.push_back(std::move(rec));
        }
    }
    // The settings go back before the canvas font is updated, so that the canvas returns to the
    // font the caller had.
    d.Settings = savedSettings;
    d.UpdateCanvasFont();
    d.Table = savedTable;

    TWrapPlan plan;
    for (const auto& r : records) {
        // The cell with the most lines sets the count for the whole row.
        plan.MaxLines = std::max(plan.MaxLines, r.Lines.size());
        plan.NumberOverflow = plan.NumberOverflow || r.NumberOverflow;
    }
    plan.Records = std::move(records);
    plan.InForce = inForce;
    return plan;
}

// The target must still have its codes at the indexes the plan recorded, so the line must not be
// changed between planning and applying.
void TDivCalcObj::ApplyPlan(TDocuObj& d, TWrapPlan& plan, TLineObj& target) const {
    const std::size_t m = plan.MaxLines;
    TTableObj* const inForce = plan.InForce;
    for (auto& r : plan.Records) {
        const TCellObj* cellObj = inForce ? inForce->CellAt(r.Cell) : nullptr;
        // With padding on, shorter cells are filled up to the row's line count: in a row of three
        // lines, a cell with one gets two lines of a single blank and then becomes a wrapped text
        // as well.
        if (m > 1 && PadCellLines) {
            const float blank = static_cast<float>(d.TextWidth(" "));
            while (r.Lines.size() < m) r.Lines.push_back({" ", blank});
        }
        if (m > 1 && r.Lines.size() > 1) {
            std::string joined;
            for (std::size_t k = 0; k < r.Lines.size(); ++k) {
                // The separator is the character that PlanTableLine splits paragraphs at, so each
                // wrapped line becomes a segment.
                if (k) joined += CellLineBreakChar;
                joined += r.Lines[k].Text;
            }
            auto wrap = std::make_unique<TCodeWrapObj>(joined);
            // The widths were measured in the cell's font, which need no longer be in force now,
            // so they are handed on with their segments.
            for (std::size_t k = 0; k < r.Lines.size(); ++k)
                wrap->SetSegmentWidth(static_cast<int>(k), r.Lines[k].Width);
            wrap->MaxAscent = static_cast<float>(r.Ascent);
            wrap->MaxDescent = static_cast<float>(r.Descent);
            target.PutCode(static_cast<std::uint16_t>(r.CodeIndex), std::move(wrap));
        } else if (r.Lines.size() == 1 &&
                   (r.NumberOverflow || (cellObj && cellObj->Fields().FillOn))) {
            // A text that stayed on one line is replaced only if the plan flagged a number
            // overflow or the cell has its fill on; otherwise the original code remains.
            target.PutCode(static_cast<std::uint16_t>(r.CodeIndex),
                           std::make_unique<TCodeStrObj>(StrKind::TextRun, r.Lines[0].Text));
        }
    }
}

// Returns null when the plan changes nothing, and the caller goes on with its own line.
// numberOverflow is set in both cases.
std::unique_ptr<TLineObj> TDivCalcObj::WrapTableLine(TDocuObj& d, const TLineObj& line,
                                                     bool& numberOverflow, TTableObj* table) const {
    TWrapPlan plan = PlanTableLine(d, line, table);
    numberOverflow = plan.NumberOverflow;
    if (!plan.Changes()) return nullptr;
    auto copy = CloneAs(line);
    ApplyPlan(d, plan, *copy);
    return copy;
}

// With apply false the line stays as it is, and the result only tells whether wrapping would
// change it.
bool TDivCalcObj::WrapTableLineInPlace(TDocuObj& d, TLineObj& line, bool& numberOverflow,
                                       TTableObj* table, bool apply) const {
    TWrapPlan plan = PlanTableLine(d, line, table);
    numberOverflow = plan.NumberOverflow;
    if (!plan.Changes()) return false;
    if (apply) ApplyPlan(d, plan, line);
    return true;
}

}  // namespace lyro
