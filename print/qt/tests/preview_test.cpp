// The preview window, offscreen: button states and the page label through navigation, the
// two-page mode and the zoom steps, the results of Preview, clicks and keys, a build that
// raises, the dump button, and a grabbed picture showing the page's text.
#include "print/qt/preview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fstream>
#include <optional>

#include "print/engine/components/progprint.h"
#include "print/engine/kvprint.h"
#include "print/engine/scriptedprinter.h"
#include "print/engine/transobj.h"
#include "print/qt/testing/qtapp.h"

namespace lyro {
namespace {

class PreviewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::EnsureQtApp();
        installedBackend.emplace(backend);
        print.SetViewer(&viewer);
        print.OnCreatePrint = [this](TProgPrint& p) {
            for (int i = 1; i <= pages; ++i) {
                p.SetFontSize(14);
                p.AddText("Side nummer " + std::to_string(i));
                p.EndLine();
                if (i < pages) p.EndPage();
            }
        };
    }
    void TearDown() override {
        form.reset();
        installedBackend.reset();
        ResetPrintEngineForTesting();
    }
    // Shows the window (not modal) and lets it paint once: the document is built.
    TViewForm& Open() {
        form = std::make_unique<TViewForm>(viewer);
        form->resize(800, 600);
        form->show();
        (void)form->grab();
        return *form;
    }
    // Preview without a viewer only clears the built state: the next window builds anew.
    void Unbuild() {
        print.SetViewer(nullptr);
        print.Preview();
        print.SetViewer(&viewer);
    }
    QPushButton* Button(const char* name) { return form->findChild<QPushButton*>(name); }
    QString Label() { return form->findChild<QLabel*>("Panel1")->text(); }
    void Press(const char* name) { Button(name)->click(); }

    std::shared_ptr<ScriptedPrinterBackend> backend = std::make_shared<ScriptedPrinterBackend>();
    std::optional<ScopedPrinterBackend> installedBackend;
    TProgPrint print;
    TViewPrint viewer;
    int pages = 1;
    std::unique_ptr<TViewForm> form;
};

