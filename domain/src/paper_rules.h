#pragma once
// The rules shares and bonds apply alike, with what differs passed in: the code and holding
// checks of their validation, the running holding, the sums over an owner's movements and the
// annual record a calculation reads.
#include <cstdint>
#include <functional>
#include <string>

#include "domain/zuvedozoruz.h"

namespace lyro {

// What a movement adds to the holding a rule looks at.
using HoldingOfMovement = std::function<double(const TBevagelse&)>;

// Sum of the holding over the owner's movements.
double SumForOwner(const TZuvedoZoruz& paper, std::uint8_t ejer, const HoldingOfMovement& holding);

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

// The first date at which the owner's running holding, rounded to two decimals, is below 0.
bool FindNegativRunning(const TZuvedoZoruz& paper, std::uint8_t ejer,
                        const HoldingOfMovement& holding, double& date);

// The index of the paper's annual record of the year of the customer's BeregnFraDato and its
// selected person; -1 when the paper has no customer, the year is not after 1899 or there is
// no such record.
int CalculationYearRecord(const TZuvedoZoruz& paper);

}  // namespace lyro
