// The delete dialog: three choices in a group over the shell's button bar.
#include "app/ui/archivedlgs.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/core/screen.h"
#include "app/ui/basedlg.h"
#include "app/ui/messagedlg.h"
#include "window/build.h"

namespace lyro::app {

TfDeleteDlg::TfDeleteDlg(QWidget* parent) : TfGABaseDialog(parent, bsDialog) {
    setObjectName(QStringLiteral("fDeleteDlg"));
    setWindowTitle(QStringLiteral("Sletning"));
    HelpContext = 56200;
    auto* client = new QWidget(this);
    gbHvad = new QGroupBox(QStringLiteral("Hvad skal slettes?"), client);
    gbHvad->setObjectName(QStringLiteral("gbHvad"));
    // All three buttons have the group box as parent, which is what makes Qt treat them as one
    // exclusive set.
    radAll = Named(new QRadioButton(gbHvad), "radAll");
    radAllAar = Named(new QRadioButton(gbHvad), "radAllAar");
    radLbNr = Named(new QRadioButton(gbHvad), "radLbNr");
    auto* choices = new QVBoxLayout(gbHvad);
    for (QRadioButton* b : {radAll, radAllAar, radLbNr}) choices->addWidget(b);
    auto* clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(ScaleByDpi(8), ScaleByDpi(8), ScaleByDpi(8), ScaleByDpi(8));
    clientLayout->addWidget(gbHvad);
    const TButtonBar bar =
        LayOutShellDialog(*this, client, {"pnBottom", "OKBtn", "CancelBtn", "HelpBtn"});
    OKBtn = bar.ok;
    CancelBtn = bar.cancel;
    HelpBtn = bar.help;
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    // Placeholder values give the buttons captions and a checked choice from the start;
    // ChooseDelete calls Prepare again with the real ones before it runs the dialog.
    Prepare("xx", "", true, true);
}

// Each call sets title, captions, both enabled flags and the checked button anew, so nothing from
// an earlier call remains.
void TfDeleteDlg::Prepare(const std::string& yearText, const std::string& name,
                          bool runNumbersEnabled, bool currentYearEnabled) {
    setWindowTitle(QString::fromStdString("Sletning af: " + name));
    radAll->setText(QString::fromStdString(DeleteChoiceText(kDeleteAllYears, yearText)));
    radAllAar->setText(QString::fromStdString(DeleteChoiceText(kDeleteCurrentYear, yearText)));
    radLbNr->setText(QString::fromStdString(DeleteChoiceText(kDeleteRunNumbers, yearText)));
    radAllAar->setEnabled(currentYearEnabled);
    radLbNr->setEnabled(runNumbersEnabled);
    // The preselected button must be one the user may pick: the current year if enabled, otherwise
    // all years, which is not disabled here.
    if (currentYearEnabled)
        radAllAar->setChecked(true);
    else
        radAll->setChecked(true);
}

// A disabled button does not count even if checked. kDeleteAllYears is the fallback whenever
// neither of the other two is both checked and enabled.
int TfDeleteDlg::Choice() const {
    if (radLbNr->isChecked() && radLbNr->isEnabled()) return kDeleteRunNumbers;
    if (radAllAar->isChecked() && radAllAar->isEnabled()) return kDeleteCurrentYear;
    return kDeleteAllYears;
}

// Runs the dialog modally and gives nullopt for any result but mrOk, so callers must test the
// optional before they delete anything.
std::optional<int> QtDeleteChoiceDialog::ChooseDelete(const std::string& yearText,
                                                      const std::string& name,
                                                      bool runNumbersEnabled,
                                                      bool currentYearEnabled) {
    // An open modal dialog is preferred as parent, so that this one stacks above it; the main
    // window serves when there is none.
    QWidget* over = QApplication::activeModalWidget();
    if (!over) over = ProgramMainWindow();
    TfDeleteDlg dlg(over);
    dlg.Prepare(yearText, name, runNumbersEnabled, currentYearEnabled);
    if (dlg.exec() != mrOk) return std::nullopt;
    return dlg.Choice();
}

}  // namespace lyro::app
