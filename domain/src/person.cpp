/*
 * Resets, compares and validates persons and currencies, two records whose plain fields are
 * handled by the shared field routines. What stands here is what those routines do not cover: the
 * comparison of CprNr and the required fields of a currency.
 */
#include "domain/person.h"

#include "domain/valuta.h"
#include "store/util/amount.h"

namespace lyro {

void TPerson::Init(TBusinessObj* owner, TInitParts parts) {
    TBusinessObj::Init(owner, parts);
    fields::ResetFields(*this, parts);
}

bool TPerson::SameAs(const TBusinessObj& other, bool deep, std::int32_t reserved1,
                     std::int32_t reserved2) const {
    if (!TBusinessFielded::SameAs(other, deep, reserved1, reserved2)) return false;
    const auto& o = static_cast<const TPerson&>(other);
    // The exception is one-sided: an unknown number in this object matches whatever the other
    // holds, but a known number here does not match an unknown one there. Which object is asked
    // therefore matters.
    return CprNr == kUnknownCprNr || CprNr == o.CprNr;
}

void TValuta::Init(TBusinessObj* owner, TInitParts parts) {
    TBusinessObj::Init(owner, parts);
    fields::ResetFields(*this, parts);
}

bool TValuta::Validate(TBusinessObj* context, std::uint8_t stage, bool deep, std::int32_t reserved,
                       std::string& message, std::int32_t& errorFieldId) {
    if (!TBusinessObj::Validate(context, stage, deep, reserved, message, errorFieldId))
        return false;
    if (stage == 0) {
        // The code is tested first, so with both missing only its message is given. The rate
        // counts as missing when ZeroIfTiny turns it into 0.
        if (ValutaKode.empty()) {
            message = "Valutakode skal angives.";
            errorFieldId = ErrorField::ValutaKode;
        } else if (ZeroIfTiny(ValutaKurs) == 0) {
            message = "Valutakurs skal angives.";
            errorFieldId = ErrorField::ValutaKurs;
        }
    }
    // The message is not cleared here, so one still set after the base check gives false at other
    // stages too.
    return message.empty();
}

LYRO_BUSINESS_FIELDED_INSTANCE(TPerson);

LYRO_BUSINESS_FIELDED_INSTANCE(TValuta);

}  // namespace lyro
