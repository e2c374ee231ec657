// The start dialog's window: the form's panels and pictures, the action lines, the component
// that places the form inside its owner control or docks it below the owning window, and the
// clock.
#include "app/ui/startdialog.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "store/util/clock.h"
#include "window/build.h"

// The pictures of the start dialog live in a resource file of the static library.
static void InitStartDialogResources() {
    // The linker can drop a static library's resources unless this macro refers to them. It must
    // be used outside any namespace, hence the separate global function.
    Q_INIT_RESOURCE(startdialog);
}

namespace lyro::app {
namespace {

// Serves two purposes: the panels' left edge in the panel area, and the action line's indent
// inside its panel, which puts those lines at 20 + 20 = 40 in the area.
constexpr int kSdPanelLeft = 20;
constexpr int kSdPanelWidth = 440;
constexpr int kSdHeadingHeight = 21;
constexpr int kSdChoiceHeight = 45;
constexpr int kSdLastUsedHeight = 42;
constexpr int kSdLineHeight = 16;
const QColor kSdDarkBlue(0, 0, 0x66);
const QColor kSdLightBlue(0xAB, 0xCC, 0xE2);

QString ToQt(const std::string& s) {
    return QString::fromStdString(s);
}

// Without autoFillBackground a plain child widget would not paint its Window colour. Leaving out
// the text colour passes an invalid QColor, and the present text colour is then kept.
void StartPaint(QWidget* w, const QColor& background, const QColor& text = QColor()) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    if (text.isValid()) p.setColor(QPalette::WindowText, text);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QFrame* StartShape(QWidget* parent, const char* name) {
    auto* f = Named(new QFrame(parent), name);
    f->setMinimumSize(2, 2);
    StartPaint(f, parent->palette().color(QPalette::Highlight));
    return f;
}

// A choice panel at the panel area's left: its heading, and its action line below.
QFrame* ChoicePanel(QWidget* parent, const char* name, const char* headingName, QLabel*& heading,
                    int height) {
    auto* p = Named(new QFrame(parent), name);
    // The top of 0 is provisional; BuildLastUsed moves the panel to its real place.
    p->setGeometry(kSdPanelLeft, 0, kSdPanelWidth, height);
    heading = Named(new QLabel(p), headingName);
    heading->setGeometry(0, 0, kSdPanelWidth, kSdHeadingHeight);
    heading->setIndent(6);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    // Lets the heading show the band colour that ApplyStyle gives it.
    heading->setAutoFillBackground(true);
    return p;
}

TActionLabel* ActionLine(QFrame* panel, const char* name) {
    auto* a = Named(new TActionLabel(panel), name);
    a->move(kSdPanelLeft, kSdHeadingHeight + 6);
    return a;
}

}  // namespace

// --- TActionLabel ---

TActionLabel::TActionLabel(QWidget* parent) : TLinkLabel(parent) {
    // Passes the label along with the signal, so one handler can serve all action lines and read
    // the action from the sender.
    connect(this, &TLinkLabel::clicked, this, [this] { emit Clicked(this); });
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 0xCC));
    setPalette(p);
}

// The check comes before the move, so if it throws, the label keeps the action it had.
void TActionLabel::SetActionObj(std::unique_ptr<TActionObj> value) {
    CheckLabelAction(value.get());
    action_ = std::move(value);
}

// --- TfAppStartDialog ---

