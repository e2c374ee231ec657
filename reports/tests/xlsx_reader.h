#pragma once
// Reads a one-sheet .xlsx workbook back for the tests: unpacks it once with unzip and gives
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

// A cell as a spreadsheet program reads it (python3-openpyxl): its kind ("str", "int",
// "float", "date" for a date-formatted number, whose Value is then the serial), its value
// (numbers in the shortest text that reads back exactly) and its number format.
struct OpenpyxlCell {
    std::string Kind;
    std::string Value;
    std::string Format;
};
// The first sheet's cells that hold a value or a format other than General, by reference.
// Raises std::runtime_error when openpyxl refuses the file (with its message).
std::map<std::string, OpenpyxlCell> ReadXlsxWithOpenpyxl(const std::string& path);
// "A1" from row and column (both from 1).
std::string CellRef(int row, int col);

}  // namespace lyro::testing
