#pragma once
// Test support for the call logs: reading files, golden files and comparing XML as normalised
// text (line ends unified, trailing blanks and blank lines dropped), and a notifier that keeps
// what it was told.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "store/util/notifier.h"
#include "store/util/stringwarnings.h"

namespace lyro::testing {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

LYRO_STRING_FALSE_WARNINGS_OFF
inline std::string GoldenPath(const std::string& name) {
    return std::string(LYRO_BRIDGE_GOLDEN_DIR) + "/" + name;
}
LYRO_STRING_FALSE_WARNINGS_ON

inline std::string Normalised(const std::string& text) {
    std::string out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (line.empty()) continue;
        out += line;
        out += '\n';
    }
    return out;
}

class LoggedNotices : public Notifier {
  public:
    void Notify(NoticeKind, const std::string& text) override { Texts.push_back(text); }
    std::vector<std::string> Texts;
};

}  // namespace lyro::testing
