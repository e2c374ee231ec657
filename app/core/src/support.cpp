/*
 * Answers each support detail from the "Support" settings section, with the constant passed as
 * fallback to Setting when nothing is stored there. The telephone number is the exception: it
 * comes from SupportTelephone and does not pass through Setting.
 */
#include "app/core/support.h"

#include "app/core/constants.h"
#include "store/settings/readsetting.h"

namespace lyro::app {
namespace {

std::string Setting(const char* name, const char* fallback) {
    return ReadSettingStr(0, "Support", name, fallback);
}

}  // namespace

std::string SupportMail() {
    return Setting("Mail", kSupportMail);
}
std::string WebAddress() {
    return Setting("Web", kWebAddress);
}
std::string PortalHost() {
    return Setting("PortalHost", kPortalHost);
}
std::string CompanyName() {
    return Setting("Firma", kCompanyName);
}
std::string VersionCheckHost() {
    return Setting("VersionHost", kVersionCheckHost);
}
std::string SupportPhone() {
    return SupportTelephone();
}

}  // namespace lyro::app
