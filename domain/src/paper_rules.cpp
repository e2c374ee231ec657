/*
 * Applies the rules that shares and bonds have in common, reaching the customer from the paper and
 * passing what differs in as arguments. Nothing is kept between calls: each one reads the paper
 * afresh, and the only field written is the trimmed FondsKode.
 */
#include "domain/src/paper_rules.h"

#include "domain/bevagelse.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "store/util/amount.h"
#include "store/util/codes.h"
#include "store/util/dateconv.h"
#include "store/util/strutil.h"

namespace lyro {

double NominelPersonValgt(TZuvedoZoruz& paper) {
    const TKunde* kunde = paper.GetKunde();
    // The customer is tested first because a paper can stand outside any customer; the owner walk
    // then ends in nullptr.
    const std::uint8_t person = kunde != nullptr ? kunde->PersonValgt : 0;
    return SumForOwner<TBevagelse>(paper, person,
                                   [](const TBevagelse& m) { return m.GetNominel(); });
}

void ValidateCodeAndHolding(TZuvedoZoruz& paper, std::int32_t isinFieldId, const char* what,
                            const char* unit, const char* checkDigitOf,
                            const std::function<double(std::uint8_t owner)>& sumForOwner,
                            std::string& message, std::int32_t& errorFieldId) {
    paper.FondsKode = TrimBoth(paper.FondsKode);
    // A message from an earlier check wins: it and its field id stay as they are, and sumForOwner
    // is not called.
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
        // The raw sum is tested, without the rounding of RoundsBelowZero: -0.001 fails here
        // although it rounds to 0.
        if (sumForOwner(owner) < 0)
            message = std::string("Bevægelserne for ") + what + paper.FondsKode + "  (" +
                      PersonNavnToStr(owner) + ") giver tilsammen et negativt " + unit +
                      " og skal derfor rettes.";
    }
}

int CalculationYearRecord(const TZuvedoZoruz& paper) {
    // The owner walk takes a non-const object but only reads it, hence the const_cast.
    const TKunde* kunde = GetOwnerKunde(const_cast<TZuvedoZoruz*>(&paper));
    if (kunde == nullptr) return -1;
    const int year = YearOfDate(kunde->BeregnFraDato);
    // An OLE date of 0 is 30 December 1899, so a year up to 1899 is read as a date that was not
    // filled in.
    return year > 1899 ? paper.IndexOfAarligOpl(year, kunde->PersonValgt) : -1;
}

}  // namespace lyro
