#include "domain/src/paper_rules.h"

#include "domain/bevagelse.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "store/util/amount.h"
#include "store/util/codes.h"
#include "store/util/dateconv.h"
#include "store/util/strutil.h"

namespace lyro {

double SumForOwner(const TZuvedoZoruz& paper, std::uint8_t owner,
                   const HoldingOfMovement& holding) {
    double sum = 0;
    for (int i = 0; i < paper.BevagelseCount(2); ++i) {
        const TBevagelse* m = paper.GetBevagelse(i);
        if (m->Ejer == owner) sum += holding(*m);
    }
    return sum;
}

double NominelPersonValgt(TZuvedoZoruz& paper) {
    const TKunde* kunde = paper.GetKunde();
    const std::uint8_t person = kunde != nullptr ? kunde->PersonValgt : 0;
    return SumForOwner(paper, person, [](const TBevagelse& m) { return m.GetNominel(); });
}

void ValidateCodeAndHolding(TZuvedoZoruz& paper, std::int32_t isinFieldId, const char* what,
                            const char* unit, const char* checkDigitOf,
                            const std::function<double(std::uint8_t owner)>& sumForOwner,
                            std::string& message, std::int32_t& errorFieldId) {
    paper.FondsKode = TrimBoth(paper.FondsKode);
    if (!message.empty()) return;
    if (!IsValidIsinFormat(paper.FondsKode)) {
        message = "ISIN-koden skal udfyldes lovligt med bogstaver og tal.";
        errorFieldId = isinFieldId;
        return;
    }
    if (checkDigitOf != nullptr && !HasValidIsinCheckDigit(paper.FondsKode)) {
        message = std::string("ISIN-koden opfylder ikke standarden for børsnoterede ") +
                  checkDigitOf + ". Koden skal rettes.";
        errorFieldId = isinFieldId;
        return;
    }
    // The paper is named with a blank after its code, so two blanks precede the person.
    for (std::uint8_t owner : {pPerson1, pPerson2}) {
        if (sumForOwner(owner) < 0)
            message = std::string("Bevægelserne for ") + what + paper.FondsKode + "  (" +
                      PersonNavnToStr(owner) + ") giver tilsammen et negativt " + unit +
                      " og skal derfor rettes.";
    }
}

bool FindNegativRunning(const TZuvedoZoruz& paper, std::uint8_t owner,
                        const HoldingOfMovement& holding, double& date) {
    double sum = 0;
    for (int i = 0; i < paper.BevagelseCount(2); ++i) {
        const TBevagelse* m = paper.GetBevagelse(i);
        if (m->Ejer != owner) continue;
        sum += holding(*m);
        // A sum of 0 or more never rounds below 0: only a negative one is rounded.
        if (sum < 0 && RoundDecimals(2, sum) < 0) {
            date = m->Dato;
            return true;
        }
    }
    return false;
}

int CalculationYearRecord(const TZuvedoZoruz& paper) {
    const TKunde* kunde = GetOwnerKunde(const_cast<TZuvedoZoruz*>(&paper));
    if (kunde == nullptr) return -1;
    const int year = YearOfDate(kunde->BeregnFraDato);
    return year > 1899 ? paper.IndexOfAarligOpl(year, kunde->PersonValgt) : -1;
}

}  // namespace lyro
