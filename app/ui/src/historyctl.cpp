// The history combo box and the file history's menu.
#include "app/ui/historyctl.h"

#include <QAction>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>

#include "store/util/danish.h"

namespace lyro::app {

using namespace history;

// --- THistoryCombo ---

THistoryCombo::THistoryCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // Enter adds nothing to the list by itself; typed text gets in through AddCurrentText, which
    // can turn it down.
    setInsertPolicy(QComboBox::NoInsert);
}

THistoryCombo::~THistoryCombo() {
    try {
        SaveHistory();
    } catch (const std::exception&) {
        // A store that cannot be written loses this history, nothing else.
    }
}

// Loading needs both names, so whichever of the two setters comes second loads the list and their
// order does not matter. Setting the same name again reloads nothing.
void THistoryCombo::SetIniFileName(const std::string& name) {
    if (name == iniFileName_) return;
    iniFileName_ = name;
    if (!iniSectionName_.empty()) LoadHistory();
}

void THistoryCombo::SetIniSectionName(const std::string& name) {
    if (name == iniSectionName_) return;
    iniSectionName_ = name;
    if (!iniFileName_.empty()) LoadHistory();
}

// A combo without a parent is its own window; the key is then built with an empty form name
// instead of the combo's own name.
THistoryPlace THistoryCombo::Place() const {
    const QWidget* form = window();
    return {Persistens,
            HistoryRegKey(form && form != this ? form->objectName().toStdString() : std::string(),
                          iniSectionName_),
            iniFileName_, iniSectionName_};
}

// AddHistoryText gets a copy of the texts, and its answer decides whether the combo changes. The
// new text goes to the top, and setEditText makes sure it still stands in the edit after the
// insertion.
void THistoryCombo::AddCurrentText() {
    std::vector<std::string> items;
    for (int i = 0; i < count(); ++i) items.push_back(itemText(i).toStdString());
    const QString text = currentText();
    if (AddHistoryText(items, text.toStdString())) {
        insertItem(0, text);
        setEditText(text);
    }
}

void THistoryCombo::LoadHistory() {
    clear();
    for (const std::string& v : ReadNumberedValues(Place(), "", HistoryCount))
        addItem(QString::fromStdString(v));
    // Index 0 is where AddCurrentText puts new text, so the top entry is the one shown after
    // loading.
    if (count() > 0) setCurrentIndex(0);
}

void THistoryCombo::SaveHistory() {
    if (iniSectionName_.empty()) return;
    std::vector<std::string> items;
    for (int i = 0; i < count(); ++i) items.push_back(itemText(i).toStdString());
    WriteNumberedValues(Place(), "", items);
}

void THistoryCombo::focusOutEvent(QFocusEvent* e) {
    AddCurrentText();
    QComboBox::focusOutEvent(e);
}

// --- TFileHistory ---

TFileHistory::TFileHistory(QObject* owner) : QObject(owner) {
    if (owner) OwnerName = owner->objectName().toStdString();
}

TFileHistory::~TFileHistory() {
    RemoveItems();
    try {
        if (Modified) Save();
    } catch (const std::exception&) {
        // As the combo: the history of this run is lost, nothing else.
    }
}

void TFileHistory::SetCharCase(TCharCase value) {
    if (value == charCase_) return;
    charCase_ = value;
    RebuildMenu();
}

void TFileHistory::SetMenu(QMenu* menu) {
    if (menu == menu_) return;
    RemoveItems();
    menu_ = menu;
    RebuildMenu();
}

void TFileHistory::SetBeforeMenu(const std::string& caption) {
    if (caption == beforeMenu_) return;
    beforeMenu_ = caption;
    RebuildMenu();
}

// An action that the menu has already deleted leaves a null QPointer, and deleting null does
// nothing. Deleting a live action also takes it off its menu.
void TFileHistory::RemoveItems() {
    for (const QPointer<QAction>& a : added_) delete a.data();
    added_.clear();
}

// Captions are compared without the ampersand that marks the shortcut, so "&Luk" matches "Luk".
// The first match wins; null makes RebuildMenu append at the end.
QAction* TFileHistory::BeforeAction() const {
    if (!menu_ || beforeMenu_.empty()) return nullptr;
    const auto plain = [](QString s) { return s.remove(QLatin1Char('&')).toStdString(); };
    const std::string wanted = plain(QString::fromStdString(beforeMenu_));
    for (QAction* a : menu_->actions())
        if (DanishSameText(plain(a->text()), wanted)) return a;
    return nullptr;
}

void TFileHistory::RebuildMenu() {
    if (menu_) {
        // The old items go first, so the search for the anchor and the test for an empty menu
        // below see only actions this object did not add.
        RemoveItems();
        if (!Files().empty()) {
            QAction* before = BeforeAction();
            const auto place = [this, before](QAction* a) {
                if (before)
                    menu_->insertAction(before, a);
                else
                    menu_->addAction(a);
                added_.push_back(a);
            };
            const auto separator = [this] {
                auto* s = new QAction(menu_);
                s->setSeparator(true);
                return s;
            };
            // With two items the order is separator, item, item at the end of a filled menu, or
            // item, item, separator ahead of the anchor. A caption that matches nothing puts the
            // items at the end without a separator.
            if (!menu_->actions().isEmpty() && beforeMenu_.empty()) place(separator());
            for (const THistoryMenuItem& item : MenuItems()) {
                QString caption = QString::fromStdString(item.Caption);
                if (charCase_ == ccLowerCase) caption = caption.toLower();
                if (charCase_ == ccUppercase) caption = caption.toUpper();
                auto* a = new QAction(caption, menu_);
                // Copied for the lambda, which runs long after the loop variable is gone.
                const int position = item.Position;
                connect(a, &QAction::triggered, this, [this, position] {
                    if (OnMenuClick) OnMenuClick(position);
                });
                place(a);
            }
            if (!beforeMenu_.empty() && before) place(separator());
        }
    }
    TFileHistoryList::RebuildMenu();
}

}  // namespace lyro::app
