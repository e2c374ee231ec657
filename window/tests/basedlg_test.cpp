// The window base: the prompts port and its neutral answer, help contexts found up the parent
// chain, the button bar and what its buttons do, the save question, and a window reopening
// where it was closed, and a dialog opening centred over the window it belongs to.
#include "window/basedlg.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "store/settings/sysini.h"
#include "store/settings/sysregi.h"
#include "store/testing/tempdir.h"
#include "window/basecomp.h"
#include "window/testing/recordingprompts.h"

namespace lyro {
namespace {

using lyro::testing::RecordingPrompts;
using lyro::testing::ScopedRecordingPrompts;

TEST(WindowPromptsTest, WithNothingInstalledTheDefaultAnswerAndNoHelp) {
    ASSERT_EQ(InstalledPort<WindowPrompts>(), nullptr);
    EXPECT_EQ(PromptUser("Gem?", mtConfirmation, mbYesNoCancel), mrYes);
    EXPECT_EQ(PromptUser("Fejl", mtError, mbOK), mrOk);
    EXPECT_EQ(PromptUser("Nej?", mtConfirmation, mbNo | mbCancel), mrNo);
    OpenHelp(12);  // nothing to open, nothing fails
}

TEST(WindowPromptsTest, AScopedInstallPutsThePreviousOneBack) {
    RecordingPrompts outer;
    ScopedPort<WindowPrompts> installOuter(&outer);
    {
        ScopedRecordingPrompts inner;
        inner.answers = {mrNo};
        EXPECT_EQ(PromptUser("Indre", mtConfirmation, mbYesNo), mrNo);
        OpenHelp(7);
        EXPECT_EQ(inner.helped, std::vector<int>{7});
    }
    EXPECT_EQ(InstalledPort<WindowPrompts>(), &outer);
    QWidget over;
    outer.answers = {mrCancel};
    EXPECT_EQ(PromptUser("Ydre", mtWarning, mbOKCancel, &over, 3), mrCancel);
    ASSERT_EQ(outer.asked.size(), 1u);
    EXPECT_EQ(outer.asked[0].text, "Ydre");
    EXPECT_EQ(outer.asked[0].over, &over);
    EXPECT_TRUE(outer.helped.empty());
}

TEST(HelpContextTest, TheNearestContextAboveZeroUpTheParents) {
    TfGABaseDialog dlg;
    auto* panel = new QFrame(&dlg);
    auto* inner = new QWidget(panel);
    auto* own = new QWidget(panel);
    SetHelpContext(own, 4512);
    SetHelpContext(panel, 0);
    struct Case {
        int dialogContext;
        const QWidget* from;
        int expected;
    };
    const Case cases[] = {
        {0, inner, 0},    // nobody has one
        {91, inner, 91},  // the dialog's own, through the panel that has 0
        {91, own, 4512},  // the widget's own wins
        {91, &dlg, 91},   // the dialog's member is the property
        {0, nullptr, 0},  // no widget
    };
    for (const Case& c : cases) {
        dlg.HelpContext = c.dialogContext;
        EXPECT_EQ(NearestHelpContext(c.from), c.expected) << c.dialogContext;
    }
    dlg.setProperty(kHelpContextProperty, 17);
    EXPECT_EQ(dlg.HelpContext, 17);
}

// F1 that no control takes opens the help at the nearest context of the control with the
// focus: its own, its panel's (a panel docked in a window is a window base of its own), the
// window's; a control that answers F1 itself keeps it; with a modifier it is no help key.
TEST(HelpKeyTest, TheFocusedControlsNearestContextOpens) {
    TfGABaseDialog window(nullptr, bsSizeable);
    window.HelpContext = 1011;
    auto* layout = new QHBoxLayout(&window);
    auto* plain = new QLineEdit(&window);
    auto* own = new QLineEdit(&window);
    SetHelpContext(own, 1331);
    auto* panel = new TfGABaseDialog(&window);
    panel->setWindowFlags(Qt::Widget);
    panel->HelpContext = 1014;
    auto* inPanel = new QPushButton("Indsæt", panel);
    new QHBoxLayout(panel);
    panel->layout()->addWidget(inPanel);
    // A control that opens a page of its own with F1 and takes the key.
    class OwnHelp : public QLineEdit {
      public:
        using QLineEdit::QLineEdit;
        void keyPressEvent(QKeyEvent* e) override {
            if (e->key() != Qt::Key_F1) return QLineEdit::keyPressEvent(e);
            OpenHelp(1413);
            e->accept();
        }
    };
    auto* answers = new OwnHelp(&window);
    for (QWidget* w : {static_cast<QWidget*>(plain), static_cast<QWidget*>(own),
                       static_cast<QWidget*>(panel), static_cast<QWidget*>(answers)})
        layout->addWidget(w);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    struct Case {
        QWidget* focus;
        Qt::KeyboardModifiers modifiers;
        std::vector<int> helped;
    } cases[] = {
        {plain, Qt::NoModifier, {1011}},   {own, Qt::NoModifier, {1331}},
        {inPanel, Qt::NoModifier, {1014}}, {answers, Qt::NoModifier, {1413}},
        {plain, Qt::ShiftModifier, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.helped.empty() ? 0 : c.helped[0]);
        c.focus->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ScopedRecordingPrompts prompts;
        QTest::keyClick(c.focus, Qt::Key_F1, c.modifiers);
        EXPECT_EQ(prompts.helped, c.helped);
    }
    // Without any context the key opens nothing.
    window.HelpContext = 0;
    panel->HelpContext = 0;
    ScopedRecordingPrompts prompts;
    QTest::keyClick(inPanel, Qt::Key_F1);
    EXPECT_TRUE(prompts.helped.empty());
}

// A control whose context has no page of its own (a field's context the help was not made
// for) opens its panel's or window's page: the first context up the parents with a page; with
// no page anywhere up the chain, the nearest context (the contents).
TEST(HelpKeyTest, AControlWithoutAPageOfItsOwnOpensItsWindowsPage) {
    TfGABaseDialog window(nullptr, bsSizeable);
    window.HelpContext = 1418;
    auto* layout = new QHBoxLayout(&window);
    auto* noPage = new QLineEdit(&window);
    SetHelpContext(noPage, 1376);
    auto* withPage = new QLineEdit(&window);
    SetHelpContext(withPage, 1402);
    auto* panel = new QFrame(&window);
    SetHelpContext(panel, 4524);
    auto* inPanel = new QLineEdit(panel);
    SetHelpContext(inPanel, 4515);
    new QHBoxLayout(panel);
    panel->layout()->addWidget(inPanel);
    for (QWidget* w : {static_cast<QWidget*>(noPage), static_cast<QWidget*>(withPage),
                       static_cast<QWidget*>(panel)})
        layout->addWidget(w);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const std::set<int> pages = {1418, 1402, 4524};
    struct Case {
        QWidget* focus;
        int windowContext;
        std::vector<int> helped;
    } cases[] = {
        {noPage, 1418, {1418}},    // the window's page
        {withPage, 1418, {1402}},  // its own page
        {inPanel, 1418, {4524}},   // its panel's page
        {noPage, 0, {1376}},       // no page up the chain: its own context, the contents
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus->property(kHelpContextProperty).toInt());
        window.HelpContext = c.windowContext;
        c.focus->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ScopedRecordingPrompts prompts;
        prompts.hasPage = [&](int ctx) { return pages.count(ctx) != 0; };
        QTest::keyClick(c.focus, Qt::Key_F1);
        EXPECT_EQ(prompts.helped, c.helped);
        EXPECT_EQ(HelpContextOf(c.focus), c.helped[0]);
    }
    // Without any prompts installed every context counts as a page.
    window.HelpContext = 1418;
    EXPECT_EQ(HelpContextOf(noPage), 1376);
    EXPECT_EQ(HelpContextOf(nullptr), 0);
}

// A window larger than its screen with a frame comes down to the screen's free area less the
// frame (never below its minimum) and lies whole on the screen; one that fits stays as it is.
TEST(ScreenFitTest, AWindowLargerThanItsScreenIsMadeToFit) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        QSize size;
        QPoint place;
        bool shrinks;  // else it keeps its size
    } cases[] = {
        {area.size() + QSize(200, 150), area.topLeft(), true},
        {QSize(300, 200), area.topLeft() + QPoint(area.width() - 100, area.height() - 50), false},
        {QSize(300, 200), area.topLeft() + QPoint(20, 30), false},
    };
    for (const Case& c : cases) {
        TfGABaseDialog dlg(nullptr, bsSizeable);
        dlg.resize(c.size);
        dlg.move(c.place);
        dlg.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(dlg.size(), c.shrinks ? area.size() - FrameOf(dlg) : c.size);
        if (!c.shrinks && area.contains(QRect(c.place, c.size + FrameOf(dlg)))) {
            EXPECT_EQ(dlg.pos(), c.place);
        }
        const QRect whole(dlg.pos(), dlg.size() + FrameOf(dlg));
        EXPECT_TRUE(area.contains(whole)) << whole.x() << "," << whole.y();
    }
    EXPECT_EQ(LargestClientSize(), QSize(792, 568));
}

