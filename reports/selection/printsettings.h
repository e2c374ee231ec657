#pragma once
// The settings of the report-selection dialog: the three report-wide switches (section
// "Print"), whether the selections are remembered, the remembered selections themselves
// (section "Printvalg", one value per control, in the order the dialog restores them) and the
// report font (section "PrintFont", whose two style keys "StyleStrikeout" and
// "StyleUnderline" hold underline and strike-out the other way round: stored values depend on
// it).
#include <cstdint>
#include <string>
#include <vector>

#include "store/objstream/values.h"

namespace lyro {

struct TPrintSwitches {
    bool Grafik = true;
    bool UndertrykZero = true;
    int AntalDecimaler = 0;
};
// Defaults: those of TPrintSwitches, a run's own defaults.
TPrintSwitches ReadPrintSwitches();
void WritePrintSwitches(const TPrintSwitches& s);
void WriteAntalDecimaler(int decimals);
// DefaultSetting/HuskValgteUdskrifter.
bool ReadRememberSelections();

// One remembered control: the value's name and the control it restores.
struct TPrintvalgItem {
    enum Kind : std::uint8_t { Box, Year, Date, Combo };
    std::string Name;     // the setting's name
    std::string Control;  // the control's object name
    Kind Type = Box;
};
// Every remembered control in restore order: the share tab's rows of the box table
// (selectionboxes.h), then the bond tab's.
const std::vector<TPrintvalgItem>& PrintvalgItems();

bool ReadPrintvalgBool(const std::string& name);
// The stored year as text; empty for 0 and 1899.
std::string ReadPrintvalgYearText(const std::string& name);
// The stored date as "dd-mm-yyyy"; empty for 0.
std::string ReadPrintvalgDateText(const std::string& name);
int ReadPrintvalgIndex(const std::string& name);
void WritePrintvalgBool(const std::string& name, bool value);
// The text when it is digits only, else 0.
void WritePrintvalgYear(const std::string& name, const std::string& text);
// The parsed date, 0 when the text is no date.
void WritePrintvalgDate(const std::string& name, const std::string& text);
void WritePrintvalgIndex(const std::string& name, int index);
// The values of an older dialog that are removed where they exist.
const std::vector<std::string>& ObsoletePrintvalgNames();
void DeleteObsoletePrintvalg();

// The report font from PrintFont (name "MS Sans Serif", size 10, black, no style by default).
TFontData ReadPrintFont();
void WritePrintFont(const TFontData& font);

}  // namespace lyro
