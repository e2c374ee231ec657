// The connection, save and row routines over TMSExcel, the serial cursor and the two exports
// of the main window.
#include "reports/excel/excelrows.h"

#include "domain/businessobjlist.h"
#include "domain/zuvedozoruz.h"
#include "store/util/amount.h"
#include "store/util/notifier.h"

namespace lyro {

// Exports the items of a list of papers to a spreadsheet, one row per item under a caption row.
// The items are counted before anything is opened; then a TSerialExcel connects the component and
// moves a row and column cursor, while each item's ExportFields hands its values back through the
// AddCellProc callback. SaveAndClose ends in SaveExcelAs, which asks for a file name, saves, tells
// the user of a failure and disconnects.
std::unique_ptr<TMSExcel> CreateExcelConnection() {
    auto excel = std::make_unique<TMSExcel>();
    excel->SpawnNewInstanceOnConnect = true;
    excel->Connect();
    return excel;
}

std::string ExcelSaveFailedText(const std::string& fileName, const std::string& cause) {
    std::string text = "Regnearket kunne ikke gemmes i filen " + fileName + ".";
    if (!cause.empty()) text += "\n" + cause;
    return text;
}

std::string ExcelTooManyRowsText(long long rows) {
    return "Listen har " + FormatAmount(0, 0, true, static_cast<double>(rows)) +
           " rækker, men et regneark kan højst rumme " +
           FormatAmount(0, 0, true, TMSExcel::kMaxRow) + ". Der er intet eksporteret.";
}

bool SaveExcelAs(TMSExcel& excel) {
    std::optional<std::string> name;
    // Without an installed chooser the name stays unset, which counts as a cancelled choice: no
    // save, no notice, a false return, but still a disconnect.
    if (SaveFileChooser* chooser = InstalledPort<SaveFileChooser>())
        name = chooser->ChooseSaveFile(kExcelFileFilter, kExcelFileSuffix);
    if (name) excel.SaveAs(*name);
    // The outcome of the save is what the caller may read; the close keeps it.
    const TMSExcelResultType saved = excel.LastResult;
    const bool written = name && saved == rt_MSExcel_OK;
    if (name && !written) {
        // SaveAs leaves LastError empty when the sheet is not open, so that cause gets its text
        // here; any other result without a text gives a message with no second line.
        const std::string cause = !excel.LastError.empty() ? excel.LastError
                                  : saved == rt_MSExcel_NotConnected
                                      ? std::string("Regnearket er ikke åbent.")
                                      : std::string();
        Notify(NoticeKind::Error, ExcelSaveFailedText(*name, cause));
    }
    excel.SetDisplayAlerts(false);
    excel.Disconnect();
    // Disconnect has just set LastResult to rt_MSExcel_OK. After a cancelled choice that stands,
    // so a false return with an OK result means cancelled, and with another result a failed save.
    if (name) excel.LastResult = saved;
    return written;
}

void ExcelWriteStringRow(std::int32_t row, TMSExcel& excel,
                         const std::vector<std::string>& values) {
    // Three values fill columns 1 to 3. Each SetCellValue sets LastResult anew, so afterwards it
    // tells of the last cell only.
    for (std::size_t i = 0; i < values.size(); ++i)
        excel.SetCellValue(row, static_cast<std::int32_t>(i + 1), values[i]);
}

void ExcelWriteVariantRow(std::int32_t row, TMSExcel& excel,
                          const std::vector<TExportValue>& values) {
    for (std::size_t i = 0; i < values.size(); ++i)
        excel.SetCellValue(row, static_cast<std::int32_t>(i + 1), values[i]);
}

TSerialExcel::TSerialExcel() : excel_(CreateExcelConnection()) {}

void TSerialExcel::NewRow() {
    // AddCell steps the column before it writes, so from 0 the first value lands in column 1.
    ++Row;
    Col = 0;
}

void TSerialExcel::AddCell(const TExportValue& value) {
    ++Col;
    excel_->SetCellValue(Row, Col, value);
}

void TSerialExcel::SaveAndClose() {
    SaveExcelAs(*excel_);
}

void TSerialExcel::AddCellProc(void* userData, const TExportValue& value) {
    // userData must be the TSerialExcel itself, as both exports pass it; the cast checks nothing.
    static_cast<TSerialExcel*>(userData)->AddCell(value);
}

namespace {

const TZuvedoZoruz* PaperAt(const TBusinessObjList& papers, int index) {
    // The cast is unchecked, so the list may hold only TZuvedoZoruz objects.
    return static_cast<const TZuvedoZoruz*>(papers.GetItem(index));
}

// Exports the items of every paper: a caption row from the first item of the first paper
// that has one, then a row per item. Nothing at all when no paper has an item.
template <class Count, class Export>
void ExportItems(const TBusinessObjList& papers, const char* nothingText, Count count,
                 Export exportItem) {
    // Counts of 0, 3 and 2 give first = 1 and rows = 5, hence a sheet of 6 rows with the captions.
    int first = -1;
    long long rows = 0;
    for (int i = 0; i < papers.Count(); ++i) {
        const int n = count(*PaperAt(papers, i));
        if (n > 0 && first < 0) first = i;
        rows += n;
    }
    if (first < 0) {
        Notify(NoticeKind::Information, nothingText);
        return;
    }
    // The caption row counts too: exactly kMaxRow items are one row too many.
    if (rows + 1 > TMSExcel::kMaxRow) {
        Notify(NoticeKind::Error, ExcelTooManyRowsText(rows + 1));
        return;
    }
    TSerialExcel serial;
    serial.NewRow();
    // This item only lends its captions here; the loop below exports it again as data.
    exportItem(*PaperAt(papers, first), 0, true, serial);
    for (int i = 0; i < papers.Count(); ++i) {
        const TZuvedoZoruz& paper = *PaperAt(papers, i);
        for (int j = 0; j < count(paper); ++j) {
            serial.NewRow();
            exportItem(paper, j, false, serial);
        }
    }
    serial.SaveAndClose();
}

}  // namespace

void ExportBevaegelserToExcel(const TBusinessObjList& papers) {
    ExportItems(
        papers, kIngenBevaegelserAtEksportere,
        [](const TZuvedoZoruz& p) { return p.BevagelseCount(2); },
        [](const TZuvedoZoruz& p, int index, bool captions, TSerialExcel& serial) {
            p.GetBevagelse(index)->ExportFields(captions, &TSerialExcel::AddCellProc, &serial);
        });
}

void ExportAarligOplToExcel(const TBusinessObjList& papers) {
    ExportItems(
        papers, kIngenAarligeOplAtEksportere,
        [](const TZuvedoZoruz& p) { return p.AarligOplCount(); },
        [](const TZuvedoZoruz& p, int index, bool captions, TSerialExcel& serial) {
            p.GetAarligOpl(index)->ExportFields(captions, &TSerialExcel::AddCellProc, &serial);
        });
}

}  // namespace lyro
