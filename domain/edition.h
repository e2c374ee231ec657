#pragma once
// The edition constants this program's domain shares with the rest of the program, and the
// few program-wide variables that go with them.
#include <cstdint>

namespace lyro {

class TKunde;

// The program's title: window captions and the registry key of its settings.
inline constexpr const char* kProductTitle = "LY:Duderuvavo 2009";
inline constexpr const char* kIncomeYear = "2009";
inline constexpr const char* kIncomeYearShort = "09";
inline constexpr const char* kYearSpan = "2008..2009";
// The customer-file version this edition writes.
inline constexpr std::int32_t kCustomerFileVersion = 680;
inline constexpr const char* kHelpFile = "lyro09.chm";
inline constexpr const char* kCalcLibraryFile = "RO2009.DLL";
inline constexpr const char* kFamilySettingsFile = "ly.ini";
inline constexpr const char* kTextCallLogFile = "1DLLLOG.TXT";
inline constexpr const char* kXmlCallLogFile = "DLLDATALOG.XML";
inline constexpr const char* kPostcodeRegisterFile = "pbk2007.xml";

// The customer-file version being loaded, which the version-dependent readers consult. The
// customer-block reader sets it to the version of the file it opens; 680 at start.
extern std::int32_t FileVersionBeingRead;
// The customer the program has open; nullptr at start. Not owned.
extern TKunde* OpenKunde;
// 1 when the program was started with "/test" (the voucher-date check is skipped).
extern std::uint8_t TestSwitch;
// 0 when the program was started with "/noautomem": the calculation wrapper neither creates
// nor frees the library's globals by itself.
extern std::uint8_t AutoLibraryMemory;

// Sets FileVersionBeingRead for the lifetime of the object and puts the old value back.
class ScopedFileVersionBeingRead {
  public:
    explicit ScopedFileVersionBeingRead(std::int32_t version) : saved_(FileVersionBeingRead) {
        FileVersionBeingRead = version;
    }
    ~ScopedFileVersionBeingRead() { FileVersionBeingRead = saved_; }
    ScopedFileVersionBeingRead(const ScopedFileVersionBeingRead&) = delete;
    ScopedFileVersionBeingRead& operator=(const ScopedFileVersionBeingRead&) = delete;

  private:
    std::int32_t saved_;
};

}  // namespace lyro
