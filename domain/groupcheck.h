#pragma once
// The check of several field groups of the same objects one after another, as a command or a
// form runs it (ValidateFieldGroups). While it runs nothing changes the objects, so a check
// that walks many items may check them for its group and the later groups in one walk, keep
// what it found for the later groups and answer those from it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lyro {

// What the checks of one stage found: the first failure's message and field id, or an empty
// message and -1.
struct TStageOutcome {
    std::string Message;
    std::int32_t ErrorFieldId = -1;
    bool Failed = false;
};

class TGroupCheck {
  public:
    // The check of the groups in that order, running on this thread until it ends.
    explicit TGroupCheck(std::vector<std::uint8_t> groups)
        : groups_(std::move(groups)), outer_(Slot()) {
        Slot() = this;
    }
    ~TGroupCheck() { Slot() = outer_; }
    TGroupCheck(const TGroupCheck&) = delete;
    TGroupCheck& operator=(const TGroupCheck&) = delete;

    // The check running on this thread; nullptr when none.
    static TGroupCheck* Running() { return Slot(); }

    // Today's last moment as endOfToday() gave it at the check's first question: every object
    // of the check is checked against the same day.
    double EndOfToday(double (*endOfToday)()) {
        if (!endOfTodayKnown_) endOfToday_ = endOfToday();
        endOfTodayKnown_ = true;
        return endOfToday_;
    }

    // A walk's outcomes of groups, in the order it checks them.
    using Outcomes = std::vector<std::pair<std::uint8_t, TStageOutcome>>;

    // Sets out to the group, then the check's groups after it that the walk has not answered,
    // each once, with empty outcomes.
    void GroupsFrom(std::uint8_t group, const void* walk, Outcomes& out) const {
        out.clear();
        out.emplace_back(group, TStageOutcome{});
        bool after = false;
        for (std::uint8_t g : groups_) {
            if (after && Found(walk, g) == nullptr) {
                bool seen = false;
                for (const auto& o : out) seen = seen || o.first == g;
                if (!seen) out.emplace_back(g, TStageOutcome{});
            }
            after = after || g == group;
        }
    }
    // What an earlier walk found for the group; nullptr when none.
    const TStageOutcome* Found(const void* walk, std::uint8_t group) const {
        const WalkSlot* slot = Find(walk);
        if (slot == nullptr) return nullptr;
        for (std::uint32_t i = slot->First; i < slot->First + slot->Count; ++i)
            if (kept_[i].first == group) return &kept_[i].second;
        return nullptr;
    }
    // Keeps what the walk found for outcomes[from] on.
    void Keep(const void* walk, Outcomes& outcomes, std::size_t from) {
        WalkSlot* slot = SlotOf(walk);
        if (slot->Count == 0) {
            slot->First = static_cast<std::uint32_t>(kept_.size());
        } else if (slot->First + slot->Count != kept_.size()) {
            // The walk's earlier outcomes move to the end, where the new ones join them.
            const std::size_t first = kept_.size();
            for (std::uint32_t i = slot->First; i < slot->First + slot->Count; ++i)
                kept_.push_back(kept_[i]);
            slot->First = static_cast<std::uint32_t>(first);
        }
        for (std::size_t i = from; i < outcomes.size(); ++i) {
            kept_.push_back(std::move(outcomes[i]));
            ++slot->Count;
        }
    }

    // The two owners' holding sums the walk added up, kept for a later group's check that
    // asks for them; nullptr when none were kept.
    void KeepHoldingSums(const void* walk, const std::array<double, 2>& sums) {
        WalkSlot* slot = SlotOf(walk);
        slot->Sums = sums;
        slot->HasSums = true;
    }
    const std::array<double, 2>* KeptHoldingSums(const void* walk) const {
        const WalkSlot* slot = Find(walk);
        return slot != nullptr && slot->HasSums ? &slot->Sums : nullptr;
    }

  private:
    static TGroupCheck*& Slot() {
        thread_local TGroupCheck* running = nullptr;
        return running;
    }

    // The kept outcomes, each walk's together, found through an open-addressed table of the
    // walks (a size of a power of 2, at most half full).
    struct WalkSlot {
        const void* Walk = nullptr;
        std::uint32_t First = 0;
        std::uint32_t Count = 0;
        bool HasSums = false;
        std::array<double, 2> Sums{};
    };
    std::size_t Home(const void* walk) const {
        const auto bits = reinterpret_cast<std::uintptr_t>(walk) >> 4;
        return static_cast<std::size_t>(bits * 0x9E3779B97F4A7C15ull) & (slots_.size() - 1);
    }
    const WalkSlot* Next(const WalkSlot* slot) const {
        return slot + 1 == slots_.data() + slots_.size() ? slots_.data() : slot + 1;
    }
    WalkSlot* Next(WalkSlot* slot) {
        return slot + 1 == slots_.data() + slots_.size() ? slots_.data() : slot + 1;
    }
    const WalkSlot* Find(const void* walk) const {
        if (used_ == 0) return nullptr;
        for (const WalkSlot* slot = &slots_[Home(walk)]; slot->Walk != nullptr; slot = Next(slot))
            if (slot->Walk == walk) return slot;
        return nullptr;
    }
    WalkSlot* Find(const void* walk) {
        return const_cast<WalkSlot*>(std::as_const(*this).Find(walk));
    }
    // The walk's slot, made empty when it has none.
    WalkSlot* SlotOf(const void* walk) {
        if (WalkSlot* slot = Find(walk)) return slot;
        if ((used_ + 1) * 2 > slots_.size()) Grow();
        WalkSlot* slot = &slots_[Home(walk)];
        while (slot->Walk != nullptr) slot = Next(slot);
        *slot = WalkSlot{};
        slot->Walk = walk;
        ++used_;
        return slot;
    }
    void Grow() {
        std::vector<WalkSlot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, WalkSlot{});
        for (const WalkSlot& s : old) {
            if (s.Walk == nullptr) continue;
            WalkSlot* slot = &slots_[Home(s.Walk)];
            while (slot->Walk != nullptr) slot = Next(slot);
            *slot = s;
        }
    }

    std::vector<std::uint8_t> groups_;
    TGroupCheck* outer_;
    Outcomes kept_;
    std::vector<WalkSlot> slots_;
    std::size_t used_ = 0;
    bool endOfTodayKnown_ = false;
    double endOfToday_ = 0;
};

}  // namespace lyro
