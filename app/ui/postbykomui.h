#pragma once
// The combos of the postcode register (app/core/postbykom.h): postcode, town, municipality name
// and municipality number. Each tells its register of every change the user makes (typing or
// choosing an item); what the register selects in return raises no notification of its own.
// Leaving a combo keeps only a text of the register (DoExit).
#include <QComboBox>

#include "app/core/postbykom.h"
#include "app/ui/leavework.h"

namespace lyro::app {

class TBaseComboBox : public QComboBox, public TRegisterCombo, public TLeaveWork {
    Q_OBJECT
  public:
    TBaseComboBox(TRegisterComboKind kind, QWidget* parent);
    // Keeps only a text of the register now, as leaving does (DoExit); never refuses.
    bool FinishEdit(bool silent) override;

    std::string Text() const override;
    void SetText(const std::string& text) override;
    int ItemCount() const override { return count(); }
    std::string Item(int index) const override;
    int SelectedIndex() const override { return currentIndex(); }
    void SelectIndex(int index) override;
    void ClearItems() override { clear(); }
    void AddItem(const std::string& text) override;
    void SetSorted(bool sorted) override;

  protected:
    void focusOutEvent(QFocusEvent* e) override;

  private:
    bool sorted_ = false;
};

// The intermediate class of the combos with a short fixed text.
class TBaseComboBoxEx : public TBaseComboBox {
    Q_OBJECT
  public:
    using TBaseComboBox::TBaseComboBox;
};

// Every postcode, as four digits.
class TPostNrComboBox : public TBaseComboBoxEx {
    Q_OBJECT
  public:
    explicit TPostNrComboBox(QWidget* parent = nullptr);
    bool IsAccepted(const TBaseObj& item) const override;
    std::string ItemText(const TBaseObj& item) const override;
};

// Every town name.
class TByNavnComboBox : public TBaseComboBox {
    Q_OBJECT
  public:
    explicit TByNavnComboBox(QWidget* parent = nullptr);
    bool IsAccepted(const TBaseObj& item) const override;
    std::string ItemText(const TBaseObj& item) const override;
};

// The names of the municipalities current in the register's year.
class TKomNavnComboBox : public TBaseComboBox {
    Q_OBJECT
  public:
    explicit TKomNavnComboBox(QWidget* parent = nullptr);
    bool IsAccepted(const TBaseObj& item) const override;
    std::string ItemText(const TBaseObj& item) const override;
};

// The numbers of the municipalities current in the register's year.
class TKomNrComboBox : public TBaseComboBoxEx {
    Q_OBJECT
  public:
    explicit TKomNrComboBox(QWidget* parent = nullptr);
    bool IsAccepted(const TBaseObj& item) const override;
    std::string ItemText(const TBaseObj& item) const override;
};

}  // namespace lyro::app
