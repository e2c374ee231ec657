// The window base: placing and remembering the window, help contexts, the button bar and the
// prompts port.
#include "window/basedlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "window/build.h"
#include "window/taborder.h"

namespace lyro {

int PromptUser(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, QWidget* over,
               int helpContext) {
    if (WindowPrompts* p = InstalledPort<WindowPrompts>())
        return p->Ask(text, type, buttons, over, helpContext);
    return DefaultModalResult(buttons);
}

void OpenHelp(int helpContext) {
    if (WindowPrompts* p = InstalledPort<WindowPrompts>()) p->ShowHelp(helpContext);
}

void SetHelpContext(QWidget* w, int context) {
    w->setProperty(kHelpContextProperty, context);
}

bool IsHelpKey(const QKeyEvent& e) {
    return e.key() == Qt::Key_F1 && (e.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

namespace {

// The help key in the windows that are not ours (see basedlg.h); ours take it in
// TfGABaseDialog::keyPressEvent.
class ForeignWindowHelpKey final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !IsHelpKey(*static_cast<QKeyEvent*>(e))) return false;
        const auto* w = qobject_cast<const QWidget*>(watched);
        if (w == nullptr) return false;
        const QWidget* window = w->window();
        if (window->windowType() == Qt::Popup ||
            qobject_cast<const TfGABaseDialog*>(window) != nullptr)
            return false;
        int ctx = HelpContextOf(w);
        // A box with no page of its own opens the page of the window it stands over, as the
        // help key there would (that window's control with the focus, else the window).
        for (const QWidget* over = window->parentWidget(); ctx <= 0 && over != nullptr;
             over = over->window()->parentWidget()) {
            const QWidget* focus = over->window()->focusWidget();
            ctx = HelpContextOf(focus != nullptr ? focus : over);
        }
        if (ctx <= 0) return false;
        OpenHelp(ctx);
        return true;
    }
};

void InstallForeignWindowHelpKey() {
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new ForeignWindowHelpKey(app));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallForeignWindowHelpKey)

int NearestHelpContext(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (const int ctx = w->property(kHelpContextProperty).toInt(); ctx > 0) return ctx;
    return 0;
}

bool HelpHasPage(int helpContext) {
    if (const WindowPrompts* p = InstalledPort<WindowPrompts>()) return p->HasHelpPage(helpContext);
    return helpContext > 0;
}

int HelpContextOf(const QWidget* w) {
    int nearest = 0;
    for (; w; w = w->parentWidget()) {
        const int ctx = w->property(kHelpContextProperty).toInt();
        if (ctx <= 0) continue;
        if (HelpHasPage(ctx)) return ctx;
        if (nearest == 0) nearest = ctx;
    }
    return nearest;
}

QSize FrameOf(const QWidget& w) {
    const QSize frame = w.frameGeometry().size() - w.size();
    return frame.width() > 0 || frame.height() > 0 ? frame : kFrameAllowance;
}

void KeepOnScreen(QWidget& w) {
    if (!w.isWindow() || (w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
    const QScreen* screen = QGuiApplication::screenAt(w.frameGeometry().center());
    if (!screen) screen = w.screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize frame = FrameOf(w);
    const QSize room = (area.size() - frame).expandedTo(w.minimumSize());
    if (w.width() > room.width() || w.height() > room.height()) w.resize(w.size().boundedTo(room));
    // The frame's top left corner, kept where the whole frame lies on the screen.
    const QSize whole = w.size() + frame;
    QPoint place = w.pos();
    place.setX(std::max(area.left(), std::min(place.x(), area.right() + 1 - whole.width())));
    place.setY(std::max(area.top(), std::min(place.y(), area.bottom() + 1 - whole.height())));
    if (place != w.pos()) w.move(place);
}

TfGABaseDialog::TfGABaseDialog(QWidget* parent, TFormBorderStyle border)
    : QDialog(parent), border_(border), dialogPos_(new TDialogPos(this, border)) {
    dialogPos_->Persistens = ptRegistry;
    if (!IsSizeableBorder(border)) setSizeGripEnabled(false);
    // Qt makes the first auto-default button that takes the focus the window's default for
    // good when the window named none; it is made no default again (nor looks like one) as soon
    // as the focus is elsewhere in the window.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!defaultNamed_ || defaultButton_ || now == nullptr || now->window() != this) return;
        if (auto* b = qobject_cast<QPushButton*>(now); b && b->autoDefault() && !takenDefault_)
            takenDefault_ = b;
        if (takenDefault_ && takenDefault_ != now && takenDefault_->isDefault())
            takenDefault_->setDefault(false);
    });
}

