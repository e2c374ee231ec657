// The purchase/sale panels: layout, buttons, popup menu and keys, forwarded to the sheet and
// the dialog commands of holdings/core.
#include "holdings/ui/tradepanel.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/core/screen.h"
#include "domain/businessobjlist.h"
#include "domain/kunde.h"
#include "domain/zazbasis.h"
#include "holdings/core/ports.h"
#include "holdings/ui/tableex.h"
#include "window/basedlg.h"
#include "window/build.h"

namespace lyro::holdings {

namespace {

// Virtual key codes, as VirtualKeyOf and the grid's key hook carry them, so one switch in
// GridKeyDown serves both routes.
constexpr std::uint16_t kKeyInsert = 45;
constexpr std::uint16_t kKeyEnter = 13;
constexpr std::uint16_t kKeyDelete = 46;
constexpr std::uint16_t kKeyF1 = 112;

// Appends to the row, so the order of calls is the order of the buttons from left to right. The
// caption is read as UTF-8 because some captions hold letters outside ASCII.
QPushButton* AddButton(QWidget* parent, QHBoxLayout* row, const char* name, const char* caption) {
    // Enter presses the button that has the focus, as in every window built on a dialog.
    auto* b =
        DialogButton(parent, name, QString::fromUtf8(caption), 0, EnterPresses::FocusedButton);
    // The designed width, or wider where the font needs it ("Aktieombyt." uncut).
    b->setFixedSize(std::max(app::ScaleByDpi(75), b->sizeHint().width()), app::ScaleByDpi(25));
    row->addWidget(b);
    return b;
}

}  // namespace

TfTabKS::TfTabKS(TTradeKind kind, int helpTopic, QWidget* parent)
    : TfTreePnl(parent), kind_(kind), helpTopic_(helpTopic) {
    // The help key opens the panel's page from its buttons as from its grid.
    HelpContext = helpTopic;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    grid_ = Named(new TOvcTableEx(this), "OvcTable");
    // Stretch 1 gives the grid all spare height; the button frame below keeps its own.
    layout->addWidget(grid_, 1);
    pnBottom = Named(new QFrame(this), "pnBottom");
    pnBottom->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* row = new QHBoxLayout(pnBottom);
    row->setContentsMargins(app::ScaleByDpi(8), app::ScaleByDpi(4), app::ScaleByDpi(8),
                            app::ScaleByDpi(4));
    bnInsert = AddButton(pnBottom, row, "bnInsert", "&Indsæt");
    bnDelete = AddButton(pnBottom, row, "bnDelete", "Sle&t");
    bnEdit = AddButton(pnBottom, row, "bnEdit", "Redi&ger");
    // The stretch holds the three buttons to the left; whatever a derived panel adds to this row
    // afterwards ends up at the right edge.
    row->addStretch(1);
    layout->addWidget(pnBottom);

    // The popup menu; its short cuts work anywhere on the panel.
    pmOvcTable = Named(new QMenu(this), "pmOvcTable");
    miIndsaet = MenuAction(this, pmOvcTable, "miIndsaet", QStringLiteral("&Indsæt"));
    miRediger = MenuAction(this, pmOvcTable, "miRediger", QStringLiteral("&Rediger"));
    miSlet = MenuAction(this, pmOvcTable, "miSlet", QStringLiteral("&Slet"));
    pmOvcTable->addSeparator();
    // Fills in miUdfold and miSammenfold, so it must run before they are connected below.
    // TfTabAkKS also uses miUdfold as the anchor for its own menu entries.
    AddExpandActions(this, pmOvcTable, miUdfold, miSammenfold);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Qt reports the point in the viewport's coordinates for a scroll area, so it is the viewport
    // that maps it; mapping through the grid would shift the menu by the header and frame.
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmOvcTable->popup(grid_->viewport()->mapToGlobal(p)); });
    connect(miIndsaet, &QAction::triggered, this, [this] { InsertMovement(); });
    connect(miRediger, &QAction::triggered, this, [this] { EditCurrent(); });
    connect(miSlet, &QAction::triggered, this, [this] { DeleteCurrent(); });
    connect(miUdfold, &QAction::triggered, this, [this] { ExpandAll(); });
    connect(miSammenfold, &QAction::triggered, this, [this] { CollapseAll(); });
    connect(bnInsert, &QPushButton::clicked, this, [this] {
        if (BusinessObj() != nullptr) InsertMovement();
    });
    connect(bnEdit, &QPushButton::clicked, this, [this] {
        if (BusinessObj() == nullptr) return;
        EditCurrent();
        // Puts the remembered position back even when the edit changed nothing and no rebuild did
        // so. The customer is fetched again after the edit, not kept across it.
        if (TKunde* c = Customer()) RestoreTradePosition(*c, kind_, manager_);
    });
    connect(bnDelete, &QPushButton::clicked, this, [this] {
        if (BusinessObj() != nullptr) DeleteCurrent();
    });

    // The grid: the panel's key handler runs after the manager's.
    SetTableLook(grid_, true);
    // ShowData clears FitEnabled while it builds, so a resize in the middle of that does not fit
    // columns to a half-built sheet.
    grid_->OnResize = [this](TOvcTableEx*) {
        if (FitEnabled) manager_.FitColumns();
    };
    // The key goes by reference: GridKeyDown sets it to 0 to tell the caller it was used.
    grid_->Hooks().KeyDown = [this](std::uint16_t& key, TShiftState shift) {
        GridKeyDown(key, shift);
    };
    grid_->Bind(manager_);
    manager_.OnKeyDown = [this](TTableManager&, TCell*, int r, int c, std::uint16_t& key,
                                TShiftState) { ToggleRow(r, c, key); };
    // A click has no key, so it passes 0 where the key handler above passes the real code.
    manager_.OnClick = [this](TCell&, int r, int c) { ToggleRow(r, c, 0); };
    AttachRememberPosition(true);
    sheet_ = std::make_unique<TTradeSheet>(manager_, this, kind_);
}

