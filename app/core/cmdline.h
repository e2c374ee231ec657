#pragma once
// The command line that the product family's programs start one another with: the parsed
// record RTParamRec, the firm name and the caller's version range it sets, and the version
// compare of the start check. The main window's own switches ("/test", "/xml", "/O=" ...)
// are read by the main window.
#include <cstdint>
#include <string>
#include <vector>

namespace lyro::app {

struct RTParamRec {
    bool ValueSwitch = false;  // set by every value switch but "/T="
    std::string OprInitials;   // "/O=", at most 3 characters
    bool ZeroFlag = true;      // "/0" clears it
    std::string FileName;      // "/K=" or a lone parameter naming an existing file; name only
    std::string FileFolder;    // its folder, without trailing separator (a root keeps it)
    std::string NValue;        // "/N=", one character
    std::string CallerCode;    // "/W=", one character; "4" is the tax program
    std::uint8_t ZNumber = 0;  // "/Z=" with a number, kept in one byte
    bool FixedFlag = true;
    bool LFlag = false;       // "/L=" clears it (initially false already)
    bool RFlag = true;        // "/R" clears it
    bool IFlag = false;       // "/I" sets it
    std::string VText;        // "/V=", at most 10 characters
    bool SFlag = false;       // "/S" sets it
    bool ImportFlag = false;  // "/Z=IMPORTERSTAMDATA"
};

// What the parser sets besides the record.
struct CommandLineGlobals {
    std::string FirmName;          // "/T=" with "_" as blanks
    std::string MinModuleVersion;  // "/M="
    std::string MaxModuleVersion;  // "/X="
};

// The process-wide record and texts, filled once by the setup object.
RTParamRec& ParamRec();
CommandLineGlobals& CommandLineTexts();

// Fills rec and globals from the parameters (the program name not included); every
// parameter is looked at. A lone parameter naming an existing file is the start file.
void ParseCommandLine(const std::vector<std::string>& params, RTParamRec& rec,
                      CommandLineGlobals& globals);

// The text with every character that is not 0-9 removed.
std::string DigitsOnly(const std::string& text);
// version, low and high as digit strings (1.20 is 120; no number: 100, 90 and 110); true when
// low <= version <= high compared as unsigned 16-bit numbers. A conversion failure raises
// Exception "Opstået fejl i fortolkning af runtime versionnumre!".
bool VersionInRange(const std::string& version, const std::string& low, const std::string& high);

}  // namespace lyro::app
