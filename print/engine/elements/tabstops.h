#pragma once
// The tab-stop table a line's TAB codes use: the n-th TAB of a line places the text that
// follows at stop n - 1 of the last tab table met. Stops stay ordered by position.
#include <cstdint>
#include <ostream>
#include <vector>

#include "print/engine/elements/codes.h"

namespace lyro {

// Alignment of a tab stop; dumped as " ", "L", "R", "C", "D".
struct TabAlign {
    enum : std::uint8_t { None, Left, Right, Centre, Decimal };
};

struct TTabStop {
    double Position = 0;  // cm
    std::uint8_t Alignment = TabAlign::None;
    std::int32_t Id = 0;
    bool operator==(const TTabStop&) const = default;
};

class TCodeTabObj : public TCodeBaseObj {
  public:
    LYRO_STORED_CLASS(TCodeTabObj, 2260)

    int StopCount() const { return static_cast<int>(stops_.size()); }
    const std::vector<TTabStop>& Stops() const { return stops_; }
    // Appends a stop with the id NextId + 1 (which becomes NextId), re-sorts, returns the id.
    std::int32_t AddStop(std::uint8_t alignment, double position);
    // False when index is outside the stops.
    bool GetStop(int index, double& position, std::uint8_t& alignment) const;
    // The first stop whose position is not below the given one; false when there is none.
    bool FindStopAt(double position, int& index) const;
    void ClearStops() { stops_.clear(); }
    std::int32_t GetNextId() const { return nextId_; }
    void SetNextId(std::int32_t id) { nextId_ = id; }

    std::string GetDescription() const override { return "<CodeTab Object>"; }
    // NextId, then every stop added again (the copies get new ids counted on from NextId).
    void AssignTo(TObjBase& dest) const override;
    bool IsEqual(const TObjBase* other) const override;
    void DumpToText(std::ostream& f, int indent) const override;

  private:
    void Resort();

    std::int32_t nextId_ = 0;
    std::vector<TTabStop> stops_;
};

}  // namespace lyro
