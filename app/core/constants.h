#pragma once
// The program's constants, each defined once. The maker's contact details and hosts are left
// to the office installing the program: each can be set in the settings (section "Support",
// see support.h); the version check asks nothing until an office configures its host, so no
// traffic leaves the machine. The income year, the title, the version, the program id, the
// program's INI file and the calculation library's file are the edition's
// (store/util/edition.h).
#include "store/util/edition.h"

namespace lyro::app {

inline constexpr const char* kTaxProgramName = "LY:Zira";
inline constexpr const char* kTaxProgramTitle = "LY:Zira 2009";

// This program's number among the product family's programs.
inline constexpr int kFamilyProgramNumber = 4;

// Files.
inline constexpr const char* kSettingsFolder = "Indstillinger";
// The product family's settings INI.
inline constexpr const char* kSettingsIni = "ly.ini";
inline constexpr const char* kOldPathsIni = "KVDATA.INI";
inline constexpr const char* kHelpFile = "lyro09.chm";
inline constexpr const char* kHelpFolder = "help";
inline constexpr const char* kHelpIndex = "index.html";
// The postcode register in the system folder.
inline constexpr const char* kPostcodeFile = "pbk2007.xml";
// The lock of the single-instance test: the program id and ".lock".
inline constexpr const char* kInstanceLockFile = "LyRo09.lock";
inline constexpr const char* kLockExtension = ".LCK";
inline constexpr const char* kTaxProgramFile = "LYSKAT09";  // + ".exe" / ".ini"
inline constexpr const char* kPriceDbFile = "qzwlsde";

// Contact details and hosts; empty ones are left out of the texts that show them.
inline constexpr const char* kSupportMail = "";
inline constexpr const char* kWebAddress = "";
inline constexpr const char* kPortalHost = "";
inline constexpr const char* kCompanyName = "";
inline constexpr const char* kVersionCheckHost = "";

}  // namespace lyro::app