TfAppStartDialog::TfAppStartDialog(QWidget* parent) : TfGABaseDialog(parent, bsNone) {
    // Registers the pictures before anything can load them by their ":/startdialog/" paths.
    InitStartDialogResources();
    setObjectName(QStringLiteral("fAppStartDialog"));
    setWindowTitle(QStringLiteral("Startvalg"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The component decides place and size, so neither may be remembered from an earlier run.
    DialogPos()->SavePosition = false;
    DialogPos()->SaveSize = false;

    shpTop = StartShape(this, "shpTop");
    shpLeft = StartShape(this, "shpLeft");
    shpRight = StartShape(this, "shpRight");
    shpBottom = StartShape(this, "shpBottom");
    pnlMain = Named(new QFrame(this), "pnlMain");
    StartPaint(pnlMain, Qt::white);

    pnlImages = Named(new QFrame(pnlMain), "pnlImages");
    pnlImages->setFixedHeight(61);
    imgProgram = Named(new QLabel(pnlImages), "imgProgram");
    imgProgram->setFixedSize(213, 61);
    imgCompany = Named(new QLabel(pnlImages), "imgCompany");
    imgCompany->setFixedSize(182, 61);
    auto* images = new QHBoxLayout(pnlImages);
    images->setContentsMargins(0, 0, 0, 0);
    images->addWidget(imgProgram);
    images->addStretch(1);
    images->addWidget(imgCompany);

    pnlPanels = Named(new QFrame(pnlMain), "pnlPanels");
    // The watermark is the only widget in this area's layout. The choice panels are placed by
    // coordinates and created later, so they lie on top of it.
    imgWatermark = Named(new QLabel(pnlPanels), "imgWatermark");
    auto* mark = new QGridLayout(pnlPanels);
    mark->addWidget(imgWatermark, 0, 0, Qt::AlignCenter);

    pnlCreateNew =
        ChoicePanel(pnlPanels, "pnlCreateNew", "lblCreateNew", lblCreateNew, kSdChoiceHeight);
    pnlOpen = ChoicePanel(pnlPanels, "pnlOpen", "lblOpen", lblOpen, kSdChoiceHeight);
    pnlCustomerList = ChoicePanel(pnlPanels, "pnlCustomerList", "lblCustomerList", lblCustomerList,
                                  kSdChoiceHeight);
    pnlLastUsed =
        ChoicePanel(pnlPanels, "pnlLastUsed", "lblLastUsed", lblLastUsed, kSdLastUsedHeight);
    pnlCustom = ChoicePanel(pnlPanels, "pnlCustom", "lblCustom", lblCustom, kSdChoiceHeight);
    alCreateNew = ActionLine(pnlCreateNew, "alCreateNew");
    alOpen = ActionLine(pnlOpen, "alOpen");
    alCustomerList = ActionLine(pnlCustomerList, "alCustomerList");
    alCustom = ActionLine(pnlCustom, "alCustom");
    lblDato = Named(new QLabel(QStringLiteral("Dato"), pnlLastUsed), "lblDato");
    // Over the columns of the recent-file lines (the panel stands at their left).
    lblDato->move(kLineLeftDate - kSdPanelLeft, kSdHeadingHeight + 4);
    lblGemtSom = Named(new QLabel(QStringLiteral("Gemt som"), pnlLastUsed), "lblGemtSom");
    lblGemtSom->move(kLineLeftAction - kSdPanelLeft, kSdHeadingHeight + 4);
    for (QLabel* l : {lblDato, lblGemtSom}) {
        QFont f = l->font();
        f.setItalic(true);
        l->setFont(f);
    }

    auto* bottom = Named(new QFrame(pnlMain), "pnlBottom");
    bottom->setFixedHeight(21);
    pnlDate = Named(new QLabel(QStringLiteral(" Dato"), bottom), "pnlDate");
    pnlTime = Named(new QLabel(QStringLiteral("Kl. "), bottom), "pnlTime");
    pnlTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pnlTime->setFixedWidth(90);
    auto* line = new QHBoxLayout(bottom);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addWidget(pnlDate, 1);
    line->addWidget(pnlTime);

    auto* main = new QVBoxLayout(pnlMain);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(pnlImages);
    main->addWidget(pnlPanels, 1);
    main->addWidget(bottom);

    // A 3 by 3 grid: the top and bottom strips span all columns, the side strips flank pnlMain,
    // and together they draw the 2 pixel border that Execute hides when the form sits inside a
    // control.
    auto* grid = new QGridLayout(this);
    // The component gives the form its size, also below what the pictures ask for.
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(shpTop, 0, 0, 1, 3);
    grid->addWidget(shpLeft, 1, 0);
    grid->addWidget(pnlMain, 1, 1);
    grid->addWidget(shpRight, 1, 2);
    grid->addWidget(shpBottom, 2, 0, 1, 3);
    shpTop->setFixedHeight(2);
    shpBottom->setFixedHeight(2);
    shpLeft->setFixedWidth(2);
    shpRight->setFixedWidth(2);

    // Created idle; Execute starts it and HideDialog stops it, so the clock does not tick while
    // the form is hidden.
    tmrClock = new QTimer(this);
    tmrClock->setObjectName(QStringLiteral("tmrClock"));
    tmrClock->setInterval(1000);
}

void TfAppStartDialog::showEvent(QShowEvent* e) {
    // The component places the form; no remembered place applies.
    QDialog::showEvent(e);
}

// The array is indexed by the enum's value without a range check, so its order must follow
// TActionKind: create new, open, customer list, last used, custom. Heading relies on the same
// order.
QFrame* TfAppStartDialog::Panel(TActionKind kind) const {
    const std::array<QFrame*, 5> panels{pnlCreateNew, pnlOpen, pnlCustomerList, pnlLastUsed,
                                        pnlCustom};
    return panels[kind];
}

QLabel* TfAppStartDialog::Heading(TActionKind kind) const {
    const std::array<QLabel*, 5> headings{lblCreateNew, lblOpen, lblCustomerList, lblLastUsed,
                                          lblCustom};
    return headings[kind];
}

// --- TAppStartDialog ---

namespace {
// Accepts a top-level widget and throws for a null owner or any other object. It runs while the
// constructor's initialisers are evaluated, so a bad owner stops construction before the form is
// built.
QWidget* OwnerForm(QObject* owner) {
    if (!owner) throw EAppStartDialogException(kOwnerMissing);
    auto* w = qobject_cast<QWidget*>(owner);
    if (!w || !w->isWindow()) throw EAppStartDialogException(kOwnerNotForm);
    return w;
}
}  // namespace

TAppStartDialog::TAppStartDialog(QObject* owner)
    : TGABaseComponent(owner), form_(new TfAppStartDialog(OwnerForm(owner))) {
    form_->hide();
    const std::pair<TActionLabel*, TActionKind> lines[] = {{form_->alCreateNew, atCreateNew},
                                                           {form_->alOpen, atOpen},
                                                           {form_->alCustomerList, atCustomerList},
                                                           {form_->alCustom, atCustom}};
    // Gives the four fixed lines their actions. The recent-file lines are made later, in
    // BuildLastUsed, and get theirs there.
    for (const auto& [label, kind] : lines) {
        label->SetActionObj(std::make_unique<TActionObj>(kind));
        connect(label, &TActionLabel::Clicked, this, [this](TActionLabel* l) { ActionClick(l); });
    }
    // Later caption changes go straight to the labels; the call below applies the texts already
    // there.
    captions_.OnChange = [this](TCaptionId) { ApplyCaptions(); };
    ApplyCaptions();
    lastUsed_ = std::make_unique<TLastUsedObj>(static_cast<TLastUsedHost*>(this));
    connect(form_->tmrClock, &QTimer::timeout, this, [this] { ShowClock(); });
}

TAppStartDialog::~TAppStartDialog() {
    if (ownerControl_) ownerControl_->removeEventFilter(this);
    if (QObject* o = parent()) o->removeEventFilter(this);
}

// The dialog is hidden before the control is exchanged, because HideDialog must take the event
// filters off the old control and show its covered children again. With a null control the dialog
// stays hidden.
void TAppStartDialog::SetOwnerControl(QWidget* control) {
    if (control == ownerControl_) return;
    const bool wasShown = Showing();
    if (wasShown) HideDialog();
    ownerControl_ = control;
    if (wasShown && control) Execute();
}

// Unknown bits are masked away, and an empty result falls back to the create-new panel, so at
// least one panel is visible.
void TAppStartDialog::SetVisibleObjects(TVisibleObjects value) {
    value &= kAllVisible;
    visible_ = value ? value : VisibleBit(atCreateNew);
    RefreshDialog();
}

// A shown dialog is hidden and executed anew, since the two styles differ in parent, window flags,
// border and watched widget.
void TAppStartDialog::SetDisplayStyle(TDisplayStyle value) {
    if (value == displayStyle_) return;
    const bool wasShown = Showing();
    if (wasShown) HideDialog();
    displayStyle_ = value;
    if (wasShown) Execute();
}

int TAppStartDialog::HelpContext() const {
    return form_->HelpContext;
}

void TAppStartDialog::SetHelpContext(int context) {
    form_->HelpContext = context;
}

// Without an owner control this is the screen's height; otherwise it is the room below the owning
// window. With a work area from 0 to 1040 and the window's bottom edge at 600 it gives 1040 - 0 -
// 600 + 2 = 442. The result can be negative when the window reaches past the work area, so callers
// clamp it at 0.
int TAppStartDialog::LargestHeight() const {
    const QScreen* screen =
        ownerControl_ ? ownerControl_->screen() : QGuiApplication::primaryScreen();
    if (!screen) return dialogHeight_;
    if (!ownerControl_) return screen->geometry().height();
    const QRect work = screen->availableGeometry();
    const QWidget* owner = ownerControl_->window();
    const int ownerBottom = owner->frameGeometry().bottom() + 1;
    return work.isValid() ? work.bottom() + 1 - work.top() - ownerBottom + 2
                          : screen->geometry().height() - ownerBottom;
}

// Limits the height to the range from 0 to LargestHeight(): with a limit of 442, 500 becomes 442
// and -5 becomes 0. A docked dialog on screen is resized at once; in the other style the height
// has no effect on the form.
void TAppStartDialog::SetDialogHeight(int value) {
    if (value == dialogHeight_) return;
    value = std::max(value, 0);
    value = std::min(value, std::max(LargestHeight(), 0));
    dialogHeight_ = value;
    if (Showing() && displayStyle_ == dstDockOnControlBorder) MoveDocked();
}

void TAppStartDialog::SetDialogStyle(TDialogStyle value) {
    dialogStyle_ = value;
    form_->imgCompany->setFixedWidth(value == dsOldStyle ? 182 : 198);
    // A hidden dialog needs no repainting now, as Execute applies the style each time it shows the
    // form.
    if (Showing()) ApplyStyle();
}

bool TAppStartDialog::Showing() const {
    return shown_;
}

void TAppStartDialog::ApplyCaptions() {
    const std::pair<QLabel*, TCaptionId> texts[] = {
        {form_->lblCreateNew, TCaptionId::Caption_CreateNew},
        {form_->alCreateNew, TCaptionId::Caption_CreateNewAction},
        {form_->lblOpen, TCaptionId::Caption_Open},
        {form_->alOpen, TCaptionId::Caption_OpenAction},
        {form_->lblCustomerList, TCaptionId::Caption_CustomerList},
        {form_->alCustomerList, TCaptionId::Caption_CustomerListAction},
        {form_->lblLastUsed, TCaptionId::Caption_LastUsed},
        {form_->lblCustom, TCaptionId::Caption_Custom},
        {form_->alCustom, TCaptionId::Caption_CustomAction}};
    for (const auto& [label, id] : texts) {
        label->setText(ToQt(captions_.Get(id)));
        // The headings keep the panel's width; an action line is as wide as its text.
        if (qobject_cast<TActionLabel*>(label)) label->adjustSize();
    }
}

// Sets pictures and colours from dialogStyle_ alone, so it can be repeated at any time. The old
// style has a dark band with white clock text; the other has a light band, a light heading and the
// form's own text colour.
void TAppStartDialog::ApplyStyle() {
    const bool old = dialogStyle_ == dsOldStyle;
    const QColor band = old ? kSdDarkBlue : kSdLightBlue;
    const QColor clockText = old ? QColor(Qt::white) : form_->palette().color(QPalette::WindowText);
    form_->imgCompany->setFixedWidth(old ? 182 : 198);
    form_->imgCompany->setPixmap(
        QPixmap(old ? ":/startdialog/LOGO_OLD" : ":/startdialog/LOGO_NEW"));
    form_->imgWatermark->setPixmap(QPixmap(old ? ":/startdialog/WM_OLD" : ":/startdialog/WM_NEW"));
    StartPaint(form_->pnlImages, band);
    StartPaint(form_->pnlDate, band, clockText);
    StartPaint(form_->pnlTime, band, clockText);
    const QColor heading = old ? form_->palette().color(QPalette::Button) : kSdLightBlue;
    for (TActionKind kind : {atCreateNew, atOpen, atCustomerList, atLastUsed, atCustom})
        StartPaint(form_->Heading(kind), heading);
}

// Needs an owner control and does nothing when the form is already shown. It fills the form,
// attaches it inside the control or below its window, and starts the clock before showing it.
void TAppStartDialog::Execute() {
    if (!ownerControl_) throw EAppStartDialogException(kOwnerControlMissing);
    if (Showing()) return;
    form_->imgProgram->setPixmap(ApplicationPicture);
    BuildLastUsed();
    const bool inside = displayStyle_ == dstPlaceInsideControl;
    for (QFrame* s : {form_->shpTop, form_->shpLeft, form_->shpRight, form_->shpBottom})
        s->setVisible(!inside);
    if (inside) {
        // Remembers the direct children it hides, so that HideDialog brings back these and not
        // ones that were hidden beforehand. isHidden() is used because it reports an explicit
        // hide, whereas isVisible() would also be false while the control itself is not yet on
        // screen.
        covered_.clear();
        for (QWidget* w : ownerControl_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != form_ && !w->isWindow() && !w->isHidden()) {
                covered_.emplace_back(w);
                w->hide();
            }
        // setParent hides a widget, so the form needs the show() further down even if it was
        // visible before.
        form_->setParent(ownerControl_, Qt::Widget);
        form_->setGeometry(ownerControl_->contentsRect());
        // Lets eventFilter follow the control's size.
        ownerControl_->installEventFilter(this);
    } else {
        QWidget* owner = ownerControl_->window();
        form_->setParent(owner, Qt::Tool | Qt::FramelessWindowHint);
        owner->installEventFilter(this);
        // Must be read before MoveDocked, which picks the height by it.
        ownerMaximized_ = owner->isMaximized();
        MoveDocked();
    }
    ApplyStyle();
    ShowClock();
    form_->tmrClock->start();
    // Set before show(), so that eventFilter already reacts to owner events that arrive while the
    // form appears.
    shown_ = true;
    form_->show();
    form_->raise();
    form_->setFocus();
}

// Undoes Execute: hides the form, stops the clock, shows the covered children and removes the
// filters. Calling it on a hidden dialog does nothing.
void TAppStartDialog::HideDialog() {
    if (!Showing()) return;
    form_->hide();
    form_->tmrClock->stop();
    // The guarded pointers turn null when a child is destroyed meanwhile, and such entries are
    // skipped.
    for (const QPointer<QWidget>& w : covered_)
        if (w) w->show();
    covered_.clear();
    if (ownerControl_) {
        // Both possible filters are removed without asking for the style, since removing one that
        // was never installed has no effect.
        ownerControl_->removeEventFilter(this);
        ownerControl_->window()->removeEventFilter(this);
    }
    shown_ = false;
}

// A hidden dialog gets its lines rebuilt and stays hidden; a shown one goes through a full hide
// and execute.
void TAppStartDialog::RefreshDialog() {
    if (!Showing()) {
        BuildLastUsed();
        return;
    }
    HideDialog();
    Execute();
}

// Puts the form directly under the window frame and as wide as it. The + 1 is needed because
// QRect::bottom() is the last row inside the frame. A maximized owner gets the largest possible
// height in place of dialogHeight_.
void TAppStartDialog::MoveDocked() {
    QWidget* owner = ownerControl_ ? ownerControl_->window() : nullptr;
    if (!owner) return;
    const QRect frame = owner->frameGeometry();
    int height = dialogHeight_;
    if (ownerMaximized_) height = std::max(LargestHeight(), 0);
    form_->setGeometry(frame.left(), frame.bottom() + 1, frame.width(), height);
}

// Keeps the form fitted to its owner while it is shown: a resize of the control in the inside
// style, a move, resize or state change of the window in the docked style. The events are passed
// on and not consumed.
bool TAppStartDialog::eventFilter(QObject* watched, QEvent* e) {
    if (ownerControl_ && Showing()) {
        if (displayStyle_ == dstPlaceInsideControl && watched == ownerControl_ &&
            e->type() == QEvent::Resize) {
            form_->setGeometry(ownerControl_->contentsRect());
        } else if (displayStyle_ == dstDockOnControlBorder && watched == ownerControl_->window()) {
            // The new state is stored first, because the MoveDocked call below depends on it.
            if (e->type() == QEvent::WindowStateChange)
                ownerMaximized_ = ownerControl_->window()->isMaximized();
            if (e->type() == QEvent::Move || e->type() == QEvent::Resize ||
                e->type() == QEvent::WindowStateChange)
                MoveDocked();
        }
    }
    return TGABaseComponent::eventFilter(watched, e);
}

void TAppStartDialog::AddFile(const std::string& fileName, const std::string& description) {
    if (lastUsed_->AddFile(fileName, description)) RefreshDialog();
}

bool TAppStartDialog::RemoveFile(const std::string& fileName, const std::string& description) {
    // The result is kept while the lines are rebuilt, which happens whether or not an entry was
    // removed.
    const bool removed = lastUsed_->RemoveFile(fileName, description);
    BuildLastUsed();
    return removed;
}

void TAppStartDialog::SetFolderFilter(const std::string& folder) {
    folderFilter_ = folder;
    BuildLastUsed();
}

// Discards the old recent-file lines, places the panels by visible_, and then creates a date label
// and an action line for each recent file. It can run while the form is hidden.
void TAppStartDialog::BuildLastUsed() {
    // A line may be the sender of the click that rebuilds the lines.
    for (QWidget* w : form_->LastUsedLines) {
        // Hidden at once but deleted later, when control is back in the event loop, so a sender
        // still handling its click stays valid.
        w->hide();
        w->deleteLater();
    }
    form_->LastUsedLines.clear();
    const bool shown = LastUsedPanelShown(*lastUsed_, visible_);
    const std::array<int, 5> tops = LayoutPanels(visible_, shown);
    for (TActionKind kind : {atCreateNew, atOpen, atCustomerList, atLastUsed, atCustom}) {
        QFrame* panel = form_->Panel(kind);
        const bool visible = (visible_ & VisibleBit(kind)) && (kind != atLastUsed || shown);
        panel->setVisible(visible);
        // A negative top means the panel has no place in the layout and is not moved.
        if (tops[kind] >= 0) panel->move(kSdPanelLeft, tops[kind]);
    }
    // Without the last-used panel there are no lines to create, and the tops set above are final.
    if (!shown) return;
    const int bottom = form_->pnlLastUsed->geometry().bottom() + 1;
    const TLastUsedLines built = BuildLastUsedLines(*lastUsed_, Year, folderFilter_, bottom);
    for (const TLastUsedLine& line : built.Lines) {
        // The lines are children of the whole panel area and not of pnlLastUsed, whose fixed
        // height of 42 would cut them off; their left positions therefore count from the area's
        // edge.
        auto* date = new QLabel(ToQt(line.DateText), form_->pnlPanels);
        date->setObjectName(QStringLiteral("lblLastUsedDate"));
        date->move(kLineLeftDate, line.Top);
        QFont small = date->font();
        // Shrinks the date to 85 per cent, so a 10 point font becomes 8.5.
        small.setPointSizeF(small.pointSizeF() * 0.85);
        date->setFont(small);
        auto* action = new TActionLabel(form_->pnlPanels);
        action->setObjectName(QStringLiteral("alLastUsed"));
        action->setText(ToQt(line.Caption));
        action->adjustSize();
        action->setToolTip(ToQt(line.Hint));
        action->move(kLineLeftAction, line.Top);
        action->SetActionObj(
            std::make_unique<TActionObj>(atLastUsed, std::make_unique<TFileObj>(line.File)));
        connect(action, &TActionLabel::Clicked, this, [this](TActionLabel* l) { ActionClick(l); });
        for (QWidget* w : {static_cast<QWidget*>(date), static_cast<QWidget*>(action)}) {
            w->setFixedHeight(kSdLineHeight);
            // Children added to a parent that is already visible stay hidden until shown
            // explicitly.
            w->show();
            form_->LastUsedLines.push_back(w);
        }
    }
    // Moves the custom panel a second time, below the lines just built, as their number decides
    // where it can start.
    if (visible_ & VisibleBit(atCustom)) form_->pnlCustom->move(kSdPanelLeft, built.CustomTop);
    // Tab walks the action lines top to bottom: the recent files before "Custom"'s line.
    std::vector<QWidget*> order = {form_->alCreateNew, form_->alOpen, form_->alCustomerList};
    // The list also holds the date labels, which the cast leaves out of the tab order.
    for (QWidget* w : form_->LastUsedLines)
        if (qobject_cast<TActionLabel*>(w)) order.push_back(w);
    order.push_back(form_->alCustom);
    for (std::size_t i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
}

// Rejects a label without an action, records the sender in currentLabel_ and then calls the event
// if one is set. The sender is not touched after the event, which may have rebuilt the lines.
void TAppStartDialog::ActionClick(TActionLabel* sender) {
    if (!sender || !sender->ActionObj()) throw EAppStartDialogException(kLabelActionMissing);
    currentLabel_ = sender;
    if (ActionEvent) {
        ActionEvent(sender);
        // Takes off one wait cursor if one is still set when the event returns.
        if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
}

void TAppStartDialog::ShowClock() {
    // Date and time come from a single reading, so they cannot disagree around midnight.
    const double now = NowOleDate();
    form_->pnlDate->setText(ToQt(ClockDateText(now)));
    form_->pnlTime->setText(ToQt(ClockTimeText(now)));
}

}  // namespace lyro::app