TEST_F(PreviewTest, OnePageDisablesNavigationAndTwoPages) {
    Open();
    EXPECT_EQ(print.PageCount(), 1);
    EXPECT_FALSE(Button("PrevBtn")->isEnabled());
    EXPECT_FALSE(Button("NextBtn")->isEnabled());
    EXPECT_FALSE(Button("TwoPagesBtn")->isEnabled());
    EXPECT_FALSE(Button("ZoomOutBtn")->isEnabled());
    EXPECT_TRUE(Button("ZoomInBtn")->isEnabled());
    EXPECT_EQ(Label(), "Side 1 / 1");
    EXPECT_EQ(form->windowTitle(), "Vis udskrift");
    EXPECT_EQ(form->property("HelpContext").toInt(), 91200);
    const std::vector<std::pair<const char*, const char*>> captions = {
        {"PrevBtn", "&Forrige"}, {"NextBtn", "&Næste"},     {"TwoPagesBtn", "2 sider"},
        {"PrintBtn", "Udskriv"}, {"ZoomInBtn", "Zoom ind"}, {"ZoomOutBtn", "Zoom ud"},
    };
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(Button(name)->text(), QString::fromUtf8(caption)) << name;
    for (const char* name : {"ProPanel1", "KVClose1", "ScrollBox1", "PaintBox1", "ProPanel2",
                             "TxtButton", "Panel2", "Panel3"})
        EXPECT_NE(form->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_FALSE(form->findChild<QToolButton*>("TxtButton")->isVisibleTo(form.get()))
        << "only with DebugOn";
}

TEST_F(PreviewTest, TwoPageModeWalksInPairs) {
    pages = 5;
    Open();
    viewer.SetPage(2);
    Press("TwoPagesBtn");
    EXPECT_EQ(Button("TwoPagesBtn")->text(), "1 side");
    EXPECT_EQ(Label(), "Side 3+4 / 5");
    EXPECT_TRUE(Button("NextBtn")->isEnabled()) << "2 + 2 < 5";
    Press("NextBtn");
    EXPECT_EQ(Label(), "Side 5 / 5");
    EXPECT_FALSE(Button("NextBtn")->isEnabled());
    EXPECT_TRUE(Button("PrevBtn")->isEnabled());
    Press("PrevBtn");
    EXPECT_EQ(viewer.Page(), 2);

    Press("TwoPagesBtn");  // back to one page
    EXPECT_EQ(Button("TwoPagesBtn")->text(), "2 sider");
    viewer.SetPage(3);
    Press("TwoPagesBtn");
    EXPECT_EQ(viewer.Page(), 2) << "pairs start at even indices";
    viewer.SetPage(99);
    EXPECT_EQ(viewer.Page(), 4);
    viewer.SetPage(-3);
    EXPECT_EQ(viewer.Page(), 0);
}

TEST_F(PreviewTest, ZoomStepsOneToEight) {
    struct Case {
        int pages;
        bool twoPagesAfter;
    };
    for (const Case& k : {Case{5, true}, Case{1, false}}) {
        pages = k.pages;
        Unbuild();
        Open();
        for (int i = 0; i < 7; ++i) Press("ZoomInBtn");
        EXPECT_EQ(form->Zoom(), 8);
        EXPECT_FALSE(Button("ZoomInBtn")->isEnabled());
        EXPECT_FALSE(Button("TwoPagesBtn")->isEnabled());
        EXPECT_EQ(print.Mapping()->GetZoom(), 8u);
        int32_t w = 0, h = 0;
        ASSERT_TRUE(print.Mapping()->GetZoomedPageSize(w, h));
        EXPECT_EQ(form->findChild<QWidget*>("PaintBox1")->size(), QSize(w, h))
            << "the surface holds the zoomed page";
        Press("ZoomInBtn");
        EXPECT_EQ(form->Zoom(), 8);
        for (int i = 0; i < 7; ++i) Press("ZoomOutBtn");
        EXPECT_EQ(form->Zoom(), 1);
        EXPECT_FALSE(form->Zoomed());
        EXPECT_FALSE(Button("ZoomOutBtn")->isEnabled());
        EXPECT_EQ(Button("TwoPagesBtn")->isEnabled(), k.twoPagesAfter) << k.pages << " pages";
        form.reset();
    }
}

TEST_F(PreviewTest, ZoomInLeavesTwoPageMode) {
    pages = 3;
    Open();
    Press("TwoPagesBtn");
    ASSERT_TRUE(form->TwoPages());
    Press("ZoomInBtn");
    EXPECT_FALSE(form->TwoPages());
    EXPECT_EQ(Button("TwoPagesBtn")->text(), "2 sider");
    EXPECT_FALSE(print.Mapping()->TwoPages);
}

TEST_F(PreviewTest, ClicksZoomAroundThePointAndKeysScroll) {
    pages = 2;
    Open();
    QWidget* surface = form->findChild<QWidget*>("PaintBox1");
    auto* scroll = form->findChild<QScrollArea*>("ScrollBox1");
    const TPageSlot slot = print.Mapping()->PageSlots[0];
    // The middle of the page in surface pixels (the page slot through the canvas mapping).
    const CanvasPoint mid = form->PageCanvas().Mapping().ToDevice(
        {slot.Left + slot.Width / 2, slot.Top + slot.Height / 2});
    QTest::mouseClick(surface, Qt::RightButton, {}, QPoint(mid.x, mid.y));
    EXPECT_EQ(form->Zoom(), 1) << "right click at the whole page does nothing";
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(mid.x, mid.y));
    EXPECT_EQ(form->Zoom(), 2);
    EXPECT_TRUE(form->Zoomed());
    EXPECT_TRUE(Button("ZoomOutBtn")->isEnabled());
    EXPECT_FALSE(Button("TwoPagesBtn")->isEnabled());
    (void)form->grab();  // the skipped paint
    QApplication::processEvents();
    (void)form->grab();
    QScrollBar* v = scroll->verticalScrollBar();
    ASSERT_GT(v->maximum(), 0);
    const int expected =
        static_cast<int>(surface->height() * 0.5 - scroll->viewport()->height() / 2.0);
    EXPECT_NEAR(v->value(), std::clamp(expected, 0, v->maximum()), surface->height() / 50 + 1)
        << "the click lies in the middle of the view";

    v->setValue(0);
    QTest::keyClick(form.get(), Qt::Key_PageDown);
    EXPECT_EQ(v->value(), std::min(v->maximum(), scroll->viewport()->height() * 9 / 10));
    QTest::keyClick(form.get(), Qt::Key_Up);
    EXPECT_EQ(v->value(), std::min(v->maximum(), scroll->viewport()->height() * 9 / 10) -
                              scroll->viewport()->height() / 10);
    v->setValue(v->maximum());
    QTest::keyClick(form.get(), Qt::Key_PageDown);
    EXPECT_EQ(v->value(), v->maximum()) << "kept within the range";

    QTest::mouseClick(surface, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(form->Zoom(), 1);
    EXPECT_FALSE(form->Zoomed());
}

TEST_F(PreviewTest, PreviewResults) {
    viewer.DebugOn = true;
    const auto runWith = [&](const char* button) {
        QTimer::singleShot(0, [button] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<TViewForm*>(w)) {
                    (void)f->grab();
                    EXPECT_TRUE(f->findChild<QToolButton*>("TxtButton")->isVisibleTo(f));
                    f->findChild<QPushButton*>(button)->click();
                }
        });
        return print.Preview();
    };
    EXPECT_EQ(runWith("KVClose1"), 1);
    EXPECT_EQ(runWith("PrintBtn"), 2);
    EXPECT_EQ(viewer.Form(), nullptr);
    EXPECT_EQ(print.Mapping(), nullptr) << "the mapping went with the window";
    print.SetViewer(nullptr);
    EXPECT_EQ(print.Preview(), 3);
}

