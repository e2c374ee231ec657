#pragma once
// The shell's history controls: THistoryCombo, the editable combo box of the path and
// customer-number fields that remembers what was typed into it, and TFileHistory, which puts
// the recent files into a menu. What they store and the list's rules are app/core's
// (filehistory.h); these classes show the items and forward the user's choices.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "app/core/filehistory.h"

namespace lyro::app {

class THistoryCombo : public QComboBox {
    Q_OBJECT
  public:
    explicit THistoryCombo(QWidget* parent = nullptr);
    // Saves the items (SaveHistory).
    ~THistoryCombo() override;

    int HistoryCount = 10;
    history::TPersistensType Persistens = history::ptRegistry;
    const std::string& IniFileName() const { return iniFileName_; }
    const std::string& IniSectionName() const { return iniSectionName_; }
    // Each loads the history when the other name is not empty.
    void SetIniFileName(const std::string& name);
    void SetIniSectionName(const std::string& name);

    // The text, unless blank or listed (case ignored), becomes the first item.
    void AddCurrentText();
    // The items become the stored values 1 .. HistoryCount; the text the first of them.
    void LoadHistory();
    // Every item as value 1, 2, ... (nothing without a section name).
    void SaveHistory();

  protected:
    void focusOutEvent(QFocusEvent* e) override;

  private:
    history::THistoryPlace Place() const;
    std::string iniFileName_;
    std::string iniSectionName_;
};

class TFileHistory : public QObject, public history::TFileHistoryList {
    Q_OBJECT
  public:
    explicit TFileHistory(QObject* owner = nullptr);
    // Saves a modified list.
    ~TFileHistory() override;

    history::TCharCase CharCase() const { return charCase_; }
    QMenu* Menu() const { return menu_; }
    const std::string& BeforeMenu() const { return beforeMenu_; }
    // Each setter rebuilds the menu when the value changes (a new menu after the items were
    // removed from the old one).
    void SetCharCase(history::TCharCase value);
    void SetMenu(QMenu* menu);
    void SetBeforeMenu(const std::string& caption);
    // A history item was chosen: its list position (1-based).
    std::function<void(int menuIndex)> OnMenuClick;
    const std::vector<QPointer<QAction>>& AddedItems() const { return added_; }

    // The items before BeforeMenu (or appended) with their separators, then the list saved.
    void RebuildMenu() override;

  private:
    void RemoveItems();
    QAction* BeforeAction() const;
    history::TCharCase charCase_ = history::ccLowerCase;
    QPointer<QMenu> menu_;
    std::string beforeMenu_;
    std::vector<QPointer<QAction>> added_;
};

}  // namespace lyro::app
