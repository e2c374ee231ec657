#pragma once
// The fixed vocabulary of cell definitions every table registers right after binding its grid,
// in this order: RegisterStdCells (STD_CELL_A to STD_CELL_N: headers, read-only texts and
// numbers) and RegisterCellSet (CELL_A to CELL_X: the entry cells with their picture masks and
// the captions of sub-headers), the latter with the event object that checks dates and
// percentages. Both raise the manager's duplicate-name error when called twice for one manager.
#include <cstdint>
#include <string>

#include "holdings/core/tablemanager.h"

namespace lyro::holdings {

// The error code of a percentage outside 0 to 100 (or no number at all).
constexpr std::uint16_t kPercentErrorCode = 32769;

// The date and percentage checks of one manager's cell set; the manager owns it.
class TTabManEventsPctval : public TManagedObject {
  public:
    explicit TTabManEventsPctval(TTableManager& manager) : Manager(&manager) {}
    TTableManager* Manager;

    // Shows "Den angivne dato er ugyldig." when the text is no date after 30-12-1899; the
    // value is not refused by this check.
    void CheckDate(TTableManager& manager, TCell& cell, std::uint16_t& errorCode,
                   const std::string& text);
    // Refuses (kPercentErrorCode) a value below 0 or above 100, and a text that is no number.
    void CheckPercent(TTableManager& manager, TCell& cell, std::uint16_t& errorCode,
                      const std::string& text);
    // The percentage message for kPercentErrorCode; other codes show nothing.
    void PercentError(TTableManager& manager, TCell& cell, const std::string& errorText,
                      std::uint16_t errorCode);
};

void RegisterStdCells(TTableManager& manager, TFieldOwner form);
// Returns the event object made for (and owned by) the manager.
TTabManEventsPctval& RegisterCellSet(TTableManager& manager, TFieldOwner form);

}  // namespace lyro::holdings