TEST_F(PreviewTest, ABuildThatRaisesClosesTheWindowAndPassesOn) {
    bool fail = true;
    print.OnCreatePrint = [&](TProgPrint& p) {
        p.AddText("x");
        if (fail) throw Exception("fejl i rapporten");
    };
    const auto open = [] {
        QTimer::singleShot(0, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<TViewForm*>(w)) {
                    (void)f->grab();
                    QApplication::processEvents();
                    if (f->isVisible()) f->findChild<QPushButton*>("KVClose1")->click();
                }
        });
    };
    open();
    EXPECT_THROW(print.Preview(), Exception);
    EXPECT_FALSE(Printer().IsPrinting());
    EXPECT_FALSE(print.Active());
    fail = false;
    open();
    EXPECT_EQ(print.Preview(), 1);
}

TEST_F(PreviewTest, DumpButtonWritesTheViewersDebugFile) {
    QTemporaryDir dir;
    viewer.DebugOn = true;
    viewer.SetDebugFile(dir.filePath("dump.txt").toStdString());
    Open();
    form->findChild<QToolButton*>("TxtButton")->click();
    std::ifstream in(dir.filePath("dump.txt").toStdString());
    EXPECT_TRUE(in.good());
}

TEST_F(PreviewTest, TheGrabbedPageShowsDarkTextInsideThePage) {
    Open();
    testing::OutputFolder dir;
    const QString file = dir.filePath("preview.png");
    ASSERT_TRUE(form->findChild<QWidget*>("PaintBox1")->grab().save(file));
    const QImage image = QImage(file).convertToFormat(QImage::Format_RGB32);
    const TPageSlot slot = print.Mapping()->PageSlots[0];
    const CanvasPoint a = form->PageCanvas().Mapping().ToDevice({slot.Left, slot.Top});
    const CanvasPoint b =
        form->PageCanvas().Mapping().ToDevice({slot.Left + slot.Width, slot.Top + slot.Height});
    ASSERT_GT(b.x - a.x, 100);
    EXPECT_NEAR(double(b.x - a.x) / (b.y - a.y), 210.0 / 297.0, 0.02)
        << "the page keeps its proportions";
    EXPECT_EQ(image.pixelColor(a.x + 2, b.y - 3), QColor(Qt::white)) << "the page is white";
    int dark = 0;
    for (int y = a.y; y < b.y; ++y)
        for (int x = a.x; x < b.x; ++x)
            if (qGray(image.pixel(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 20) << "the text is drawn on the page";
    EXPECT_LT(image.pixelColor(1, 1).lightness(), 250)
        << "outside the page the surface is not white";
}

}  // namespace
}  // namespace lyro
