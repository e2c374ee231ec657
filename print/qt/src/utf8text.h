#pragma once
// The print engine's texts (UTF-8 std::string) as Qt strings, for the Qt printer, its canvas
// and the header/footer dialog.
#include <QString>
#include <string>

namespace lyro {

inline QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace lyro