TfGABaseDialog::~TfGABaseDialog() {
    // The controls go after this body; their focus changes are no longer this window's.
    disconnect(focusWatch_);
    dialogPos_->Save();
}

void TfGABaseDialog::SetCentredOver(QWidget* w) {
    centredOver_ = w;
    if (restored_ && isVisible())
        if (const QWidget* over = CentredOver()) CentreOver(*over);
}

QWidget* TfGABaseDialog::CentredOver() const {
    QWidget* over =
        centredOver_ ? centredOver_.data() : (parentWidget() ? parentWidget()->window() : nullptr);
    if (!over || over == this || !over->isVisible()) return nullptr;
    return over;
}

void TfGABaseDialog::CentreOver(const QWidget& over) {
    // move() places the frame; the frame's size once the window exists, else the client's.
    const QRect area = over.frameGeometry();
    const QSize size = frameGeometry().size();
    QPoint place(area.left() + area.width() / 2 - size.width() / 2,
                 area.top() + area.height() / 2 - size.height() / 2);
    // Over a window near the screen's edge the dialog stays whole on that screen.
    const QScreen* screen = QGuiApplication::screenAt(area.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect s = screen->availableGeometry();
        place.setX(std::max(s.left(), std::min(place.x(), s.right() + 1 - size.width())));
        place.setY(std::max(s.top(), std::min(place.y(), s.bottom() + 1 - size.height())));
    }
    move(place);
}

void TfGABaseDialog::setVisible(bool visible) {
    if (!visible || !isWindow()) {
        QDialog::setVisible(visible);
        return;
    }
    // While Qt shows the window no button is auto-default, so Qt picks none as the default.
    std::vector<QPointer<QPushButton>> autoDefault;
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (b->window() != this) continue;
        if (!defaultNamed_ && b->isDefault()) defaultButton_ = b;
        if (b->autoDefault()) {
            autoDefault.emplace_back(b);
            b->setAutoDefault(false);
        }
    }
    defaultNamed_ = true;
    QDialog::setVisible(true);
    for (const QPointer<QPushButton>& b : autoDefault)
        if (b) b->setAutoDefault(true);
    if (OpensInFirstEntryField) {
        // Qt puts the focus on the default button when the Tab chain begins with a button
        // (the button bar is made before the fields), or leaves it to the first stop.
        QWidget* focus = focusWidget();
        auto* button = qobject_cast<QAbstractButton*>(focus);
        if (focus == nullptr || focus == this || (button != nullptr && !button->isCheckable()) ||
            qobject_cast<QTabBar*>(focus) != nullptr)
            if (QWidget* first = FirstEntryField(this)) {
                first->setFocus(Qt::TabFocusReason);
                // As Tab into it would: what is typed first replaces what the field shows.
                auto* edit = qobject_cast<QLineEdit*>(first);
                if (auto* combo = qobject_cast<QComboBox*>(first)) edit = combo->lineEdit();
                if (edit != nullptr) edit->selectAll();
            }
    }
}

bool TfGABaseDialog::focusNextPrevChild(bool next) {
    // A panel's Tab goes up to its window, which places the stops of all its radio groups.
    if (isWindow()) MakeRadioGroupsOneTabStop(this);
    return QDialog::focusNextPrevChild(next);
}

