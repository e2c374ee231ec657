// The printer setup dialog on the scripted printing system.
#include "print/qt/printersetupdlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <optional>

#include "print/engine/kvprint.h"
#include "print/engine/prtglo.h"
#include "print/engine/scriptedprinter.h"
#include "print/qt/testing/keys.h"
#include "print/qt/testing/qtapp.h"
#include "window/testing/modal.h"
#include "window/testing/tabchain.h"

namespace lyro {
namespace {

// Runs the printer setup dialog against three scripted printers and checks what reaches the
// engine's global Printer(). Each test hands Run a callback that works the open window and closes
// it through one of its buttons. The tests then compare Run's result and the printer's state with
// what was chosen. Cases cover OK, Annuller, the window's placement and use by keyboard alone.
class SetupDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::EnsureQtApp();
        backend = std::make_shared<ScriptedPrinterBackend>(
            std::vector<std::string>{"Laser", "Farve", "PDF-fil"}, "Laser");
        installedBackend.emplace(backend);
    }
    void TearDown() override {
        // Ends the backend's installation before the engine is reset; held in an optional, it can
        // end here rather than when the fixture is destroyed.
        installedBackend.reset();
        ResetPrintEngineForTesting();
    }
    // Runs the dialog; `act` gets the open window and closes it.
    bool Run(std::function<void(QWidget*)> act) {
        // Must be registered before RunPrinterSetup, which returns only once the callback has
        // closed the window.
        testing::OnNextModal(act, "the printer choice");
        return RunPrinterSetup();
    }
    std::shared_ptr<ScriptedPrinterBackend> backend;
    std::optional<ScopedPrinterBackend> installedBackend;
};

TEST_F(SetupDialogTest, OkOnAnotherEntrySelectsItWithTheChosenOrientation) {
    QPoint placed;
    const bool ok = Run([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Printervalg");
        auto* list = w->findChild<QListWidget*>("lbPrintere");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 3);
        EXPECT_EQ(list->currentRow(), 0) << "the current printer is marked";
        EXPECT_TRUE(w->findChild<QRadioButton*>("rbStaaende")->isChecked());
        placed = w->pos();
        list->setCurrentRow(2);
        w->findChild<QRadioButton*>("rbLiggende")->setChecked(true);
        w->findChild<QPushButton*>("btnOK")->click();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Printer().CurrentIndex(), 2);
    EXPECT_EQ(Printer().PaperOrientation(), TPrinterOrientation::poLandscape);
    EXPECT_EQ(Printer().PrintableWidth(), 7016);
}

TEST_F(SetupDialogTest, AnnullerChangesNothing) {
    // Starts away from the default Laser at index 0, so a cancelled choice of row 0 that still
    // took effect would show.
    Printer().SelectIndex(1);
    const bool ok = Run([](QWidget* w) {
        w->findChild<QListWidget*>("lbPrintere")->setCurrentRow(0);
        w->findChild<QRadioButton*>("rbLiggende")->setChecked(true);
        w->findChild<QPushButton*>("btnAnnuller")->click();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(Printer().CurrentIndex(), 1);
    EXPECT_EQ(Printer().PaperOrientation(), TPrinterOrientation::poPortrait);
}

TEST_F(SetupDialogTest, TheWindowIsCentredAcrossAndAThirdDown) {
    // A third of the spare height goes above: (1000 - 300) / 2 = 350 and (800 - 200) / 3 = 200.
    EXPECT_EQ(TfPrinterSetup::PlaceOnScreen(QRect(0, 0, 1000, 800), QSize(300, 200)),
              QPoint(350, 200));
    // 701 / 2 = 350.5 and 601 / 3 = 200.33 both drop their fractions.
    EXPECT_EQ(TfPrinterSetup::PlaceOnScreen(QRect(0, 0, 1001, 801), QSize(300, 200)),
              QPoint(350, 200))
        << "quotients truncated";
    QPoint placed, expected;
    Run([&](QWidget* w) {
        placed = w->frameGeometry().topLeft();
        // Worked out while the window is open, from its own screen and its size with the frame.
        expected =
            TfPrinterSetup::PlaceOnScreen(w->screen()->geometry(), w->frameGeometry().size());
        w->findChild<QPushButton*>("btnAnnuller")->click();
    });
    EXPECT_EQ(placed, expected);
}

// By the keyboard alone: Tab walks the list, the orientation and the buttons in the order shown;
// the arrows choose the printer and the orientation, and Space on OK takes them.
TEST_F(SetupDialogTest, ChosenByKeysAlone) {
    const bool ok = Run([](QWidget* w) {
        ASSERT_TRUE(testing::Activate(*w));
        ASSERT_EQ(testing::FocusedName(), "lbPrintere");
        // The two orientation buttons share one tab stop, the checked one, so rbLiggende is absent
        // from the chain.
        EXPECT_EQ(testing::TabChain(),
                  (std::vector<std::string>{"lbPrintere", "rbStaaende", "btnOK", "btnAnnuller"}));
        // Two steps down from row 0 reach row 2, the last of the three printers.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        ASSERT_TRUE(testing::TabTo("rbStaaende"));
        // An arrow key within the radio group moves the focus and the check together, here to
        // rbLiggende.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        ASSERT_TRUE(testing::TabTo("btnOK"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Printer().CurrentIndex(), 2);
    EXPECT_EQ(Printer().PaperOrientation(), TPrinterOrientation::poLandscape);
}

}  // namespace
}  // namespace lyro
