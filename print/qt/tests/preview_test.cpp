// The preview window, offscreen: button states and the page label through navigation, the
// two-page mode and the zoom steps, the results of Preview, clicks and keys, a build that
// raises, the dump button, and a grabbed picture showing the page's text; the window by the
// keyboard alone: the Tab chain of its buttons, Space and Enter pressing them, and a preview
// printed to PDF-fil from Udskriv and from the print key.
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
#include "print/qt/testing/keys.h"
#include "print/qt/testing/pdfprinter.h"
#include "print/qt/testing/pdftext.h"
#include "print/qt/testing/qtapp.h"
#include "window/testing/modal.h"
#include "window/testing/qttestmain.h"
#include "window/testing/tabchain.h"
#include "window/testing/windowchecks.h"

namespace lyro {
namespace {

class PreviewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::EnsureQtApp();
        installedBackend.emplace(backend);
        print.SetViewer(&viewer);
        // The handler reads pages when a build runs, not when it is installed, so a test can
        // change the count between builds.
        print.OnCreatePrint = [this](TProgPrint& p) {
            for (int i = 1; i <= pages; ++i) {
                p.SetFontSize(14);
                p.AddText("Side nummer " + std::to_string(i));
                p.EndLine();
                // EndPage comes between pages and not after the last: pages = 3 gives two calls
                // and three pages, without an empty fourth.
                if (i < pages) p.EndPage();
            }
        };
    }
    // The window goes first, while the viewer and print job it was made from still exist. The
    // backend is removed next, and the engine state is reset last.
    void TearDown() override {
        form.reset();
        installedBackend.reset();
        ResetPrintEngineForTesting();
    }
    // Shows the window (not modal) and lets it paint once: the document is built.
    TViewForm& Open() {
        // The new window is constructed before the assignment destroys an old one. Tests that open
        // several in a loop therefore reset form at the end of each round, so that two windows
        // never share the viewer.
        form = std::make_unique<TViewForm>(viewer);
        form->resize(800, 600);
        form->show();
        (void)form->grab();
        return *form;
    }
    // Preview without a viewer only clears the built state: the next window builds anew.
    void Unbuild() {
        // With no viewer attached, Preview returns at once instead of opening a modal window. The
        // viewer is put back for the next Open.
        print.SetViewer(nullptr);
        print.Preview();
        print.SetViewer(&viewer);
    }
    // Finds push buttons only. TxtButton is a QToolButton, so this would return null for it and
    // the tests look it up themselves.
    QPushButton* Button(const char* name) { return form->findChild<QPushButton*>(name); }
    QString Label() { return form->findChild<QLabel*>("Panel1")->text(); }
    // click() does nothing on a disabled button, which lets a test press past the end of a range
    // and check that the state holds.
    void Press(const char* name) { Button(name)->click(); }

    std::shared_ptr<ScriptedPrinterBackend> backend = std::make_shared<ScriptedPrinterBackend>();
    // Optional, so that a test can remove the scripted backend early and print through another
    // printer. The reset in TearDown is then a no-op.
    std::optional<ScopedPrinterBackend> installedBackend;
    TProgPrint print;
    TViewPrint viewer;
    int pages = 1;
    std::unique_ptr<TViewForm> form;
};

// With one page there is nowhere to go and no pair to show, and zoom starts at its lowest step, so
// of the navigation and zoom buttons just ZoomInBtn is enabled.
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
    // isVisibleTo asks whether the button would show if the form did, so the answer tells a hidden
    // button from a hidden window.
    EXPECT_FALSE(form->findChild<QToolButton*>("TxtButton")->isVisibleTo(form.get()))
        << "only with DebugOn";
}

