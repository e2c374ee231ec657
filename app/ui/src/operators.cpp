// The operator windows over the core's operator rules.
#include "app/ui/operators.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <cmath>

#include "app/core/screen.h"
#include "app/core/setup.h"
#include "app/ui/controls.h"
#include "app/ui/dirdlg.h"
#include "app/ui/messagedlg.h"
#include "window/build.h"
#include "window/taborder.h"

namespace lyro::app {

// --- TfBruger ---

TfBruger::TfBruger(QWidget* parent) : TfGABaseDialog(parent, bsDialog) {
    // The layout is filled before the window takes its size, because the height comes from the
    // layout's size hint. The three buttons are connected last; the handlers end in done(), and
    // its value is what RunOperatorDialog gets back from exec().
    setObjectName(QStringLiteral("fBruger"));
    setWindowTitle(QStringLiteral("Brugeroprettelse"));
    HelpContext = 51600;
    ScreenCentred = true;

    pnlId = BarePanel<QVBoxLayout>(this, "pnlId");
    // Disabling the panel disables the edit inside it, so the initials are shown but cannot be
    // typed over. The dialog changes the name alone; setText still works from code.
    pnlId->setEnabled(false);
    edId = Named(new QLineEdit(pnlId), "edId");
    edId->setMaxLength(3);
    edId->setValidator(NewUpperCaseValidator(edId));
    edId->setFixedWidth(ScaleByDpi(50));
    pnlId->layout()->addWidget(new QLabel(QStringLiteral("Initialer"), pnlId));
    pnlId->layout()->addWidget(edId);

    edNavn = Named(new QLineEdit(this), "edNavn", 51601);

    KVOk1 = DialogButton<TKVBmpBtn>(this, "KVOk1", QStringLiteral("OK"));
    KVOk1->setDefault(true);
    KVCancel1 = DialogButton<TKVBmpBtn>(this, "KVCancel1", QStringLiteral("&Annuller"));
    KVHelp1 = DialogButton<TKVBmpBtn>(this, "KVHelp1", QStringLiteral("&Hjælp"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlId, 0, Qt::AlignLeft);
    layout->addWidget(new QLabel(QStringLiteral("Navn"), this));
    layout->addWidget(edNavn);
    layout->addStretch(1);
    layout->addLayout(ButtonRow({KVOk1, KVCancel1, KVHelp1}));
    resize(ScaleByDpi(300), sizeHint().height());

    connect(KVOk1, &QPushButton::clicked, this, [this] { OkClick(); });
    // Any result but mrOk makes RunOperatorDialog return nothing, so a name typed before
    // cancelling is dropped.
    connect(KVCancel1, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(KVHelp1, &QPushButton::clicked, this, [this] { HelpClick(); });
}

void TfBruger::Setdata(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void TfBruger::showEvent(QShowEvent* e) {
    TfGABaseDialog::showEvent(e);
    edNavn->setFocus();
}

// A refused name keeps the dialog open with the cursor back in the name field. Only an accepted
// one reaches done(mrOk), so RunOperatorDialog never returns a name that failed the check.
void TfBruger::OkClick() {
    if (!OperatorNameAccepted(edNavn->text().toStdString())) {
        edNavn->setFocus();
        return;
    }
    done(mrOk);
}

// Runs the name dialog modally and returns the name as typed, or nothing when it is not closed
// with OK. The initials are only displayed and do not come back, so the caller must keep its own
// copy. Both windows below hand this function to their OperatorService, which is how the service
// asks for a name without knowing the dialog.
std::optional<std::string> RunOperatorDialog(const std::string& caption,
                                             const std::string& initials, const std::string& name,
                                             bool centredOnMain) {
    // Over the operator list or the start question it is opened from.
    TfBruger dlg(FrontWindow());
    dlg.Setdata(caption);
    dlg.edId->setText(QString::fromStdString(initials));
    dlg.edNavn->setText(QString::fromStdString(name));
    if (centredOnMain) CentreOverMainForm(&dlg);
    if (dlg.exec() != mrOk) return std::nullopt;
    return dlg.edNavn->text().toStdString();
}

// --- TfStartValg ---

TfStartValg::TfStartValg(const std::string& systemPath, TAnSetupObj* setup, QWidget* parent)
    : TfModalAnc(parent), setup_(setup), service_(systemPath, RunOperatorDialog) {
    // The group box and its row hang on pnlClient, the panel of the base class, so that panel must
    // exist before this body runs. The size is fixed before the window is centred.
    setObjectName(QStringLiteral("fStartValg"));
    setWindowTitle(QStringLiteral("Opstart"));
    // Nothing is bound: the close check has nothing to store.
    CloseCheckArmed = false;

    GroupBox1 =
        Named(new QGroupBox(QStringLiteral(" Brugeridentifikation "), pnlClient), "GroupBox1", 200);
    UserId = Named(new QLineEdit(GroupBox1), "UserId", 1041);
    UserId->setMaxLength(3);
    UserId->setValidator(NewUpperCaseValidator(UserId));
    UserId->setFixedWidth(ScaleByDpi(50));
    cbGem = Named(new QCheckBox(QStringLiteral("Gem initialer"), GroupBox1), "cbGem");
    auto* row = new QHBoxLayout(GroupBox1);
    row->addWidget(new QLabel(QStringLiteral("Initialer"), GroupBox1));
    row->addWidget(UserId);
    row->addStretch(1);
    row->addWidget(cbGem);
    auto* client = new QVBoxLayout(pnlClient);
    client->addWidget(GroupBox1);
    client->addStretch(1);

    // The product is rounded to the nearest pixel, halves upwards: at a factor of 1.25 the window
    // is 322.5, so 323 wide, and 212.5, so 213 high.
    setFixedSize(static_cast<int>(std::lround(258 * DpiFactor())),
                 static_cast<int>(std::lround(170 * DpiFactor())));
    CentreOverMainForm(this);
}

void TfStartValg::showEvent(QShowEvent* e) {
    TfModalAnc::showEvent(e);
    // Remembered initials are filled in at each showing and replace what stood in the field. When
    // none are remembered, the field and the check box stay as they are.
    if (HuskInitialer()) {
        UserId->setText(QString::fromStdString(Initialer()));
        cbGem->setChecked(true);
    }
    UserId->setFocus();
}

void TfStartValg::btnOKClick() {
    // The service judges the initials and this method only acts on its answer. Identified alone
    // goes on to the inherited OK handling; the other two results leave the window open. After
    // empty initials the field gets the focus with its text selected, so that typing replaces it.
    switch (service_.Identify(UserId->text().toStdString(), cbGem->isChecked(), setup_)) {
        case OperatorService::IdentifyResult::EmptyInitials:
            UserId->setFocus();
            UserId->selectAll();
            return;
        case OperatorService::IdentifyResult::StayOpen:
            return;
        case OperatorService::IdentifyResult::Identified:
            TfModalAnc::btnOKClick();
            return;
    }
}

// --- TfBrugLst ---

TfBrugLst::TfBrugLst(const std::string& systemPath, QWidget* parent)
    : TfGABaseDialog(parent, bsDialog), service_(systemPath, RunOperatorDialog) {
    setObjectName(QStringLiteral("fBrugLst"));
    setWindowTitle(QStringLiteral("Brugerhåndtering"));
    HelpContext = 51500;

    OprList = Named(new QListWidget(this), "OprList");
    // Sorting is switched on before the lines are added, so each one lands in its sorted place and
    // the order in which the service gives them does not matter.
    OprList->setSortingEnabled(true);
    // The lines are columns of characters: a fixed pitch keeps the names under "Navn".
    OprList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    KVOk1 = DialogButton<TKVBmpBtn>(this, "KVOk1", QStringLiteral("OK"));
    KVOk1->setDefault(true);
    KVHelp1 = DialogButton<TKVBmpBtn>(this, "KVHelp1", QStringLiteral("&Hjælp"));
    RetBtn = DialogButton(this, "RetBtn", QStringLiteral("Ret..."));
    DelBtn = DialogButton(this, "DelBtn", QStringLiteral("Slet..."));

    auto* heads = new QHBoxLayout;
    auto* init = new QLabel(QStringLiteral("Init."), this);
    // The width is measured with the list's own font, so this must come after setFont. Five
    // characters plus the frame and 2 pixels put "Navn" over the names: with 8-pixel characters
    // and a 1-pixel frame that is 40 + 1 + 2 = 43.
    init->setFixedWidth(QFontMetrics(OprList->font()).horizontalAdvance(QStringLiteral("XXXXX")) +
                        OprList->frameWidth() + 2);
    heads->addWidget(init);
    heads->addWidget(new QLabel(QStringLiteral("Navn"), this), 1);
    auto* side = new QVBoxLayout;
    side->addWidget(RetBtn);
    side->addWidget(DelBtn);
    side->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(OprList, 1);
    middle->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heads);
    layout->addLayout(middle, 1);
    layout->addLayout(ButtonRow({KVOk1, KVHelp1}));
    resize(ScaleByDpi(380), ScaleByDpi(300));
    CentreOverMainForm(this);
    // Tab reads the window: the list, its Ret... and Slet... beside it, then OK and Hjælp.
    OrderTabsByLayout(this);

    connect(KVOk1, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(KVHelp1, &QPushButton::clicked, this, [this] { HelpClick(); });
    connect(RetBtn, &QPushButton::clicked, this, [this] { RetBtnClick(); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    // A double click does the same as Ret..., on the line it has just made current.
    connect(OprList, &QListWidget::itemDoubleClicked, this, [this] { RetBtnClick(); });

    for (const std::string& line : service_.Lines()) OprList->addItem(QString::fromStdString(line));
    SelectFirst();
}

void TfBrugLst::SelectFirst() {
    // Setting the current row also selects it, which Selected requires. An empty list gets no
    // current row, and Selected then returns null.
    if (OprList->count() > 0) OprList->setCurrentRow(0);
}

// Copies the selected line into holder and returns a pointer to it, so the result is valid only as
// long as the caller's string lives. The current item can be unselected, as after a Ctrl click,
// and that counts as no selection: the result is null.
const std::string* TfBrugLst::Selected(std::string& holder) const {
    const QListWidgetItem* item = OprList->currentItem();
    if (!item || !item->isSelected()) return nullptr;
    holder = item->text().toStdString();
    return &holder;
}

void TfBrugLst::RetBtnClick() {
    std::string line;
    const std::string* selected = Selected(line);
    // The service gets the whole line of the list, or null without a selection, and answers with
    // the new line or with nothing. currentItem() is used unchecked below, so this relies on an
    // answer coming only for a selected line.
    const std::optional<std::string> changed = service_.EditOperator(selected);
    if (!changed) return;
    OprList->currentItem()->setText(QString::fromStdString(*changed));
    // A changed line may belong elsewhere in the order. Afterwards the first row is selected, not
    // the line just edited.
    OprList->sortItems();
    SelectFirst();
}

void TfBrugLst::DelBtnClick() {
    std::string line;
    if (!service_.DeleteOperator(Selected(line))) return;
    // takeItem only detaches the row and hands its ownership to the caller, so it must be deleted
    // here. This happens after the service has confirmed the deletion; until then the list is
    // untouched.
    delete OprList->takeItem(OprList->currentRow());
    SelectFirst();
}

}  // namespace lyro::app