void TfGABaseDialog::showEvent(QShowEvent* e) {
    MakeViewsOneTabStop(this);
    MakeRadioGroupsOneTabStop(this);
    if (!restored_) {
        // The form is complete (its name set) only once its constructors have run.
        restored_ = true;
        if (const QWidget* over = CentredOver()) {
            // The remembered size applies; the place is over the window it opens over, wherever
            // that window stands now.
            dialogPos_->Restore();
            if (isWindow()) KeepOnScreen(*this);
            if (!(windowState() & Qt::WindowMaximized)) CentreOver(*over);
        } else {
            if (isWindow()) KeepOnScreen(*this);
            if (ScreenCentred) {
                if (const QScreen* screen = QGuiApplication::primaryScreen()) {
                    // move() places the frame: the frame is centred.
                    const QRect s = screen->availableGeometry();
                    const QSize whole = size() + FrameOf(*this);
                    const QPoint place(s.left() + s.width() / 2 - whole.width() / 2,
                                       s.top() + s.height() / 2 - whole.height() / 2);
                    move(place);
                    // Also where that is where the window stands already: the window manager
                    // is told the place, not left to choose one.
                    if (QWindow* handle = windowHandle()) handle->setFramePosition(place);
                }
            }
            dialogPos_->Restore();
            // A remembered place or size from a larger screen comes onto this one whole.
            if (isWindow()) KeepOnScreen(*this);
        }
    }
    QDialog::showEvent(e);
}

int TfGABaseDialog::Ask(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
    return PromptUser(text, type, buttons, nullptr, 0);
}

void TfGABaseDialog::HelpClick() {
    if (const int ctx = HelpContextOf(this); ctx > 0) OpenHelp(ctx);
}

void TfGABaseDialog::HelpKey() {
    // The key reaches the window the focus lies in (or a panel docked in it) only when no
    // control took it: the focused control's page first, then its parents' up to this one.
    const QWidget* focus = QApplication::focusWidget();
    const int ctx = HelpContextOf(focus && isAncestorOf(focus) ? focus : this);
    if (ctx > 0) OpenHelp(ctx);
}

void TfGABaseDialog::keyPressEvent(QKeyEvent* e) {
    if (IsHelpKey(*e)) {
        HelpKey();
        e->accept();
        return;
    }
    const bool enter =
        (e->key() == Qt::Key_Return && e->modifiers() == Qt::NoModifier) ||
        (e->key() == Qt::Key_Enter && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier);
    if (enter && isWindow()) {
        // A push button with the focus is the one the user means (Annuller cancels, Hjælp
        // helps); anywhere else the named default or nothing, never a button Qt made the
        // default meanwhile.
        auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (b == nullptr || !isAncestorOf(b)) b = defaultButton_;
        if (b && b->isVisible() && b->isEnabled()) b->click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

TSaveChoice TfGABaseDialog::AskSaveChanges(const std::string& question) {
    switch (Ask(question, mtConfirmation, mbYesNoCancel)) {
        case mrCancel:
            return TSaveChoice::Stay;
        case mrYes:
            return TSaveChoice::Save;
        default:
            return TSaveChoice::Discard;
    }
}

TButtonBar TfGABaseDialog::MakeButtonBar(const TButtonBarNames& names, QSize buttonSize) {
    TButtonBar bar;
    bar.panel = Named(new QFrame(this), names.panel);
    bar.row = new QHBoxLayout(bar.panel);
    const bool fixed = !buttonSize.isEmpty();
    if (!fixed) bar.row->addStretch(1);
    auto button = [&](const char* name, const char* caption) {
        auto* b = DialogButton(bar.panel, name, QString::fromUtf8(caption));
        if (fixed) b->setFixedSize(buttonSize);
        bar.row->addWidget(b);
        return b;
    };
    bar.ok = button(names.ok, "OK");
    bar.ok->setDefault(true);
    bar.cancel = button(names.cancel, "Annuller");
    if (names.help) bar.help = button(names.help, "&Hjælp");
    if (fixed) bar.row->addStretch(1);
    connect(bar.cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    if (bar.help) connect(bar.help, &QPushButton::clicked, this, [this] { HelpClick(); });
    return bar;
}

}  // namespace lyro
