#pragma once
// What a paper's check of its movements asks about the paper again and again, answered from
// one pass over the movement list: each owner's first movement and count, each owner's
// negative-holding search, and whether a movement of the list may make a running holding
// negative (CheckNegativBeholdning). Without it the check of each movement rescans the whole
// list, so checking a paper costs the square of its movements.
//
// The paper makes one while its Validate runs the movement list, and drops it afterwards;
// nothing changes the list in between. The summary is built on the first question.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "domain/groupcheck.h"
#include "domain/src/reusedvector.h"

namespace lyro {

class TBevagelse;
class TZuvedoZoruz;

// A sum of holdings below 0, with what is below 0.001 either way taken as 0.
inline bool IsNegativeHolding(double sum) {
    return (std::fabs(sum) < 0.001 ? 0 : sum) < 0;
}

class MovementScan {
  public:
    explicit MovementScan(const TZuvedoZoruz& paper) : paper_(paper) {}
    MovementScan(const MovementScan&) = delete;
    MovementScan& operator=(const MovementScan&) = delete;

    // The owner's earliest movement (the first of equal dates); nullptr when none. The paper's
    // kind is the caller's to check.
    TBevagelse* First(std::uint8_t ejer) const {
        Build();
        return Has(ejer) ? first_[ejer] : nullptr;
    }
    // The number of the owner's movements.
    int CountFor(std::uint8_t ejer) const {
        Build();
        return Has(ejer) ? count_[ejer] : 0;
    }
    // The paper's FindNegativBeholdning for the owner, asked once per owner; false where the
    // paper has none (its search is abstract). For owner 0 or 1 of a paper whose search walks
    // the running holding it is read from the summary.
    bool FindsNegativ(std::uint8_t ejer, double& date) const;
    // Once the summary is made: each of persons 0 and 1's sum of the paper's HoldingOf over
    // their movements, added in list order. False before.
    bool KnownHoldingSums(std::array<double, 2>& sums) const {
        if (!built_) return false;
        sums = holdingSums_;
        return true;
    }
    // True when the paper's running-holding check of a movement of the owner, amount and date
    // (and date before editing) certainly finds no negative holding; false when it may, and
    // the check must then walk the list itself. It answers for an owner 0 or 1 with a
    // movement at exactly that date in the list, as every movement of the list has.
    bool CertainlyNotNegative(std::uint8_t ejer, double amount, double date,
                              double dateFoerRet) const;
    // Today's last moment as now() gave it at the first question (at the first question of
    // the group check when one runs).
    double EndOfToday(double (*now)()) const {
        if (!endOfTodayKnown_) {
            TGroupCheck* check = TGroupCheck::Running();
            endOfToday_ = check != nullptr ? check->EndOfToday(now) : now();
        }
        endOfTodayKnown_ = true;
        return endOfToday_;
    }

  private:
    struct Step {
        double Dato;
        double Sum[2];   // the two persons' running holdings after the step
        double Holding;  // what the step adds (0 for an owner past person 2)
        std::uint8_t Ejer;
    };
    void Build() const {
        if (!built_) BuildSummary();
    }
    // Whether the owner has a movement (first_ and count_ hold only such owners').
    bool Has(std::uint8_t ejer) const { return (owners_[ejer / 64] >> (ejer % 64) & 1) != 0; }
    void BuildSummary() const;
    // leastFrom_, on the first question that needs it.
    void BuildLeastFrom() const;

    const TZuvedoZoruz& paper_;
    mutable bool built_ = false;
    // The owners with movements; each one's first movement and count, set by the summary.
    mutable std::array<std::uint64_t, 4> owners_{};
    mutable std::array<TBevagelse*, 256> first_;
    mutable std::array<int, 256> count_;
    // FindNegativBeholdning per owner: 0 not asked, 1 none, 2 found at negativDato_.
    mutable std::array<std::uint8_t, 256> negativ_{};
    mutable std::array<double, 256> negativDato_;
    // The movements in list order; whether their dates ascend (no NaN); the first step whose
    // holding test fails (the count when none); each person's last step with a negative
    // holding (-1 when none); each person's steps and the least of that person's holdings
    // from each of them on; the size of all holdings added.
    // The vectors are the thread's spare ones: one paper after another, they keep their room.
    mutable detail::ReusedVector<Step> stepsRoom_;
    std::vector<Step>& steps_ = *stepsRoom_;
    mutable bool sorted_ = true;
    mutable int firstFail_ = 0;
    mutable int lastNegativ_[2] = {-1, -1};
    mutable detail::ReusedVector<int> ownRoom_[2];
    std::vector<int>* own_[2] = {&*ownRoom_[0], &*ownRoom_[1]};
    mutable detail::ReusedVector<double> leastRoom_[2];
    std::vector<double>* leastFrom_[2] = {&*leastRoom_[0], &*leastRoom_[1]};
    mutable bool leastKnown_ = false;
    mutable double absSum_ = 0;
    // Per person: the holding after the last movement.
    mutable std::array<double, 2> holdingSums_{};
    // Per person: whether the running holding rounded below 0, and the first date it did.
    mutable bool roundsNegative_[2] = {false, false};
    mutable double roundsNegativeDato_[2] = {0, 0};
    // Per person: the index into own_ of the movement CertainlyNotNegative found last.
    mutable std::size_t cursor_[2] = {0, 0};
    mutable bool endOfTodayKnown_ = false;
    mutable double endOfToday_ = 0;
};

}  // namespace lyro
