/*
 * Turns the start parameters into switches and texts, and checks a version number against a range.
 * ParseCommandLine matches upper-cased prefixes but takes values from the parameter as typed, and
 * it writes only to the two objects its caller passes. ParamRec and CommandLineTexts each hand out
 * one object that lives as long as the program, so a caller that passes those shares the outcome
 * with later readers.
 */
#include "app/core/cmdline.h"

#include <charconv>

#include "store/util/exception.h"
#include "store/util/existence.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"
#include "store/util/utf8.h"

namespace lyro::app {
namespace {

// The first n characters (not bytes) of a UTF-8 text.
std::string FirstChars(const std::string& text, std::size_t n) {
    // Decoding first keeps a multi-byte letter whole: "ÆØÅ" is six bytes but three characters, so
    // /O=ÆØÅ keeps all of it.
    const std::u32string chars = utf8::Decode(text);
    return utf8::Encode(std::u32string_view(chars).substr(0, n));
}

// The text from its 4th character on (the value of a "/X=" switch).
std::string ValueOf(const std::string& param) {
    // ParseCommandLine asks for the value before it knows the switch, so a two-character "/R"
    // comes here too; substr(3) on it would throw.
    return param.size() > 3 ? param.substr(3) : std::string();
}

// The number a text holds, or fallback when it holds none; digits beyond any integer width
// count as no number.
bool ParseInt(const std::string& text, long long& value) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes a minus sign but no plus, so the plus is stepped over here.
    if (*first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // The whole text must be used up: "12a" fails, although value has by then been set to 12.
    return ec == std::errc() && ptr == last;
}

}  // namespace

RTParamRec& ParamRec() {
    static RTParamRec rec;
    return rec;
}

CommandLineGlobals& CommandLineTexts() {
    static CommandLineGlobals globals;
    return globals;
}

void ParseCommandLine(const std::vector<std::string>& params, RTParamRec& rec,
                      CommandLineGlobals& globals) {
    // Both objects start afresh, so a second parse keeps nothing from the first.
    rec = RTParamRec{};
    globals = CommandLineGlobals{};
    for (const std::string& param : params) {
        const std::string upper = UpperStr(param);
        const std::string prefix3 = upper.substr(0, 3);
        const std::string prefix2 = upper.substr(0, 2);
        const std::string value = ValueOf(param);
        if (prefix3 == "/T=") {
            globals.FirmName = ReplaceChar(value, U'_', U' ');
        } else if (prefix3 == "/V=") {
            rec.VText = FirstChars(value, 10);
            rec.ValueSwitch = true;
        } else if (prefix3 == "/O=") {
            rec.OprInitials = FirstChars(value, 3);
            rec.ValueSwitch = true;
        } else if (prefix2 == "/0") {
            rec.ZeroFlag = false;
        } else if (prefix3 == "/K=") {
            rec.FileName = value;
            rec.ValueSwitch = true;
        } else if (prefix3 == "/N=") {
            rec.NValue = FirstChars(value, 1);
            rec.ValueSwitch = true;
        } else if (prefix3 == "/W=") {
            rec.CallerCode = FirstChars(value, 1);
            rec.ValueSwitch = true;
        } else if (prefix3 == "/Z=") {
            if (UpperStr(TrimBoth(value)) == "IMPORTERSTAMDATA") {
                rec.ImportFlag = true;
            } else {
                long long n = 0;
                // A failed parse may have left a part of the number in n, so n is put back to 0.
                if (!ParseInt(value, n)) n = 0;
                // Only the low eight bits are kept: 300 becomes 44 and -1 becomes 255.
                rec.ZNumber = static_cast<std::uint8_t>(static_cast<unsigned long long>(n) & 0xFF);
            }
            rec.ValueSwitch = true;
        } else if (prefix3 == "/L=") {
            rec.LFlag = false;
        } else if (prefix2 == "/R") {
            rec.RFlag = false;
        } else if (prefix2 == "/I") {
            rec.IFlag = true;
        } else if (prefix2 == "/S") {
            rec.SFlag = true;
        } else if (prefix3 == "/M=") {
            globals.MinModuleVersion = value;
            rec.ValueSwitch = true;
        } else if (prefix3 == "/X=") {
            globals.MaxModuleVersion = value;
            rec.ValueSwitch = true;
        } else if (params.size() == 1 && !ProbeFile(param).Absent()) {
            // A file that cannot be seen is taken too: its open names the failure.
            rec.FileName = param;
        }
    }
    // Reached for /K= and for a lone file parameter alike: the folder part moves to FileFolder and
    // FileName keeps the bare name.
    if (!rec.FileName.empty()) {
        const std::string name = rec.FileName;
        rec.FileFolder = DirPart(name);
        rec.FileName = FileNamePart(name);
    }
}

std::string DigitsOnly(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

bool VersionInRange(const std::string& version, const std::string& lowText,
                    const std::string& highText) {
    try {
        // Dots vanish before the comparison, so "1.05" counts as 105. A text without digits gives
        // the fallback; three such texts compare 100 with 90 to 110 and pass.
        const auto number = [](const std::string& text, long long fallback) {
            long long n = 0;
            return ParseInt(DigitsOnly(text), n) ? n : fallback;
        };
        const auto v = static_cast<std::uint16_t>(number(version, 100));
        const auto low = static_cast<std::uint16_t>(number(lowText, 90));
        const auto high = static_cast<std::uint16_t>(number(highText, 110));
        if (v < low) return false;
        return v <= high;
    } catch (const std::exception&) {
        throw Exception("Opstået fejl i fortolkning af runtime versionnumre!");
    }
}

}  // namespace lyro::app