TfTabKS::~TfTabKS() = default;

// Looked up from the bound object on each call, never stored, so it follows a change of binding.
// Null when nothing is bound; callers test for that.
TKunde* TfTabKS::Customer() const {
    return BusinessObj() != nullptr ? GetOwnerKunde(BusinessObj()) : nullptr;
}

// The cast is unchecked: the object given to SetBusinessObj must be a TBusinessObjList. Null stays
// null.
TBusinessObjList* TfTabKS::List() const {
    return static_cast<TBusinessObjList*>(BusinessObj());
}

// Dereferences Customer(), so each caller must have found a customer first. The object is made
// anew per call and keeps no state between commands.
TTradeCommands TfTabKS::Commands() {
    return TTradeCommands(manager_, kind_, *Customer(), this);
}

int TfTabKS::ActiveLine() const {
    return grid_->ActiveRow();
}

// A plain switch, not a count: the last call wins. When EditCurrent switches it off and then
// rebuilds, ShowData has already switched it on again before EditCurrent does.
void TfTabKS::AttachRememberPosition(bool on) {
    if (on)
        grid_->Hooks().ActiveCellMoving = [this](int, int& r, int& c) { RememberPosition(r, c); };
    else
        grid_->Hooks().ActiveCellMoving = nullptr;
}

// Only marks the sheet as stale; the next ShowData builds it from the new object.
void TfTabKS::SetBusinessObj(TBusinessObj* obj, std::uint8_t mode, std::int32_t param) {
    TfTreePnl::SetBusinessObj(obj, mode, param);
    NeedsRebuild = true;
}

// Repeated calls are cheap: without NeedsRebuild the sheet stays as it is. A rebuild dereferences
// List(), so a list must be bound by then.
void TfTabKS::ShowData() {
    TfTreePnl::ShowData();
    if (!NeedsRebuild) return;
    SelectedPerson = Person1Checked() ? 0 : 1;
    // The grid's moves while the sheet is rebuilt and put back are not the user's.
    AttachRememberPosition(false);
    FitEnabled = false;
    sheet_->Build(*List(), SelectedPerson);
    FitEnabled = true;
    NeedsRebuild = false;
    UpdateButtons();
    // Must come before the hook is attached again, or the restoring move would itself be recorded
    // as a new position.
    if (TKunde* c = Customer()) RestoreTradePosition(*c, kind_, manager_);
    AttachRememberPosition(true);
}

void TfTabKS::Rebuild() {
    NeedsRebuild = true;
    ShowData();
}

bool TfTabKS::CommitData(bool silent, bool focusOnError) {
    TfTreePnl::CommitData(silent, focusOnError);
    // An open editor is closed first, so that its value is in the data when the fields are
    // validated. If the grid cannot end the editing, the commit stops here.
    if (!grid_->StopEditing(true)) return false;
    int field = -1;
    const bool ok = ValidateFields(*BusinessObj(), {0}, 0, 0, silent, field);
    if (!ok && focusOnError) {
        grid_->setFocus();
        return false;
    }
    if (TKunde* c = Customer()) {
        if (kind_ == TTradeKind::Shares)
            c->BeregnAarlAktieMarkerede();
        else
            c->BeregnAarlObligationMarkerede();
    }
    return ok;
}

// A missing list counts as an empty one: deleting and editing are off, while inserting stays
// possible.
void TfTabKS::UpdateButtons() {
    const bool any = List() != nullptr && List()->Count() > 0;
    bnDelete->setEnabled(any);
    bnEdit->setEnabled(any);
    SetMovementEditEnabled(any);
}

void TfTabKS::InsertMovement() {
    if (Customer() == nullptr) return;
    if (Commands().InsertMovement()) Rebuild();
    UpdateButtons();
}

// The customer is tested before the hook is detached, so the early return cannot leave the panel
// without position tracking.
void TfTabKS::EditCurrent() {
    if (Customer() == nullptr) return;
    AttachRememberPosition(false);
    if (Commands().EditCurrent(ActiveLine())) Rebuild();
    AttachRememberPosition(true);
}

