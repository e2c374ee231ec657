// The start dialog offscreen (panel places, recent-file lines, a click, the clock, both
// styles), the history combo box and the file history's menu, driven as a user would.
#include "app/ui/startdialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <ctime>

#include "app/core/testing/recording_services.h"
#include "app/ui/historyctl.h"
#include "app/ui/pathdialogs.h"
#include "app/ui/testing/uitest.h"
#include "store/settings/sysini.h"
#include "store/settings/sysregi.h"
#include "store/testing/tempdir.h"
#include "store/util/clock.h"
#include "window/testing/tabchain.h"

namespace lyro::app {
namespace {

using testing::ScriptedMessageService;

// Sets a file's last change to noon of a day.
void SetChangeDate(const std::string& file, int year, int month, int day) {
    // struct tm counts years from 1900 and months from 0, so 2 March 2009 goes in as tm_year 109,
    // tm_mon 2, tm_mday 2.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    // A negative tm_isdst lets mktime find out itself whether summer time applies. Noon leaves
    // room on both sides, so an hour's difference can't move the file to a neighbouring day.
    t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    const utimbuf times{when, when};
    ::utime(file.c_str(), &times);
}

// The widgets of a kind below a parent that are shown, in order of their tops.
template <class W>
std::vector<W*> ShownByName(QWidget* parent, const char* name) {
    std::vector<W*> out;
    // isHidden() asks about the widget's own state, so a label that was hidden is left out while
    // one that merely has an unshown ancestor still counts.
    for (W* w : parent->findChildren<W*>(QLatin1String(name)))
        if (!w->isHidden()) out.push_back(w);
    // y() is relative to the widget's own parent, so the order holds for matches that share one
    // parent, as the recent-file lines do.
    std::sort(out.begin(), out.end(), [](W* a, W* b) { return a->y() < b->y(); });
    return out;
}

// Gives each test an owner window with a control filling it, scripted message boxes and an empty
// list of last used files. The registry key is deleted both before and after a test, since the
// dialog's files would otherwise reach the next one.
class StartDialogWindowTest : public ::testing::Test {
  protected:
    StartDialogWindowTest() : scoped_(&ui) {
        DeleteRegDBKey(0, LastUsedRegKey());
        owner.setObjectName(QStringLiteral("fOwner"));
        owner.resize(640, 560);
        body = new QWidget(&owner);
        body->setGeometry(0, 0, 640, 560);
    }
    ~StartDialogWindowTest() override { DeleteRegDBKey(0, LastUsedRegKey()); }