TEST_F(PreviewTest, TwoPageModeWalksInPairs) {
    pages = 5;
    Open();
    // Page indices count from 0 while the label counts from 1: index 2 in two-page mode reads
    // "Side 3+4".
    viewer.SetPage(2);
    Press("TwoPagesBtn");
    EXPECT_EQ(Button("TwoPagesBtn")->text(), "1 side");
    EXPECT_EQ(Label(), "Side 3+4 / 5");
    EXPECT_TRUE(Button("NextBtn")->isEnabled()) << "2 + 2 < 5";
    // A step moves by two, from index 2 to 4. The last of five pages has no partner, so the label
    // names one page.
    Press("NextBtn");
    EXPECT_EQ(Label(), "Side 5 / 5");
    EXPECT_FALSE(Button("NextBtn")->isEnabled());
    EXPECT_TRUE(Button("PrevBtn")->isEnabled());
    Press("PrevBtn");
    EXPECT_EQ(viewer.Page(), 2);

    Press("TwoPagesBtn");  // back to one page
    EXPECT_EQ(Button("TwoPagesBtn")->text(), "2 sider");
    // Index 3 is allowed for a single page. Turning on two-page mode rounds it down to 2, the
    // start of its pair.
    viewer.SetPage(3);
    Press("TwoPagesBtn");
    EXPECT_EQ(viewer.Page(), 2) << "pairs start at even indices";
    // Out-of-range pages are clamped: 99 becomes 4, the last index of five pages, and -3 becomes
    // 0.
    viewer.SetPage(99);
    EXPECT_EQ(viewer.Page(), 4);
    viewer.SetPage(-3);
    EXPECT_EQ(viewer.Page(), 0);
}

