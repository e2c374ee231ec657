#pragma once
// Constants the system leaves to the implementer, defined here once. The settings layer may
// override them (store/settings/readsetting.h).

namespace lyro {

// The support telephone number shown in the texts of internal errors: none until an office sets
// one (the setting "Telefon" of section "Support"); without one the texts leave it out.
inline constexpr const char* kSupportTelephone = "";

// How a date is shown: day, month and four-digit year separated by "-".
inline constexpr const char* kDateFormat = "dd-mm-yyyy";

}  // namespace lyro
