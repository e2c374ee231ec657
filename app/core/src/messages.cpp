#include "app/core/messages.h"

namespace lyro::app {
namespace {

MessageService*& InstalledService() {
    static MessageService* service = nullptr;
    return service;
}

UrlLauncher*& InstalledLauncher() {
    static UrlLauncher* launcher = nullptr;
    return launcher;
}

}  // namespace

int DefaultAnswer(TMsgDlgButtons Buttons) {
    if (Buttons & mbNo) return mrNo;
    if (Buttons & mbCancel) return mrCancel;
    return mrOk;
}

MessageService* CurrentMessageService() { return InstalledService(); }
void InstallMessageService(MessageService* service) { InstalledService() = service; }
UrlLauncher* CurrentUrlLauncher() { return InstalledLauncher(); }
void InstallUrlLauncher(UrlLauncher* launcher) { InstalledLauncher() = launcher; }

int ShowMessageDlgCentered(const std::string& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                           MessageOwner Owner, int HelpCtx) {
    if (MessageService* s = InstalledService())
        return s->ShowMessageDlgCentered(Text, DlgType, Buttons, Owner, HelpCtx);
    return DefaultAnswer(Buttons);
}

int MessageDlg(const std::string& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
               int HelpCtx) {
    if (MessageService* s = InstalledService()) return s->MessageDlg(Text, DlgType, Buttons, HelpCtx);
    return DefaultAnswer(Buttons);
}

bool OpenUrl(const std::string& Url) {
    if (UrlLauncher* l = InstalledLauncher()) return l->OpenUrl(Url);
    return false;
}

}  // namespace lyro::app