// Walks the whole zoom range up and down, once with several pages and once with one, because the
// page count decides whether TwoPagesBtn comes back at zoom 1.
TEST_F(PreviewTest, ZoomStepsOneToEight) {
    struct Case {
        int pages;
        bool twoPagesAfter;
    };
    for (const Case& k : {Case{5, true}, Case{1, false}}) {
        pages = k.pages;
        // Without this the second case would meet the five pages already built for the first.
        Unbuild();
        Open();
        // Seven presses take the zoom from 1 to 8, where the button must disable itself.
        for (int i = 0; i < 7; ++i) Press("ZoomInBtn");
        EXPECT_EQ(form->Zoom(), 8);
        EXPECT_FALSE(Button("ZoomInBtn")->isEnabled());
        EXPECT_FALSE(Button("TwoPagesBtn")->isEnabled());
        EXPECT_EQ(print.Mapping()->GetZoom(), 8u);
        int32_t w = 0, h = 0;
        ASSERT_TRUE(print.Mapping()->GetZoomedPageSize(w, h));
        EXPECT_EQ(form->findChild<QWidget*>("PaintBox1")->size(), QSize(w, h))
            << "the surface holds the zoomed page";
        // One press beyond the top: the zoom must stay at 8.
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

// Zooming shows one page, so the first step must clear the mode in both the window and the mapping
// that lays out the pages, and turn the button's caption back.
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
    // Copied while the whole page is shown. The click point is worked out from this layout, before
    // the zoom changes it.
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
    // Lets pending events run between the two grabs, so the scroll bar is read after the window
    // has caught up with the new zoom.
    QApplication::processEvents();
    (void)form->grab();
    QScrollBar* v = scroll->verticalScrollBar();
    ASSERT_GT(v->maximum(), 0);
    // The click was halfway down the page, so half the surface height less half the view height
    // centres it. With a surface of 1100 and a view of 500 that is 550 - 250 = 300, and the
    // tolerance is 1100 / 50 + 1 = 23.
    const int expected =
        static_cast<int>(surface->height() * 0.5 - scroll->viewport()->height() / 2.0);
    EXPECT_NEAR(v->value(), std::clamp(expected, 0, v->maximum()), surface->height() / 50 + 1)
        << "the click lies in the middle of the view";

    v->setValue(0);
    QTest::keyClick(form.get(), Qt::Key_PageDown);
    // PageDown moves nine tenths of the view and Up one tenth back. In a view of 500 that is 450,
    // then 400. If the range ends at 300, PageDown stops there and Up gives 250.
    EXPECT_EQ(v->value(), std::min(v->maximum(), scroll->viewport()->height() * 9 / 10));
    QTest::keyClick(form.get(), Qt::Key_Up);
    EXPECT_EQ(v->value(), std::min(v->maximum(), scroll->viewport()->height() * 9 / 10) -
                              scroll->viewport()->height() / 10);
    v->setValue(v->maximum());
    QTest::keyClick(form.get(), Qt::Key_PageDown);
    EXPECT_EQ(v->value(), v->maximum()) << "kept within the range";

    // At zoom 2 a right click steps back out, and reaching 1 also ends the zoomed state.
    QTest::mouseClick(surface, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(form->Zoom(), 1);
    EXPECT_FALSE(form->Zoomed());
}

TEST_F(PreviewTest, PreviewResults) {
    viewer.DebugOn = true;
    // Preview blocks until its window closes, so the click is queued first and runs inside the
    // modal loop. It finds the window among the top-level widgets and grabs it, which builds the
    // document before the button is pressed.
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
    // The close button answers 1, the print button 2, and a preview without a viewer 3.
    EXPECT_EQ(runWith("KVClose1"), 1);
    EXPECT_EQ(runWith("PrintBtn"), 2);
    EXPECT_EQ(viewer.Form(), nullptr);
    EXPECT_EQ(print.Mapping(), nullptr) << "the mapping went with the window";
    print.SetViewer(nullptr);
    EXPECT_EQ(print.Preview(), 3);
}

TEST_F(PreviewTest, ABuildThatRaisesClosesTheWindowAndPassesOn) {
    // Captured by reference, so clearing it later lets the same handler build without raising.
    bool fail = true;
    print.OnCreatePrint = [&](TProgPrint& p) {
        p.AddText("x");
        if (fail) throw Exception("fejl i rapporten");
    };
    // Serves both runs. The grab triggers the build; when that raises, the window closes itself
    // and the visibility check skips the click. When it succeeds, the window is still open and
    // must be closed here, or Preview would not return.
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
    // The exception is raised during a paint inside the modal loop, yet must come out of Preview
    // to its caller, with neither the printer nor the print job left active.
    EXPECT_THROW(print.Preview(), Exception);
    EXPECT_FALSE(Printer().IsPrinting());
    EXPECT_FALSE(print.Active());
    fail = false;
    // A failed build must not spoil the next one: the same print job now opens normally and is
    // closed by the button.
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
    // Shows that the file exists and can be opened, not what it holds: a stream on an empty file
    // is good too.
    EXPECT_TRUE(in.good());
}

TEST_F(PreviewTest, TheGrabbedPageShowsDarkTextInsideThePage) {
    Open();
    testing::OutputFolder dir;
    const QString file = dir.filePath("preview.png");
    ASSERT_TRUE(form->findChild<QWidget*>("PaintBox1")->grab().save(file));
    // A fixed 32-bit format makes the pixel values below independent of how the PNG was stored.
    const QImage image = QImage(file).convertToFormat(QImage::Format_RGB32);
    const TPageSlot slot = print.Mapping()->PageSlots[0];
    // The page's corners go through the canvas mapping, since slots are in page layout units and
    // the image is in pixels. a is the top left corner and b the bottom right.
    const CanvasPoint a = form->PageCanvas().Mapping().ToDevice({slot.Left, slot.Top});
    const CanvasPoint b =
        form->PageCanvas().Mapping().ToDevice({slot.Left + slot.Width, slot.Top + slot.Height});
    // Guards the ratio below: on a very small page, rounding to whole pixels would swamp the
    // tolerance.
    ASSERT_GT(b.x - a.x, 100);
    // A4 upright is 210 / 297, about 0.707, so widths from 0.687 to 0.727 of the height pass.
    EXPECT_NEAR(double(b.x - a.x) / (b.y - a.y), 210.0 / 297.0, 0.02)
        << "the page keeps its proportions";
    // A point just inside the lower left corner, a few pixels clear of the page's edge.
    EXPECT_EQ(image.pixelColor(a.x + 2, b.y - 3), QColor(Qt::white)) << "the page is white";
    int dark = 0;
    // Counts pixels with a grey value below 100, within the page alone, so a dark surround cannot
    // pass for text.
    for (int y = a.y; y < b.y; ++y)
        for (int x = a.x; x < b.x; ++x)
            if (qGray(image.pixel(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 20) << "the text is drawn on the page";
    EXPECT_LT(image.pixelColor(1, 1).lightness(), 250)
        << "outside the page the surface is not white";
}

// --- by the keyboard alone ---------------------------------------------------------------

TEST_F(PreviewTest, TabReachesEveryEnabledButtonInTheOrderShown) {
    struct Case {
        int pages;
        bool debug;
        std::vector<std::string> chain;  // from the focus the window starts with
    };
    // Disabled buttons are skipped by Tab: on the first page PrevBtn and ZoomOutBtn are missing
    // from the chain, and with a single page NextBtn and TwoPagesBtn are as well.
    const std::vector<Case> cases = {
        {3, true, {"NextBtn", "TwoPagesBtn", "PrintBtn", "ZoomInBtn", "KVClose1", "TxtButton"}},
        // One page: the focus starts on Zoom ind, not on Udskriv, so Enter does not print.
        {1, false, {"ZoomInBtn", "KVClose1", "PrintBtn"}},
    };
    for (const Case& k : cases) {
        pages = k.pages;
        viewer.DebugOn = k.debug;
        Unbuild();
        Open();
        // The window must be active before the chain is walked, since keyboard focus belongs to
        // the active window.
        ASSERT_TRUE(testing::Activate(*form));
        EXPECT_EQ(lyro::testing::TabChain(), k.chain) << k.pages << " pages";
        std::vector<std::string> back = k.chain;
        // Walking backwards starts at the same button, so the first name stays and the rest turn
        // round: ZoomInBtn, KVClose1, PrintBtn becomes ZoomInBtn, PrintBtn, KVClose1.
        std::reverse(back.begin() + 1, back.end());
        EXPECT_EQ(lyro::testing::BacktabChain(), back) << k.pages << " pages";
        EXPECT_TRUE(lyro::testing::KeysClaimedTwice(form.get()).empty());
        form.reset();
    }
}

TEST_F(PreviewTest, SpaceAndEnterPressTheNavigationZoomAndTwoPageButtons) {
    pages = 3;
    Open();
    ASSERT_TRUE(testing::Activate(*form));
    // Each step: Tab to the button, press the key, then what the window shows.
    struct Step {
        const char* button;
        Qt::Key key;
        const char* label;
        int zoom;
        bool twoPages;
    };
    // The steps build on each other, so their order matters. TwoPagesBtn is pressed on page 2 and
    // shows 1+2, as a pair starts at an even index; leaving the mode then stays on page 1.
    // Key_Return is the main Enter key and Key_Enter the one on the keypad.
    const std::vector<Step> steps = {
        {"NextBtn", Qt::Key_Space, "Side 2 / 3", 1, false},
        {"NextBtn", Qt::Key_Return, "Side 3 / 3", 1, false},
        {"PrevBtn", Qt::Key_Space, "Side 2 / 3", 1, false},
        {"TwoPagesBtn", Qt::Key_Space, "Side 1+2 / 3", 1, true},
        {"TwoPagesBtn", Qt::Key_Enter, "Side 1 / 3", 1, false},
        {"ZoomInBtn", Qt::Key_Space, "Side 1 / 3", 2, false},
        {"ZoomInBtn", Qt::Key_Return, "Side 1 / 3", 3, false},
        {"ZoomOutBtn", Qt::Key_Space, "Side 1 / 3", 2, false},
        {"ZoomOutBtn", Qt::Key_Return, "Side 1 / 3", 1, false},
        {"TwoPagesBtn", Qt::Key_Return, "Side 1+2 / 3", 1, true},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(testing::TabTo(s.button)) << s.button;
        // The key is sent to the widget with the focus rather than to a button by name, so the
        // step depends on Tab having truly arrived.
        QTest::keyClick(QApplication::focusWidget(), s.key);
        QApplication::processEvents();
        EXPECT_EQ(Label(), s.label) << s.button << " " << s.key;
        EXPECT_EQ(form->Zoom(), s.zoom) << s.button << " " << s.key;
        EXPECT_EQ(form->TwoPages(), s.twoPages) << s.button << " " << s.key;
        EXPECT_TRUE(form->isVisible()) << "no key closed the window";
    }
    lyro::testing::SaveShot(form.get(), "preview_keys_two_pages");
}

// The scroll keys still scroll the page while a button has the focus.
TEST_F(PreviewTest, ScrollKeysWorkWhileAButtonHasTheFocus) {
    Open();
    ASSERT_TRUE(testing::Activate(*form));
    ASSERT_TRUE(testing::TabTo("ZoomInBtn"));
    // Space on ZoomInBtn zooms in first, which gives the page a range to scroll.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QScrollBar* v = form->findChild<QScrollArea*>("ScrollBox1")->verticalScrollBar();
    ASSERT_GT(v->maximum(), 0);
    v->setValue(0);
    // Sent to the focused button, not to the form: the button must leave the key for the window to
    // use.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_GT(v->value(), 0);
    EXPECT_EQ(testing::FocusedName(), "ZoomInBtn") << "the focus stays";
}

// Enter must reach the focused dump button and not press another one, so the file is written and
// the window stays open.
TEST_F(PreviewTest, TheDumpButtonTakesEnter) {
    QTemporaryDir dir;
    viewer.DebugOn = true;
    viewer.SetDebugFile(dir.filePath("dump.txt").toStdString());
    Open();
    ASSERT_TRUE(testing::Activate(*form));
    ASSERT_TRUE(testing::TabTo("TxtButton"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(std::ifstream(dir.filePath("dump.txt").toStdString()).good());
    EXPECT_TRUE(form->isVisible());
}

// A preview of three pages printed to PDF-fil by keys alone: the window answers "print" and
// the file holds the pages' texts.
TEST_F(PreviewTest, PrintedToPdfFilByKeysAlone) {
    pages = 3;
    // The scripted backend would take the output, so it is removed and the engine reset before a
    // PDF-fil printer is set up.
    installedBackend.reset();
    ResetPrintEngineForTesting();
    struct Case {
        const char* how;
        std::function<void()> keys;
    };
    const std::vector<Case> cases = {
        {"Tab to Udskriv and Space",
         [] {
             // A failed ASSERT here returns from this lambda alone. The key is then not pressed,
             // and the caller finds the window still open.
             ASSERT_TRUE(testing::TabTo("PrintBtn"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
         }},
        {"Tab to Udskriv and Enter",
         [] {
             ASSERT_TRUE(testing::TabTo("PrintBtn"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         }},
        {"the print key on another button",
         [] {
             ASSERT_TRUE(testing::TabTo("ZoomInBtn"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // zoomed in first
             // The focus is on ZoomInBtn and the page is zoomed, so Ctrl+P must work whatever has
             // the focus and must still print whole pages.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.how);
        // A fresh printer for each case, so that OnlyFile finds the output of this round alone.
        testing::PdfFilPrinter printer;
        // Registered before Preview, which does not return while the window is open.
        testing::OnNextModalOf<TViewForm>([&](TViewForm& f) {
            ASSERT_TRUE(testing::Activate(f));
            lyro::testing::SaveShot(&f, "preview_before_print");
            k.keys();
            if (f.isVisible()) {
                ADD_FAILURE() << "the keys left the window open";
                // Closes the window after a failure, so that Preview returns and the test fails
                // instead of hanging.
                f.CloseWindow();
            }
        });
        // The window just answers that printing was chosen. The pages are sent by the separate
        // Print call that follows.
        ASSERT_EQ(print.Preview(), PreviewResult::Print);
        print.Print();
        const QString pdf = printer.OnlyFile();
        ASSERT_FALSE(pdf.isEmpty());
        ASSERT_EQ(testing::PdfPageCount(pdf), 3);
        const std::vector<std::string> texts = testing::PdfPageTexts(pdf);
        ASSERT_EQ(texts.size(), 3u);
        for (int page = 1; page <= 3; ++page)
            EXPECT_NE(texts[page - 1].find("Side nummer " + std::to_string(page)),
                      std::string::npos)
                << "page " << page;
    }
}

// Escape must give the same answer as closing the window, not the one that asks for printing.
TEST_F(PreviewTest, EscapeClosesWithoutPrinting) {
    testing::OnNextModalOf<TViewForm>([](TViewForm& f) {
        ASSERT_TRUE(testing::Activate(f));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(print.Preview(), PreviewResult::Closed);
}

}  // namespace
}  // namespace lyro
