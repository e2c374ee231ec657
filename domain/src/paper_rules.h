#pragma once
// The rules shares and bonds apply alike, with what differs passed in: the code check and the
// holding check of their validation, the running holding, the sums over the selected person's
// movements and the sale list.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "domain/zuvedozoruz.h"

namespace lyro {

class TNySalgPerson;

// What a movement adds to the holding that a paper checks.
using HoldingOf = std::function<double(const TBevagelse&)>;

// Sum of holding over the owner's movements.
double SumForOwner(const TZuvedoZoruz& paper, std::uint8_t owner, const HoldingOf& holding);

// Sum of GetNominel over the movements of the selected person of the paper's customer
// (person 1 when the paper has no customer).
double NominelPersonValgt(TZuvedoZoruz& paper);

// The code check of stage 1: FondsKode trimmed (written back whatever the outcome), then 12
// letters or digits, else the code message with isinFieldId. Then, while the message is empty,
// the holding of owner 0 and then owner 1 (a failure of owner 1 replacing that of owner 0):
// a sum below 0 gives "Bevægelserne for <what><code> (<person>) giver tilsammen et negativt
// <unit> og skal derfor rettes." and leaves ErrorFieldId alone.
void ValidateCodeAndHolding(TZuvedoZoruz& paper, std::int32_t isinFieldId, const char* what,
                            const char* unit,
                            const std::function<double(std::uint8_t owner)>& sumForOwner,
                            std::string& message, std::int32_t& errorFieldId);

// The first date at which the owner's running holding, rounded to two decimals, is below 0.
bool FindNegativRunning(const TZuvedoZoruz& paper, std::uint8_t owner, const HoldingOf& holding,
                        double& date);

// The year of the customer's BeregnFraDato and its selected person; year 0 when the paper has
// no customer or the date is not after 1899.
void CalculationYearAndPerson(TZuvedoZoruz& paper, int& year, std::uint8_t& person);

// The sale list of a share or bond.
int SalgListCount(const TBusinessObjList* list);
TNySalgPerson* SalgListItem(const TBusinessObjList* list, int index);  // nullptr past the end
std::unique_ptr<TNySalgPerson> NewSalgPersonOf(TZuvedoZoruz& paper);

// A holding of a bond movement: its nominal amount, a value below 0.001 in size taken as 0.
double NominelNotTiny(const TBevagelse& movement);

}  // namespace lyro
