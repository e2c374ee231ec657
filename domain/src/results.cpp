/*
 * Creates the owned lists of the sale and simulated gain results, each under its own part flag,
 * and lets the calculation of a single simulated gain run the limit check on its customer.
 */
#include "domain/results.h"

#include "domain/grensekontrol.h"

namespace lyro {

void TNySalgPerson::Init(TBusinessObj* owner, TInitParts parts) {
    TZazBasis::Init(owner, parts);
    if (parts & kInitPart1) AvanceList = NewOwnedList(this);
}

void TSingSimAvance::Calculate(TBusinessObj*, bool, std::int32_t, std::int32_t, double&) {
    (void)RunGranseKontrol(GetKunde());
}

void TSimAvance::Init(TBusinessObj* owner, TInitParts parts) {
    TZazBasis::Init(owner, parts);
    // This list belongs to part 0, while the one of TNySalgPerson belongs to part 1, so the two
    // react to different Init calls.
    if (parts & kInitPart0) SingSimAvancer = NewOwnedList(this);
}

}  // namespace lyro
