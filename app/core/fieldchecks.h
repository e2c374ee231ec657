#pragma once
// The field checks the forms and the main window's commands run on a business object: its
// validation group by group, stopping at the first failure with the failure's message shown,
// and its warnings shown one by one.
#include <cstdint>
#include <vector>

namespace lyro {
class TBusinessObj;
}

namespace lyro::app {

// Validates obj for each field group in order (mode other than 0: deep); the first failure
// stops, its message shown as an error unless silent, errorFieldId as the object set it.
bool ValidateFieldGroups(TBusinessObj& obj, const std::vector<std::uint8_t>& fieldIds,
                         std::uint8_t mode, std::int32_t param, bool silent, int& errorFieldId);
// Collects the warnings of the field groups and shows each unless silent; true when there
// were warnings.
bool CollectFieldWarnings(TBusinessObj& obj, const std::vector<std::uint8_t>& fieldIds,
                          std::uint8_t mode, std::int32_t param, bool silent);

}  // namespace lyro::app
