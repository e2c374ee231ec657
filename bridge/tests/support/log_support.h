#pragma once
// Test support for the call logs: reading files, golden files and comparing XML as normalised
// text (line ends unified, trailing blanks and blank lines dropped), and a notifier that keeps
// what it was told.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "store/util/notifier.h"

namespace lyro::testing {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// g++ 12 at -O2 falsely reports copies out of bounds inside std::string's operator+ here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wstringop-overread"
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
inline std::string GoldenPath(const std::string& name) {
    return std::string(LYRO_BRIDGE_GOLDEN_DIR) + "/" + name;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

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
