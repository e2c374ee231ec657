#include "app/ui/messagedlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <functional>

#include "app/core/centring.h"
#include "app/core/constants.h"
#include "app/core/startup.h"

namespace lyro::app {
namespace {

QPointer<QWidget>& MainFormRef() {
    static QPointer<QWidget> form;
    return form;
}

// One line break for "\n\r", "\r\n" and a lone "\r".
QString LineBreaks(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

struct ButtonDef {
    TMsgDlgBtn Bit;
    const char* Caption;
    QMessageBox::ButtonRole Role;
    int Result;
};
// The Danish buttons in the order the box shows them.
constexpr ButtonDef kButtons[] = {
    {mbYes, "&Ja", QMessageBox::YesRole, mrYes},
    {mbNo, "&Nej", QMessageBox::NoRole, mrNo},
    {mbOK, "OK", QMessageBox::AcceptRole, mrOk},
    {mbCancel, "Annuller", QMessageBox::RejectRole, mrCancel},
    {mbAbort, "&Afbryd", QMessageBox::RejectRole, mrAbort},
    {mbRetry, "&Prøv igen", QMessageBox::AcceptRole, mrRetry},
    {mbIgnore, "&Ignorer", QMessageBox::AcceptRole, mrIgnore},
    {mbAll, "&Alle", QMessageBox::YesRole, mrAll},
    {mbNoToAll, "N&ej til alle", QMessageBox::NoRole, mrNoToAll},
    {mbYesToAll, "Ja til a&lle", QMessageBox::YesRole, mrYesToAll},
    {mbHelp, "&Hjælp", QMessageBox::HelpRole, mrNone},
};

const char* Caption(TMsgDlgType type) {
    switch (type) {
        case mtWarning:
            return "Advarsel";
        case mtError:
            return "Fejl";
        case mtInformation:
            return "Information";
        case mtConfirmation:
            return "Bekræft";
    }
    return kApplicationTitle;
}

QMessageBox::Icon Icon(TMsgDlgType type) {
    switch (type) {
        case mtWarning:
            return QMessageBox::Warning;
        case mtError:
            return QMessageBox::Critical;
        case mtInformation:
            return QMessageBox::Information;
        case mtConfirmation:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// A message box that takes its place from a rule once its final size is known.
class PlacedMessageBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;
    std::function<QRect()> Area;  // centred over this; none: where Qt puts it

  protected:
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);
        if (!Area) return;
        const QRect a = Area();
        const QRect f = frameGeometry();
        int left = 0, top = 0;
        CentreOver({a.left(), a.top(), a.width(), a.height()}, f.width(), f.height(), left, top);
        move(left, top);
    }
};

QWidget* AsWidget(MessageOwner owner) {
    return static_cast<QWidget*>(const_cast<void*>(owner));
}

}  // namespace

QWidget* MainForm() {
    return MainFormRef().data();
}
void SetMainForm(QWidget* form) {
    MainFormRef() = form;
}

QWidget* EffectiveOwner(QWidget* Owner) {
    if (!Owner || Owner->objectName() == QLatin1String("fKunde")) return MainForm();
    return Owner;
}

int ShowMessageDlgCentered(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                           QWidget* Owner, int HelpCtx) {
    return ShowMessageDlgCentered(Msg, DlgType, Buttons, static_cast<MessageOwner>(Owner), HelpCtx);
}

void ShowHelpContext(int HelpCtx) {
    const std::string file = HelpFile(HelpCtx);
    if (!file.empty())
        OpenUrl(QUrl::fromLocalFile(QString::fromStdString(file)).toString().toStdString());
}

QMessageBox* CreateMessageBox(const std::string& Text, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                              QWidget* Parent) {
    auto* box = new PlacedMessageBox(Parent);
    box->setWindowTitle(QString::fromUtf8(Caption(DlgType)));
    box->setIcon(Icon(DlgType));
    box->setText(LineBreaks(Text));
    QAbstractButton* byResult[mrYesToAll + 1] = {};
    for (const ButtonDef& def : kButtons) {
        if (!(Buttons & def.Bit)) continue;
        QPushButton* b = box->addButton(QString::fromUtf8(def.Caption), def.Role);
        b->setProperty("lyroModalResult", def.Result);
        b->setObjectName(QString::fromUtf8(def.Caption).remove(QLatin1Char('&')));
        if (def.Result != mrNone) byResult[def.Result] = b;
    }
    if (QAbstractButton* d = byResult[mrOk] ? byResult[mrOk] : byResult[mrYes])
        box->setDefaultButton(qobject_cast<QPushButton*>(d));
    if (QAbstractButton* e = byResult[mrCancel] ? byResult[mrCancel]
                             : byResult[mrNo]   ? byResult[mrNo]
                                                : byResult[mrOk])
        box->setEscapeButton(e);
    return box;
}

int ExecMessageBox(QMessageBox& Box, int HelpCtx) {
    for (;;) {
        Box.exec();
        QAbstractButton* clicked = Box.clickedButton();
        if (!clicked) return mrCancel;
        const int result = clicked->property("lyroModalResult").toInt();
        if (result != mrNone) return result;
        // Help: the page opens and the box comes back where it was.
        ShowHelpContext(HelpCtx);
    }
}

int QtMessageService::ShowMessageDlgCentered(const std::string& Text, TMsgDlgType DlgType,
                                             TMsgDlgButtons Buttons, MessageOwner Owner,
                                             int HelpCtx) {
    QWidget* owner = EffectiveOwner(AsWidget(Owner));
    if (!owner) return MessageDlg(Text, DlgType, Buttons, HelpCtx);
    std::unique_ptr<QMessageBox> box(CreateMessageBox(Text, DlgType, Buttons, owner));
    QPointer<QWidget> guarded(owner);
    static_cast<PlacedMessageBox*>(box.get())->Area = [guarded] {
        return guarded ? guarded->frameGeometry() : QRect();
    };
    return ExecMessageBox(*box, HelpCtx);
}

int QtMessageService::MessageDlg(const std::string& Text, TMsgDlgType DlgType,
                                 TMsgDlgButtons Buttons, int HelpCtx) {
    std::unique_ptr<QMessageBox> box(CreateMessageBox(Text, DlgType, Buttons, nullptr));
    static_cast<PlacedMessageBox*>(box.get())->Area = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect();
    };
    return ExecMessageBox(*box, HelpCtx);
}

AktieSplitAnswer QtMessageService::ShowAktieSplit(TAktie&, std::uint8_t, int) {
    // The share-split dialog belongs to the securities dialogs; until they install it the
    // question is answered as cancelled, which leaves the share as it is.
    return {};
}

void QtMessageService::ReportCalcError(const std::exception& error) {
    MessageDlg(error.what(), mtError, mbOK, 0);
}

int ShellPrompts::Ask(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                      QWidget* over, int helpContext) {
    if (!over) return MessageDlg(text, type, buttons, helpContext);
    return ShowMessageDlgCentered(text, type, buttons, over, helpContext);
}

void ShellPrompts::ShowHelp(int helpContext) {
    ShowHelpContext(helpContext);
}

WindowServices::WindowServices()
    : scopedMessages_(&messages_),
      scopedLauncher_(&launcher_),
      scopedNotifier_(&notifier_),
      scopedPrompts_(&prompts_) {}

bool QtUrlLauncher::OpenUrl(const std::string& Url) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(Url)));
}

}  // namespace lyro::app