void TfTabKS::DeleteCurrent() {
    TKunde* c = Customer();
    if (c == nullptr) return;
    // Deleting goes through the sheet, not through Commands(). Node counts and sheet are renewed
    // only when it reports that a line went.
    if (sheet_->DeleteLine(ActiveLine(), *c)) {
        UpdateNodeCounts();
        Rebuild();
    }
    UpdateButtons();
}

void TfTabKS::ExpandAll() {
    if (List() != nullptr && Customer() != nullptr)
        sheet_->ExpandAll(*List(), Customer()->PersonValgt);
}

void TfTabKS::CollapseAll() {
    if (List() != nullptr && Customer() != nullptr)
        sheet_->CollapseAll(*List(), Customer()->PersonValgt);
}

// Used keys are set to 0 and others keep their value, which is how both callers learn the outcome.
void TfTabKS::GridKeyDown(std::uint16_t& key, TShiftState) {
    switch (key) {
        case kKeyInsert:
            InsertMovement();
            break;
        case kKeyEnter:
            EditCurrent();
            break;
        case kKeyDelete:
            DeleteCurrent();
            break;
        case kKeyF1:
            OpenHelp(helpTopic_);
            break;
        default:
            return;
    }
    key = 0;  // handled: the sheet may have been rebuilt under the key
}

bool TfTabKS::TreeKeyDown(QKeyEvent& e) {
    std::uint16_t key = VirtualKeyOf(e);
    // Needed because 0 also means "handled" below: a key without a code would otherwise be
    // reported as used.
    if (key == 0) return false;
    GridKeyDown(key, ShiftOf(e.modifiers()));
    // Delete arrives as 46, is set to 0 and gives true; a letter such as A, 65, passes through
    // unchanged and gives false.
    return key == 0;
}

void TfTabKS::ToggleRow(int row, int col, int key) {
    if (TKunde* c = Customer()) sheet_->ToggleRow(row, col, key, c->PersonValgt);
}

void TfTabKS::RememberPosition(int row, int col) {
    if (TKunde* c = Customer()) RememberTradePosition(*c, kind_, manager_, row, col);
}

// --- the share panel ---

TfTabAkKS::TfTabAkKS(QWidget* parent) : TfTabKS(TTradeKind::Shares, 1014, parent) {
    setObjectName(QStringLiteral("fTabAkKS"));
    // The two share buttons get a frame of their own, added behind the base row's stretch and so
    // set apart at the right.
    Panel1 = new QFrame(pnBottom);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(0, 0, 0, 0);
    bnSplit = AddButton(Panel1, row, "bnSplit", "S&plit");
    bnAktieombyt = AddButton(Panel1, row, "bnAktieombyt", "&Aktieombyt.");
    // The cast holds because the base constructor, which has already run, gave pnBottom a
    // QHBoxLayout.
    static_cast<QHBoxLayout*>(pnBottom->layout())->addWidget(Panel1);

    Sp1 = new QAction(QStringLiteral("S&plit"), this);
    Sp1->setObjectName(QStringLiteral("Sp1"));
    Aktieombytning1 = new QAction(QStringLiteral("&Aktieombytning"), this);
    Aktieombytning1->setObjectName(QStringLiteral("Aktieombytning1"));
    // Each call inserts directly before miUdfold, so the entries appear in the order of the calls:
    // split, separator, exchange, separator, then the expand entries.
    pmOvcTable->insertAction(miUdfold, Sp1);
    pmOvcTable->insertSeparator(miUdfold);
    pmOvcTable->insertAction(miUdfold, Aktieombytning1);
    pmOvcTable->insertSeparator(miUdfold);
    connect(Sp1, &QAction::triggered, this, [this] { SplitShare(); });
    connect(Aktieombytning1, &QAction::triggered, this, [this] { ExchangeShare(); });
    connect(bnSplit, &QPushButton::clicked, this, [this] {
        if (BusinessObj() != nullptr) SplitShare();
    });
    connect(bnAktieombyt, &QPushButton::clicked, this, [this] {
        if (BusinessObj() != nullptr) ExchangeShare();
    });
}

// Extends the base rule to the share buttons: both commands work on an existing line, so an empty
// list disables them.
void TfTabAkKS::UpdateButtons() {
    TfTabKS::UpdateButtons();
    const bool any = List() != nullptr && List()->Count() > 0;
    bnAktieombyt->setEnabled(any);
    bnSplit->setEnabled(any);
}

// The sheet is rebuilt only when the command returns true; otherwise it stays untouched.
void TfTabAkKS::SplitShare() {
    if (Customer() == nullptr) return;
    if (Commands().SplitShare(ActiveLine())) Rebuild();
}

void TfTabAkKS::ExchangeShare() {
    if (Customer() == nullptr) return;
    if (Commands().ExchangeShare(ActiveLine())) Rebuild();
}

// --- the bond panel ---

TfTabObKS::TfTabObKS(QWidget* parent) : TfTabKS(TTradeKind::Bonds, 1015, parent) {
    // Everything else comes from the base, steered by the kind and help topic passed to it.
    setObjectName(QStringLiteral("fTabObKS"));
}

}  // namespace lyro::holdings
