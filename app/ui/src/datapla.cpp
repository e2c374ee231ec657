// The path dialog "Vedligeholdelse af stihenvisninger": enabling OK while the paths are typed,
// the checks of OK and the folder chooser behind "Gennemse...", over the core's rules.
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/constants.h"
#include "app/core/screen.h"
#include "app/core/setup.h"
#include "app/ui/basedlg.h"
#include "app/ui/dirdlg.h"
#include "app/ui/historyctl.h"
#include "app/ui/messagedlg.h"
#include "app/ui/pathdialogs.h"
#include "store/settings/sysini.h"
#include "window/build.h"
#include "window/taborder.h"

namespace lyro::app {
namespace {

// The caret of a combo's edit as a byte position in the UTF-8 text (the core's unit).
int DataPlacCaret(const QComboBox* combo) {
    const QLineEdit* edit = combo->lineEdit();
    return static_cast<int>(edit->text().left(edit->cursorPosition()).toUtf8().size());
}

// Selects the history entry equal to the path, or shows the path.
void ShowPathInHistory(QComboBox* combo, const std::string& path) {
    const int index =
        combo->findText(QString::fromStdString(path), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        combo->setCurrentIndex(index);
    else
        combo->setEditText(QString::fromStdString(path));
}

}  // namespace

TfDataPlac::TfDataPlac(QWidget* parent) : TfModalAnc(parent) {
    setObjectName(QStringLiteral("fDataPlac"));
    setWindowTitle(QStringLiteral("Vedligeholdelse af stihenvisninger"));
    HelpContext = 51000;
    CloseCheckArmed = false;
    // Every button of the dialog is pressed by its Alt letter.
    btnOK->setText(QStringLiteral("&OK"));
    btnCancel->setText(QStringLiteral("&Annuller"));

    gbStier = Named(new QGroupBox(QStringLiteral(" Stier "), pnlClient), "gbStier");
    coData = Named(new THistoryCombo(gbStier), "coData");
    coArkiv = Named(new THistoryCombo(gbStier), "coArkiv");
    // Each keeps its history in a section of its own name of the dialog's INI file.
    for (THistoryCombo* c : {coData, coArkiv}) {
        c->Persistens = history::ptIniFile;
        c->SetIniSectionName(c->objectName().toStdString());
    }
    edSys = Named(new QLineEdit(gbStier), "edSys");
    // The system path is shown only; nothing here stores it.
    edSys->setReadOnly(true);
    Hent1Btn = BrowseButton(gbStier, "Hent1Btn");
    Hent2Btn = BrowseButton(gbStier, "Hent2Btn");

    // A typical path ("/home/bruger/LyRo09/arkiv/2009") shows whole in each box.
    constexpr int kPathChars = 44;
    for (QComboBox* c : {coData, coArkiv}) {
        c->setMinimumContentsLength(kPathChars);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    edSys->setMinimumWidth(
        edSys->fontMetrics().horizontalAdvance(QString(kPathChars, QLatin1Char('x'))));
    auto* grid = new QGridLayout(gbStier);
    LabelledGridRow(grid, 0, QStringLiteral("Sti til data"), {coData, Hent1Btn});
    LabelledGridRow(grid, 1, QStringLiteral("Sti til arkivdata"), {coArkiv, Hent2Btn});
    LabelledGridRow(grid, 2, QStringLiteral("Sti til systemdata"), {edSys});
    grid->setColumnStretch(1, 1);
    auto* client = new QVBoxLayout(pnlClient);
    client->addWidget(gbStier);
    client->addStretch(1);
    resize(ScaleByDpi(470), ScaleByDpi(190));
    CentreOverMainForm(this);
    // Tab reads the rows: each path, then its "Gennemse...".
    OrderTabsByLayout(this);

    // A change and a choice from the list run the combo's check; while OK is disabled a move
    // of the caret runs it again (the caret may leave a UNC server name).
    connect(coData, &QComboBox::editTextChanged, this, [this] { CheckDataPath(); });
    connect(coArkiv, &QComboBox::editTextChanged, this, [this] { CheckArkivPath(); });
    connect(coData, &QComboBox::activated, this, [this] { CheckDataPath(); });
    connect(coArkiv, &QComboBox::activated, this, [this] { CheckArkivPath(); });
    connect(coData->lineEdit(), &QLineEdit::cursorPositionChanged, this, [this] {
        if (!btnOK->isEnabled()) CheckDataPath();
    });
    connect(coArkiv->lineEdit(), &QLineEdit::cursorPositionChanged, this, [this] {
        if (!btnOK->isEnabled()) CheckArkivPath();
    });
    connect(Hent1Btn, &QPushButton::clicked, this, [this] { Browse(coData); });
    connect(Hent2Btn, &QPushButton::clicked, this, [this] { Browse(coArkiv); });
}

void TfDataPlac::SetIniFile(const std::string& name) {
    iniFile_ = name;
    coData->SetIniFileName(name);
    coArkiv->SetIniFileName(name);
}

void TfDataPlac::Init(const TGlobalRec& rec, const std::string& year,
                      const std::string& productName) {
    CloseCheckArmed = false;
    year_ = year;
    productName_ = productName;
    ShowPathInHistory(coData, rec.DataPath);
    ShowPathInHistory(coArkiv, rec.ArchivePath);
    edSys->setText(QString::fromStdString(rec.SystemPath));
}

void TfDataPlac::Store(TGlobalRec& rec) {
    StoreDataPaths(rec, coData->currentText().toStdString(), coArkiv->currentText().toStdString());
}

void TfDataPlac::CheckDataPath() {
    Check(coData, false);
}

void TfDataPlac::CheckArkivPath() {
    Check(coArkiv, true);
}

void TfDataPlac::Check(QComboBox* combo, bool checkArchive) {
    btnOK->setEnabled(DataPlacOkEnabled(combo->currentText().toStdString(), DataPlacCaret(combo),
                                        coData->currentText().toStdString(),
                                        coArkiv->currentText().toStdString(), checkArchive));
}

void TfDataPlac::Browse(QComboBox* combo) {
    TDirDlg dirDlg;
    dirDlg.DirStr = BrowseStartFolder(combo->currentText().toStdString());
    if (dirDlg.Execute()) combo->setEditText(QString::fromStdString(dirDlg.DirStr));
    Check(combo, combo == coArkiv);
}

void TfDataPlac::btnOKClick() {
    if (!DataPlacAccept(coData->currentText().toStdString(), coArkiv->currentText().toStdString()))
        return;
    TfModalAnc::btnOKClick();
}

bool ShowPathDialog(TAnSetupObj& setup) {
    TfDataPlac dlg(ProgramMainWindow());
    dlg.SetIniFile(WindowsDir() + kProgramId + ".INI");
    dlg.Init(setup.Paths(), kIncomeYearText, kProductName);
    if (dlg.exec() != mrOk) return false;
    if (setup.RunStandAlone) dlg.Store(setup.Paths());
    return true;
}

}  // namespace lyro::app
