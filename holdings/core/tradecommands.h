#pragma once
// The purchase/sale panels' commands that open a data dialog, without their windows: insert a
// movement (again and again while the dialog answers "Ny"), edit a movement or a paper (a
// paper through a copy that goes back only on OK), split a share into a new one, and the
// tax-free exchange; and the table position the panels remember in the customer. A paper is
// found by the ISIN its line shows, never through a line's data across a dialog. A failure
// inside a command is shown (a calculation's through its report, anything else as an error
// box) and ends the command; what was not yet in the customer's lists is dropped.
#include <cstdint>
#include <string>

#include "app/core/messages.h"
#include "holdings/core/tradesheet.h"

namespace lyro {
class TKunde;
}

namespace lyro::holdings {

class TTradeCommands {
  public:
    // Messages of the panel's own are centred over owner.
    TTradeCommands(TTableManager& manager, TTradeKind kind, TKunde& customer,
                   app::MessageOwner owner = nullptr);

    // Each returns whether the panel must rebuild its sheet. Insert always does; the others
    // when data changed. Tree counts are refreshed where the data's shape changed.
    bool InsertMovement();
    bool EditCurrent(int row);
    // Shares only: a movement line is refused with an error box.
    bool SplitShare(int row);
    bool ExchangeShare(int row);

    // The partial sale's set-up value.
    static constexpr double kSplitSetup = 50.0;

  private:
    bool Insert();
    bool EditMovement(TZuvedoZoruz& paper, TBevagelse& movement);
    bool EditPaper(TZuvedoZoruz& paper);
    // The paper the line shows or whose movement it shows; nullptr for the heads.
    TZuvedoZoruz* PaperAt(int row) const;
    TBusinessObjList& Papers() const;
    void ShowFailure(const std::exception& e) const;

    TTableManager* manager_;
    TTradeKind kind_;
    TKunde* customer_;
    app::MessageOwner owner_;
};

// The customer's remembered position of the kind's table becomes the given cell (with the
// grid's scroll place), unless the main window is switching panels or remembering is off.
void RememberTradePosition(TKunde& customer, TTradeKind kind, const TTableManager& manager, int row,
                           int col);
// Puts the grid back at the customer's remembered position of the kind's table (cell 0, 0
// when remembering is off).
void RestoreTradePosition(TKunde& customer, TTradeKind kind, TTableManager& manager);

}  // namespace lyro::holdings
