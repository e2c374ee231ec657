// The report list of the report-selection dialog.
#include "reports/ui/showprint.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/screen.h"
#include "app/ui/dirdlg.h"
#include "app/ui/messagedlg.h"
#include "app/ui/treeanc.h"
#include "print/engine/kvprint.h"
#include "reports/excel/excelrows.h"
#include "reports/programs/reportframe.h"
#include "reports/programs/reportkinds.h"
#include "reports/ui/tfprint.h"

namespace lyro {

// Lists the titles of the reports picked in the selection dialog and runs the one the operator
// chooses, by the button or a double click. The rows are filled when the window is shown and carry
// indexes into the SelectionList of the TfPrint behind it, which must outlive this window. That
// dialog also does the work: RunReport fills a workbook in export mode, PreviewKind shows the
// pages otherwise. Failures are caught here, so the list stays open for another choice.
TfShowPrint::TfShowPrint(TfPrint& dialog, bool exportMode, QWidget* parent)
    : TfGABaseDialog(parent, bsDialog), Dialog(dialog), ExportMode(exportMode) {
    setObjectName(QStringLiteral("fShowPrint"));
    setWindowTitle(QStringLiteral("Vis udskrift"));
    Label1 = new QLabel(QStringLiteral("Vælg udskrift fra listen"), this);
    PrintListBox = new QListWidget(this);
    PrintListBox->setObjectName(QStringLiteral("PrintListBox"));
    ShowBtn = new QPushButton(QStringLiteral("&Vis"), this);
    ShowBtn->setObjectName(QStringLiteral("ShowBtn"));
    ShowBtn->setDefault(true);
    CloseBtn = new QPushButton(QStringLiteral("&Luk"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    HelpBtn = new QPushButton(QStringLiteral("&Hjælp"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ShowBtn);
    buttons->addWidget(CloseBtn);
    buttons->addWidget(HelpBtn);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Label1);
    l->addWidget(PrintListBox, 1);
    l->addLayout(buttons);
    setFixedSize(app::ScaleByDpi(253), app::ScaleByDpi(234));
    connect(ShowBtn, &QPushButton::clicked, this, [this] { ShowBtnClick(); });
    connect(PrintListBox, &QListWidget::itemDoubleClicked, this, [this] { ShowBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { OpenHelp(HelpContext); });
    app::CentreOverMainForm(this);
}

// Qt may show a window more than once, and the rows are rebuilt each time from the selection as it
// then stands.
void TfShowPrint::showEvent(QShowEvent* e) {
    TfGABaseDialog::showEvent(e);
    FormShow();
}

// Clearing first keeps a second showing from doubling the rows.
void TfShowPrint::FormShow() {
    PrintListBox->clear();
    const TPrValgListObj& list = Dialog.SelectionList;
    for (int i = 0; i < list.Count(); ++i) {
        auto* item = new QListWidgetItem(
            QString::fromStdString(GetPrintTitle(list.GetItem(i)->Kind)), PrintListBox);
        // The index, not the title, leads back to the report: the third selected report carries 2,
        // and ShowBtnClick fetches entry 2.
        item->setData(Qt::UserRole, i);
    }
    // With a row current from the start, the default button works at once; an empty list leaves
    // none, and ShowBtnClick then returns.
    if (PrintListBox->count() > 0) PrintListBox->setCurrentRow(0);
    if (ExportMode) {
        setWindowTitle(QStringLiteral("Excel eksport"));
        ShowBtn->setText(QStringLiteral("&Eksporter"));
        HelpContext = 1064;
    } else {
        HelpContext = 1063;
    }
}

void TfShowPrint::ShowBtnClick() {
    const QListWidgetItem* item = PrintListBox->currentItem();
    if (!item) return;
    const TPrValgObj* entry = Dialog.SelectionList.GetItem(item->data(Qt::UserRole).toInt());
    if (!entry) return;
    try {
        if (ExportMode) {
            auto excel = CreateExcelConnection();
            // The workbook is filled before it is saved, so a report that throws never reaches the
            // save step.
            Dialog.RunReport(entry->Kind, excel.get());
            SaveExcelAs(*excel);
        } else if (Dialog.PreviewKind(entry->Kind)) {
            // Reached after printing from the preview; a preview that was just closed returns
            // false and leaves the list up.
            done(mrOk);
        }
    } catch (const EReportCalcFailed& e) {
        // Told once, in Danish; nothing of the report was previewed or saved.
        app::ShowMessageDlgCentered(e.Message(), mtError, mbOK, this, 0);
    } catch (const EPrintFileFailed& e) {
        // The previewed report printed to a file that cannot be written: the file and the cause.
        app::ShowMessageDlgCentered(e.Message(), mtError, mbOK, this, 0);
    } catch (const std::exception& e) {
        app::HandleUncaught(e);
    }
}

}  // namespace lyro