TEST(ButtonBarTest, OkIsTheDefaultAnnullerCancelsHjaelpOpensTheNearestHelp) {
    ScopedRecordingPrompts prompts;
    TfGABaseDialog dlg;
    dlg.HelpContext = 4550;
    const TButtonBar bar = dlg.MakeButtonBar({"pnlKnapper", "btnOK", "btnCancel", "btnHelp"});
    EXPECT_EQ(bar.panel->objectName(), "pnlKnapper");
    EXPECT_EQ(dlg.findChild<QPushButton*>("btnOK"), bar.ok);
    EXPECT_EQ(dlg.findChild<QPushButton*>("btnCancel"), bar.cancel);
    EXPECT_EQ(dlg.findChild<QPushButton*>("btnHelp"), bar.help);
    EXPECT_EQ(bar.ok->text(), "OK");
    EXPECT_EQ(bar.cancel->text(), "Annuller");
    EXPECT_EQ(bar.help->text(), "&Hjælp");
    EXPECT_TRUE(bar.ok->isDefault());
    EXPECT_FALSE(bar.cancel->autoDefault());

    bar.help->click();
    EXPECT_EQ(prompts.helped, std::vector<int>{4550});
    dlg.HelpContext = 0;
    bar.help->click();
    EXPECT_EQ(prompts.helped.size(), 1u) << "no context, no help";

    dlg.show();
    bar.cancel->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), mrCancel);
}

