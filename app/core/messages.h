#pragma once
// The seams through which the core talks to the user and the desktop: the message service
// (the centred message dialog, its owner opaque to the core, and the plain screen-centred
// message box) and the URL launcher (mail client and browser). The windows install the real
// ones at start-up; tests install the recording doubles of testing/. With nothing installed
// a message is not shown and the call gives its default answer.
#include <string>

namespace lyro::app {

// Dialog types as the system numbers them.
enum class TMsgDlgType { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3 };

// A set of buttons.
using TMsgDlgButtons = unsigned;
inline constexpr TMsgDlgButtons mbYes = 1u << 0;
inline constexpr TMsgDlgButtons mbNo = 1u << 1;
inline constexpr TMsgDlgButtons mbOK = 1u << 2;
inline constexpr TMsgDlgButtons mbCancel = 1u << 3;
inline constexpr TMsgDlgButtons mbHelp = 1u << 4;
inline constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
inline constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
inline constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;

// Modal results.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;

// The window a centred dialog is placed over; nullptr means the main window. The core never
// looks inside it.
using MessageOwner = const void*;

// The answer a dialog gives when nobody is asked: No for a question, Cancel when it is
// offered without No, else OK.
int DefaultAnswer(TMsgDlgButtons Buttons);

class MessageService {
public:
    virtual ~MessageService() = default;
    // The centred message dialog: over Owner (nullptr: the main window); the modal result.
    virtual int ShowMessageDlgCentered(const std::string& Text, TMsgDlgType DlgType,
                                       TMsgDlgButtons Buttons, MessageOwner Owner,
                                       int HelpCtx) = 0;
    // The plain message box, centred on the screen (used before the main window exists and
    // for the warning boxes of the lock and path checks).
    virtual int MessageDlg(const std::string& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                           int HelpCtx) = 0;
};

class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    // Opens a web address in the browser or a "mailto:" address in the mail client; false
    // when nothing could be started.
    virtual bool OpenUrl(const std::string& Url) = 0;
};

MessageService* CurrentMessageService();
// Installs the service; nullptr removes it. The caller keeps ownership.
void InstallMessageService(MessageService* service);
UrlLauncher* CurrentUrlLauncher();
void InstallUrlLauncher(UrlLauncher* launcher);

// Through the installed service, or the default answer.
int ShowMessageDlgCentered(const std::string& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                           MessageOwner Owner = nullptr, int HelpCtx = 0);
int MessageDlg(const std::string& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
               int HelpCtx = 0);
// False when no launcher is installed.
bool OpenUrl(const std::string& Url);

// Installs a service or launcher for the lifetime of the object.
class ScopedMessageService {
public:
    explicit ScopedMessageService(MessageService* s) : previous_(CurrentMessageService()) {
        InstallMessageService(s);
    }
    ~ScopedMessageService() { InstallMessageService(previous_); }
    ScopedMessageService(const ScopedMessageService&) = delete;
    ScopedMessageService& operator=(const ScopedMessageService&) = delete;

private:
    MessageService* previous_;
};

class ScopedUrlLauncher {
public:
    explicit ScopedUrlLauncher(UrlLauncher* l) : previous_(CurrentUrlLauncher()) {
        InstallUrlLauncher(l);
    }
    ~ScopedUrlLauncher() { InstallUrlLauncher(previous_); }
    ScopedUrlLauncher(const ScopedUrlLauncher&) = delete;
    ScopedUrlLauncher& operator=(const ScopedUrlLauncher&) = delete;

private:
    UrlLauncher* previous_;
};

}  // namespace lyro::app
