/*
 * Keeps a list of tab stops in ascending order of position, so that lookups by index or by
 * position can scan it from the left. Adding a stop re-sorts the whole list, and copying goes
 * through the same path one stop at a time.
 */
#include "print/engine/elements/tabstops.h"

#include <algorithm>

#include "store/util/strutil.h"

namespace lyro {

std::int32_t TCodeTabObj::AddStop(std::uint8_t alignment, double position) {
    // The id, not the index, identifies the new stop, since the re-sort may move it.
    const std::int32_t id = ++nextId_;
    stops_.push_back({position, alignment, id});
    Resort();
    return id;
}

// Each stop, in list order, goes before the first already placed stop whose position is not
// smaller: stops at equal positions swap their order at every re-sort.
void TCodeTabObj::Resort() {
    std::vector<TTabStop> sorted;
    sorted.reserve(stops_.size());
    for (const TTabStop& s : stops_) {
        // With 2, 5, 3 in the list, 3 lands before 5; when no placed stop qualifies, the end
        // iterator makes the insert an append.
        auto at = std::find_if(sorted.begin(), sorted.end(),
                               [&](const TTabStop& p) { return p.Position >= s.Position; });
        sorted.insert(at, s);
    }
    stops_ = std::move(sorted);
}

bool TCodeTabObj::GetStop(int index, double& position, std::uint8_t& alignment) const {
    if (index < 0 || index >= StopCount()) return false;
    position = stops_[static_cast<std::size_t>(index)].Position;
    alignment = stops_[static_cast<std::size_t>(index)].Alignment;
    return true;
}

// Because the list ascends, the first hit is the nearest stop at or beyond position: with stops 2
// and 5, 3 gives index 1, while 6 gives false and leaves index untouched.
bool TCodeTabObj::FindStopAt(double position, int& index) const {
    for (int i = 0; i < StopCount(); ++i)
        if (stops_[static_cast<std::size_t>(i)].Position >= position) {
            index = i;
            return true;
        }
    return false;
}

void TCodeTabObj::AssignTo(TObjBase& dest) const {
    TCodeBaseObj::AssignTo(dest);
    auto& d = DestAs<TCodeTabObj>(dest);
    d.stops_.clear();
    // Set before the loop, so the copies' ids count on from the source's counter: stops 1 and 2
    // become 3 and 4.
    d.nextId_ = nextId_;
    for (const TTabStop& s : stops_) d.AddStop(s.Alignment, s.Position);
}

bool TCodeTabObj::IsEqual(const TObjBase* other) const {
    if (!TCodeBaseObj::IsEqual(other)) return false;
    const auto& o = static_cast<const TCodeTabObj&>(*other);
    return Same(o.nextId_ == nextId_ && o.stops_ == stops_);
}

void TCodeTabObj::DumpToText(std::ostream& f, int indent) const {
    static constexpr char kLetters[] = {' ', 'L', 'R', 'C', 'D'};
    TCodeBaseObj::DumpToText(f, indent);
    for (int i = 0; i < StopCount(); ++i) {
        const TTabStop& s = stops_[static_cast<std::size_t>(i)];
        // Alignments 0 to 4 index the letters; higher values print a question mark instead of
        // reading past the array.
        const std::string letter(1, s.Alignment < sizeof kLetters ? kLetters[s.Alignment] : '?');
        std::string line = OverlayStr("", std::to_string(i), 5);
        line = OverlayStr(line, DumpAmount(s.Position), 12);
        line = OverlayStr(line, letter, 22);
        f << Spaces(indent) << line << '\n';
    }
}

}  // namespace lyro
