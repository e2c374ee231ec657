#pragma once
// The read-only table of computed gains without its window, in three modes: the share gains of
// the customer's selected person, the bond gains of the papers the main window's person items
// show, and the lines of a sale simulation. Each showing sets the columns and line definitions
// of its mode anew and fills the sheet from the calculation's results.
#include <cstdint>

#include "holdings/core/tablemanager.h"

namespace lyro {
class TKunde;
class TSimAvance;
}  // namespace lyro

namespace lyro::holdings {

enum class TGainTableMode : std::uint8_t { Shares = 0, Bonds = 1, Simulation = 2 };

// Which persons' items are ticked in the main window (the bond mode shows only bonds with
// movements of a ticked person).
struct TShownPersons {
    bool Person1 = true;
    bool Person2 = false;
};

class TGainTable {
  public:
    // The manager (bound to its grid by the caller) gets content indent and the standard
    // cells and cell set registered for form.
    TGainTable(TTableManager& manager, TFieldOwner form);

    // The columns, widths, fixed columns and line definitions of the mode.
    void SetupColumns(TGainTableMode mode);
    // SetupColumns, then the lines of the mode: the head, then the gain lines (or the empty
    // line when the list has no paper or the simulation no line), all collapsed, columns
    // fitted. Shares and bonds take the customer's lists and selected person, the simulation
    // its result.
    void ShowData(TGainTableMode mode, const TKunde& customer, TShownPersons shown);

  private:
    void ShowShares(const TKunde& customer);
    void ShowBonds(const TKunde& customer, TShownPersons shown);
    void ShowSimulation(const TSimAvance& simulation);

    TTableManager* manager_;
};

}  // namespace lyro::holdings
