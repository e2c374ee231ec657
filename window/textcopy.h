#pragma once
// Ctrl+C in a box or notice copies its text, as operators expect of a message box: the whole
// text as the box was given it (every path in it byte for byte), wherever the focus is in the
// box; in a control showing the text where a part is selected, that part. Every message box and
// notice of the program installs it, so none copies nothing.
#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>

class QWidget;

namespace lyro {

class TBoxTextCopy : public QObject {
  public:
    // Watches box and every control it has now (and is owned by box); Text gives the box's
    // whole text when Ctrl+C comes.
    TBoxTextCopy(QWidget& box, std::function<QString()> text);
    // A control of the box made later, or one that shows the text (a label, a text edit):
    // Ctrl+C there copies its selection when it has one, else the whole text.
    void Watch(QWidget* shown);

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void Copy() const;
    QWidget& box_;
    std::function<QString()> text_;
};

// Installs the copy on box with its whole text, watching the controls that show it; the copy
// lives as long as the box.
TBoxTextCopy* CopyTextOnCtrlC(QWidget& box, std::function<QString()> text,
                              std::initializer_list<QWidget*> shown = {});
// The same for a notice whose text is what its controls show (labels, text edits), in the
// order given, one line each; a control's text is read when Ctrl+C comes.
TBoxTextCopy* CopyShownTextOnCtrlC(QWidget& box, std::initializer_list<QWidget*> shown);

}  // namespace lyro
