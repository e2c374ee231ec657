// Ctrl+C in the boxes and notices.
#include "window/textcopy.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>
#include <utility>

namespace lyro {

namespace {

bool IsCopyKey(const QEvent& e) {
    return (e.type() == QEvent::KeyPress || e.type() == QEvent::ShortcutOverride) &&
           static_cast<const QKeyEvent&>(e).matches(QKeySequence::Copy);
}

// Whether the control shows a part of its text selected (which Ctrl+C there copies itself).
// The text a control shows; empty for one that shows none.
QString ShownText(const QObject* shown) {
    if (const auto* label = qobject_cast<const QLabel*>(shown)) return label->text();
    if (const auto* edit = qobject_cast<const QTextEdit*>(shown)) return edit->toPlainText();
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(shown)) return lines->toPlainText();
    if (const auto* line = qobject_cast<const QLineEdit*>(shown)) return line->text();
    return {};
}

bool HasSelection(const QObject* shown) {
    if (const auto* label = qobject_cast<const QLabel*>(shown)) return label->hasSelectedText();
    if (const auto* edit = qobject_cast<const QTextEdit*>(shown))
        return edit->textCursor().hasSelection();
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(shown))
        return lines->textCursor().hasSelection();
    if (const auto* line = qobject_cast<const QLineEdit*>(shown)) return line->hasSelectedText();
    return false;
}

}  // namespace

TBoxTextCopy::TBoxTextCopy(QWidget& box, std::function<QString()> text)
    : QObject(&box), box_(box), text_(std::move(text)) {
    box.installEventFilter(this);
    // Every control the box has, also one that would take the key itself and copy nothing (a
    // link, a label the style makes selectable).
    for (QWidget* control : box.findChildren<QWidget*>()) Watch(control);
}

void TBoxTextCopy::Watch(QWidget* shown) {
    if (shown != nullptr) shown->installEventFilter(this);
}

bool TBoxTextCopy::eventFilter(QObject* watched, QEvent* e) {
    if (!IsCopyKey(*e)) return QObject::eventFilter(watched, e);
    // A selected part is the control's own to copy.
    if (watched != &box_ && HasSelection(watched)) return QObject::eventFilter(watched, e);
    // The key is claimed before any shortcut of the program may take it, then copies.
    e->accept();
    if (e->type() == QEvent::KeyPress) Copy();
    return true;
}

void TBoxTextCopy::Copy() const {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text_());
}

TBoxTextCopy* CopyTextOnCtrlC(QWidget& box, std::function<QString()> text,
                              std::initializer_list<QWidget*> shown) {
    auto* copy = new TBoxTextCopy(box, std::move(text));
    for (QWidget* w : shown) copy->Watch(w);
    return copy;
}

TBoxTextCopy* CopyShownTextOnCtrlC(QWidget& box, std::initializer_list<QWidget*> shown) {
    std::vector<QPointer<QWidget>> controls(shown.begin(), shown.end());
    return CopyTextOnCtrlC(
        box,
        [controls] {
            QStringList texts;
            for (const QPointer<QWidget>& c : controls)
                if (c) texts.append(ShownText(c));
            return texts.join(QLatin1Char('\n'));
        },
        shown);
}

}  // namespace lyro
