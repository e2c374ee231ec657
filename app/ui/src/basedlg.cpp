/*
 * Builds buttons of fixed, DPI-scaled size and the common dialog layout of a stretching client
 * area above a button bar, and adds a dialog base that loads on first show and saves on close. In
 * TfKVDlg every way of closing that reaches done() passes the same checks there. The OK button
 * only sets OKPressed first, which tells done() to save without asking.
 */
#include "app/ui/basedlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/screen.h"
#include "app/ui/busy.h"
#include "window/build.h"

namespace lyro::app {

QPushButton* StandardButton(QWidget* parent, const char* name, const QString& caption,
                            EnterPresses enter) {
    auto* b = DialogButton(parent, name, caption, 0, enter);
    b->setFixedSize(ScaleByDpi(75), ScaleByDpi(25));
    return b;
}

QPushButton* BrowseButton(QWidget* parent, const char* name, int height) {
    auto* b = DialogButton(parent, name, QStringLiteral("Gennemse..."));
    b->setFixedSize(ScaleByDpi(82), ScaleByDpi(height));
    return b;
}

// Only the size is scaled here: left and top are used as given, so callers pass them already
// scaled.
QPushButton* MakeStandardButton(QWidget* parent, const char* name, const QString& caption, int left,
                                int top) {
    auto* b = DialogButton(parent, name, caption);
    b->setGeometry(left, top, ScaleByDpi(75), ScaleByDpi(25));
    return b;
}

TButtonBar LayOutShellDialog(TfGABaseDialog& dlg, QWidget* client, const TButtonBarNames& names) {
    auto* layout = new QVBoxLayout(&dlg);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    TButtonBar bar = dlg.MakeButtonBar(names, QSize(ScaleByDpi(75), ScaleByDpi(25)));
    layout->addWidget(client, 1);
    layout->addWidget(bar.panel);
    bar.panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar.panel->setFixedHeight(ScaleByDpi(33));
    // The layout measures from inside the panel's frame.
    const int frame = bar.panel->frameWidth();
    // With a scaled margin of 8 and a frame of 1 the layout gets 7, which puts the first button 8
    // from the panel's outer edge.
    bar.row->setContentsMargins(ScaleByDpi(8) - frame, ScaleByDpi(4) - frame, 0, 0);
    bar.row->setSpacing(ScaleByDpi(5));
    for (QPushButton* b : {bar.ok, bar.cancel, bar.help}) bar.row->setAlignment(b, Qt::AlignTop);
    return bar;
}

TfKVDlg::TfKVDlg(QWidget* parent) : TfKVMothr(parent, bsDialog) {
    ScreenCentred = true;
    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    const TButtonBar bar =
        LayOutShellDialog(*this, ClientArea, {"pnBottom", "bnxOK", "bnxCancel", "bnxHelp"});
    pnBottom = bar.panel;
    bnxOK = bar.ok;
    bnxCancel = bar.cancel;
    bnxHelp = bar.help;
    connect(bnxOK, &QPushButton::clicked, this, [this] { bnxOKClick(); });
}

// The flag is cleared before LoadData runs, so a later show, or one caused by the loading itself,
// does not load again.
void TfKVDlg::showEvent(QShowEvent* e) {
    if (LoadOnShow) {
        LoadOnShow = false;
        LoadData();
    }
    TfKVMothr::showEvent(e);
}

void TfKVDlg::bnxOKClick() {
    OKPressed = true;
    done(mrOk);
}

// Asks only when there are changes and OK was not pressed. Choosing to save then takes the same
// path as OK, while discarding skips both CanSave and SaveData. An unmodified dialog closed with
// OK must still pass CanSave.
void TfKVDlg::done(int r) {
    bool stay = false;
    if (IsModified() && !OKPressed) {
        const TSaveChoice choice = AskSaveChanges("Gem ændringer?");
        if (choice == TSaveChoice::Stay)
            stay = true;
        else if (choice == TSaveChoice::Save)
            OKPressed = true;
    }
    if (!stay && OKPressed) {
        if (!CanSave()) {
            stay = true;
        } else if (IsModified()) {
            TfPopup popup;
            popup.ShowMessage(QStringLiteral("Gemmer ændringer..."));
            // The guard takes the popup down even if SaveData throws. It is declared after the
            // popup and therefore runs while the popup still exists.
            struct Hide {
                TfPopup& p;
                ~Hide() { p.HideMessage(); }
            } hide{popup};
            SaveData();
        }
    }
    // OKPressed is reset so that the next attempt to close, perhaps by Cancel, asks about the
    // changes again.
    if (stay) {
        OKPressed = false;
        return;
    }
    TfKVMothr::done(r);
}

}  // namespace lyro::app
