// The print windows "Vis udskrift", "Printervalg" and the header/footer editor reopen where
// they were closed: each window closed after a move comes back at that place.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <memory>
#include <optional>

#include "print/engine/components/progprint.h"
#include "print/engine/headfoot/printdlg.h"
#include "print/engine/kvprint.h"
#include "print/engine/scriptedprinter.h"
#include "print/qt/headfootdlg.h"
#include "print/qt/preview.h"
#include "print/qt/printersetupdlg.h"
#include "print/qt/testing/qtapp.h"

namespace lyro {
namespace {

class WindowPositionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::EnsureQtApp();
        installedBackend.emplace(backend);
        print.SetViewer(&viewer);
        print.OnCreatePrint = [](TProgPrint& p) {
            p.AddText("Side 1");
            p.EndLine();
        };
        headFoot = CreateFormPrintHeaderDlg();
    }
    void TearDown() override {
        installedBackend.reset();
        ResetPrintEngineForTesting();
    }

    std::shared_ptr<ScriptedPrinterBackend> backend = std::make_shared<ScriptedPrinterBackend>();
    std::optional<ScopedPrinterBackend> installedBackend;
    TProgPrint print;
    TViewPrint viewer;
    std::unique_ptr<TPrintHeaderDlg> headFoot;
};

TEST_F(WindowPositionTest, EachPrintWindowReopensWhereItWasClosed) {
    struct Case {
        const char* title;
        std::function<std::unique_ptr<QDialog>()> make;
    };
    const Case cases[] = {
        {"Vis udskrift", [this] { return std::make_unique<TViewForm>(viewer); }},
        {"Printervalg", [] { return std::make_unique<TfPrinterSetup>(); }},
        {"Definition af toptekster",
         [this] { return std::make_unique<TfHeaderFooterDlg>(*headFoot); }},
    };
    int offset = 0;
    for (const Case& c : cases) {
        const QPoint closedAt(111 + offset, 133 + offset);
        offset += 17;
        QPoint firstPlace;
        {
            std::unique_ptr<QDialog> w = c.make();
            EXPECT_EQ(w->windowTitle(), c.title);
            w->show();
            firstPlace = w->pos();
            // Small enough to stand whole on the screen there (a window that would reach over
            // the screen's edge is brought onto it when it opens).
            w->resize(w->size().boundedTo(QSize(400, 300)));
            w->move(closedAt);
        }
        ASSERT_NE(firstPlace, closedAt) << c.title;
        std::unique_ptr<QDialog> again = c.make();
        again->show();
        EXPECT_EQ(again->pos(), closedAt) << c.title;
    }
}

}  // namespace
}  // namespace lyro
