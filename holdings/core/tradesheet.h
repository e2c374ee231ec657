#pragma once
// The purchase/sale sheet of the share and bond panels without their windows: the columns and
// line definitions of each kind, the lines of one person's papers (a line per paper, below it
// a sub-header and a line per movement of that person), each paper's remembered expand state
// put back after a rebuild, and the toggling and expand/collapse-all commands that keep those
// states in the papers. Every cell is a static text; nothing is bound.
#include <cstdint>
#include <string>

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
    // then the papers whose expand state (person, table 0) is set opened again.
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
    void AddPaperLine(const TZuvedoZoruz& paper, std::uint8_t person);
    void AddMovementLine(const TZuvedoZoruz& paper, const TBevagelse& movement);

    TTableManager* manager_;
    TTradeKind kind_;
};

}  // namespace lyro::holdings
