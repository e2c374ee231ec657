#pragma once
// The windows of the developer menu (shown with "/test") and its two views in the main
// window's second tree: TfTest runs the calculation harness (bridge/dlltest.h) for the open
// customer a number of times and lists each call; TfDllMemo shows a text, the library's text
// log or the record-size comparison; TfXMLMemo shows a saved XML call log; the transfer-field
// view and the share-limit view fill a tree from the text trees of bridge/transferview.h. The
// rules are in the bridge and app/core/devtest.h; these only show and forward.
#include <array>
#include <functional>
#include <string>

#include "bridge/dlltest.h"
#include "window/basedlg.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace lyro {
class TCallDll;
class TKunde;
struct RO2009Api;
}  // namespace lyro

namespace lyro::app {

// The harness window ("Test alle"): the page "Testudvalg" with the repetitions and the tests to
// run, the page "Resultat" with one line per call. The main window creates it with the open
// customer (not owned), shows it modally and frees it. The calls go to the installed
// calculation wrapper.
class TfTest : public TfGABaseDialog {
    Q_OBJECT
  public:
    explicit TfTest(TKunde* kunde, QWidget* parent = nullptr);

    // "Test": shows "Resultat" and runs the selection as many times as the edit says; a text
    // that is no whole number is reported and nothing runs.
    void btnTestClick();
    // One run (the hidden "Test Alle"): the memo emptied when "Overskriv" is ticked, then the
    // header, the sections and the total.
    void btnTestAlleClick();
    // The tests ticked and whether they cover every paper.
    TDllTestSelection Selection() const;

    QTabWidget* pcTest;
    QWidget* tsTestudvalg;
    QWidget* tsResultat;
    QLabel* labForklaring;
    QLineEdit* eAntal;
    // The test boxes in the harness's order (TDllTestKind).
    std::array<QCheckBox*, kDllTestCount> cbTests{};
    QCheckBox* cbAktieModul;
    QCheckBox* cbObligationModul;
    QCheckBox* cbTestAlle;
    QCheckBox* cbFoerstePapir;
    QCheckBox* cbOverskriv;
    QPlainTextEdit* memResultat;
    QFrame* pnlBottom;
    QLabel* labProgress;
    QPushButton* btnTest;
    QPushButton* btnTestAlle;

  private:
    void AddLine(const std::string& entry);
    QWidget* BuildSelectionPage();

    TKunde* kunde_;
};

// The text window: a memo in "Courier New" filling the window; Escape or a right-button click
// in the memo closes it. Its caption is "fDllMemo" unless the caller sets another.
class TfDllMemo : public TfGABaseDialog {
    Q_OBJECT
  public:
    explicit TfDllMemo(QWidget* parent = nullptr);

    // Empties the memo and shows the text.
    void ShowText(const std::string& text);
    // Shows the lines of "1DLLLOG.TXT" in the current folder (an empty one is made when there
    // is none); an unreadable log raises EInOutError to the caller.
    void ShowLogFile();
    // The program's and the library's record sizes side by side; the caption tells whether
    // they all agree (mismatches are marked with "*").
    void RecordSizeTest(const RO2009Api& api);

    QPlainTextEdit* Memo;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

// The XML log window "fXMLMemo", centred on the main window; Escape in the memo closes it.
class TfXMLMemo : public TfGABaseDialog {
    Q_OBJECT
  public:
    explicit TfXMLMemo(QWidget* parent = nullptr);

    // Fills the memo with the file's lines. A file that cannot be read raises EInOutError
    // (code 2 when it does not exist); the caller then does not show the window.
    void LoadFromFile(const std::string& fileName);

    QPlainTextEdit* Memo;
};

// --- The developer views in the main window's second tree (TreeViewDllSkatkald) ---

// What the transfer-field view asks of the main window.
struct TransferFieldsHooks {
    // The Save command (writes both transfer blocks): false when the save failed and has told
    // the user why, which ends the view with no message of its own; an exception ends the view.
    std::function<bool()> SaveCustomer;
    // Brings the panel holding the tree (pnlEmpty) to the front.
    std::function<void()> ShowEmptyPanel;
};

// "Zira/Nq test" without the expansion: runs the customer's limit check, saves the customer, brings
// the tree's panel to the front, empties the tree and fills it with the transfer blocks read back
// from the customer file. A failure after the limit check shows "Der er sket en fejl! Prøv at
// gemme filen før du ønsker at få vist Zira og NQ felter." over the main window, except a save
// that has told its own failure; the nodes made before stay.
void ShowTransferFieldsTree(QTreeWidget* tree, TCallDll* dll, TKunde& kunde,
                            const TransferFieldsHooks& hooks);
// "Zira/Nq test": ShowTransferFieldsTree, then the tree's first node expanded with all the
// nodes below it.
void SkatNqTest(QTreeWidget* tree, TCallDll* dll, TKunde& kunde, const TransferFieldsHooks& hooks);
// "Se aktiegrænse struktur": brings the tree's panel to the front, empties the tree and shows
// the customer's share-limit structure under one expanded root.
void ShowAktieGraenserTree(QTreeWidget* tree, const TKunde& kunde,
                           const std::function<void()>& showEmptyPanel);

}  // namespace lyro::app
