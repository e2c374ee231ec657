#pragma once
// The tree-window ancestor of the main window: tool bar, tree, splitter and the area where the
// business panels dock, the File and Help menus, and the handler of exceptions that no code
// caught. TApplication is the program's QApplication: every exception that leaves an event
// handler reaches the installed handler, and the program goes on.
#include <QApplication>
#include <exception>
#include <functional>

#include "app/ui/busianc.h"

class QFrame;
class QMenu;
class QMenuBar;
class QAction;
class QSplitter;
class QTreeWidget;

namespace lyro::app {

class TfTreeAnc;

class TApplication : public QApplication {
    Q_OBJECT
  public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The handler of uncaught exceptions, a port: the main window while it exists; with none
// installed a plain error box over the main form.
class AppExceptionHandler {
  public:
    virtual ~AppExceptionHandler() = default;
    virtual void HandleUncaught(const std::exception& e) = 0;
};
// Hands an exception to the installed handler.
void HandleUncaught(const std::exception& e);
// The standard display of an uncaught exception: the error box over the main window, with the
// first address recorded for the exception.
void ShowAppExceptionBox(const std::exception& e);

// The lines of the uncaught-exception box: the message (up to a NUL), the address, the plea to
// report both and, when a support telephone is set, the support line.
std::string AppExceptionText(const std::string& message, std::uintptr_t address);
// "<program title>-fejl".
std::string AppExceptionTitle();

class TfTreeAnc : public TfNonModalAnc, private AppExceptionHandler {
    Q_OBJECT
  public:
    explicit TfTreeAnc(QWidget* parent = nullptr);
    ~TfTreeAnc() override;

    TfTreePnl* CurrentPanel = nullptr;

    // Shows an exception no code caught; the program goes on.
    virtual void HandleAppException(QObject* sender, const std::exception& e);
    // The panel's parent becomes pnlMain, it fills it and is shown.
    void DockPanel(TfTreePnl* panel);

    QFrame* pnlTool;
    QFrame* pnlBody;
    QTreeWidget* TreeView;
    QSplitter* Splitter;
    QFrame* pnlMain;
    QFrame* pnlEmpty;
    QMenuBar* MainMenu;
    QMenu* mmiFile;
    QAction *mmiOpen, *mmiClose, *mmiNew, *mmiSave, *mmiSaveAs, *mmiPrint, *mmiPrintPreview,
        *mmiPrinterSetup, *mmiExit;
    QMenu* mmiHelp;
    QAction *mmiHelpContents, *mmiAbout;

  protected:
    virtual void mmiHelpContentsClick();

  private:
    void HandleUncaught(const std::exception& e) override { HandleAppException(this, e); }
    // This window reports what no code caught, for as long as it lives.
    ScopedPort<AppExceptionHandler> handlerInstalled_{this};
};

}  // namespace lyro::app
