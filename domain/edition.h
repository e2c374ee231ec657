#pragma once
// The customer-file version this edition writes, and the few program-wide variables the domain
// shares with the rest of the program. The income year, title and version are the store's
// (store/util/edition.h).
#include <cstdint>
#include <functional>
#include <string>

#include "store/util/edition.h"

namespace lyro {

class TKunde;

// The customer-file version this edition writes.
inline constexpr std::int32_t kCustomerFileVersion = 680;

// The first day the calculation library handles, 01-01-1900, as a date-time value: a movement
// dated before it is refused where it is typed, and a paper holding one is named when its
// customer is opened rather than computed.
inline constexpr double kFirstCalculationDate = 2.0;
// The refusal of a movement dated before it.
inline constexpr const char* kDateBeforeCalculationText = "Dato kan tidligst være 01-01-1900.";

// 1 when the program was started with "/test" (the voucher-date check is skipped).
extern std::uint8_t TestSwitch;
// 0 when the program was started with "/noautomem": the calculation wrapper neither creates
// nor frees the library's globals by itself.
extern std::uint8_t AutoLibraryMemory;
// Set by the open of a customer file instead of writing 0 to the setting LastOpendFileVer
// (section Generel): the next customer load then notes its file version there as it would
// after such a write, and clears the flag. An open thus rewrites the settings only when the
// version shown changes.
extern bool FileVersionNotePending;

// The settings a customer's load writes (the note of its file version, the answer about share
// splits) are the program's own, not the customer file's: a write that fails does not stop the
// load. Runs write; a failure is kept, with the name of each setting not written and the first
// cause, for the reader of the file to name once the file is closed.
void WriteLoadSetting(const std::string& name, const std::function<void()>& write);
// The Danish message naming the settings the loads since the last call could not write and
// why ("" when none); forgets them.
std::string TakeLoadSettingFailure();

}  // namespace lyro
