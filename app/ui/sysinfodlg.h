#pragma once
// The two support windows of the main window's menus: the system information TfSysInfo (the
// program, the system and the machine on one page, the mounts on the other) behind the
// component TSystemInfo, and the registry view TfRegDBInfo (the program family's keys as a
// tree, a key's values beside it) behind TRegDBInfo. The facts and the tree come from
// app/core/sysinfo.h and app/core/regdbinfo.h.
#include <QObject>
#include <QString>

#include "app/core/regdbinfo.h"
#include "window/basedlg.h"

class QLabel;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace lyro::app {

class TfSysInfo : public TfGABaseDialog {
    Q_OBJECT
  public:
    explicit TfSysInfo(QWidget* parent = nullptr);
    // Fills both pages (the hourglass meanwhile).
    void FillPages();

    QTabWidget* Notebook;
    QTableWidget* gridSystem;
    QTableWidget* gridDisk;
    QPushButton* btnLuk;
    QPushButton* btnHjaelp;

  protected:
    void resizeEvent(QResizeEvent* e) override;
};

// The component on the main window: Execute shows TfSysInfo modally over Owner.
class TSystemInfo : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    int HelpContext = 0;
    void Execute(QWidget* over);
};

// Sets the item height of every item of the tree.
void SetTreeItemHeight(QTreeWidget* tree, int height);

class TfRegDBInfo : public TfGABaseDialog {
    Q_OBJECT
  public:
    explicit TfRegDBInfo(QWidget* parent = nullptr);
    // Builds the tree from the list (the list becomes its expansion).
    void BuildTreeView(TRegDBKeyList& keys);
    // Shows the values of the node's key (nothing for a top node).
    void ShowValues(QTreeWidgetItem* item);
    // The width of the tree's pane, applied when the window shows.
    void SetSplitterPosition(int position);

    QSplitter* OvcSplitter1;
    QStackedWidget* pnlLeft;
    QLabel* lblIngen;
    QTreeWidget* tvKeys;
    QTableWidget* lvValues;
    QPushButton* btnLuk;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void ApplySplitterPosition();
    TRegTree tree_;
    int splitterPosition_ = 300;
};

// The component on the main window: the key list and Execute.
class TRegDBInfo : public TGABaseComponent {
    Q_OBJECT
  public:
    explicit TRegDBInfo(QObject* owner = nullptr);
    TRegDBKeyList RegDBKeys;
    int HelpContext = 0;
    // Shows the window modally over Over; true when it closed with OK. The splitter's place is
    // read from and stored in the setting SplitterPosition of the program's key "RegDBInfo".
    bool Execute(QWidget* over);
};

}  // namespace lyro::app
