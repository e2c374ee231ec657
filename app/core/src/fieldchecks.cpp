// The field checks of forms and commands.
#include "app/core/fieldchecks.h"

#include <string>

#include "app/core/messages.h"
#include "domain/businessobj.h"
#include "domain/groupcheck.h"

namespace lyro::app {

bool ValidateFieldGroups(TBusinessObj& obj, const std::vector<std::uint8_t>& fieldIds,
                         std::uint8_t mode, std::int32_t param, bool silent, int& errorFieldId) {
    // Nothing changes the object between the groups: a long walk may check its items for the
    // later groups at once.
    const TGroupCheck check(fieldIds);
    for (std::uint8_t id : fieldIds) {
        std::string message;
        std::int32_t errorId = errorFieldId;
        const bool ok = obj.Validate(nullptr, id, mode != 0, param, message, errorId);
        errorFieldId = errorId;
        if (!ok) {
            if (!silent) MessageDlg(message, mtError, mbOK, 0);
            return false;
        }
    }
    return true;
}

bool CollectFieldWarnings(TBusinessObj& obj, const std::vector<std::uint8_t>& fieldIds,
                          std::uint8_t mode, std::int32_t param, bool silent) {
    std::vector<std::string> warnings;
    for (std::uint8_t id : fieldIds) obj.CollectWarnings(nullptr, id, mode != 0, param, warnings);
    if (!silent)
        for (const std::string& w : warnings) MessageDlg(w, mtWarning, mbOK, 0);
    return !warnings.empty();
}

}  // namespace lyro::app
