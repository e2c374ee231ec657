#pragma once
// The domain model's exception classes and the closing sentence of its internal-error texts.
#include <string>

#include "store/util/exception.h"

namespace lyro {

// Raised by the business-object operations (Assign of an incompatible object, an unknown
// compare mode).
LYRO_DECLARE_EXCEPTION(EBusinessObjError, Exception);
// The domain model's own precondition errors (an index outside a security list, a missing
// list to fill).
LYRO_DECLARE_EXCEPTION(EFRRException, Exception);

// " (Hvis denne besked opstår, er der sket en utilsigtet fejl, du bedes ringe til hotline på
// tlf. <support telephone>)." appended to an internal-error text.
std::string WithHotlineSentence(const std::string& text);

}  // namespace lyro
