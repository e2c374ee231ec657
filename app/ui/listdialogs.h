#pragma once
// The small windows around the customer list: the progress window with its pie gauge
// (TfProgressDlg) the archive rebuild shows, the run-number choice (TfLoebLstDlg), the search
// (TfSeek) and the column dialog (TfKLCust); and the Qt forms of the core's progress and
// run-number ports. The rules are app/core's (customerlist.h).
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/customerlist.h"
#include "window/basedlg.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace lyro::app {

class TfKundeValg;

// A pie-shaped gauge: the filled share of the circle and the percent written over it.
class TPieGauge : public QWidget {
    Q_OBJECT
  public:
    explicit TPieGauge(QWidget* parent = nullptr);
    int Progress() const { return progress_; }
    void SetProgress(int percent);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    int progress_ = 0;
};

class TfProgressDlg : public TfGABaseDialog {
    Q_OBJECT
  public:
    explicit TfProgressDlg(QWidget* parent = nullptr);
    // The gauge shows value of total in percent; above 100, or with no total, it stays.
    void SetProgress(int value, int total);

    TPieGauge* Gauge1;
};

class TfLoebLstDlg : public TfGABaseDialog {
    Q_OBJECT
  public:
    // items: "digit#comment"; multiple: extended selection; deleteRule: run number 1 only
    // together with all others.
    TfLoebLstDlg(QWidget* parent, const std::vector<std::string>& items, bool multiple,
                 bool deleteRule);
    // The digits of the chosen items (after OK).
    std::string Choice() const;

    QListWidget* ListBox1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void OKBtnClick();
    std::vector<std::string> items_;
    bool multiple_;
    bool deleteRule_;
};

// The search over the one list window: "&Søg" from the top, "&Find næste" after the current
// row; the row found becomes current.
class TfSeek : public TfGABaseDialog {
    Q_OBJECT
  public:
    explicit TfSeek(TfKundeValg* list);

    QLineEdit* edSoeg;
    QGroupBox* rgSoegPaa;
    QRadioButton* rbKundenr;
    QRadioButton* rbNavn;
    QPushButton* SoegBtn;
    QPushButton* NaesteBtn;
    QPushButton* LukBtn;

  private:
    void Search(bool next);
    TfKundeValg* list_;
};

// The names of the current layout's columns; OK and Fortryd change nothing.
class TfKLCust : public TfGABaseDialog {
    Q_OBJECT
  public:
    TfKLCust(QWidget* parent, const std::vector<std::string>& names);

    QListWidget* lbKolonner;
    QPushButton* OKBtn;
    QPushButton* FortrydBtn;
};

// The progress port: a TfProgressDlg shown while the archive list is checked.
class QtCustomerListProgress : public CustomerListProgress {
  public:
    ~QtCustomerListProgress() override;
    void Show(const std::string& caption) override;
    void SetProgress(int position, int total) override;
    void Hide() override;
    TfProgressDlg* Window() const { return dialog_.get(); }

  private:
    std::unique_ptr<TfProgressDlg> dialog_;
};

// The run-number port: a TfLoebLstDlg over the active window.
class QtRunNumberChooser : public RunNumberChooser {
  public:
    std::optional<std::string> Choose(const std::vector<std::string>& items,
                                      const std::string& caption, bool multiple,
                                      bool deleteRule) override;
};

// The customer's kept copies (the menu's "Bevarede kopier..."): the text above the list, one
// row per copy, the first one current; "Læg tilbage" (default) gives the row, "Annuller"
// nothing.
class TfBevaredeKopier : public TfGABaseDialog {
    Q_OBJECT

  public:
    TfBevaredeKopier(QWidget* parent, const std::string& caption, const std::string& text,
                     const std::vector<std::string>& items);
    int Choice() const;

    QListWidget* lbKopier;
    QPushButton* LaegTilbageBtn;
    QPushButton* CancelBtn;

  protected:
    void showEvent(QShowEvent* e) override;
};

// The kept-copy port: a TfBevaredeKopier over the active window.
class QtKeptCopyChooser : public KeptCopyChooser {
  public:
    std::optional<int> Choose(const std::string& caption, const std::string& text,
                              const std::vector<std::string>& items) override;
};

}  // namespace lyro::app
