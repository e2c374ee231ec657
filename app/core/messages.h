#pragma once
// The seams through which the core talks to the user and the desktop. The message service is
// the domain's user interaction (the centred message dialog over the main window, the split
// dialog, the calculation-error report) with two more calls: the centred dialog over a given
// owner, opaque to the core, and the plain message box centred on the screen. The URL
// launcher opens the mail client and the browser. The windows install the real ones at
// start-up; tests install the recording doubles of app/core/testing. With nothing installed
// a message is not shown and the call gives the dialog's default answer.
#include <string>
#include <vector>

#include "domain/userinteraction.h"
#include "store/util/notifier.h"
#include "store/util/port.h"

namespace lyro::app {

using lyro::TMsgDlgButtons;
using lyro::TMsgDlgType;

using lyro::mbOKCancel;
using lyro::mbYesNo;
using lyro::mbYesNoCancel;

// The window a centred dialog is placed over; nullptr means the main window.
using MessageOwner = const void*;

class MessageService : public UserInteraction {
  public:
    // The domain's call: centred on the main window.
    int ShowMessageDlgCentered(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                               int helpContext) override {
        return ShowMessageDlgCentered(text, type, buttons, nullptr, helpContext);
    }
    // Centred over owner (nullptr: the main window); the modal result.
    virtual int ShowMessageDlgCentered(const std::string& text, TMsgDlgType dlgType,
                                       TMsgDlgButtons buttons, MessageOwner owner, int helpCtx) = 0;
    // The plain message box, centred on the screen (before the main window exists, and the
    // warning boxes of the lock and path checks).
    virtual int MessageDlg(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                           int helpCtx) = 0;
    // The two for a message that names files: each is shown whole on one line, where the text
    // names it, else on a line of its own after the text (TextWithFiles, notifier.h), so a list
    // of files is passed apart from the text. Without a way of its own the service is given
    // TextWithFiles.
    virtual int ShowFilesDlgCentered(const std::string& text, const std::vector<std::string>& files,
                                     TMsgDlgType dlgType, TMsgDlgButtons buttons,
                                     MessageOwner owner, int helpCtx) {
        return ShowMessageDlgCentered(TextWithFiles(text, files), dlgType, buttons, owner, helpCtx);
    }
    virtual int FilesMessageDlg(const std::string& text, const std::vector<std::string>& files,
                                TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx) {
        return MessageDlg(TextWithFiles(text, files), dlgType, buttons, helpCtx);
    }
};

class UrlLauncher {
  public:
    virtual ~UrlLauncher() = default;
    // Opens a web address in the browser or a "mailto:" address in the mail client; false
    // when nothing could be started.
    virtual bool OpenUrl(const std::string& url) = 0;
};

// The installed service and launcher (nullptr: none).
MessageService* CurrentMessageService();
UrlLauncher* CurrentUrlLauncher();

// Through the installed service, or the default answer (DefaultModalResult).
int ShowMessageDlgCentered(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                           MessageOwner owner = nullptr, int helpCtx = 0);
int MessageDlg(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons,
               int helpCtx = 0);
// The same for a message that names files (MessageService::ShowFilesDlgCentered).
int ShowMessageDlgCentered(const std::string& text, const std::vector<std::string>& files,
                           TMsgDlgType dlgType, TMsgDlgButtons buttons,
                           MessageOwner owner = nullptr, int helpCtx = 0);
int MessageDlg(const std::string& text, const std::vector<std::string>& files, TMsgDlgType dlgType,
               TMsgDlgButtons buttons, int helpCtx = 0);
// False when no launcher is installed.
bool OpenUrl(const std::string& url);

// Installs a service, also as the domain's user interaction, for the lifetime of the object
// and puts the previous ones back.
class ScopedMessageService {
  public:
    explicit ScopedMessageService(MessageService* s) : messages_(s), ui_(s) {}

  private:
    ScopedPort<MessageService> messages_;
    ScopedPort<UserInteraction> ui_;
};

using ScopedUrlLauncher = ScopedPort<UrlLauncher>;

}  // namespace lyro::app
