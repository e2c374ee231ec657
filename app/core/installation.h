#pragma once
// What the installation offers the operator: the customer list and the Excel workbooks.
#include <string>

namespace lyro::app {

// Whether customer numbers and the customer list are used (the product family's settings
// INI decides whether the user may choose).
bool UseCustomerList();
// The program writes Excel workbooks itself, so an Excel is always at hand: true, with path
// naming the writer.
bool GetExcelPath(std::string& path);

}  // namespace lyro::app
