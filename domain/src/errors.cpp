/*
 * Appends to an error text a Danish sentence saying that an unintended error has occurred, with
 * the hotline number only when SupportTelephone returns one.
 */
#include "domain/errors.h"

#include "store/settings/readsetting.h"

namespace lyro {

std::string WithHotlineSentence(const std::string& text) {
    const std::string phone = SupportTelephone();
    if (phone.empty()) return text + " (Hvis denne besked opstår, er der sket en utilsigtet fejl).";
    return text +
           " (Hvis denne besked opstår, er der sket en utilsigtet fejl, du bedes ringe til "
           "hotline på tlf. " +
           phone + ").";
}

}  // namespace lyro
