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

    // The group, then the check's groups after it that the walk has not answered, each once.
    std::vector<std::uint8_t> GroupsFrom(std::uint8_t group, const void* walk) const {
        std::vector<std::uint8_t> out{group};
        bool after = false;
        for (std::uint8_t g : groups_) {
            if (after && Found(walk, g) == nullptr) {
                bool seen = false;
                for (std::uint8_t o : out) seen = seen || o == g;
                if (!seen) out.push_back(g);
            }
            after = after || g == group;
        }
        return out;
    }
    // What an earlier walk found for the group; nullptr when none.
    const TStageOutcome* Found(const void* walk, std::uint8_t group) const {
        const auto it = found_.find(walk);
        if (it == found_.end()) return nullptr;
        for (const auto& [g, outcome] : it->second)
            if (g == group) return &outcome;
        return nullptr;
    }
    void Keep(const void* walk, std::uint8_t group, TStageOutcome outcome) {
        found_[walk].emplace_back(group, std::move(outcome));
    }

  private:
    static TGroupCheck*& Slot() {
        thread_local TGroupCheck* running = nullptr;
        return running;
    }

    std::vector<std::uint8_t> groups_;
    TGroupCheck* outer_;
    std::unordered_map<const void*, std::vector<std::pair<std::uint8_t, TStageOutcome>>> found_;
};

}  // namespace lyro
