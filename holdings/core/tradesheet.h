#pragma once
// The purchase/sale sheet of the share and bond panels without their windows: the columns and
// line definitions of each kind, the lines of one person's papers (a line per paper, below it
// a sub-header and a line per movement of that person), each paper's remembered expand state
// put back after a rebuild, and the toggling and expand/collapse-all commands that keep those
// states in the papers. Every cell is a static text; nothing is bound.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "holdings/core/tablemanager.h"

namespace lyro {
class TKunde;
class TBusinessObjList;
class TBevagelse;
class TZuvedoZoruz;
}  // namespace lyro

namespace lyro::holdings {

enum class TTradeKind : std::uint8_t { Shares, Bonds };

// A trade date and time as the sheet shows it: "dd-mm-yyyy, kl. hh:mm".
std::string TradeDateTimeText(double dateTime);

class TTradeSheet {
  public:
    // Sets up the manager (bound to its grid by the caller): content indent, the kind's
    // columns (widths, fixed columns, the name column's minimum for shares), the standard
    // cells and cell set registered for form, the kind's line definitions.
    TTradeSheet(TTableManager& manager, TFieldOwner form, TTradeKind kind);

    // The head, then per paper of the list with movements of person (owner 0 or 1) its line
    // (Data = the paper), the sub-header and its movements of that person (Data = the
    // movement); the empty line when only the head exists; all collapsed, columns fitted,
    // then the papers whose expand state (person, table 0) is set opened again. A line whose
    // paper or movement shows the same figures as at the previous build is that build's line
    // again, neither formatted nor measured anew (the manager's other lines are not reused).
    void Build(const TBusinessObjList& papers, std::uint8_t person);

    // Column 0 and a key other than Enter and the arrow keys (0 for a click): opens or closes
    // the row and, on a paper's line, inverts its expand state for person.
    void ToggleRow(int row, int col, int key, std::uint8_t person);
    // Every expandable line opened one level; every paper's state set.
    void ExpandAll(TBusinessObjList& papers, std::uint8_t person);
    // Every line collapsed; every paper's state cleared.
    void CollapseAll(TBusinessObjList& papers, std::uint8_t person);

    // Deletes what the given line shows, after the user's confirmation. A movement is deleted
    // only when its paper stays valid without it (else the validation message is shown and
    // nothing changes); when that was the paper's last movement the user is asked whether the
    // paper goes too. A paper goes with the movements of both persons. The paper is found by
    // its ISIN; true when the customer's data changed (the caller rebuilds in every case).
    bool DeleteLine(int row, TKunde& customer);

    // The paper or movement a line shows (nullptr for the heads and the empty line).
    static TZuvedoZoruz* PaperOf(const TLine& line);
    static TBevagelse* MovementOf(const TLine& line);

  private:
    // What a line's texts are made from: the line's object and every figure, code and text it
    // shows. Lines of equal sources have equal texts.
    struct TSource {
        const TLine* Line = nullptr;  // the line made from it
        const void* Data = nullptr;   // nullptr: a line of fixed texts
        std::array<double, 6> Numbers{};
        std::array<std::uint8_t, 4> Codes{};
        std::string Isin, Name;
        bool SameFigures(const TSource& other) const;
    };
    TSource PaperSource(const TZuvedoZoruz& paper, std::uint8_t person) const;
    TSource MovementSource(const TZuvedoZoruz& paper, const TBevagelse& movement) const;
    void AddPaperLine(const TZuvedoZoruz& paper, const TSource& source);
    void AddMovementLine(const TZuvedoZoruz& paper, const TBevagelse& movement);
    // The previous build's line of that definition made from an equal source (for a line of
    // fixed texts, any one of that definition), or nullptr.
    std::unique_ptr<TLine> Reusable(const TSource& source, const TLineDef& def);
    // Appends the reused line, or else the line that make adds; notes the source.
    template <class Make>
    void Append(const TLineDef& def, TSource source, int level, Make make);
    // previousRows_ filled from previousSources_; the row of an object, or npos.
    void IndexPrevious();
    std::size_t PreviousRow(const void* data) const;

    TTableManager* manager_;
    TTradeKind kind_;
    std::vector<TSource> sources_;  // the current lines' sources, row by row
    // While a build runs: the previous build's lines and sources, the rows of its papers and
    // movements by object, and its lines of fixed texts.
    std::vector<std::unique_ptr<TLine>> previous_;
    std::vector<TSource> previousSources_;
    // Open addressing: a power of two of slots, at least twice the rows; nullptr is empty.
    std::vector<std::pair<const void*, std::size_t>> previousRows_;
    std::vector<std::size_t> previousFixed_;
};

}  // namespace lyro::holdings
