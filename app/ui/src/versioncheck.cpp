// The version check's windows and the main window's two commands around the check. Texts that
// come from outside (the remote version, a failure's message) are shown as plain text only.
#include "app/ui/versioncheck.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

#include "app/core/messages.h"
#include "app/core/screen.h"
#include "app/core/support.h"
#include "app/ui/basedlg.h"
#include "app/ui/busy.h"
#include "store/util/edition.h"
#include "store/util/port.h"
#include "store/util/strutil.h"
#include "window/build.h"
#include "window/textcopy.h"

namespace lyro::app {
namespace {

// Reports whether a newer program version exists and lets the operator choose how often that is
// checked. CheckVersionMessage runs in two stages: it first builds the check with its fetcher and
// popup, then asks, and shows a notice that depends on the outcome. A check the operator asked for
// gets an answer even when nothing is newer, while one made at program start then stays silent.
// ChooseVersionSchedule passes TAnlaegVers a callback that opens the schedule dialog. The dialogs
// are filled after construction, through setData, SetTexts or SetReason, and before exec.
QString VcText(const std::string& s) {
    return QString::fromStdString(s);
}

QLabel* VcLabel(QWidget* parent, const char* name, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

constexpr const char* kCheckCaption = "Opdateringskontrol";

}  // namespace

// --- TfrmUpdateLY ---

TfrmUpdateLY::TfrmUpdateLY(QWidget* parent) : TfGABaseDialog(parent, bsDialog) {
    setObjectName(QStringLiteral("frmUpdateLY"));
    setWindowTitle(QStringLiteral("Indstillinger for opdateringskontrol"));
    HelpContext = 11100;
    rgHyppighed = new QGroupBox(QStringLiteral("Hyppighed"), this);
    rgHyppighed->setObjectName(QStringLiteral("rgHyppighed"));
    new QVBoxLayout(rgHyppighed);
    // The group box only lays the radio buttons out; this group gives them their ids and is what
    // Selected reads. It stays empty until setData is called.
    group = new QButtonGroup(this);
    // Enter presses the button that has the focus, else Ok.
    btnOk = StandardButton(this, "btnOk", QStringLiteral("&Ok"), EnterPresses::FocusedButton);
    btnOk->setDefault(true);
    btnAnnuller = StandardButton(this, "btnAnnuller", QStringLiteral("&Annuller"),
                                 EnterPresses::FocusedButton);
    btnHjaelp =
        StandardButton(this, "btnHjaelp", QStringLiteral("&Hjælp"), EnterPresses::FocusedButton);
    // The code given to done is what exec returns, and ChooseVersionSchedule accepts the choice
    // only when that is mrOk.
    connect(btnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnAnnuller, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(btnHjaelp, &QPushButton::clicked, this, [this] { HelpClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgHyppighed, 1);
    layout->addLayout(ButtonRow({btnOk, btnAnnuller, btnHjaelp}));
    resize(ScaleByDpi(300), ScaleByDpi(250));
}

// Rebuilds the radio buttons on each call, so a second call replaces the first set instead of
// adding to it.
void TfrmUpdateLY::setData(int Schedule) {
    // buttons() returns a list by value, so taking buttons out of the group inside the loop
    // doesn't disturb the iteration.
    for (QAbstractButton* b : group->buttons()) {
        group->removeButton(b);
        delete b;
    }
    for (int i = 0; i < static_cast<int>(kScheduleTexts.size()); ++i) {
        auto* rb = new QRadioButton(QString::fromUtf8(kScheduleTexts[i]), rgHyppighed);
        rb->setObjectName(QStringLiteral("rbSchedule%1").arg(i));
        // The id is the index in kScheduleTexts, so the number passed to setData and the one
        // Selected returns mean the same entry. Reordering the texts would change what an already
        // stored number selects.
        group->addButton(rb, i);
        rgHyppighed->layout()->addWidget(rb);
    }
    // A schedule without a matching button, such as -1 or one past the last text, leaves every
    // button unchecked.
    if (QAbstractButton* b = group->button(Schedule)) b->setChecked(true);
}

// Gives -1 while no button is checked, and callers must treat that as no choice.
int TfrmUpdateLY::Selected() const {
    return group->checkedId();
}

// --- TVisVersionsInfo ---

TVisVersionsInfo::TVisVersionsInfo(QWidget* parent) : TfGABaseDialog(parent, bsDialog) {
    setObjectName(QStringLiteral("VisVersionsInfo"));
    setWindowTitle(QString::fromUtf8(kCheckCaption));
    labVersion = VcLabel(this, "labVersion");
    lblVersionPaaNet = VcLabel(this, "lblVersionPaaNet");
    lKontakt = VcLabel(this, "lKontakt");
    btnLuk = StandardButton(this, "btnLuk", QStringLiteral("Luk"), EnterPresses::FocusedButton);
    btnLuk->setDefault(true);
    connect(btnLuk, &QPushButton::clicked, this, [this] { done(mrOk); });
    auto* layout = new QVBoxLayout(this);
    for (QLabel* l : {labVersion, lblVersionPaaNet, lKontakt}) layout->addWidget(l);
    CopyShownTextOnCtrlC(*this, {labVersion, lblVersionPaaNet, lKontakt});
    layout->addStretch(1);
    layout->addLayout(ButtonRow({btnLuk}));
    resize(ScaleByDpi(420), ScaleByDpi(180));
}

void TVisVersionsInfo::SetTexts(const std::string& RemoteVersion, const std::string& ProgramTitle,
                                const std::string& LocalVersion) {
    labVersion->setText(VcText("Denne benyttede programpakke " + ProgramTitle + " er version " +
                               LocalVersion + "."));
    lblVersionPaaNet->setText(VcText("Der findes en nyere programpakke (" + RemoteVersion +
                                     ") på Tavlund Informatik's hjemmeside: " + WebAddress() +
                                     "."));
    lKontakt->setText(
        VcText("Kontakt evt. din IT-ansvarlige for at få " + ProgramTitle + " opdateret."));
}

// --- TVisFejlInfo ---

TVisFejlInfo::TVisFejlInfo(QWidget* parent) : TfGABaseDialog(parent, bsDialog) {
    setObjectName(QStringLiteral("VisFejlInfo"));
    setWindowTitle(QString::fromUtf8(kCheckCaption));
    lblFast = VcLabel(
        this, "lblFast",
        QStringLiteral("Der kunne ikke etableres forbindelse til Tavlund Informatik's web-server. "
                       "Programpakken's version kan derfor ikke kontrolleres."));
    lblFejl = VcLabel(this, "lblFejl", QStringLiteral("Fejlårsag:"));
    lblReason = VcLabel(this, "lblReason");
    // The fixed size keeps the dialog's layout the same however long the failure's message is.
    lblReason->setFixedSize(ScaleByDpi(400), ScaleByDpi(48));
    lblReason->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    btnLuk = StandardButton(this, "btnLuk", QStringLiteral("Luk"), EnterPresses::FocusedButton);
    btnLuk->setDefault(true);
    connect(btnLuk, &QPushButton::clicked, this, [this] { done(mrOk); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblFast);
    layout->addWidget(lblFejl);
    layout->addWidget(lblReason);
    layout->addStretch(1);
    CopyShownTextOnCtrlC(*this, {lblFast, lblFejl, lblReason});
    layout->addLayout(ButtonRow({btnLuk}));
}

void TVisFejlInfo::SetReason(const std::string& Text) {
    lblReason->setText(VcText(CutAtNul(Text)));
}

// --- The commands ---

void CheckVersionMessage(bool manual, QWidget* mainWindow) {
    if (!VersionHostConfigured()) {
        // No host set up: nothing to ask; only the operator who asked is told why.
        if (manual) ShowMessageDlgCentered(kNoVersionHostText, mtInformation, mbOK);
        return;
    }
    // These live outside the first try because the second one still uses check and popup. vers is
    // declared before check so that it is destroyed after the object built on it.
    std::unique_ptr<TAnlaegVers> vers;
    std::unique_ptr<TVersionKontrol> check;
    std::unique_ptr<QtVersionFetcher> ownFetcher;
    std::unique_ptr<TfPopup> popup;
    try {
        vers = std::make_unique<TAnlaegVers>();
        // An installed fetcher takes precedence; otherwise one over QtNetwork is made here.
        // fetcher only borrows in both cases, and ownFetcher keeps the local one alive through the
        // call to Check.
        VersionDocumentFetcher* fetcher = InstalledPort<VersionDocumentFetcher>();
        if (!fetcher) {
            ownFetcher = std::make_unique<QtVersionFetcher>();
            fetcher = ownFetcher.get();
        }
        check = std::make_unique<TVersionKontrol>(*vers, fetcher);
        // The popup shows while the server is asked; a start without a due check asks nothing
        // and leaves the focus where it is.
        if (manual || check->IsDue()) {
            // A manual check shows the popup without consulting IsDue. Otherwise popup stays null,
            // which is why later uses test it.
            popup = std::make_unique<TfPopup>(mainWindow);
            popup->ShowMessage(QStringLiteral("Opdateringskontrol..."));
        }
    } catch (const std::exception& e) {
        // A failure while setting up is shown with the exception's own text, at program start as
        // well as on request, and the check is not attempted.
        TVisFejlInfo notice(mainWindow);
        notice.SetReason(e.what());
        notice.exec();
        return;
    }
    try {
        const bool current = check->Check(manual);
        // The popup goes away before any notice opens, so that it doesn't stay up behind a modal
        // dialog.
        if (popup) popup->HideMessage();
        if (!current) {
            TVisVersionsInfo notice(mainWindow);
            notice.SetTexts(check->VersionInfo()->Version(), kApplicationTitle, kProgramVersion);
            notice.exec();
        } else if (manual) {
            MessageDlg(std::string("Programpakken ") + kApplicationTitle + " version " +
                           kProgramVersion +
                           " er seneste version. Opdatering er derfor ikke påkrævet.",
                       mtInformation, mbOK);
        }
    } catch (const std::exception&) {
        // The failure may come from Check or from showing a notice, so the popup can still be up
        // or already be hidden here. Unlike the set-up stage, this one shows a fixed text without
        // the reason.
        if (popup) popup->HideMessage();
        ShowMessageDlgCentered("Det var ikke muligt at udføre en opdateringskontrol", mtInformation,
                               mbOK);
    }
}

void ChooseVersionSchedule(QWidget* mainWindow) {
    // The callback receives the stored schedule and returns the new one. With 1 stored, the second
    // button starts checked, and Ok without a change returns 1. Cancelling, or Ok with nothing
    // checked, returns nullopt, so -1 is never handed on as a schedule.
    TAnlaegVers vers([mainWindow](int stored) -> std::optional<int> {
        TfrmUpdateLY dialog(mainWindow);
        dialog.setData(stored);
        if (dialog.exec() != mrOk || dialog.Selected() < 0) return std::nullopt;
        return dialog.Selected();
    });
    TVersionKontrol check(vers);
    check.StoreSchedule();
}

}  // namespace lyro::app
