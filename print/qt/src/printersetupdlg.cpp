// The printer setup dialog.
#include "print/qt/printersetupdlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "print/engine/kvprint.h"

namespace lyro {

TfPrinterSetup::TfPrinterSetup(QWidget* parent) : TfGABaseDialog(parent, bsDialog) {
    setObjectName("TfPrinterSetup");
    setWindowTitle("Printervalg");
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName("lbPrintere");
    layout->addWidget(list_);
    auto* group = new QGroupBox("Papirretning", this);
    auto* row = new QHBoxLayout(group);
    portrait_ = new QRadioButton("Stående", group);
    portrait_->setObjectName("rbStaaende");
    landscape_ = new QRadioButton("Liggende", group);
    landscape_->setObjectName("rbLiggende");
    row->addWidget(portrait_);
    row->addWidget(landscape_);
    layout->addWidget(group);
    // OK and Annuller; this window has no help.
    const TButtonBar bar = MakeButtonBar({"pnlButtons", "btnOK", "btnAnnuller", nullptr});
    bar.row->setContentsMargins(0, 0, 0, 0);
    connect(bar.ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(bar.panel);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

void TfPrinterSetup::LoadFromPrinter() {
    TKVPrinter& p = Printer();
    list_->clear();
    for (const std::string& e : p.PrinterList()) list_->addItem(QString::fromStdString(e));
    loadedIndex_ = -1;
    try {
        loadedIndex_ = p.CurrentIndex();
    } catch (const EPrinter&) {
        // No default printer: nothing is chosen yet.
    }
    list_->setCurrentRow(loadedIndex_);
    bool landscape = false, known = true;
    try {
        landscape = p.PaperOrientation() == TPrinterOrientation::poLandscape;
    } catch (const EPrinter&) {
        known = false;
    }
    portrait_->setEnabled(known);
    landscape_->setEnabled(known);
    (landscape ? landscape_ : portrait_)->setChecked(true);
}

void TfPrinterSetup::StoreToPrinter() {
    TKVPrinter& p = Printer();
    const int row = list_->currentRow();
    if (row < 0) return;
    const TPrinterDevice entry = p.Entry(row);
    std::unique_ptr<TDeviceMode> mode;
    if (row == loadedIndex_) {
        std::string device, driver, port;
        const TDeviceMode* current = nullptr;
        p.GetPrinter(device, driver, port, current);
        if (current) mode = std::make_unique<TDeviceMode>(*current);
    }
    // Another printer starts from its driver's settings.
    p.SetPrinter(entry.Device, entry.Driver, entry.Port, std::move(mode));
    try {
        p.SetPaperOrientation(landscape_->isChecked() ? TPrinterOrientation::poLandscape
                                                      : TPrinterOrientation::poPortrait);
    } catch (const EPrinter&) {
        // A printer without settings keeps its own orientation.
    }
}

QPoint TfPrinterSetup::PlaceOnScreen(const QRect& screen, const QSize& window) {
    return QPoint(screen.left() + (screen.width() - window.width()) / 2,
                  screen.top() + (screen.height() - window.height()) / 3);
}

void TfPrinterSetup::showEvent(QShowEvent* event) {
    // The first place; the base then puts back the place the window was closed at, if stored.
    if (!placed_) {
        placed_ = true;
        if (QScreen* s = screen()) move(PlaceOnScreen(s->geometry(), frameGeometry().size()));
    }
    TfGABaseDialog::showEvent(event);
}

bool TPrinterSetupDlg::Execute() {
    TfPrinterSetup dlg;
    dlg.HelpContext = HelpContext;
    dlg.LoadFromPrinter();
    if (OnShow) OnShow();
    const bool ok = dlg.exec() == QDialog::Accepted;
    if (OnClose) OnClose();
    if (ok) dlg.StoreToPrinter();
    return ok;
}

bool RunPrinterSetup() {
    TPrinterSetupDlg dlg;
    // F1 opens the printer setup's page, the page of the menu item "Printervalg..."; the window
    // has no Hjælp button.
    dlg.HelpContext = 1025;
    return dlg.Execute();
}

}  // namespace lyro
