#pragma once
// The rules shares and bonds apply alike, with what differs passed in: the code and holding
// checks of their validation, the running holding, the sums over an owner's movements and the
// annual record a calculation reads.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "domain/asclass.h"
#include "domain/zuvedozoruz.h"
#include "store/util/amount.h"

namespace lyro {

// Calls visit(m) for each movement of class M in the paper's list, in list order, until it
// answers false (an item of another class is passed over).
template <class M, class Visit>
void VisitMovements(const TZuvedoZoruz& paper, Visit&& visit) {
    const TBusinessObjList& list = *paper.BevagelseList;
    const int n = list.Count();
    for (int i = 0; i < n; ++i) {
        const M* m = detail::AsClass<M>(*list.GetItem(i));
        if (m != nullptr && !visit(*m)) return;
    }
}

// Sum of what holding(m) gives over the owner's movements of class M.
template <class M, class Holding>
double SumForOwner(const TZuvedoZoruz& paper, std::uint8_t ejer, Holding&& holding) {
    double sum = 0;
    VisitMovements<M>(paper, [&](const M& m) {
        if (m.Ejer == ejer) sum += holding(m);
        return true;
    });
    return sum;
}

// SumForOwner of owners 0 and 1 from one walk over the list.
template <class M, class Holding>
std::array<double, 2> SumForOwners(const TZuvedoZoruz& paper, Holding&& holding) {
    std::array<double, 2> sums{0, 0};
    VisitMovements<M>(paper, [&](const M& m) {
        if (m.Ejer < 2) sums[m.Ejer] += holding(m);
        return true;
    });
    return sums;
}

// Sum of GetNominel over the movements of the selected person of the paper's customer
// (person 1 when the paper has no customer).
double NominelPersonValgt(TZuvedoZoruz& paper);

// The checks of stage 1: FondsKode trimmed (written back whatever the outcome) must be 12
// letters or digits, else the code message with isinFieldId. Then, while the message is
// empty, owner 0 and owner 1 (a failure of owner 1 replacing that of owner 0): a sum below 0
// gives "Bevægelserne for <what><code>  (<person>) giver tilsammen et negativt <unit> og skal
// derfor rettes." and leaves ErrorFieldId alone.
// checkDigitOf names the papers in "ISIN-koden opfylder ikke standarden for børsnoterede
// <checkDigitOf>. Koden skal rettes.", given after the format check when the code's ISO 6166
// check digit is wrong; nullptr leaves the check digit unexamined (unlisted papers).
void ValidateCodeAndHolding(TZuvedoZoruz& paper, std::int32_t isinFieldId, const char* what,
                            const char* unit, const char* checkDigitOf,
                            const std::function<double(std::uint8_t ejer)>& sumForOwner,
                            std::string& message, std::int32_t& errorFieldId);

// Whether a running holding is below 0 when rounded to two decimals. A sum of 0 or more never
// rounds below 0: only a negative one is rounded.
inline bool RoundsBelowZero(double sum) {
    return sum < 0 && RoundDecimals(2, sum) < 0;
}

// The first date at which the owner's running holding (what holding(m) gives over the owner's
// movements of class M), rounded to two decimals, is below 0.
template <class M, class Holding>
bool FindNegativRunning(const TZuvedoZoruz& paper, std::uint8_t ejer, Holding&& holding,
                        double& date) {
    double sum = 0;
    bool found = false;
    VisitMovements<M>(paper, [&](const M& m) {
        if (m.Ejer != ejer) return true;
        sum += holding(m);
        if (RoundsBelowZero(sum)) {
            date = m.Dato;
            found = true;
        }
        return !found;
    });
    return found;
}

// The index of the paper's annual record of the year of the customer's BeregnFraDato and its
// selected person; -1 when the paper has no customer, the year is not after 1899 or there is
// no such record.
int CalculationYearRecord(const TZuvedoZoruz& paper);

}  // namespace lyro
