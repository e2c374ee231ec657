#pragma once
// Reads a one-sheet .xlsx workbook back for the tests: unpacks its parts with unzip and gives
// every cell of the first sheet by its reference ("A1") with its value as text, whether it is
// a text cell, and its number format code ("General", "@", "dd-mm-yyyy" ...).
#include <map>
#include <string>

namespace lyro::testing {

struct XlsxCell {
    std::string Value;  // the shared string, or the number as the file writes it
    bool IsText = false;
    std::string Format = "General";
};

struct XlsxSheet {
    std::string Name;
    std::map<std::string, XlsxCell> Cells;
};

// Raises std::runtime_error when the file cannot be read as a workbook.
XlsxSheet ReadXlsx(const std::string& path);
// "A1" from row and column (both from 1).
std::string CellRef(int row, int col);

}  // namespace lyro::testing
