#pragma once
// The maker's contact details and hosts as the office has set them: each is the setting of
// its name in section "Support" of the program's settings, else the constant of constants.h.
// Texts that show one leave it out when it is empty.
#include <string>

namespace lyro::app {

std::string SupportMail();       // "Mail"
std::string WebAddress();        // "Web"
std::string PortalHost();        // "PortalHost"
std::string CompanyName();       // "Firma"
std::string VersionCheckHost();  // "VersionHost"
// The support telephone number of the store's settings.
std::string SupportPhone();

}  // namespace lyro::app
