// The dialog-position component: reading and writing a form's place and size.
#include "window/basecomp.h"

#include <QRect>
#include <QWidget>
#include <QWindow>

#include "store/settings/sysini.h"
#include "store/settings/sysregi.h"
#include "store/util/edition.h"
#include "store/util/exception.h"
#include "store/util/stringwarnings.h"

namespace lyro {
namespace {

// Passed to each registry call here, so Restore and Save address the same root.
constexpr std::uint8_t kCurrentUser = 0;

// These numbers are stored as FormState and read back by SetState, so changing one would misread
// places already saved. Maximized is tested first: a window that is both maximized and minimized
// counts as 2.
int StateOf(const QWidget* w) {
    if (w->windowState() & Qt::WindowMaximized) return 2;
    if (w->windowState() & Qt::WindowMinimized) return 1;
    return 0;
}

// Replaces the window's whole state instead of adding a flag. A stored number other than 1 or 2
// opens the window in its normal state.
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

QRect RememberedPlace(const QWidget& form) {
    return form.geometry();
}

// A child widget, or a window that has no native handle yet, gets the widget geometry alone.
void PlaceForm(QWidget& form, const QRect& place) {
    form.setGeometry(place);
    // Also where the window stands there already: the window manager is told the place, not
    // left to choose one.
    if (form.isWindow())
        if (QWindow* handle = form.windowHandle()) handle->setGeometry(place);
}

TGABaseComponent::TGABaseComponent(QObject* owner) : QObject(owner) {}

// Restore and Save both ask this, so a form with bsNone, bsSingle or bsDialog has its size neither
// written nor read.
bool IsSizeableBorder(TFormBorderStyle style) {
    return style == bsSizeable || style == bsToolWindow || style == bsSizeToolWin;
}

// The form is also the QObject owner, so Qt deletes this component with it. form_ must not be
// null, since Restore and Save use it unchecked.
TDialogPos::TDialogPos(QWidget* form, TFormBorderStyle border)
    : TGABaseComponent(form), Border(border), form_(form) {
    setObjectName(QStringLiteral("DialogPos"));
}

// Persistens, SavePosition, SaveSize and the form's object name must be set before this call,
// because Restore uses them at once. With ptRegistry the file name is kept but Restore reads the
// registry.
void TDialogPos::SetIniFileName(const std::string& name) {
    iniFileName_ = name;
    Restore();
}

// The form name is the last part of the key, so forms with the same object name share one stored
// place. Restore and Save turn back on an empty name before they ask for the key.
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
            // Holds back painting while state and place change. Each way out after this line has
            // to switch updates on again, or the form would stay unpainted.
            form_->setUpdatesEnabled(false);
            const int state = ReadIntFromRegDB(kCurrentUser, key, "FormState", StateOf(form_));
            if (state != StateOf(form_)) SetState(form_, state);
            // Save writes no place for a maximized form, so any numbers stored beside state 2 come
            // from an earlier normal window and are not applied.
            if (state != 2) {
                // The position comes back even when it is not saved any more.
                QRect place = form_->geometry();
                // moveTo keeps the size and setSize keeps the top left corner, so neither undoes
                // the other. A 300 by 200 form at 10,10 with a stored FormXPos of 50 and FormYPos
                // of 10 ends at 50,10, still 300 by 200.
                place.moveTo(ReadIntFromRegDB(kCurrentUser, key, "FormXPos", place.x()),
                             ReadIntFromRegDB(kCurrentUser, key, "FormYPos", place.y()));
                // Only the border decides here; SaveSize is not asked, unlike in the INI branch
                // below.
                if (sizeable)
                    place.setSize(
                        {ReadIntFromRegDB(kCurrentUser, key, "FormWidth", place.width()),
                         ReadIntFromRegDB(kCurrentUser, key, "FormHeight", place.height())});
                PlaceForm(*form_, place);
            }
            form_->setUpdatesEnabled(true);
        } catch (const Exception&) {
            // A key that cannot be read leaves the form as designed.
            form_->setUpdatesEnabled(true);
        }
        return;
    }
    // Save picks the file by the same rule, so both work on the same one.
    const std::string file = iniFileName_.empty() ? DefaultIniFile() : iniFileName_;
    const int state = ReadIniInt(file, name, "FormState", StateOf(form_));
    if (state != StateOf(form_)) SetState(form_, state);
    if (state == 2) return;
    QRect place = form_->geometry();
    if (SavePosition)
        place.moveTo(ReadIniInt(file, name, "FormXPos", place.x()),
                     ReadIniInt(file, name, "FormYPos", place.y()));
    // With neither flag in effect, place still equals the form's geometry and nothing below moves
    // or resizes it.
    if (SaveSize && sizeable)
        place.setSize({ReadIniInt(file, name, "FormWidth", place.width()),
                       ReadIniInt(file, name, "FormHeight", place.height())});
    // A form whose place is not kept is left where it would open.
    if (SavePosition)
        PlaceForm(*form_, place);
    else if (place.size() != form_->size())
        form_->resize(place.size());
}

void TDialogPos::Save() {
    const std::string name = form_->objectName().toStdString();
    if (name.empty()) return;
    const int state = StateOf(form_);
    const bool sizeable = IsSizeableBorder(Border);
    // The values are written one by one, so an exception part way leaves the earlier ones new and
    // the rest as they were.
    try {
        // The values go to the registry key or to the form's section of the INI file.
        const bool registry = Persistens == ptRegistry;
        const std::string key = registry ? RegistryKey() : std::string();
        const std::string file =
            registry ? std::string() : (iniFileName_.empty() ? DefaultIniFile() : iniFileName_);
        // The value names passed to this must match those Restore reads.
        const auto write = [&](const char* value, int number) {
            if (registry)
                WriteIntToRegDB(kCurrentUser, key, value, number);
            else
                WriteIniInt(file, name, value, number);
        };
        // Written first because it is all a maximized form stores: its screen-filling geometry
        // must not replace the place kept from its normal state.
        write("FormState", state);
        if (state == 2) return;
        const QRect place = RememberedPlace(*form_);
        // Switching the flag off leaves older numbers stored, and the registry branch of Restore
        // still applies them.
        if (SavePosition) {
            write("FormXPos", place.x());
            write("FormYPos", place.y());
        }
        if (SaveSize && sizeable) {
            write("FormHeight", place.height());
            write("FormWidth", place.width());
        }
    } catch (const Exception&) {
        // A window position is not worth an error while the form closes.
    }
}

}  // namespace lyro
