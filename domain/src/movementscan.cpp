#include "domain/src/movementscan.h"

#include <algorithm>
#include <cfloat>
#include <limits>

#include "domain/asclass.h"
#include "domain/bevagelse.h"
#include "domain/errors.h"
#include "domain/src/paper_rules.h"
#include "domain/zuvedozoruz.h"
#include "store/util/clock.h"
#include "store/util/prefetch.h"

namespace lyro {

void MovementScan::BuildSummary() const {
    built_ = true;
    const TBusinessObjList& list = *paper_.BevagelseList;
    const int n = list.Count();
    steps_.reserve(static_cast<std::size_t>(n));
    for (std::vector<int>* own : own_) own->reserve(static_cast<std::size_t>(n));
    // A movement on or after this day is nobody's first (as GetFoersteBevagelse has it).
    static const double noLaterDate = EncodeOleDate(2100, 12, 31);
    double sums[2] = {0, 0};
    firstFail_ = -1;
    // This is the check's first read of each movement: the next ones are asked for ahead.
    constexpr int kAhead = 8;
    constexpr std::size_t kMovementBytes =
        std::max(sizeof(TBevagelseAktie), sizeof(TBevagelseObligation));
    for (int i = 0; i < n; ++i) {
        if (i + kAhead < n) PrefetchBytes(list.GetItem(i + kAhead), kMovementBytes);
        TBusinessObj* item = list.GetItem(i);
        auto* m = const_cast<TBevagelse*>(detail::AsClass<TBevagelse>(*item));
        if (m == nullptr) continue;
        const std::uint8_t e = m->Ejer;
        if (!Has(e)) {
            owners_[e / 64] |= std::uint64_t{1} << (e % 64);
            first_[e] = nullptr;
            count_[e] = 0;
        }
        ++count_[e];
        if (m->Dato < (first_[e] != nullptr ? first_[e]->Dato : noLaterDate)) first_[e] = m;
        const int index = static_cast<int>(steps_.size());
        if (!steps_.empty() && !(m->Dato >= steps_.back().Dato)) sorted_ = false;
        if (std::isnan(m->Dato)) sorted_ = false;
        double holding = 0;
        if (e < 2) {
            holding = paper_.HoldingOf(*m);
            absSum_ += std::fabs(holding);
            sums[e] += holding;
            own_[e]->push_back(index);
            // The paper's negative-holding search's test (FindNegativRunning).
            if (!roundsNegative_[e] && RoundsBelowZero(sums[e])) {
                roundsNegative_[e] = true;
                roundsNegativeDato_[e] = m->Dato;
            }
            // Only the owner's holding moved: the other one was tested at its own last step.
            if (IsNegativeHolding(sums[e])) {
                lastNegativ_[e] = index;
                if (firstFail_ < 0) firstFail_ = index;
            }
        }
        steps_.push_back({m->Dato, {sums[0], sums[1]}, holding, e});
    }
    if (firstFail_ < 0) firstFail_ = static_cast<int>(steps_.size());
    holdingSums_ = {sums[0], sums[1]};
}

void MovementScan::BuildLeastFrom() const {
    leastKnown_ = true;
    for (int p = 0; p < 2; ++p) {
        const std::vector<int>& own = *own_[p];
        std::vector<double>& least = *leastFrom_[p];
        least.resize(own.size());
        double low = std::numeric_limits<double>::infinity();
        for (std::size_t k = own.size(); k-- > 0;) {
            const double s = steps_[static_cast<std::size_t>(own[k])].Sum[p];
            // A NaN holding is kept, so that no answer rests on it.
            low = std::isnan(s) || std::isnan(low) ? std::numeric_limits<double>::quiet_NaN()
                                                   : std::min(low, s);
            least[k] = low;
        }
    }
}

bool MovementScan::FindsNegativ(std::uint8_t ejer, double& date) const {
    if (ejer < 2 && paper_.NegativSearchIsRunningHolding()) {
        Build();
        if (!roundsNegative_[ejer]) return false;
        date = roundsNegativeDato_[ejer];
        return true;
    }
    if (negativ_[ejer] == 0) {
        double found = 0;
        bool negative = false;
        try {
            negative = paper_.FindNegativBeholdning(ejer, found);
        } catch (const EAbstractError&) {
            negative = false;
        }
        negativ_[ejer] = negative ? 2 : 1;
        negativDato_[ejer] = found;
    }
    if (negativ_[ejer] != 2) return false;
    date = negativDato_[ejer];
    return true;
}

// The check walks the list in date order with both persons' holdings from 0, leaves out the
// owner's movements at exactly the date, adds the amount before the owner's first later
// movement (or at the end), and fails at the first step where a holding is negative. Before
// the owner's first movement at the date that walk is the plain running holding of the list;
// the other person's holding is the plain one throughout; the owner's holding stays as it was
// until the amount is added, and from the owner's next movement on it is the plain one moved by
// the amount less what the left-out movements added. The plain holdings are summed in another
// order than the walk sums them, so the last test keeps a margin above the rounding of either
// sum; where any test is in doubt the answer is "may", and the walk decides.
bool MovementScan::CertainlyNotNegative(std::uint8_t ejer, double amount, double date,
                                        double) const {
    Build();
    if (!sorted_ || ejer > 1) return false;
    const std::vector<int>& own = *own_[ejer];
    const Step* const stepAt = steps_.data();
    const int* const ownSteps = own.data();
    const std::size_t ownCount = own.size();
    auto dateOf = [=](std::size_t k) { return stepAt[ownSteps[k]].Dato; };
    // The list's check asks in list order: the owner's first movement at the date is mostly the
    // next after the one last found, or that one; the search finds it where it is neither.
    auto firstAtOrAfter = [=](std::size_t k) {
        return k < ownCount && dateOf(k) >= date && (k == 0 || dateOf(k - 1) < date);
    };
    std::size_t at = cursor_[ejer];
    if (firstAtOrAfter(at + 1))
        ++at;
    else if (!firstAtOrAfter(at))
        at = static_cast<std::size_t>(
            std::lower_bound(
                own.begin(), own.end(), date,
                [&](int i, double d) { return steps_[static_cast<std::size_t>(i)].Dato < d; }) -
            own.begin());
    cursor_[ejer] = at;
    const auto atOrAfter = own.begin() + static_cast<std::ptrdiff_t>(at);
    if (at == ownCount || stepAt[ownSteps[at]].Dato != date) return false;
    // No plain running holding below 0 and the owner's one movement at the date of exactly
    // that amount: the check walks the plain holdings, the amount added where the movement
    // stands.
    if (firstFail_ == static_cast<int>(steps_.size()) &&
        (at + 1 == ownCount || dateOf(at + 1) != date) && stepAt[ownSteps[at]].Holding == amount)
        return true;
    const auto after = at + 1 == own.size() || date < dateOf(at + 1)
                           ? atOrAfter + 1
                           : std::upper_bound(atOrAfter, own.end(), date, [&](double d, int i) {
                                 return d < steps_[static_cast<std::size_t>(i)].Dato;
                             });
    const int firstAtDate = *atOrAfter;
    if (firstFail_ < firstAtDate) return false;
    if (lastNegativ_[1 - ejer] >= firstAtDate) return false;
    const double before =
        firstAtDate > 0 ? steps_[static_cast<std::size_t>(firstAtDate - 1)].Sum[ejer] : 0.0;
    const double added = before + amount;
    if (IsNegativeHolding(added)) return false;
    if (after == own.end()) return true;
    const double plain = steps_[static_cast<std::size_t>(*(after - 1))].Sum[ejer];
    const double shift = added - plain;
    const double steps = static_cast<double>(steps_.size()) + 2;
    const double margin = 4 * steps * DBL_EPSILON *
                          (std::fabs(added) + std::fabs(plain) + 2 * absSum_ + std::fabs(shift));
    if (!leastKnown_) BuildLeastFrom();
    const double least = (*leastFrom_[ejer])[static_cast<std::size_t>(after - own.begin())];
    return least + shift - margin > -0.001;
}

}  // namespace lyro
