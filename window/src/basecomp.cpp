// The dialog-position component: reading and writing a form's place and size.
#include "window/basecomp.h"

#include <QWidget>

#include "store/settings/sysini.h"
#include "store/settings/sysregi.h"
#include "store/util/edition.h"
#include "store/util/exception.h"
#include "store/util/stringwarnings.h"

namespace lyro {
namespace {

constexpr std::uint8_t kCurrentUser = 0;

int StateOf(const QWidget* w) {
    if (w->windowState() & Qt::WindowMaximized) return 2;
    if (w->windowState() & Qt::WindowMinimized) return 1;
    return 0;
}

void SetState(QWidget* w, int state) {
    switch (state) {
        case 1:
            w->setWindowState(Qt::WindowMinimized);
            break;
        case 2:
            w->setWindowState(Qt::WindowMaximized);
            break;
        default:
            w->setWindowState(Qt::WindowNoState);
            break;
    }
}

}  // namespace

TGABaseComponent::TGABaseComponent(QObject* owner) : QObject(owner) {}

bool IsSizeableBorder(TFormBorderStyle style) {
    return style == bsSizeable || style == bsToolWindow || style == bsSizeToolWin;
}

TDialogPos::TDialogPos(QWidget* form, TFormBorderStyle border)
    : TGABaseComponent(form), Border(border), form_(form) {
    setObjectName(QStringLiteral("DialogPos"));
}

void TDialogPos::SetIniFileName(const std::string& name) {
    iniFileName_ = name;
    Restore();
}

LYRO_STRING_FALSE_WARNINGS_OFF
std::string TDialogPos::RegistryKey() const {
    return std::string("Software\\Tavlund Informatik\\") + kApplicationTitle + "\\DialogPos\\" +
           form_->objectName().toStdString();
}
LYRO_STRING_FALSE_WARNINGS_ON

void TDialogPos::Restore() {
    const std::string name = form_->objectName().toStdString();
    if (name.empty()) return;
    const bool sizeable = IsSizeableBorder(Border);
    if (Persistens == ptRegistry) {
        const std::string key = RegistryKey();
        try {
            if (!RegDBKeyExists(kCurrentUser, key)) return;
            form_->setUpdatesEnabled(false);
            const int state = ReadIntFromRegDB(kCurrentUser, key, "FormState", StateOf(form_));
            if (state != StateOf(form_)) SetState(form_, state);
            if (state != 2) {
                // The position comes back even when it is not saved any more.
                const int x = ReadIntFromRegDB(kCurrentUser, key, "FormXPos", form_->x());
                const int y = ReadIntFromRegDB(kCurrentUser, key, "FormYPos", form_->y());
                form_->move(x, y);
                if (sizeable) {
                    const int h =
                        ReadIntFromRegDB(kCurrentUser, key, "FormHeight", form_->height());
                    const int w = ReadIntFromRegDB(kCurrentUser, key, "FormWidth", form_->width());
                    form_->resize(w, h);
                }
            }
            form_->setUpdatesEnabled(true);
        } catch (const Exception&) {
            // A key that cannot be read leaves the form as designed.
            form_->setUpdatesEnabled(true);
        }
        return;
    }
    const std::string file = iniFileName_.empty() ? DefaultIniFile() : iniFileName_;
    const int state = ReadIniInt(file, name, "FormState", StateOf(form_));
    if (state != StateOf(form_)) SetState(form_, state);
    if (state == 2) return;
    if (SavePosition)
        form_->move(ReadIniInt(file, name, "FormXPos", form_->x()),
                    ReadIniInt(file, name, "FormYPos", form_->y()));
    if (SaveSize && sizeable)
        form_->resize(ReadIniInt(file, name, "FormWidth", form_->width()),
                      ReadIniInt(file, name, "FormHeight", form_->height()));
}

void TDialogPos::Save() {
    const std::string name = form_->objectName().toStdString();
    if (name.empty()) return;
    const int state = StateOf(form_);
    const bool sizeable = IsSizeableBorder(Border);
    try {
        // The values go to the registry key or to the form's section of the INI file.
        const bool registry = Persistens == ptRegistry;
        const std::string key = registry ? RegistryKey() : std::string();
        const std::string file =
            registry ? std::string() : (iniFileName_.empty() ? DefaultIniFile() : iniFileName_);
        const auto write = [&](const char* value, int number) {
            if (registry)
                WriteIntToRegDB(kCurrentUser, key, value, number);
            else
                WriteIniInt(file, name, value, number);
        };
        write("FormState", state);
        if (state == 2) return;
        if (SavePosition) {
            write("FormXPos", form_->x());
            write("FormYPos", form_->y());
        }
        if (SaveSize && sizeable) {
            write("FormHeight", form_->height());
            write("FormWidth", form_->width());
        }
    } catch (const Exception&) {
        // A window position is not worth an error while the form closes.
    }
}

}  // namespace lyro
