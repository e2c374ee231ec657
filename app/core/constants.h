#pragma once
// The program's constants, each defined once. The maker's contact details and hosts are left
// to the office installing the program: each can be set in the settings (section "Support",
// see support.h); the version check asks localhost until an office configures a host, so no
// traffic leaves the machine.
#include "domain/edition.h"

namespace lyro::app {

inline constexpr const char* kProgramBinary = "LyRo09";
inline constexpr const char* kProductName = "LY:Duderuvavo";
using lyro::kProductTitle;
inline constexpr const char* kTaxProgramName = "LY:Zira";
inline constexpr const char* kTaxProgramTitle = "LY:Zira 2009";

// The income year.
// The income year (the texts are the domain's edition constants).
inline constexpr int kIncomeYearNumber = 2009;
inline constexpr const char* kYearText = lyro::kIncomeYear;
inline constexpr const char* kYear2Text = lyro::kIncomeYearShort;
inline constexpr const char* kYearDigit = "9";
inline constexpr const char* kYearSpanText = lyro::kYearSpan;

inline constexpr const char* kVersionText = "1.20";
inline constexpr const char* kBuildText = "17";
// This program's number among the product family's programs.
inline constexpr int kProgramId = 4;

// Files.
inline constexpr const char* kProgramIniPrefix = "ZUZAZ";  // + "09.ini"
inline constexpr const char* kSettingsFolder = "Indstillinger";
inline constexpr const char* kSettingsIni = lyro::kFamilySettingsFile;
inline constexpr const char* kOldPathsIni = "KVDATA.INI";
inline constexpr const char* kCalcLibraryFile = "libRO2009.so";
inline constexpr const char* kHelpFolder = "help";
inline constexpr const char* kHelpIndex = "index.html";
inline constexpr const char* kTextCallLog = lyro::kTextCallLogFile;
inline constexpr const char* kXmlCallLog = lyro::kXmlCallLogFile;
inline constexpr const char* kPostcodeFile = lyro::kPostcodeRegisterFile;
inline constexpr const char* kPageHeaderFile = "PrnHead.dat";
inline constexpr const char* kPageFooterFile = "PrnFood.dat";
inline constexpr const char* kInstanceLockFile = "LyRo09.lock";
inline constexpr const char* kLockExtension = ".LCK";
inline constexpr const char* kTaxProgramFile = "LYSKAT09";  // + ".exe" / ".ini"
inline constexpr const char* kPriceDbFile = "qzwlsde";

// Contact details and hosts; empty ones are left out of the texts that show them.
inline constexpr const char* kSupportMail = "";
inline constexpr const char* kWebAddress = "";
inline constexpr const char* kPortalHost = "";
inline constexpr const char* kCompanyName = "";
inline constexpr const char* kVersionCheckHost = "localhost";

}  // namespace lyro::app
