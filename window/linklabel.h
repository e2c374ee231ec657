#pragma once
// A label that is a link: underlined, with the hand cursor, in the colour its window gives it.
// It is a control like a button: Tab reaches it (a focus frame shows it has the focus), and a
// click with the left button, Space or Enter follows it (the signal clicked). Enter in the link
// is the link's own and never presses the dialog's default button.
#include <QLabel>

namespace lyro {

class TLinkLabel : public QLabel {
    Q_OBJECT
  public:
    explicit TLinkLabel(const QString& text = {}, QWidget* parent = nullptr);
    explicit TLinkLabel(QWidget* parent) : TLinkLabel(QString(), parent) {}

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace lyro
