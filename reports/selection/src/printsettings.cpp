// Reading and writing the report-selection dialog's settings.
#include "reports/selection/printsettings.h"

#include <algorithm>

#include "reports/selection/selectionboxes.h"
#include "store/settings/readsetting.h"
#include "store/settings/regini.h"
#include "store/settings/sysregi.h"
#include "store/util/dateconv.h"
#include "store/util/strutil.h"

namespace lyro {

namespace {

// Moves the report dialog's choices, the print switches and the print font between memory and the
// settings store. The dialog's remembered controls are not listed by hand: their names and kinds
// come from the selection box table, expanded once for each tab, and the typed read and write
// functions then handle one named value at a time. Reads supply a default for a missing value, and
// the empty forms written for years, dates and indexes are the ones the readers turn back into
// empty controls.
constexpr const char* kPrint = "Print";
constexpr const char* kPrintvalg = "Printvalg";
constexpr const char* kPrintFont = "PrintFont";

// The registry write, exists and delete calls take this full key, while the ReadSetting calls take
// the bare section. Both must start from the same section constant, or a saved value would not be
// found again.
std::string Key(const char* section) {
    return RegDBAppKey(section);
}

// The remembered controls of one tab ("A_" or "O_"), from the box table.
void AddTabItems(const std::string& tab, std::vector<TPrintvalgItem>& items) {
    // Table order is kept, so a report box comes before the controls that depend on it.
    for (const TSelectionBox& row : SelectionBoxes()) {
        // Combo is what remains when a row has neither a tick nor a text member, as with the
        // principle row.
        TPrintvalgItem::Kind kind = TPrintvalgItem::Combo;
        if (IsCheckBox(row))
            kind = TPrintvalgItem::Box;
        else if (row.Text != nullptr)
            kind = IsDateEdit(row) ? TPrintvalgItem::Date : TPrintvalgItem::Year;
        // The setting name and the control name can differ: for tab "A_" the status year is stored
        // as "A_StatusPr" but shown in "pbA_StatusPrEd".
        items.push_back({ForTab(row.Key, tab), ForTab(row.Control, tab), kind});
    }
}

}  // namespace

// A default-constructed object supplies the fallbacks, so the defaults are kept in the type alone
// and a new one needs no change here.
TPrintSwitches ReadPrintSwitches() {
    const TPrintSwitches defaults;
    TPrintSwitches s;
    s.Grafik = ReadSettingBool(0, kPrint, "Grafik", defaults.Grafik);
    s.UndertrykZero = ReadSettingBool(0, kPrint, "UndertrykZero", defaults.UndertrykZero);
    s.AntalDecimaler = ReadSettingInt(0, kPrint, "AntalDecimaler", defaults.AntalDecimaler);
    return s;
}

void WritePrintSwitches(const TPrintSwitches& s) {
    WriteBoolToRegDB(0, Key(kPrint), "Grafik", s.Grafik);
    WriteBoolToRegDB(0, Key(kPrint), "UndertrykZero", s.UndertrykZero);
    // Goes through the single-value writer, so the name of the decimals setting is written in one
    // place.
    WriteAntalDecimaler(s.AntalDecimaler);
}

// Separate from WritePrintSwitches so the decimals can be saved without touching the other
// switches.
void WriteAntalDecimaler(int decimals) {
    WriteIntToRegDB(0, Key(kPrint), "AntalDecimaler", decimals);
}

// Remembering is off until the setting has been stored.
bool ReadRememberSelections() {
    return ReadSettingBool(0, "DefaultSetting", "HuskValgteUdskrifter", false);
}

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid. The share tab's items come first, then the same rows for the bond tab.
const std::vector<TPrintvalgItem>& PrintvalgItems() {
    static const std::vector<TPrintvalgItem> items = [] {
        std::vector<TPrintvalgItem> all;
        AddTabItems("A_", all);
        AddTabItems("O_", all);
        return all;
    }();
    return items;
}

bool ReadPrintvalgBool(const std::string& name) {
    return ReadSettingBool(0, kPrintvalg, name, false);
}

std::string ReadPrintvalgYearText(const std::string& name) {
    const std::int32_t year = ReadSettingInt(0, kPrintvalg, name, 0);
    // Both 0, the fallback, and 1899, the year in which OLE date zero falls, mean no year and give
    // an empty edit.
    return year == 0 || year == 1899 ? std::string() : std::to_string(year);
}

std::string ReadPrintvalgDateText(const std::string& name) {
    const double date = ReadSettingDate(0, kPrintvalg, name, 0);
    // Zero stands for no date and must not be formatted, since it would appear as a real day.
    return date == 0 ? std::string() : DateToText(date);
}

int ReadPrintvalgIndex(const std::string& name) {
    // The fallback is -1 because 0 is a valid choice, the first entry.
    return ReadSettingInt(0, kPrintvalg, name, -1);
}

void WritePrintvalgBool(const std::string& name, bool value) {
    WriteBoolToRegDB(0, Key(kPrintvalg), name, value);
}

void WritePrintvalgYear(const std::string& name, const std::string& text) {
    // Only plain digits pass, so a sign or a space makes the text invalid. Nine digits at most
    // keep std::stoi in range: 999999999 still fits a 32-bit int, while ten digits might throw.
    const bool digits =
        !text.empty() && text.size() <= 9 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Invalid or empty text is stored as 0, which ReadPrintvalgYearText returns as an empty
    // string.
    WriteIntToRegDB(0, Key(kPrintvalg), name, digits ? std::stoi(text) : 0);
}

void WritePrintvalgDate(const std::string& name, const std::string& text) {
    // The fallback 0 is stored for text that gives no date, and ReadPrintvalgDateText shows it as
    // empty.
    WriteDateToRegDB(0, Key(kPrintvalg), name, ParseDateText(text, 0));
}

void WritePrintvalgIndex(const std::string& name, int index) {
    // No range check is made; -1 is stored as it is and reads back as no choice.
    WriteIntToRegDB(0, Key(kPrintvalg), name, index);
}

// These are complete setting names, not patterns with a tab mark. Their "AN_" and "EJ_" prefixes
// keep them apart from the "A_" and "O_" names made from the box table. A name still in use must
// not be added, because its stored value would be deleted.
const std::vector<std::string>& ObsoletePrintvalgNames() {
    static const std::vector<std::string> names = {"AN_StamOplChk",
                                                   "AN_NoteRegnskabChk",
                                                   "AN_cbxVlgAnlagNote",
                                                   "AN_NoteSkatChk",
                                                   "AN_NoteSkatSpecChk",
                                                   "AN_KartotekChk",
                                                   "AN_cbxVlgAnlagKart",
                                                   "AN_deStartdatoKartotek",
                                                   "AN_deSlutdatoKartotek",
                                                   "AN_Detail",
                                                   "AN_BevaegFraEd",
                                                   "AN_BevaegTilEd",
                                                   "AN_MomsReg",
                                                   "pbAN_MomsRegForAar",
                                                   "AN_FinansielLeasingNote",
                                                   "AN_FinansielLeasingSpec",
                                                   "AN_SammenfatKartotekChk",
                                                   "AN_cbxVlgAnlagKartSammenfat",
                                                   "pbAN_KartotekSammenfatFraAar",
                                                   "pbAN_KartotekSammenfatTilAar",
                                                   "AN_rbPrAarKartotekSammenfat",
                                                   "AN_rbPrAktivKartotekSammenfat",
                                                   "EJ_StamOplChk",
                                                   "EJ_NoteRegnskabChk",
                                                   "EJ_cbxVlgAnlagNote",
                                                   "EJ_NoteSkatChk",
                                                   "EJ_cbxSkatNote",
                                                   "EJ_KartotekChk",
                                                   "EJ_cbxVlgAnlagKart",
                                                   "EJ_deStartdatoKartotek",
                                                   "EJ_deSlutdatoKartotek",
                                                   "EJ_Detail",
                                                   "EJ_BevaegFraEd",
                                                   "EJ_BevaegTilEd",
                                                   "EJ_MomsReg",
                                                   "EJ_MomsRegForAar",
                                                   "EJ_AvanceChk",
                                                   "EJ_cbxAvance",
                                                   "EJ_cbxAvanceIdg",
                                                   "EJ_AvanceIndekseretChk"};
    return names;
}

// Testing for each value first means a repeated call finds nothing left and deletes nothing.
void DeleteObsoletePrintvalg() {
    for (const std::string& name : ObsoletePrintvalgNames())
        if (RegDBValueExists(0, Key(kPrintvalg), name)) DeleteRegDBValue(0, Key(kPrintvalg), name);
}

TFontData ReadPrintFont() {
    TFontData f;
    f.Name = ReadSettingStr(0, kPrintFont, "Navn", "MS Sans Serif");
    // The style must start at zero because the flags below are only ever added.
    f.Style = 0;
    if (ReadSettingBool(0, kPrintFont, "StyleBold", false)) f.Style |= TFontData::fsBold;
    if (ReadSettingBool(0, kPrintFont, "StyleItalic", false)) f.Style |= TFontData::fsItalic;
    if (ReadSettingBool(0, kPrintFont, "StyleStrikeout", false)) f.Style |= TFontData::fsUnderline;
    if (ReadSettingBool(0, kPrintFont, "StyleUnderline", false)) f.Style |= TFontData::fsStrikeOut;
    // The size goes through SetSize here and Size() when written, so the stored number is in the
    // same unit both ways.
    f.SetSize(ReadSettingInt(0, kPrintFont, "Fontsize", 10));
    f.Color = ReadSettingInt(0, kPrintFont, "Fontcolor", 0);
    return f;
}

void WritePrintFont(const TFontData& f) {
    // The full key is built once and shared by all the font's values.
    const std::string key = Key(kPrintFont);
    WriteStrToRegDB(0, key, "Navn", f.Name);
    WriteBoolToRegDB(0, key, "StyleBold", (f.Style & TFontData::fsBold) != 0);
    WriteBoolToRegDB(0, key, "StyleItalic", (f.Style & TFontData::fsItalic) != 0);
    WriteBoolToRegDB(0, key, "StyleStrikeout", (f.Style & TFontData::fsUnderline) != 0);
    WriteBoolToRegDB(0, key, "StyleUnderline", (f.Style & TFontData::fsStrikeOut) != 0);
    WriteIntToRegDB(0, key, "Fontsize", f.Size());
    WriteIntToRegDB(0, key, "Fontcolor", f.Color);
}

}  // namespace lyro
