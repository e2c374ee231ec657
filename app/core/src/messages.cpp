#include "app/core/messages.h"

namespace lyro::app {

MessageService* CurrentMessageService() {
    return InstalledPort<MessageService>();
}
UrlLauncher* CurrentUrlLauncher() {
    return InstalledPort<UrlLauncher>();
}

int ShowMessageDlgCentered(const std::string& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                           MessageOwner Owner, int HelpCtx) {
    if (MessageService* s = CurrentMessageService())
        return s->ShowMessageDlgCentered(Text, DlgType, Buttons, Owner, HelpCtx);
    return DefaultModalResult(Buttons);
}

int MessageDlg(const std::string& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx) {
    if (MessageService* s = CurrentMessageService())
        return s->MessageDlg(Text, DlgType, Buttons, HelpCtx);
    return DefaultModalResult(Buttons);
}

bool OpenUrl(const std::string& Url) {
    if (UrlLauncher* l = CurrentUrlLauncher()) return l->OpenUrl(Url);
    return false;
}

}  // namespace lyro::app
