// The connection, save and row routines over TMSExcel, the serial cursor and the two exports
// of the main window.
#include "reports/excel/excelrows.h"

#include "domain/businessobjlist.h"
#include "domain/zuvedozoruz.h"

namespace lyro {

std::unique_ptr<TMSExcel> CreateExcelConnection() {
    auto excel = std::make_unique<TMSExcel>();
    excel->SpawnNewInstanceOnConnect = true;
    excel->Connect();
    return excel;
}

void SaveExcelAs(TMSExcel& excel) {
    std::optional<std::string> name;
    if (SaveFileChooser* chooser = InstalledPort<SaveFileChooser>())
        name = chooser->ChooseSaveFile(kExcelFileFilter, kExcelFileSuffix);
    if (name) excel.SaveAs(*name);
    // The outcome of the save is what the caller may read; the close keeps it.
    const TMSExcelResultType saved = excel.LastResult;
    excel.SetDisplayAlerts(false);
    excel.Disconnect();
    if (name) excel.LastResult = saved;
}

void ExcelWriteStringRow(std::int32_t row, TMSExcel& excel,
                         const std::vector<std::string>& values) {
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
    static_cast<TSerialExcel*>(userData)->AddCell(value);
}

namespace {

const TZuvedoZoruz* PaperAt(const TBusinessObjList& papers, int index) {
    return static_cast<const TZuvedoZoruz*>(papers.GetItem(index));
}

// Exports the items of every paper: a caption row from the first item of the first paper
// that has one, then a row per item. Nothing at all when no paper has an item.
template <class Count, class Export>
void ExportItems(const TBusinessObjList& papers, Count count, Export exportItem) {
    int first = -1;
    for (int i = 0; i < papers.Count() && first < 0; ++i)
        if (count(*PaperAt(papers, i)) > 0) first = i;
    if (first < 0) return;
    TSerialExcel serial;
    serial.NewRow();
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
        papers, [](const TZuvedoZoruz& p) { return p.BevagelseCount(2); },
        [](const TZuvedoZoruz& p, int index, bool captions, TSerialExcel& serial) {
            p.GetBevagelse(index)->ExportFields(captions, &TSerialExcel::AddCellProc, &serial);
        });
}

void ExportAarligOplToExcel(const TBusinessObjList& papers) {
    ExportItems(
        papers, [](const TZuvedoZoruz& p) { return p.AarligOplCount(); },
        [](const TZuvedoZoruz& p, int index, bool captions, TSerialExcel& serial) {
            p.GetAarligOpl(index)->ExportFields(captions, &TSerialExcel::AddCellProc, &serial);
        });
}

}  // namespace lyro
