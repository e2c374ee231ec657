// The register's combos on Qt: user changes notify the register, programmatic ones do not.
#include "app/ui/postbykomui.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <algorithm>
#include <vector>

#include "app/core/screen.h"
#include "store/util/danish.h"

namespace lyro::app {

TBaseComboBox::TBaseComboBox(TRegisterComboKind kind, QWidget* parent)
    : QComboBox(parent), TRegisterCombo(kind) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Completing as one types would choose for the user; the register links exact texts.
    setCompleter(nullptr);
    // Qt emits activated and textEdited only for actions of the user. setCurrentIndex and
    // setEditText do not trigger them, so the register can fill a combo without being called back.
    connect(this, &QComboBox::activated, this, [this] { CallNotifyChange(); });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { CallNotifyChange(); });
}

std::string TBaseComboBox::Text() const {
    return currentText().toStdString();
}

void TBaseComboBox::SetText(const std::string& text) {
    setEditText(QString::fromStdString(text));
}

std::string TBaseComboBox::Item(int index) const {
    return itemText(index).toStdString();
}

void TBaseComboBox::SelectIndex(int index) {
    setCurrentIndex(index);
    // With no item selected already, setCurrentIndex(-1) changes nothing and typed text would
    // remain, so it is cleared explicitly.
    if (index < 0) setEditText(QString());
}

void TBaseComboBox::AddItem(const std::string& text) {
    // Both are read before the insertion, which can change them.
    const int before = currentIndex();
    const QString shown = currentText();
    int at = count();
    if (sorted_) {
        // Equal texts go after those already there: "Vejle" added to "Ribe", "Vejle", "Viborg"
        // passes rows 0 and 1 and is inserted at 2.
        at = 0;
        while (at < count() && DanishCompare(Item(at), text) <= 0) ++at;
    }
    insertItem(at, QString::fromStdString(text));
    // The first item of an empty combo becomes no selection of its own.
    if (before < 0 && currentIndex() >= 0) {
        setCurrentIndex(-1);
        // Dropping the selection empties the edit line, so the text that stood there is put back.
        setEditText(shown);
    }
}

void TBaseComboBox::SetSorted(bool sorted) {
    if (sorted == sorted_) return;
    sorted_ = sorted;
    // Switching sorting off keeps the present order; only later additions go to the end.
    if (!sorted_ || count() < 2) return;
    std::vector<std::string> items;
    for (int i = 0; i < count(); ++i) items.push_back(Item(i));
    std::stable_sort(items.begin(), items.end(), [](const std::string& a, const std::string& b) {
        return DanishCompare(a, b) < 0;
    });
    // Must be read before clear(), which empties the edit line. The selection is found again by
    // text because the row numbers change.
    const std::string text = Text();
    clear();
    for (const std::string& i : items) addItem(QString::fromStdString(i));
    setCurrentIndex(IndexOfText(text));
}

// Ends the edit as leaving the field does; the argument is ignored and the answer is always true.
bool TBaseComboBox::FinishEdit(bool) {
    DoExit();
    return true;
}

void TBaseComboBox::focusOutEvent(QFocusEvent* e) {
    QComboBox::focusOutEvent(e);
    // Opening the list or another window is no leaving of the field.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
    DoExit();
}

// --- the four kinds ---

TPostNrComboBox::TPostNrComboBox(QWidget* parent) : TBaseComboBoxEx(rckPostNr, parent) {
    lineEdit()->setMaxLength(4);
    setMinimumWidth(ScaleByDpi(55));
}
bool TPostNrComboBox::IsAccepted(const TBaseObj& item) const {
    return dynamic_cast<const TPostNrByNavnObj*>(&item) != nullptr;
}
std::string TPostNrComboBox::ItemText(const TBaseObj& item) const {
    // The cast is unchecked, so an item must have passed IsAccepted first. The same holds for the
    // other three kinds.
    return PostNrText(static_cast<const TPostNrByNavnObj&>(item).PostNr);
}

TByNavnComboBox::TByNavnComboBox(QWidget* parent) : TBaseComboBox(rckByNavn, parent) {}
bool TByNavnComboBox::IsAccepted(const TBaseObj& item) const {
    return dynamic_cast<const TPostNrByNavnObj*>(&item) != nullptr;
}
std::string TByNavnComboBox::ItemText(const TBaseObj& item) const {
    return static_cast<const TPostNrByNavnObj&>(item).ByNavn;
}

namespace {
// Shared by both municipality combos. An item of another type, or a combo without a link, gives
// false; otherwise the linked register decides whether the municipality is current.
bool CurrentMunicipality(const TRegisterCombo& combo, const TBaseObj& item) {
    const auto* kom = dynamic_cast<const TKomObj*>(&item);
    return kom && combo.Link() && combo.Link()->IsCurrent(*kom);
}
}  // namespace

TKomNavnComboBox::TKomNavnComboBox(QWidget* parent) : TBaseComboBox(rckKomNavn, parent) {}
bool TKomNavnComboBox::IsAccepted(const TBaseObj& item) const {
    return CurrentMunicipality(*this, item);
}
std::string TKomNavnComboBox::ItemText(const TBaseObj& item) const {
    return static_cast<const TKomObj&>(item).Navn;
}

TKomNrComboBox::TKomNrComboBox(QWidget* parent) : TBaseComboBoxEx(rckKomNr, parent) {
    lineEdit()->setMaxLength(3);
    setMinimumWidth(ScaleByDpi(50));
}
bool TKomNrComboBox::IsAccepted(const TBaseObj& item) const {
    return CurrentMunicipality(*this, item);
}
std::string TKomNrComboBox::ItemText(const TBaseObj& item) const {
    // The number is written without leading zeros, so 45 shows as "45".
    return std::to_string(static_cast<const TKomObj&>(item).KomNr);
}

}  // namespace lyro::app
