// The standard cell sets as data: one row per definition, registered in table order.
#include "holdings/core/stdcells.h"

#include <optional>

#include "app/core/fieldtypes.h"
#include "app/core/messages.h"
#include "app/core/picturemask.h"

namespace lyro::holdings {

namespace {

// One definition: a blank (nullopt, "" or 0) keeps the manager's default.
struct CellRow {
    // Line definitions refer to a cell by this name, as the subgroup sheet does with "STD_CELL_D".
    const char* Name;
    TCellStyle Type;
    // Not used for csStatic and csSubSpec rows; MakeDef skips the setter for them.
    bool ReadOnly;
    int Align;
    std::optional<TCellDataType> Data;
    // Zero is a real value here and differs from nullopt: with nullopt a masked double gets its
    // decimals from the mask.
    std::optional<int> Decimals;
    const char* Mask;
    TColor Color;
    TColor Font;
    // Read for csSubSpec rows only. This field and RangeLo have defaults, so that most rows can
    // leave them out.
    std::uint8_t ButtonPosition = 0;
    const char* RangeLo = "";
};

// One-letter names keep each table row on one line.
constexpr int L = taLeft, C = taCenter, R = taRight;

// STD_CELL_B and STD_CELL_C are both editable whole numbers; C has another mask and a lower bound
// of "0".
const CellRow kStdCells[] = {
    {"STD_CELL_A", csStatic, true, L, {}, {}, "", clActiveCaption, clCaptionText},
    {"STD_CELL_B", csPicture, false, R, dtDouble, 0, "#########", clWindow, clWindowText},
    {"STD_CELL_C", csPicture, false, R, dtDouble, 0, "iiiiiiiii", clWindow, clWindowText, 0, "0"},
    {"STD_CELL_D", csStatic, true, L, {}, {}, "", clBtnFace, clBtnText},
    {"STD_CELL_E", csStatic, true, R, {}, {}, "", clBtnFace, clBtnText},
    {"STD_CELL_F", csPicture, true, R, dtDouble, 0, "", clBtnFace, clBtnText},
    {"STD_CELL_G", csSubSpec, true, L, dtDouble, 0, "", clBtnFace, clBtnText, 1},
    {"STD_CELL_H", csSubSpec, true, R, dtDouble, 0, "", clBtnFace, clBtnText, 1},
    {"STD_CELL_I", csStatic, true, L, {}, {}, "", clBtnShadow, clBtnText},
    {"STD_CELL_J", csStatic, true, R, {}, {}, "", clBtnShadow, clBtnText},
    {"STD_CELL_K", csPicture, true, R, dtDouble, 0, "", clBtnShadow, clBtnText},
    {"STD_CELL_L", csStatic, true, L, {}, {}, "", clBtnFace, clActiveCaption},
    {"STD_CELL_M", csStatic, true, L, {}, {}, "", clBtnShadow, clCaptionText},
    {"STD_CELL_N", csPicture, true, R, dtDouble, 0, "", clBtnShadow, clCaptionText},
};

// The events a row of the cell set gets.
enum class Checks { None, Date, Percent, PercentWithIdle };

// Wraps a CellRow with what only the second table needs: its event handlers and the thousand
// separator, which the integer and text rows at the top switch off.
struct SetRow {
    CellRow Cell;
    Checks Events = Checks::None;
    bool Thousands = true;
};

// Masked doubles take their decimals from the mask (blank here).
const SetRow kCellSet[] = {
    {{"CELL_A", csStatic, true, L, {}, {}, "", clBtnFace, clActiveCaption}},
    {{"CELL_B", csStatic, true, R, {}, {}, "", clBtnFace, clActiveCaption}},
    {{"CELL_C", csCheckBox, true, C, {}, {}, "", clBtnFace, clBtnText}},
    {{"CELL_D", csStatic, true, C, {}, {}, "", clBtnFace, clBtnText}},
    {{"CELL_E", csPicture, true, R, dtInteger, {}, "", clBtnFace, clBtnText}, Checks::None, false},
    {{"CELL_T", csSubSpec, true, R, dtText, {}, "", clBtnFace, clBtnText, 0}, Checks::None, false},
    {{"CELL_H", csPicture, true, L, dtInteger, {}, "", clBtnFace, clBtnText}, Checks::None, false},
    {{"CELL_G", csPicture, true, R, dtText, {}, "", clBtnFace, clBtnText}, Checks::None, false},
    {{"CELL_F", csPicture, true, L, dtText, {}, "", clBtnFace, clBtnText}, Checks::None, false},
    {{"CELL_L", csPicture, false, L, dtDate, {}, "dd/mm/yyyy", clWindow, clWindowText},
     Checks::Date},
    {{"CELL_M", csPicture, false, R, dtDouble, {}, "iii,iii,iii,iii", clWindow, clWindowText}},
    {{"CELL_N", csPicture, false, R, dtDouble, {}, "iii,iii,iii,iii.ii", clWindow, clWindowText}},
    {{"CELL_I",
      csPicture,
      false,
      L,
      dtText,
      {},
      "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
      clWindow,
      clWindowText}},
    {{"CELL_K", csPicture, false, R, dtDouble, {}, "999.99", clWindow, clWindowText},
     Checks::Percent},
    {{"CELL_K2", csPicture, false, R, dtDouble, {}, "999.99", clWindow, clWindowText},
     Checks::PercentWithIdle},
    {{"CELL_Q", csPicture, false, R, dtDouble, {}, "99,999,999.99", clWindow, clWindowText}},
    {{"CELL_V", csPicture, false, R, dtDouble, {}, "9,999.99", clWindow, clWindowText}},
    {{"CELL_O", csPicture, false, R, dtDouble, {}, "999.999", clWindow, clWindowText}},
    {{"CELL_R", csPicture, false, R, dtDouble, {}, "99,999,999.9999", clWindow, clWindowText}},
    {{"CELL_U", csPicture, false, R, dtDouble, {}, "99,999,999.99999", clWindow, clWindowText}},
    {{"CELL_S", csPicture, false, R, dtDouble, {}, "999,999,999,999.99", clWindow, clWindowText}},
    {{"CELL_P", csPicture, false, R, dtDouble, {}, "99,999,999", clWindow, clWindowText}},
    {{"CELL_J", csPicture, false, L, dtText, {}, "AAA", clWindow, clWindowText}},
    {{"CELL_X", csStatic, true, L, {}, {}, "", RGB(170, 170, 170), clBtnText}},
};

// Turns one table row into a definition that the caller owns. Name, type, alignment and colours
// are set for every row, the rest only where the row has a value or the cell type calls for it.
std::unique_ptr<TCellDef> MakeDef(const CellRow& row, TFieldOwner form) {
    auto def = std::make_unique<TCellDef>(row.Name, form);
    def->SetCellType(row.Type);
    if (row.Type != csSubSpec && row.Type != csStatic) def->SetReadOnly(row.ReadOnly);
    def->SetAlignment(row.Align);
    if (row.Data) def->SetDataType(*row.Data);
    if (row.Type == csSubSpec) {
        def->ButtonStyle = 0;
        def->ButtonPosition = row.ButtonPosition;
    }
    // The text fields are dereferenced without a null check, so an unused one must be "" and not
    // nullptr.
    if (*row.Mask != '\0') {
        def->SetPictureMask(row.Mask);
        // An explicit Decimals wins: STD_CELL_B has a mask and the value 0, so its mask is not
        // asked, while CELL_K with "999.99" leaves the number to MaskDecimals. An empty Data never
        // equals dtDouble.
        if (row.Data == dtDouble && !row.Decimals) def->SetDecimals(app::MaskDecimals(row.Mask));
    }
    if (row.Decimals) def->SetDecimals(*row.Decimals);
    if (*row.RangeLo != '\0') def->SetRangeLo(row.RangeLo);
    def->Color = row.Color;
    def->Font.Color = row.Font;
    return def;
}

}  // namespace

void TTabManEventsPctval::CheckDate(TTableManager&, TCell&, std::uint16_t&,
                                    const std::string& text) {
    std::int32_t days = 0;
    // Day zero of a Delphi TDateTime is 30-12-1899, so that day and everything before it are
    // refused along with unreadable text; 31-12-1899 is the first date accepted.
    if (!ParseGridDateText(text, days) || days <= GridDateFromDmy(30, 12, 1899))
        app::ShowMessageDlgCentered("Den angivne dato er ugyldig.", mtError, mbOK);
}

void TTabManEventsPctval::CheckPercent(TTableManager&, TCell&, std::uint16_t& errorCode,
                                       const std::string& text) {
    // Both bounds are allowed, so 0 and 100 pass while 100.01 is refused. Only the code is set
    // here; the message comes from PercentError.
    double value = 0;
    // A text that is no number (an empty one too) is refused like a value out of range.
    if (!app::ParsePictureNumber(text, value) || value < 0 || value > 100)
        errorCode = kPercentErrorCode;
}

void TTabManEventsPctval::PercentError(TTableManager&, TCell&, const std::string&,
                                       std::uint16_t errorCode) {
    // Other error codes pass without a message from here.
    if (errorCode == kPercentErrorCode)
        app::ShowMessageDlgCentered("Celleværdien er en procentsats og må ikke overstige 100%",
                                    mtError, mbOK);
}

// These rows carry no events, so no handler object is needed, unlike in RegisterCellSet.
void RegisterStdCells(TTableManager& manager, TFieldOwner form) {
    for (const CellRow& row : kStdCells) manager.AddCellDef(MakeDef(row, form));
}

TTabManEventsPctval& RegisterCellSet(TTableManager& manager, TFieldOwner form) {
    // Ownership goes to the manager, and the cast gets the real type back from what Adopt returns.
    auto& events = static_cast<TTabManEventsPctval&>(
        manager.Adopt(std::make_unique<TTabManEventsPctval>(manager)));
    // The handlers below keep this raw pointer, so the events object must live as long as the
    // definitions that can call it.
    TTabManEventsPctval* ev = &events;
    using namespace std::placeholders;
    for (const SetRow& row : kCellSet) {
        auto def = MakeDef(row.Cell, form);
        // Set for every row of this table, static cells included; the STD_CELL rows never touch
        // this property.
        def->ThousandSeparator = row.Thousands;
        if (row.Events == Checks::Date)
            def->SetOnValidate(std::bind(&TTabManEventsPctval::CheckDate, ev, _1, _2, _3, _4));
        // Validation and error handler belong together: without the second, a refused percentage
        // would set its code but show no text from this class.
        if (row.Events == Checks::Percent || row.Events == Checks::PercentWithIdle) {
            def->SetOnValidate(std::bind(&TTabManEventsPctval::CheckPercent, ev, _1, _2, _3, _4));
            def->SetOnError(std::bind(&TTabManEventsPctval::PercentError, ev, _1, _2, _3, _4));
        }
        if (row.Events == Checks::PercentWithIdle) {
            // CELL_K2 differs from CELL_K only by these handlers, which are installed but do
            // nothing.
            def->SetOnChange([](TCell&) {});
            def->OnKeyUp = [](std::uint16_t&, TShiftState, TCell&) {};
            def->OnExit = [] {};
        }
        manager.AddCellDef(std::move(def));
    }
    // The manager still owns the object; the caller may use the reference but must not delete it.
    return events;
}

}  // namespace lyro::holdings
