// The results window: the buttons of its kind, the embedded gain or entry price table, the
// entry prices' OK and "&Hent kurser", "&Genberegn"; and the factory of the results windows.
#include "holdings/ui/resultdlg.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/busy.h"
#include "bridge/pricedb.h"
#include "domain/graenser.h"
#include "holdings/core/resultrules.h"
#include "holdings/ui/annualpanel.h"
#include "holdings/ui/gainpanel.h"
#include "holdings/ui/resultwindows.h"
#include "holdings/ui/simuladlg.h"

namespace lyro::holdings {

namespace {

// Shows one modal results window whose contents follow its kind. SetResultType frees the docked
// table, takes the buttons from ResultButtons, and docks either a gain table or the entry price
// table, so one at most is held. The business object has to be bound first, because SetResultType
// passes it on to the new table. Closing runs through done, which frees the table, while the
// Recalculate flag stays readable for the caller.
constexpr int kResultWidth = 775;
constexpr int kResultHeight = 425;

// EntryPrices would fall to Shares here, but SetResultType branches on that kind before it calls
// this.
TGainTableMode GainMode(app::ResultKind kind) {
    switch (kind) {
        case app::ResultKind::BondGains:
            return TGainTableMode::Bonds;
        case app::ResultKind::Simulation:
            return TGainTableMode::Simulation;
        default:
            return TGainTableMode::Shares;
    }
}

// Moves a table form's panel into the client area, filling it.
void Embed(QWidget* panel, QFrame* client) {
    // addWidget makes the client frame the panel's parent, so the form no longer owns its own
    // panel until ReleaseTables hands it back.
    client->layout()->addWidget(panel);
    panel->show();
    panel->raise();
}

}  // namespace

TfResult::TfResult(QWidget* parent) : TfZazDlg(parent) {
    setObjectName(QStringLiteral("fResult"));
    // Not scaled by the screen factor.
    resize(kResultWidth, kResultHeight);
    ScreenCentred = parent == nullptr;
    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(0, 0, 0, 0);
    pnNy->hide();
    // The cancel button is "&Annuller" or "&Genberegn" by kind.
    disconnect(btnCancel, &QPushButton::clicked, this, nullptr);
    // With the connections to this dialog cut above, the click runs this handler alone, which can
    // note a recalculation before it closes.
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

TfResult::~TfResult() {
    ReleaseTables();
}

// Each panel returns to its form before the form is freed, so the two go together and nothing
// stays docked in the client frame. An empty pointer is skipped, so SetResultType, done and the
// destructor can each call this in turn.
void TfResult::ReleaseTables() {
    if (tabRes_) {
        tabRes_->pTab->hide();
        tabRes_->pTab->setParent(tabRes_.get());
        tabRes_.reset();
    }
    if (tabEao_) {
        tabEao_->pPanel->hide();
        tabEao_->pPanel->setParent(tabEao_.get());
        tabEao_.reset();
    }
}

void TfResult::SetResultType(app::ResultKind kind) {
    ReleaseTables();
    ResultType = kind;
    const TResultButtons b = ResultButtons(kind, PriceDbAvailable());
    btnOK->setText(QString::fromStdString(b.OkCaption));
    HelpContext = b.HelpContext;
    btnCancel->setVisible(b.CancelShown);
    btnCancel->setText(QString::fromStdString(b.CancelCaption));
    // The help button takes the cancel button's place; "&Genberegn" goes after it.
    auto* row = static_cast<QHBoxLayout*>(pnlBottom->layout());
    row->removeWidget(btnCancel);
    // The index is looked up after the removal, which may have shifted the help button. With help
    // at 1, cancel goes in at 1, just before it, or at 2 when CancelAfterHelp is set.
    row->insertWidget(row->indexOf(btnHelp) + (b.CancelAfterHelp ? 1 : 0), btnCancel, 0,
                      Qt::AlignTop);
    pnNy->setVisible(b.NyShown);
    bNy->setText(QString::fromStdString(b.NyCaption));

    RequireObject();
    if (kind != app::ResultKind::EntryPrices) {
        auto table = std::make_unique<TfTabRes>();
        table->SetBusinessObj(BusinessObj(), 1, 0);
        table->Mode = GainMode(kind);
        Embed(table->pTab, pnlClient);
        tabRes_ = std::move(table);
        tabRes_->ShowData();
    } else {
        auto table = std::make_unique<TfTabEAO>();
        table->SetBusinessObj(BusinessObj(), 1, 0);
        Embed(table->pPanel, pnlClient);
        // The same form also serves other views, so the mode is set before ShowData fills the
        // sheet.
        table->Sheet().Mode = kEntryPrices;
        table->setWindowTitle(QString::fromUtf8(kEntryPricesCaption));
        tabEao_ = std::move(table);
        tabEao_->ShowData();
    }
}

void TfResult::btnOKClick() {
    if (tabEao_) {
        // A refused value keeps the window open with the value being edited.
        if (!tabEao_->CommitData(true, false)) return;
        // The prices are stored only when the bound object is a TAktieGranserAll; with another
        // object OK goes straight on to the base class.
        if (auto* limits = dynamic_cast<TAktieGranserAll*>(BusinessObj()))
            StoreEntryPrices(tabEao_->Sheet().KursValues(), *limits);
    }
    TfZazDlg::btnOKClick();
}

void TfResult::bNyClick() {
    auto* limits = dynamic_cast<TAktieGranserAll*>(BusinessObj());
    if (limits == nullptr) return;
    app::TfPopup popup(this);
    const bool fetched = FetchEntryPrices(*limits, this, [&popup](bool show) {
        if (show)
            popup.ShowMessage(QString::fromUtf8(kFetchingPrices));
        else
            popup.HideMessage();
    });
    // Running the whole setup again replaces the table with one that reads the fetched prices.
    // When the fetch returns false, the present table stays.
    if (fetched) SetResultType(app::ResultKind::EntryPrices);
}

void TfResult::btnCancelClick() {
    // Both captions of this button end in mrCancel, so the flag is what tells the caller that a
    // simulation is to be run again.
    if (ResultType == app::ResultKind::Simulation) Recalculate = true;
    done(mrCancel);
}

void TfResult::done(int r) {
    TfZazDlg::done(r);
    // A window still visible after the base call has not closed, and it keeps its table.
    if (!isVisible()) ReleaseTables();
}

// --- the factory ---

namespace {

class ResultWindowOf final : public app::ResultWindow {
  public:
    ResultWindowOf(TBusinessObj& bound, app::ResultKind kind) : dlg_(QApplication::activeWindow()) {
        // Binding comes before SetResultType, which calls RequireObject and builds the table from
        // the bound object.
        dlg_.SetBusinessObj(&bound, 0, 0);
        dlg_.SetResultType(kind);
    }
    void SetCaption(const std::string& caption) override {
        dlg_.setWindowTitle(QString::fromStdString(caption));
    }
    int ShowModal() override { return dlg_.exec(); }
    bool Recalculate() const override { return dlg_.Recalculate; }

  private:
    TfResult dlg_;
};

// The list is kept by reference and bound only in ShowModal, so it has to live at least until
// then.
class SimulationDialogOf final : public app::SimulationDialog {
  public:
    SimulationDialogOf(TBusinessObjList& shares, const std::string& caption)
        : dlg_(QApplication::activeWindow()), shares_(shares) {
        // An empty caption leaves the dialog's own title in place.
        if (!caption.empty()) dlg_.setWindowTitle(QString::fromStdString(caption));
    }
    int ShowModal() override {
        dlg_.SetBusinessObj(&shares_, 0, 0);
        return dlg_.exec();
    }
    std::string Title() const override { return dlg_.Title; }
    std::string ChosenIsin() const override { return dlg_.ChosenIsin(); }

  private:
    TfSimula dlg_;
    TBusinessObjList& shares_;
};

}  // namespace

std::unique_ptr<app::ResultWindow> ResultWindows::MakeResult(TBusinessObj& bound,
                                                             app::ResultKind kind) {
    return std::make_unique<ResultWindowOf>(bound, kind);
}

std::unique_ptr<app::SimulationDialog> ResultWindows::MakeSimulation(TBusinessObjList& shares,
                                                                     const std::string& caption) {
    return std::make_unique<SimulationDialogOf>(shares, caption);
}

}  // namespace lyro::holdings
