// The partial-sale dialog: its layout, the set-up of the two embedded panels, the page change,
// OK's ISIN check and the close query.
#include "holdings/ui/partialsaledlg.h"

#include <QFrame>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/core/screen.h"
#include "domain/aktie.h"
#include "domain/kunde.h"
#include "holdings/core/partialsale.h"
#include "holdings/ui/annualpanel.h"
#include "holdings/ui/simafs.h"
#include "store/util/strutil.h"
#include "window/build.h"
#include "window/taborder.h"

namespace lyro::holdings {

namespace {

constexpr int kPartialSaleHelp = 1466;

}  // namespace

TfDelSalg::TfDelSalg(QWidget* parent) : TfZazDlg(parent) {
    setObjectName(QStringLiteral("fDelSalg"));
    pnNy->hide();
    auto* column = new QVBoxLayout(pnlClient);
    column->setContentsMargins(0, 0, 0, 0);
    pTop = BarePanel<QVBoxLayout>(pnlClient, "pTop");
    column->addWidget(pTop);
    TabbedNotebook = Named(new QTabWidget(pnlClient), "TabbedNotebook");
    column->addWidget(TabbedNotebook, 1);
    panBev =
        NotebookPage(TabbedNotebook, "panBev", QStringLiteral("Specifikation ved &bevægelser"));
    panAar = NotebookPage(TabbedNotebook, "panAar",
                          QStringLiteral("Specifikation ved &årlige oplysninger"));
    connect(TabbedNotebook, &QTabWidget::currentChanged, this,
            [this](int page) { TabbedNotebookChange(page); });
    // The split panel form itself is never shown; its group panel is docked in Setup.
    simAfs_ = new TfSimAfs(this);
    simAfs_->hide();
    resize(app::ScaleByDpi(598), app::ScaleByDpi(458));
    // Tab in reading order, whatever order the controls were made in (again in Setup).
    OrderTabsByLayout(this);
}

TfDelSalg::~TfDelSalg() = default;

void TfDelSalg::Setup(double percentage) {
    HelpContext = kPartialSaleHelp;
    auto* share = static_cast<TAktie*>(BusinessObj());
    table_ = new TfTabEAO(panBev);
    panBev->layout()->addWidget(table_);
    table_->raise();
    table_->SetBusinessObj(share, 0, 0);
    TAnnualSheet& sheet = table_->Sheet();
    sheet.SplitPct = percentage;
    sheet.RebuildRows = true;
    sheet.NewShare = NewShare;
    sheet.Mode = kSplitAnnual;
    table_->ShowData();
    sheet.Mode = kSplitPosts;
    table_->ShowData();

    simAfs_->Table = table_;
    simAfs_->Host = this;
    simAfs_->HostPage = [this] { return TabbedNotebook->currentIndex(); };
    simAfs_->SetBusinessObj(share, 0, 0);
    simAfs_->SetMode(1);
    pTop->setFixedHeight(simAfs_->pnDADelsalg->sizeHint().height());
    pTop->layout()->addWidget(simAfs_->pnDADelsalg);
    simAfs_->pnDADelsalg->show();
    simAfs_->pnDADelsalg->raise();
    // The docked panel and the table join the Tab chain in reading order.
    OrderTabsByLayout(this);
}

void TfDelSalg::TabbedNotebookChange(int page) {
    if (table_ == nullptr || page == page_) return;
    TAnnualSheet& sheet = table_->Sheet();
    sheet.RebuildRows = false;
    if (!table_->CommitData(false, false)) {
        const QSignalBlocker block(TabbedNotebook);
        TabbedNotebook->setCurrentIndex(page_);
        return;
    }
    page_ = page;
    // Taking the table over hides it.
    (page == kPartialSaleAnnualPage ? panAar : panBev)->layout()->addWidget(table_);
    table_->show();
    OrderTabsByLayout(this);  // a moved control leaves the chain
    sheet.Mode = PartialSaleView(page);
    table_->ShowData();
}

void TfDelSalg::btnOKClick() {
    table_->CommitData(false, false);
    RefuseClose = false;
    const TKunde* customer = GetOwnerKunde(BusinessObj());
    const std::string isin = simAfs_->pbNyDAnr->text().toStdString();
    // The split is written by the percentage shown: rows computed for another figure (typed
    // after the last "Beregn") are computed again first; a refused percentage keeps the dialog
    // open with its error.
    if (simAfs_->pbDelingsPct->Value() != table_->Sheet().SplitPct && !simAfs_->ComputeSplit()) {
        RefuseClose = true;
    } else if (const std::string refusal =
                   NewIsinRefusal(customer ? customer->AktieList.get() : nullptr, isin);
               !refusal.empty()) {
        Ask(refusal, mtError, mbOK);
        simAfs_->pbNyDAnr->setFocus();
        RefuseClose = true;
    } else {
        table_->RefreshRows();
        splitWritten_ = true;
        NewShare->FondsKode = TrimBoth(isin);
        NewShare->Navn = TrimBoth(simAfs_->pbNyDaNavn->text().toStdString());
    }
    TfZazDlg::btnOKClick();
}

void TfDelSalg::done(int r) {
    if (r == mrCancel) {
        RefuseClose = false;
        // The split was written but the share's checks kept the dialog open: Annuller takes
        // the share back as it was bound, so that no part of it is lost with the new share.
        if (splitWritten_ && Backup()) BusinessObj()->Assign(*Backup(), true, AssignParam, 0);
    }
    if (RefuseClose) {
        OKPressed = false;
        return;
    }
    TfZazDlg::done(r);
}

}  // namespace lyro::holdings