    // Declared before scoped_, which is built on its address and is destroyed first.
    ScriptedMessageService ui;
    ScopedMessageService scoped_;
    lyro::testing::TempDir dir;
    QWidget owner;
    // A child of owner, which deletes it; the fixture must not.
    QWidget* body;
};

TEST_F(StartDialogWindowTest, OwnerAndActionChecks) {
    // Runs a callable and gives back the text of the start dialog's own exception, or "none" when
    // nothing was thrown. Exceptions of other types pass through and fail the test.
    const auto message = [](auto make) {
        try {
            make();
        } catch (const EAppStartDialogException& e) {
            return std::string(e.what());
        }
        return std::string("none");
    };
    QObject plain;
    EXPECT_EQ(message([] { TAppStartDialog d(nullptr); }), kOwnerMissing);
    EXPECT_EQ(message([&plain] { TAppStartDialog d(&plain); }), kOwnerNotForm);
    // This dialog has a proper owner but never got SetOwnerControl, so the check comes from
    // Execute and not from the constructor.
    EXPECT_EQ(message([this] { TAppStartDialog(&owner).Execute(); }), kOwnerControlMissing);
    TAppStartDialog d(&owner);
    TActionLabel bare;
    EXPECT_EQ(message([&] { d.ActionClick(&bare); }), kLabelActionMissing);
    // Made as an open action and then relabelled as last used, the object claims a recent file
    // without having been given one. The label must throw and keep no action, which the null
    // ActionObj() afterwards shows.
    auto broken = std::make_unique<TActionObj>(atOpen);
    broken->Action = atLastUsed;
    EXPECT_THROW(bare.SetActionObj(std::move(broken)), EActionLabelException);
    EXPECT_EQ(bare.ActionObj(), nullptr);
}

TEST_F(StartDialogWindowTest, OnlyOpenAndCustomerListTakeTheTopPlaces) {
    TAppStartDialog d(&owner);
    d.SetOwnerControl(body);
    d.SetVisibleObjects(VisibleBit(atOpen) | VisibleBit(atCustomerList));
    owner.show();
    d.Execute();
    TfAppStartDialog* f = d.Form();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->geometry(), body->contentsRect());
    EXPECT_FALSE(f->pnlCreateNew->isVisible());
    // Shown choices are stacked without gaps: the first at 15, the next 64 lower at 79. With all
    // choices shown, three stand above the recent files, which puts those at 15 + 3 * 64 = 207,
    // the figure used in the next test.
    EXPECT_EQ(f->pnlOpen->y(), 15);
    EXPECT_EQ(f->pnlCustomerList->y(), 79);
    EXPECT_FALSE(f->pnlLastUsed->isVisible());
    // An empty set shows the create-new choice alone.
    d.SetVisibleObjects(0);
    EXPECT_EQ(d.VisibleObjects(), VisibleBit(atCreateNew));
    // The form is already up here, so a changed set must move the panels at once, with no second
    // Execute.
    EXPECT_EQ(f->pnlCreateNew->y(), 15);
    d.HideDialog();
    EXPECT_FALSE(f->isVisible());
    // Hiding must also stop the clock's timer, or it would go on ticking for a form nobody sees.
    EXPECT_FALSE(f->tmrClock->isActive());
}

TEST_F(StartDialogWindowTest, RecentLinesClockAndClick) {
    const std::string a = dir.Write("data/2009/11111.9D1");
    const std::string b = dir.Write("data/2009/22222.9D1");
    // Exists while it is added and is removed before Execute, so it is the showing of the list
    // that has to leave it out.
    const std::string gone = dir.Write("data/2009/33333.9D1");
    SetChangeDate(a, 2009, 3, 2);
    SetChangeDate(b, 2009, 5, 31);
    // 14 June 2009, 09:05:07, a Sunday; the expected date and time texts below follow from it. The
    // clock is set up before the dialog, so it also outlives it.
    FixedClock clock(EncodeOleDate(2009, 6, 14, 9, 5, 7));
    ScopedClock useClock(&clock);

    TAppStartDialog d(&owner);
    d.SetOwnerControl(body);
    // Set before the files are added, as AddFile compares against it: 44444.8D1 lies in the 2009
    // folder too, yet its extension makes it another year's file.
    d.Year = "2009";
    d.SetDialogStyle(TAppStartDialog::dsNewStyle);
    d.CaptionsObj().Set(TCaptionId::Caption_LastUsed, "Senest benyttede kunde(r)");
    d.AddFile(a, "");
    d.AddFile(gone, "");
    d.AddFile(b, "Jens Hansen");
    d.AddFile(dir.Write("data/2009/44444.8D1"), "");  // another year: ignored
    std::filesystem::remove(gone);
    d.ApplicationPicture = QPixmap(QStringLiteral(":/startdialog/PROGRAMNAVN"));
    owner.show();
    d.Execute();
    TfAppStartDialog* f = d.Form();
    // A widget given to deleteLater() stays a child until this event is delivered. Flushing them
    // first lets ShownByName find just the lines in use.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const auto dates = ShownByName<QLabel>(f->pnlPanels, "lblLastUsedDate");
    const auto lines = ShownByName<TActionLabel>(f->pnlPanels, "alLastUsed");
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(dates.size(), 2u);
    // QRect::bottom() is the last row inside the rectangle, so + 1 gives the first row below the
    // heading, and 7 is the gap. The lines follow 20 apart, and the next panel starts 21 below the
    // top of the last line.
    const int first = f->pnlLastUsed->geometry().bottom() + 1 + 7;
    EXPECT_EQ(f->pnlLastUsed->y(), 207);
    EXPECT_EQ(lines[0]->pos(), QPoint(88, first));
    EXPECT_EQ(lines[1]->pos(), QPoint(88, first + 20));
    EXPECT_EQ(dates[0]->pos(), QPoint(20, first));
    EXPECT_EQ(dates[0]->text(), "31.05.2009");
    EXPECT_EQ(dates[1]->text(), "02.03.2009");
    // A file added with a description shows it; one added with an empty text shows its bare file
    // name and has the full path in the tip.
    EXPECT_EQ(lines[0]->text(), "Jens Hansen");
    EXPECT_EQ(lines[1]->text(), "11111.9D1");
    EXPECT_EQ(lines[1]->toolTip().toStdString(), a);
    EXPECT_EQ(f->pnlCustom->y(), first + 20 + 21);
    EXPECT_EQ(f->pnlDate->text(), " Søndag den 14. juni 2009");
    EXPECT_EQ(f->pnlTime->text(), "09.05.07 ");
    EXPECT_TRUE(f->tmrClock->isActive());
    testing::SaveShot(f, "TfAppStartDialog_inside_new");

    std::vector<std::pair<int, std::string>> clicked;
    // The action is read through CurrentAction() during the event, and its number and file name
    // are copied. FileObj is null for choices without a file, hence the test before it is used.
    d.ActionEvent = [&d, &clicked](TActionLabel*) {
        const TActionObj* action = d.CurrentAction();
        clicked.emplace_back(action->Action, action->FileObj ? action->FileObj->FileName : "");
    };
    QTest::mouseClick(lines[1], Qt::LeftButton);
    QTest::mouseClick(f->alOpen, Qt::LeftButton);
    // 3 is a recent file and 1 is open; the second has no file, so its name is empty.
    EXPECT_EQ(clicked, (std::vector<std::pair<int, std::string>>{{3, a}, {1, ""}}));

    // By keys: Tab walks the shown lines top to bottom; Enter and Space follow them.
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    f->alCreateNew->setFocus(Qt::TabFocusReason);
    // alLastUsed comes twice because both recent lines carry that object name, as ShownByName
    // relies on too.
    EXPECT_EQ(lyro::testing::TabChain(),
              (std::vector<std::string>{"alCreateNew", "alOpen", "alCustomerList", "alLastUsed",
                                        "alLastUsed", "alCustom"}));
    lines[0]->setFocus(Qt::TabFocusReason);
    testing::SaveShot(f, "TfAppStartDialog_link_focused");
    QTest::keyClick(lines[0], Qt::Key_Return);
    QTest::keyClick(f->alCustomerList, Qt::Key_Space);
    ASSERT_EQ(clicked.size(), 4u);
    EXPECT_EQ(clicked[2], (std::pair<int, std::string>{3, b}));
    EXPECT_EQ(clicked[3].first, 2);

    // Six is refused with the box; none hides the recent files.
    d.SetFileCount(6);
    EXPECT_EQ(ui.Texts(),
              std::vector<std::string>{"\"FileCount\" must be a value between 0 and 5."});
    // The refused 6 leaves the former count in force, so the recent files are still there.
    EXPECT_TRUE(f->pnlLastUsed->isVisible());
    d.SetFileCount(0);
    EXPECT_FALSE(f->pnlLastUsed->isVisible());
    // With the recent files gone the custom choice moves up into their place, 207.
    EXPECT_EQ(f->pnlCustom->y(), 207);
}

TEST_F(StartDialogWindowTest, DockedBelowItsOwnerInTheOldStyle) {
    dir.Write("data/2009/11111.9D1");
    TAppStartDialog d(&owner);
    d.SetOwnerControl(body);
    d.AddFile(dir / "data/2009/11111.9D1", "");
    d.SetDisplayStyle(TAppStartDialog::dstDockOnControlBorder);
    d.SetDialogHeight(-4);
    // A negative height is raised to 0 and not kept.
    EXPECT_EQ(d.DialogHeight(), 0);
    owner.setGeometry(10, 10, 520, 120);
    owner.show();
    d.SetDialogHeight(300);
    d.Execute();
    TfAppStartDialog* f = d.Form();
    // Docked on the border the form is a window of its own, unlike the inside style, where it lies
    // within the owner control.
    EXPECT_TRUE(f->isWindow());
    EXPECT_TRUE(f->shpTop->isVisible());
    const QRect frame = owner.frameGeometry();
    // The frame, not the client area, counts: the form starts on the row just below the owner's
    // frame, has the frame's width and takes the 300 set as its height.
    EXPECT_EQ(f->geometry(), QRect(frame.left(), frame.bottom() + 1, frame.width(), 300));
    owner.move(40, 20);
    // The move reaches the form through events, so they must run before its new place is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(f->x(), owner.frameGeometry().left());
    EXPECT_EQ(f->imgCompany->width(), 182);
    testing::SaveShot(f, "TfAppStartDialog_docked_old");
    d.HideDialog();
}

// --- History combo ---

TEST(HistoryCombo, TwelveSavedTenReadBack) {
    // Entries left by an earlier run would break the count of 0 below.
    DeleteRegDBKey(0, history::HistoryRegKey("fCombos", "Stier"));
    {
        // The inner block destroys this form with its combo, so whatever the second half reads
        // must have been stored by then.
        QWidget form;
        form.setObjectName(QStringLiteral("fCombos"));
        auto* combo = new THistoryCombo(&form);
        auto* other = new QLineEdit(&form);
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(combo);
        layout->addWidget(other);
        combo->SetIniSectionName("Stier");
        EXPECT_EQ(combo->count(), 0);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // Left with a text: it goes first; blanks or a case-duplicate add nothing.
        for (const QString& typed : {QStringLiteral("/data/a"), QStringLiteral("   "),
                                     QStringLiteral("/DATA/A"), QStringLiteral("/data/b")}) {
            // Each round gives the combo the focus, types, and takes the focus away, for it is the
            // leaving that adds the text. Four rounds give two entries, with "/data/b" on top.
            combo->setFocus();
            combo->setEditText(typed);
            other->setFocus();
        }
        ASSERT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->itemText(0), "/data/b");
        combo->clear();
        for (int n = 1; n <= 12; ++n) combo->addItem(QString::number(n));
    }
    QWidget form;
    // The same object name as the first form, since the registry key is made from the form's name
    // and the section.
    form.setObjectName(QStringLiteral("fCombos"));
    // A section name alone never reads back.
    THistoryCombo sectionOnly(&form);
    sectionOnly.SetIniSectionName("Stier");
    EXPECT_EQ(sectionOnly.count(), 0);
    sectionOnly.SetIniSectionName("");
    THistoryCombo combo(&form);
    combo.SetIniSectionName("Stier");
    combo.SetIniFileName("unused.ini");
    ASSERT_EQ(combo.count(), 10);
    EXPECT_EQ(combo.itemText(9), "10");
    EXPECT_EQ(combo.currentText(), "1");
    // The twelfth entry is in the registry although the combo shows ten: the limit applies to
    // reading back, not to saving.
    EXPECT_EQ(ReadStrFromRegDB(0, history::HistoryRegKey("fCombos", "Stier"), "12", ""), "12");
}

