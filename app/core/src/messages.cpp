/*
 * Free functions that forward message dialogs and URL opening to whichever port object is
 * installed at the time of the call. Each one looks up its port again and tests for null, so
 * callers need no check of their own. Without a message service, no dialog is requested and the
 * answer is derived from the button set alone.
 */
#include "app/core/messages.h"

namespace lyro::app {

// May return null, so direct callers must test the result.
MessageService* CurrentMessageService() {
    return InstalledPort<MessageService>();
}
UrlLauncher* CurrentUrlLauncher() {
    return InstalledPort<UrlLauncher>();
}

int ShowMessageDlgCentered(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                           MessageOwner owner, int helpCtx) {
    if (MessageService* s = CurrentMessageService())
        return s->ShowMessageDlgCentered(text, dlgType, buttons, owner, helpCtx);
    // The caller can't tell this fallback from a real user's choice.
    return DefaultModalResult(buttons);
}

int MessageDlg(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx) {
    if (MessageService* s = CurrentMessageService())
        return s->MessageDlg(text, dlgType, buttons, helpCtx);
    return DefaultModalResult(buttons);
}

int ShowMessageDlgCentered(const std::string& text, const std::vector<std::string>& files,
                           TMsgDlgType dlgType, TMsgDlgButtons buttons, MessageOwner owner,
                           int helpCtx) {
    // The service has separately named methods for file lists, whereas here they are overloads.
    if (MessageService* s = CurrentMessageService())
        return s->ShowFilesDlgCentered(text, files, dlgType, buttons, owner, helpCtx);
    return DefaultModalResult(buttons);
}

int MessageDlg(const std::string& text, const std::vector<std::string>& files, TMsgDlgType dlgType,
               TMsgDlgButtons buttons, int helpCtx) {
    if (MessageService* s = CurrentMessageService())
        return s->FilesMessageDlg(text, files, dlgType, buttons, helpCtx);
    return DefaultModalResult(buttons);
}

bool OpenUrl(const std::string& url) {
    if (UrlLauncher* l = CurrentUrlLauncher()) return l->OpenUrl(url);
    // False also covers having no launcher installed.
    return false;
}

}  // namespace lyro::app
