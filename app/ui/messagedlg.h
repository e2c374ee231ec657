#pragma once
// The centred message dialog: every message and question of the program goes through the
// installed message service, and with the windows running that is QtMessageService, a
// QMessageBox with the Danish captions and buttons placed over the middle of its owner (the
// main window when there is no owner or the owner is the docked customer panel), or over the
// middle of the screen before the main window exists. The plain box opens over the window in
// front of the program (FrontWindow). A text too tall for the screen (a list of files) shows
// in a list that scrolls, so the box with its buttons fits the screen. Also the desktop launcher
// for help pages, web and mail addresses.
#include <QFont>
#include <QFontMetrics>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <string>
#include <vector>

#include "app/core/messages.h"
#include "app/core/startup.h"
#include "store/util/notifier.h"
#include "window/basedlg.h"
#include "window/build.h"

class QMessageBox;

namespace lyro::app {

// The window a dialog or box opened now belongs over.
using ::lyro::FrontWindow;

// The centred message dialog over a form (nullptr: the main window); the modal result.
int ShowMessageDlgCentered(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                           QWidget* owner, int helpCtx);
// The same for a message that names files (each shown whole on one line).
int ShowMessageDlgCentered(const std::string& msg, const std::vector<std::string>& files,
                           TMsgDlgType dlgType, TMsgDlgButtons buttons, QWidget* owner,
                           int helpCtx);
// Opens the help page of a help context (the contents for 0).
void ShowHelpContext(int helpCtx);

// The window a centred dialog belongs over: the main window for no owner and for "fKunde";
// nullptr when there is none yet.
QWidget* EffectiveOwner(QWidget* owner);

// The share-split dialog that QtMessageService::ShowAktieSplit opens (share, owner, index among
// the owner's movements). The securities dialogs install it; without one the question is
// answered as cancelled.
using AktieSplitDialog = AktieSplitAnswer (*)(TAktie& aktie, std::uint8_t owner, int index);
void SetAktieSplitDialog(AktieSplitDialog dialog);

class QtMessageService : public MessageService {
  public:
    using MessageService::ShowMessageDlgCentered;
    int ShowMessageDlgCentered(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                               MessageOwner owner, int helpCtx) override;
    int MessageDlg(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                   int helpCtx) override;
    int ShowFilesDlgCentered(const std::string& text, const std::vector<std::string>& files,
                             TMsgDlgType dlgType, TMsgDlgButtons buttons, MessageOwner owner,
                             int helpCtx) override;
    int FilesMessageDlg(const std::string& text, const std::vector<std::string>& files,
                        TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx) override;
    AktieSplitAnswer ShowAktieSplit(TAktie& aktie, std::uint8_t owner, int index) override;
    void ReportCalcError(const std::exception& error) override;
};

// The box of a message: caption by type ("Advarsel", "Fejl", "Information", "Bekræft", the
// program title for a custom box), icon, the Danish buttons of the set, default OK else Yes,
// Escape and the close as EscapeModalResult (Cancel else No else OK; Yes for a question marked
// mbSafeYes). Each of files is shown whole and as it is on one line, where the
// text names it, else on a line of its own after the text, as far as the screen is wide. Ctrl+C
// copies the whole text as given (a part selected with the mouse: that part). The caller owns
// it.
QMessageBox* CreateMessageBox(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                              QWidget* parent, const std::vector<std::string>& files = {});
// Whether each of files that text names lies whole on one of its lines ("\n"), no wider than
// width pixels in font.
bool FilesOnOneLine(const QString& text, const QStringList& files, const QFont& font, int width);
// The text with the blanks where its lines break when wrapped at width pixels turned into line
// breaks; a blank inside one of files never breaks, and nothing else of the text changes.
QString WrapOutsideFiles(const QString& text, const QStringList& files, const QFontMetrics& fm,
                         int width);
// Shows a box made by CreateMessageBox modally, the help button opening the help page of
// HelpCtx without closing the box; the modal result.
int ExecMessageBox(QMessageBox& box, int helpCtx);

// Opens addresses with the desktop's browser and mail client.
class QtUrlLauncher : public UrlLauncher {
  public:
    bool OpenUrl(const std::string& url) override;
};

// The window base's questions and help through the message service and the help pages:
// with no window given, the plain box on the screen's middle.
class ShellPrompts : public WindowPrompts {
  public:
    int Ask(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, QWidget* over,
            int helpContext) override;
    void ShowHelp(int helpContext) override;
    bool HasHelpPage(int helpContext) const override;
};

// The window services of a run, installed for the object's lifetime: the message service, the
// desktop launcher, the window base's prompts, and the lower layers' notices shown through the
// message service.
class WindowServices {
  public:
    WindowServices();
    WindowServices(const WindowServices&) = delete;
    WindowServices& operator=(const WindowServices&) = delete;

  private:
    QtMessageService messages_;
    QtUrlLauncher launcher_;
    MessageNotifier notifier_;
    ShellPrompts prompts_;
    ScopedMessageService scopedMessages_;
    ScopedUrlLauncher scopedLauncher_;
    ScopedNotifier scopedNotifier_;
    ScopedPort<WindowPrompts> scopedPrompts_;
};

}  // namespace lyro::app