// The path dialog's combos are history combos over the dialog's INI file.
TEST(HistoryCombo, PathDialogReadsAndKeepsItsPaths) {
    lyro::testing::TempDir dir;
    const std::string ini = dir / "LyRo09.INI";
    WriteIniStr(ini, "coData", "1", "/srv/data");
    WriteIniStr(ini, "coData", "2", "/srv/gammel");
    {
        TfDataPlac dlg;
        dlg.SetIniFile(ini);
        ASSERT_EQ(dlg.coData->count(), 2);
        TGlobalRec rec;
        rec.DataPath = "/srv/gammel";
        rec.ArchivePath = "/srv/arkiv";
        dlg.Init(rec, "2009", "LY:Duderuvavo");
        // INI keys count from 1 and combo rows from 0, so the path under key "2" is row 1.
        EXPECT_EQ(dlg.coData->currentIndex(), 1);
        dlg.coArkiv->AddCurrentText();
    }
    EXPECT_EQ(ReadIniStr(ini, "coArkiv", "1", ""), "/srv/arkiv");
    // Choosing the second path did not move it to the front; the stored order is as before.
    EXPECT_EQ(ReadIniStr(ini, "coData", "2", ""), "/srv/gammel");
}

// --- File history ---

TEST(FileHistoryMenu, ItemsBeforeAfslutWithoutGaps) {
    lyro::testing::TempDir dir;
    DeleteRegDBKey(0, history::HistoryRegKey("fMenuOwner", "Filer"));
    QObject owner;
    owner.setObjectName(QStringLiteral("fMenuOwner"));
    QMenu menu;
    menu.addAction(QStringLiteral("&Åbn"));
    menu.addAction(QStringLiteral("&Afslut"));
    TFileHistory history(&owner);
    history.IniSectionName = "Filer";
    history.HistoryCount = 5;
    history.SetCharCase(history::ccAsIs);
    std::vector<std::string> files;
    for (const char* name : {"data/2009/5.9D1", "data/2008/4.9D1", "andet/2009/3.9D1",
                             "data/2009/2.9D1", "data/2009/1.9D1"})
        files.push_back(dir.Write(name));
    // The last file added comes first, so the list runs 1, 2, 3, 4, 5 by file name. 4.9D1 is then
    // deleted and 3.9D1 lies outside the filtered folder, leaving 1, 2 and 5, which the menu
    // numbers 1 to 3.
    for (const std::string& f : files) history.AddFile(f);
    std::filesystem::remove(files[1]);
    history.SetFolderFilter(dir / "data/2009");  // loads: the missing file is dropped
    history.SetMenu(&menu);
    history.SetBeforeMenu("Afslut");
    QStringList captions;
    for (QAction* a : menu.actions()) captions << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(captions,
              (QStringList{"&Åbn", "&1  1.9D1", "&2  2.9D1", "&3  5.9D1", "-", "&Afslut"}));

    int chosen = 0;
    history.OnMenuClick = [&chosen](int position) { chosen = position; };
    menu.actions()[2]->trigger();
    // The position passed to OnMenuClick is one higher than the index FileName takes.
    EXPECT_EQ(history.FileName(chosen - 1), files[3]);

    // The first file again: only the menu is made again.
    const std::vector<std::string> before = history.Files();
    history.AddFile(files[4]);
    EXPECT_EQ(history.Files(), before);
    EXPECT_EQ(menu.actions().size(), 6);
    history.SetCharCase(history::ccLowerCase);
    EXPECT_EQ(menu.actions()[1]->text(), "&1  1.9d1");
    // The result is the index the file had, counted from 0, or -1 when it is not in the list. The
    // menu shrinks with it, from six entries to five.
    EXPECT_EQ(history.RemoveFile(files[3]), 1);
    EXPECT_EQ(history.RemoveFile(files[3]), -1);
    EXPECT_EQ(menu.actions().size(), 5);
}

}  // namespace
}  // namespace lyro::app