TEST(ButtonBarTest, FixedSizesRunFromTheLeftAndNoHelpNameLeavesHjaelpOut) {
    TfGABaseDialog dlg;
    const TButtonBar fixed = dlg.MakeButtonBar({"a", "ok", "cancel", nullptr}, QSize(75, 25));
    EXPECT_EQ(fixed.help, nullptr);
    EXPECT_EQ(dlg.findChildren<QPushButton*>().size(), 2);
    EXPECT_EQ(fixed.ok->size(), QSize(75, 25));
    // The row: OK, Annuller, then the stretch.
    EXPECT_EQ(fixed.row->indexOf(fixed.ok), 0);
    EXPECT_EQ(fixed.row->indexOf(fixed.cancel), 1);
    EXPECT_EQ(fixed.row->count(), 3);

    const TButtonBar natural = dlg.MakeButtonBar({"b", "ok2", "cancel2", "help2"});
    EXPECT_EQ(natural.row->indexOf(natural.ok), 1) << "a stretch keeps the buttons right";
}

// The question's text and buttons, and what each answer means.
TEST(SaveQuestionTest, AnnullerStaysJaSavesNejDiscards) {
    ScopedRecordingPrompts prompts;
    TfGABaseDialog dlg;
    const std::pair<int, TSaveChoice> cases[] = {
        {mrCancel, TSaveChoice::Stay},
        {mrYes, TSaveChoice::Save},
        {mrNo, TSaveChoice::Discard},
    };
    for (const auto& [answer, choice] : cases) {
        prompts.answers = {answer};
        EXPECT_EQ(dlg.AskSaveChanges("Gem ændringer?"), choice) << answer;
    }
    ASSERT_EQ(prompts.asked.size(), 3u);
    EXPECT_EQ(prompts.asked[0].text, "Gem ændringer?");
    EXPECT_EQ(prompts.asked[0].type, mtConfirmation);
    EXPECT_EQ(prompts.asked[0].buttons, mbYesNoCancel);
    EXPECT_EQ(prompts.asked[0].over, nullptr) << "the plain box on the screen's middle";
}

TEST(DialogPositionTest, ANamedWindowReopensWhereItWasClosed) {
    {
        TfGABaseDialog dlg(nullptr, bsSizeable);
        dlg.setObjectName("TfProeve");
        dlg.resize(320, 210);
        dlg.show();
        dlg.move(123, 145);
        dlg.resize(333, 222);
    }
    TfGABaseDialog again(nullptr, bsSizeable);
    again.setObjectName("TfProeve");
    again.show();
    EXPECT_EQ(again.pos(), QPoint(123, 145));
    EXPECT_EQ(again.size(), QSize(333, 222));
}

