#pragma once
// One spreadsheet row of the export of papers, movements and annual records: the row's
// producer hands each column to a callback as a value, from the first column on.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

namespace lyro {

// A date column (an OLE date); a missing date goes as an empty string instead.
struct TExportDate {
    double Value = 0;
    bool operator==(const TExportDate&) const = default;
};
// A column value: a text, an integer, a number or a date.
using TExportValue = std::variant<std::string, std::int32_t, double, TExportDate>;
// Receives the caller's user data and one column.
using TExportProc = std::function<void(void* userData, const TExportValue& value)>;

// The date as a column: an empty string for 0.
inline TExportValue ExportDateOrEmpty(double date) {
    if (date == 0) return std::string();
    return TExportDate{date};
}

}  // namespace lyro
