#include "app/ui/basedlg.h"

#include <QFrame>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/core/centring.h"
#include "app/core/common.h"
#include "app/core/messages.h"
#include "app/ui/busy.h"
#include "app/ui/messagedlg.h"

namespace lyro::app {

TfGABaseDialog::TfGABaseDialog(QWidget* parent, TFormBorderStyle border)
    : QDialog(parent), border_(border), dialogPos_(new TDialogPos(this, border)) {
    dialogPos_->Persistens = ptRegistry;
    if (!IsSizeableBorder(border)) setSizeGripEnabled(false);
}

TfGABaseDialog::~TfGABaseDialog() {
    dialogPos_->Save();
}

void TfGABaseDialog::showEvent(QShowEvent* e) {
    if (!restored_) {
        // The form is complete (its name set) only once its constructors have run.
        restored_ = true;
        if (ScreenCentred) {
            if (const QScreen* screen = QGuiApplication::primaryScreen()) {
                const QRect s = screen->availableGeometry();
                int left = 0, top = 0;
                CentreOver({s.left(), s.top(), s.width(), s.height()}, width(), height(), left,
                           top);
                move(left, top);
            }
        }
        dialogPos_->Restore();
    }
    QDialog::showEvent(e);
}

QPushButton* MakeStandardButton(QWidget* parent, const char* name, const QString& caption, int left,
                                int top) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(left, top, ScaleByDpi(75), ScaleByDpi(25));
    b->setAutoDefault(false);
    return b;
}

int NearestHelpContext(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (auto* d = qobject_cast<const TfGABaseDialog*>(w); d && d->HelpContext > 0)
            return d->HelpContext;
        const int ctx = w->property("HelpContext").toInt();
        if (ctx > 0) return ctx;
    }
    return 0;
}

TfKVDlg::TfKVDlg(QWidget* parent) : TfKVMothr(parent, bsDialog) {
    ScreenCentred = true;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    pnBottom = new QFrame(this);
    pnBottom->setObjectName(QStringLiteral("pnBottom"));
    pnBottom->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnBottom->setFixedHeight(ScaleByDpi(33));
    layout->addWidget(ClientArea, 1);
    layout->addWidget(pnBottom);
    bnxOK =
        MakeStandardButton(pnBottom, "bnxOK", QStringLiteral("OK"), ScaleByDpi(8), ScaleByDpi(4));
    bnxOK->setDefault(true);
    bnxCancel = MakeStandardButton(pnBottom, "bnxCancel", QStringLiteral("Annuller"),
                                   ScaleByDpi(88), ScaleByDpi(4));
    bnxHelp = MakeStandardButton(pnBottom, "bnxHelp", QStringLiteral("&Hjælp"), ScaleByDpi(168),
                                 ScaleByDpi(4));
    connect(bnxOK, &QPushButton::clicked, this, [this] { bnxOKClick(); });
    connect(bnxCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(bnxHelp, &QPushButton::clicked, this, [this] { bnxHelpClick(); });
}

void TfKVDlg::showEvent(QShowEvent* e) {
    if (LoadOnShow) {
        LoadOnShow = false;
        LoadData();
    }
    TfKVMothr::showEvent(e);
}

void TfKVDlg::bnxOKClick() {
    OKPressed = true;
    done(1);
}

void TfKVDlg::bnxHelpClick() {
    if (const int ctx = NearestHelpContext(this); ctx > 0) ShowHelpContext(ctx);
}

void TfKVDlg::done(int r) {
    bool stay = false;
    if (IsModified() && !OKPressed) {
        const int answer = MessageDlg("Gem ændringer?", mtConfirmation, mbYesNoCancel, 0);
        if (answer == mrCancel)
            stay = true;
        else if (answer == mrYes)
            OKPressed = true;
    }
    if (!stay && OKPressed) {
        if (!CanSave()) {
            stay = true;
        } else if (IsModified()) {
            TfPopup popup;
            popup.ShowMessage(QStringLiteral("Gemmer ændringer..."));
            struct Hide {
                TfPopup& p;
                ~Hide() { p.HideMessage(); }
            } hide{popup};
            SaveData();
        }
    }
    if (stay) {
        OKPressed = false;
        return;
    }
    TfKVMothr::done(r);
}

}  // namespace lyro::app
