// The share-split dialog: the owner's movements in the annual data table's movement view, the
// missing-split panel above them, OK's check of the moment and the split movement (rules in
// holdings/core/splitrules.h), and the function the message service opens.
#include "holdings/ui/sharesplitdlg.h"

#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/core/screen.h"
#include "app/ui/dateedits.h"
#include "app/ui/messagedlg.h"
#include "app/ui/picturefield.h"
#include "domain/aktie.h"
#include "holdings/core/annualsheet.h"
#include "holdings/core/ports.h"
#include "holdings/core/splitrules.h"
#include "holdings/ui/annualpanel.h"
#include "holdings/ui/simafs.h"
#include "store/util/strutil.h"
#include "window/build.h"
#include "window/taborder.h"

namespace lyro::holdings {

namespace {

constexpr int kShareSplitHelp = 1466;

}  // namespace

TfTabAkSp::TfTabAkSp(QWidget* parent) : TfZazDlg(parent) {
    setObjectName(QStringLiteral("fTabAkSp"));
    setWindowTitle(QStringLiteral("Importering af aktiedata fra LY:DEZIZ 2000"));
    HelpContext = kShareSplitHelp;
    ZazCloseCheckArmed = false;
    pnNy->hide();
    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(0, 0, 0, 0);
    pTop = BarePanel<QVBoxLayout>(pnlClient, "pTop");
    panBev = BarePanel<QVBoxLayout>(pnlClient, "panBev");
    client->addWidget(pTop);
    client->addWidget(panBev, 1);
    simAfs_ = new TfSimAfs(this);
    resize(app::ScaleByDpi(542), app::ScaleByDpi(458));
    // Tab in reading order, whatever order the controls were made in.
    OrderTabsByLayout(this);
}

TfTabAkSp::~TfTabAkSp() {
    // The docked panels go back to their forms before those are freed, so each form frees its
    // own controls.
    if (table_ != nullptr) {
        table_->pPanel->setParent(table_);
        delete table_;
    }
    simAfs_->pnlAktiesplit->setParent(simAfs_);
    delete simAfs_;
}

void TfTabAkSp::SetupSplit(std::uint8_t person, std::int32_t index) {
    RequireObject();
    auto* share = dynamic_cast<TAktie*>(BusinessObj());
    person_ = person;
    index_ = index;

    table_ = new TfTabEAO(this);
    table_->hide();
    panBev->layout()->addWidget(table_->pPanel);
    table_->SetBusinessObj(share, 0, 0);
    table_->Sheet().MarkedMovement = index;
    table_->Sheet().MovementPerson = person;
    table_->Sheet().Mode = kShareMovements;
    table_->ShowData();

    simAfs_->Table = table_;
    simAfs_->SetBusinessObj(share, 0, 0);
    simAfs_->SplitPerson = person;
    simAfs_->SplitIndex = index;
    simAfs_->SetMode(0);
    std::string text = kSplitMessage;
    text.replace(text.find("%s"), 2, share != nullptr ? share->FondsKode : std::string());
    simAfs_->labAptiesplit->setText(QString::fromStdString(text));
    pTop->layout()->addWidget(simAfs_->pnlAktiesplit);
    pTop->setFixedHeight(simAfs_->pnlAktiesplit->sizeHint().height());
    // The docked panel and the table join the Tab chain in reading order.
    OrderTabsByLayout(this);
}

void TfTabAkSp::btnOKClick() {
    simAfs_->RefuseClose = false;
    Choice = simAfs_->rbIgnorerAlle->isChecked() ? 2 : simAfs_->rbIgnorer->isChecked() ? 1 : 0;
    auto* share = dynamic_cast<TAktie*>(BusinessObj());
    const TSplitWindow window =
        share != nullptr ? SplitWindowOf(*share, person_, index_) : TSplitWindow{};
    if (Choice == 0 && window.Valid()) {
        const double moment =
            SplitMomentOf(simAfs_->dePDato->MaskedText(), simAfs_->eTime->text().toStdString());
        const std::string refused = CheckSplitMoment(window, moment);
        if (!refused.empty()) {
            simAfs_->RefuseClose = true;
            app::ShowMessageDlgCentered(refused, mtError, mbOK, this, 0);
            return;
        }
        AddMissingSplit(*share, window, moment,
                        TrimBoth(simAfs_->exBilagsnr->text().toStdString()));
    }
    TfZazDlg::btnOKClick();
}

void TfTabAkSp::done(int r) {
    // Annuller and Escape leave without the refused moment standing in the way.
    if (r == mrCancel) simAfs_->RefuseClose = false;
    if (simAfs_->RefuseClose) return;
    TfZazDlg::done(r);
}

AktieSplitAnswer RunAktieSplitDialog(TAktie& aktie, std::uint8_t owner, int index) {
    TDialogOn request;
    request.Obj = &aktie;
    request.AssignMode = 1;
    return lyro::ShowDataDialog<TfTabAkSp>(
        request, [owner, index](TfTabAkSp& dialog) { dialog.SetupSplit(owner, index); },
        [](TfTabAkSp& dialog, int result) {
            return AktieSplitAnswer{result == mrOk, dialog.Choice};
        });
}

}  // namespace lyro::holdings
