#pragma once
// The subgroup editor without its window: the customer's subgroups copied into row records,
// the two-column sheet built from them (number and name, the name edited in place), insert
// with the lowest free id (at most ten rows), delete unless a share or bond uses the subgroup,
// and OK's write-back, which replaces every subgroup of the customer by the rows. The dialog
// only shows the sheet and forwards its buttons and menu items here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "holdings/core/tablemanager.h"

namespace lyro {
class TKunde;
}

namespace lyro::holdings {

// One subgroup as the sheet edits it.
struct TTabDatUGrpOpl {
    std::int32_t Id = 0;
    std::string Name;           // bound to the grid's name cell
    std::uint8_t Selected = 0;  // the print-selection flag, carried through unchanged
};

class TSubgroupSheet {
  public:
    static constexpr int kMaxSubgroups = 10;

    // Sets up the manager (bound to its grid by the caller): two columns, the first fixed,
    // the standard cells and the cell set registered for form, the four line definitions.
    TSubgroupSheet(TTableManager& manager, TFieldOwner form);

    // Copies the customer's subgroups, in list order, into new rows and fills the sheet.
    void LoadSubgroups(const TKunde& customer);
    // The head "Antal"/"Tekst", one line per row (its number from 1 and its name bound in
    // place; the line's data is the row), or the empty line when there is no row.
    void FillSheet();
    // Appends a row with the lowest id from 1 no row uses, an empty name and no selection,
    // and refills; with ten rows shows "Der kan maksimalt oprettes 10 undergrupper." and
    // returns false.
    bool Insert();
    // Deletes the row of the given sheet line after the user's Yes, unless a paper of the
    // customer uses its id (then a warning naming the paper). The sheet is refilled in every
    // case; true when a row was removed.
    bool DeleteLine(int line, const TKunde& customer);
    // Deletes every subgroup of the customer and adds one per row whose trimmed name is not
    // empty or whose id is not 0, with its id, trimmed name and selection.
    void WriteBack(TKunde& customer) const;

    // "Sle&t" is enabled exactly when rows exist.
    bool DeleteEnabled() const { return !rows_.empty(); }
    const std::vector<std::unique_ptr<TTabDatUGrpOpl>>& Rows() const { return rows_; }

  private:
    TTableManager* manager_;
    std::vector<std::unique_ptr<TTabDatUGrpOpl>> rows_;
    std::string emptyText_;  // the empty line's cell
};

}  // namespace lyro::holdings
