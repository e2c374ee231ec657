#pragma once
// The maker's non-visual component base and the dialog-position component every dialog holds:
// it restores its form's window state, position and size when the form is first shown and
// saves them when the form goes (the place of the window's own area, its frame left out), in
// the registry under "Software\Tavlund Informatik\<program title>\DialogPos\<form name>" or in
// a section of an INI file.
#include <QObject>
#include <QStringList>
#include <string>

class QRect;
class QWidget;

namespace lyro {

class TGABaseComponent : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString About READ About WRITE SetAbout)
  public:
    explicit TGABaseComponent(QObject* owner = nullptr);
    QString Author = QStringLiteral("No details");
    QString Year = QStringLiteral("No details");
    QString Version = QStringLiteral("No details");
    QStringList Description{QStringLiteral("No description")};
    // Always "-----"; writes are ignored.
    QString About() const { return QStringLiteral("-----"); }
    void SetAbout(const QString&) {}
};

enum TPersistensType { ptIniFile = 0, ptRegistry = 1 };

// How a form's border lets the user size it: only the sizeable styles keep a stored size.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
bool IsSizeableBorder(TFormBorderStyle style);

// The place a form is remembered by and restored to: the window's own area (QWidget::geometry,
// without the window manager's frame), read and set through that one property. What is saved
// is then exactly what is restored, whatever frame the window manager gives the window and
// whether or not the frame is known yet when the window opens, so a window reopened any number
// of times stands where it was closed.
QRect RememberedPlace(const QWidget& form);
// Places the form at Place (as RememberedPlace reads it); a window's manager is told the place.
void PlaceForm(QWidget& form, const QRect& place);

class TDialogPos : public TGABaseComponent {
    Q_OBJECT
  public:
    // Form: the owner form; Border: how the form sizes.
    TDialogPos(QWidget* form, TFormBorderStyle border);
    bool SavePosition = true;
    bool SaveSize = true;
    TPersistensType Persistens = ptIniFile;
    const std::string& IniFileName() const { return iniFileName_; }
    // Setting the name restores at once from that file.
    void SetIniFileName(const std::string& name);
    TFormBorderStyle Border;

    // Do nothing for a form without a name.
    void Restore();
    void Save();
    // "Software\Tavlund Informatik\<title>\DialogPos\<form name>".
    std::string RegistryKey() const;

  private:
    QWidget* form_;
    std::string iniFileName_;
};

}  // namespace lyro