// A window is remembered and restored by one quantity, its own area (geometry, the window
// manager's frame left out): what is saved is where the window's area stood, and a restored
// window's area stands exactly at the values saved. Opened and closed five times without being
// moved, each window stands where it stood the first time, with a frame or without one.
TEST(DialogPositionTest, TheRememberedPlaceAfterFiveOpeningsIsTheFirst) {
    const lyro::testing::TempDir folder;
    const std::string ini = folder / "plads.ini";
    struct Case {
        const char* name;
        TFormBorderStyle border;
        TPersistensType persistens;
        QRect first;  // the window's area when it is first closed
    } cases[] = {
        {"TfFemGangeDialog", bsDialog, ptRegistry, QRect(277, 147, 300, 200)},
        {"TfFemGangeSizeable", bsSizeable, ptRegistry, QRect(60, 90, 410, 230)},
        {"TfFemGangeIni", bsSizeable, ptIniFile, QRect(140, 35, 250, 180)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto open = [&] {
            auto dlg = std::make_unique<TfGABaseDialog>(nullptr, c.border);
            dlg->setObjectName(c.name);
            dlg->resize(c.first.size());
            if (c.persistens == ptIniFile) {
                dlg->DialogPos()->Persistens = ptIniFile;
                dlg->DialogPos()->SetIniFileName(ini);
            }
            dlg->show();
            QCoreApplication::processEvents();
            return dlg;
        };
        QRect frame;
        std::string key;
        {
            auto dlg = open();
            dlg->setGeometry(c.first);
            QCoreApplication::processEvents();
            frame = dlg->frameGeometry();
            key = dlg->DialogPos()->RegistryKey();
        }
        if (c.persistens == ptRegistry) {
            EXPECT_EQ(ReadIntFromRegDB(0, key, "FormXPos", -1), c.first.x());
            EXPECT_EQ(ReadIntFromRegDB(0, key, "FormYPos", -1), c.first.y());
        } else {
            EXPECT_EQ(ReadIniInt(ini, c.name, "FormXPos", -1), c.first.x());
            EXPECT_EQ(ReadIniInt(ini, c.name, "FormYPos", -1), c.first.y());
        }
        for (int opening = 2; opening <= 5; ++opening) {
            auto dlg = open();
            EXPECT_EQ(dlg->geometry(), c.first) << "opening " << opening;
            EXPECT_EQ(dlg->frameGeometry(), frame) << "opening " << opening;
        }
    }
}

// Wherever the window it belongs to stands, a dialog opens centred over it: the base's own
// screen centring and a place remembered from an earlier run do not win over it. With nothing
// shown to open over, the screen's middle and then the remembered place apply as before.
TEST(DialogPositionTest, ADialogOpensCentredOverTheWindowItBelongsTo) {
    QWidget main;
    main.setWindowTitle("Hovedvindue");
    main.setGeometry(300, 200, 400, 300);  // away from the screen's origin
    auto* panel = new QFrame(&main);
    main.show();
    QWidget other;
    other.setGeometry(40, 60, 200, 100);
    other.show();
    const auto centredOver = [](const QWidget& dlg, const QWidget& over) {
        const QPoint d = dlg.frameGeometry().center() - over.frameGeometry().center();
        return std::abs(d.x()) <= 1 && std::abs(d.y()) <= 1;
    };
    {
        // A place remembered from an earlier run, at the screen's corner.
        TfGABaseDialog earlier(nullptr, bsDialog);
        earlier.setObjectName("TfOverHoved");
        earlier.resize(200, 150);
        earlier.show();
        earlier.move(0, 0);
    }
    struct Case {
        const char* what;
        QWidget* parent;
        QWidget* setOver;  // through SetCentredOver
        bool screenCentred;
        const QWidget* expectedOver;  // nullptr: the remembered place
    };
    const Case cases[] = {
        {"a child of the main window", &main, nullptr, false, &main},
        {"a screen-centred child", &main, nullptr, true, &main},
        {"a child of a panel inside the main window", panel, nullptr, true, &main},
        {"set over another window", &main, &other, true, &other},
        {"without a parent, set over the main window", nullptr, &main, true, &main},
        {"without a window to open over", nullptr, nullptr, true, nullptr},
    };
    for (const Case& c : cases) {
        TfGABaseDialog dlg(c.parent, bsDialog);
        dlg.setObjectName("TfOverHoved");
        dlg.ScreenCentred = c.screenCentred;
        dlg.resize(200, 150);
        if (c.setOver) dlg.SetCentredOver(c.setOver);
        dlg.show();
        if (c.expectedOver)
            EXPECT_TRUE(centredOver(dlg, *c.expectedOver))
                << c.what << ": " << dlg.frameGeometry().x() << "," << dlg.frameGeometry().y();
        else
            EXPECT_EQ(dlg.frameGeometry().topLeft(), QPoint(0, 0)) << c.what;
        EXPECT_EQ(dlg.size(), QSize(200, 150)) << c.what;
        dlg.move(0, 0);  // remembered again for the next case
    }
    // Over a window at the screen's edge the dialog stays whole on the screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    other.setGeometry(screen.right() - 99, screen.bottom() - 49, 100, 50);
    TfGABaseDialog nearEdge(&other, bsDialog);
    nearEdge.resize(200, 150);
    nearEdge.show();
    EXPECT_EQ(nearEdge.frameGeometry().bottomRight(), screen.bottomRight());
    // Moved over the main window at once when the window to open over is set after the show.
    nearEdge.SetCentredOver(&main);
    EXPECT_TRUE(centredOver(nearEdge, main));
}

}  // namespace
}  // namespace lyro
