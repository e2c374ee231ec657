#pragma once
// The check of several field groups of the same objects one after another, as a command or a
// form runs it (ValidateFieldGroups). While it runs nothing changes the objects, so a check
// that walks many items may check them for its group and the later groups in one walk, keep
// what it found for the later groups and answer those from it.
#include <cstdint>
#include <string>
#include <unordered_map>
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

    // A walk's outcomes of groups, in the order it checks them.
    using Outcomes = std::vector<std::pair<std::uint8_t, TStageOutcome>>;

    // The group, then the check's groups after it that the walk has not answered, each once,
    // with empty outcomes.
    Outcomes GroupsFrom(std::uint8_t group, const void* walk) const {
        Outcomes out;
        out.reserve(groups_.size() + 1);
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
        return out;
    }
    // What an earlier walk found for the group; nullptr when none.
    const TStageOutcome* Found(const void* walk, std::uint8_t group) const {
        if (found_.empty()) return nullptr;
        const auto it = found_.find(walk);
        if (it == found_.end()) return nullptr;
        for (const auto& [g, outcome] : it->second)
            if (g == group) return &outcome;
        return nullptr;
    }
    // Keeps what the walk found for each of the groups.
    void Keep(const void* walk, Outcomes outcomes) {
        const auto [it, added] = found_.try_emplace(walk, std::move(outcomes));
        if (!added)
            for (auto& o : outcomes) it->second.push_back(std::move(o));
    }

  private:
    static TGroupCheck*& Slot() {
        thread_local TGroupCheck* running = nullptr;
        return running;
    }

    std::vector<std::uint8_t> groups_;
    TGroupCheck* outer_;
    std::unordered_map<const void*, Outcomes> found_;
};

}  // namespace lyro
