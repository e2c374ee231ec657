// The fault-log browser's window offscreen: the captions of the processing in order, the
// annotated report, printing enabled, the question to delete the report, trimming after
// browsing, the message for a missing log, a malformed map, 120 lines printed to PDF-fil and
// read back, a real fault named by the program's symbols without a map; and the installed
// fault log in front of the error box. The help key in the browser and in the other windows
// without a Hjælp button opens the page of the menu item that opens them.
#include "app/ui/riprap.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/core/faultlog.h"
#include "app/core/helppages.h"
#include "app/core/testing/map_fixture.h"
#include "app/core/testing/recording_services.h"
#include "app/ui/exhook.h"
#include "app/ui/notices.h"
#include "app/ui/testing/uitest.h"
#include "app/ui/treeanc.h"
#include "print/qt/printersetupdlg.h"
#include "print/qt/testing/pdfprinter.h"
#include "print/qt/testing/pdftext.h"
#include "store/settings/appfolders.h"
#include "store/util/exception.h"
#include "window/testing/windowchecks.h"

namespace lyro::app {
namespace {

namespace fs = std::filesystem;
using testing::OnNextModal;
using testing::WaitUntil;

// Each test gets a fresh temporary directory with separate user and program folders, so the fault
// log and report lie apart from the map. The members are ready before the constructor body runs,
// which is why it can already ask User() and Program() for paths.
class RipRapTest : public ::testing::Test {
  protected:
    RipRapTest() {
        SetUserFolderForTesting(User().string());
        SetProgramFolderForTesting(Program().string());
        fs::create_directories(User());
        fs::create_directories(Program());
    }
    // This body runs before the members are destroyed, so the folder settings are changed while
    // the temporary directory still exists.
    ~RipRapTest() override {
        SetUserFolderForTesting("");
        SetProgramFolderForTesting("");
    }
    fs::path User() const { return fs::path(dir.path().toStdString()) / "user"; }
    fs::path Program() const { return fs::path(dir.path().toStdString()) / "program"; }
    // Binary mode keeps "\r\n" byte for byte. The stream is a temporary that closes at the end of
    // the statement, so the file is complete when Write returns.
    static void Write(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // Also binary, so a test can compare a log with the exact bytes it wrote. A file that cannot
    // be opened gives an empty string rather than an error.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteMap(bool wellFormed = true) {
        testing::MapFixture m;
        m.publics = testing::kPublics;
        m.lineBlocks = {testing::LineNumberBlock()};
        std::string text = m.Text();
        // Both words have eight letters, so only the heading's wording changes and the rest of the
        // map keeps its offsets. If the fixture's text lost "Detailed", find would give npos and
        // replace would throw.
        if (!wellFormed) text.replace(text.find("Detailed"), 8, "Detaljer");
        Write(Program() / "LyRo09.MAP", text);
    }
    // Runs Act on the browser once its processing has finished.
    static void WhenProcessed(std::function<void(TfMA*)> Act) {
        // Call this before Execute, which blocks until the browser closes. Act is captured by
        // value because the callback runs after WhenProcessed has returned; locals that Act itself
        // refers to must live until Execute is done.
        OnNextModal([Act](QWidget* w) {
            auto* ma = qobject_cast<TfMA*>(w);
            ASSERT_NE(ma, nullptr);
            // The Luk button must be enabled and the timer stopped before the window is looked at.
            // A failed ASSERT leaves just this lambda, so after a timeout Act is not run.
            ASSERT_TRUE(
                WaitUntil([ma] { return ma->btnLuk->isEnabled() && !ma->Timer->isActive(); },
                          "the browser to finish processing"));
            Act(ma);
        });
    }

    // The order of these three matters: they are destroyed in reverse, so the scoped registration
    // goes before the message service it points to, and the directory goes last.
    QTemporaryDir dir;
    testing::ScriptedMessageService ui;
    ScopedMessageService scoped{&ui};
};

// Eleven lines, counting the blank ones, each ended by "\r\n". The first two addresses have
// entries in the fixture's map and the zero address has none, so the report shows both kinds.
const std::string kLog =
    "\r\nLyRo09\r\n\r\nFault : Fejl.\r\nDate/time:15-06-2009 14:03:05\r\nStack dump\r\n"
    "----------\r\n0000A125\r\n0000A11C\r\n00000000\r\n\r\n";

TEST_F(RipRapTest, BrowsingShowsTheAnnotatedReportAndYesDeletesIt) {
    Write(User() / "LyRo09.RIP", kLog);
    WriteMap();
    const std::string log = (User() / "LyRo09.RIP").string();
    const std::string doc = (User() / "LyRo09.DOC").string();
    QStringList captions;
    bool printEnabled = false;
    QString shown;
    int lines = 0;
    bool reportThere = false;
    // The values are copied out while the window is open and checked after Execute. Whether the
    // report exists must be noted before Luk is clicked, since the answer to the question that
    // follows deletes it.
    WhenProcessed([&](TfMA* w) {
        printEnabled = w->btnPrint->isEnabled();
        shown = w->Viewer->toPlainText();
        lines = w->ViewerLines;
        reportThere = fs::exists(doc);
        testing::SaveShot(w, QStringLiteral("fejlrapport"));
        QTest::mouseClick(w->btnLuk, Qt::LeftButton);
    });
    // The captions, recorded as the window's title changes.
    QMetaObject::Connection c;
    // Execute creates the window itself and blocks, so the test cannot connect to it beforehand. A
    // timer with interval 0 fires inside the window's event loop and looks for it there.
    auto* watch = new QTimer;
    watch->setInterval(0);
    QObject::connect(watch, &QTimer::timeout, [&] {
        // While no browser is the active modal widget the cast gives null and the timer tries
        // again. Once it is found the timer stops, so each title change is recorded once.
        if (auto* w = qobject_cast<TfMA*>(QApplication::activeModalWidget())) {
            watch->stop();
            c = QObject::connect(w, &QWidget::windowTitleChanged,
                                 [&](const QString& t) { captions << t; });
        }
    });
    watch->start();
    // The answer must be in place before Execute, because the question comes up while Execute is
    // still running.
    ui.Script({mrYes});
    TRipRap rap;
    rap.ProcessDelayMs = 0;
    EXPECT_TRUE(rap.Execute());
    delete watch;

    // The list is compared whole, so a missing, repeated or misplaced caption fails, and so does a
    // first caption set before the watcher has connected.
    EXPECT_EQ(captions, (QStringList{QString::fromStdString("Parsing RIP file " + log),
                                     QString::fromStdString("Parsing MAP file " +
                                                            (Program() / "LyRo09.MAP").string()),
                                     QString::fromStdString("Creating DOC file " + doc),
                                     QString::fromStdString("Browsing DOC file " + doc)}));
    EXPECT_TRUE(printEnabled);
    EXPECT_TRUE(reportThere);
    EXPECT_TRUE(
        shown.contains(QStringLiteral("\n0000A125 (uMain.pas line 123)\n"
                                      "0000A11C (uMain.pas line 121)\n00000000\n")))
        << shown.toStdString();
    EXPECT_EQ(lines, 11);
    // ASSERT rather than EXPECT, because the next checks index Messages[0].
    ASSERT_EQ(ui.Texts(), std::vector<std::string>{"Slet " + doc + "?"});
    EXPECT_EQ(ui.Messages[0].Type, mtConfirmation);
    EXPECT_EQ(ui.Messages[0].Buttons, mbYesNo);
    EXPECT_FALSE(fs::exists(doc)) << "Yes deletes the report";
    EXPECT_EQ(Read(log), kLog) << "a small log is not trimmed";
}

TEST_F(RipRapTest, NoKeepsTheReportAndALargeLogIsTrimmedAfterwards) {
    std::string big;
    for (int i = 1; i <= 150; ++i) big += "linje " + std::to_string(i) + "\r\n";
    Write(User() / "LyRo09.RIP", big);
    WriteMap();
    WhenProcessed([](TfMA* w) { QTest::mouseClick(w->btnLuk, Qt::LeftButton); });
    ui.Script({mrNo});
    TRipRap rap;
    rap.ProcessDelayMs = 0;
    rap.MaxSize = 1000;
    EXPECT_TRUE(rap.Execute());
    EXPECT_TRUE(fs::exists(User() / "LyRo09.DOC"));
    EXPECT_EQ(Read(User() / "LyRo09.RIP"), big.substr(big.find("linje 51\r\n")));
}

// F1 in the fault browser, on its report and on its buttons, opens "Fejlrapport", the page of
// the menu item "Fejlrapport..." that opens it, although the window has no Hjælp button; so do
// the entry values' notice (opened from a window with a page of its own) and the printer setup
// with theirs.
TEST_F(RipRapTest, TheHelpKeyOpensThePageOfTheMenuItemThatOpensTheWindow) {
    Write(User() / "LyRo09.RIP", kLog);
    WriteMap();
    std::vector<std::pair<std::string, std::vector<int>>> asked;
    WhenProcessed([&](TfMA* w) {
        // The focus is moved to the report and to each button in turn, because the key goes to the
        // focused widget and has to lead to the same page from each.
        for (QWidget* focus : {static_cast<QWidget*>(w->Viewer), static_cast<QWidget*>(w->btnLuk),
                               static_cast<QWidget*>(w->btnPrint)}) {
            focus->setFocus(Qt::TabFocusReason);
            asked.emplace_back(focus->objectName().toStdString(),
                               testing::HelpContextsOfHelpKey(w, HasHelpPage));
        }
        QTest::keyClick(w->btnLuk, Qt::Key_Space);
    });
    ui.Script({mrNo});
    TRipRap rap;
    rap.ProcessDelayMs = 0;
    EXPECT_TRUE(rap.Execute());
    const std::vector<int> page{1340};
    // Each inner list holds exactly one context, so a key press that asked for help twice, or not
    // at all, would fail too.
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, std::vector<int>>>{
                         {"Viewer", page}, {"btnLuk", page}, {"btnPrint", page}}));
    EXPECT_EQ(HelpPageOf(1340), "fejlrapport.html");

    // Opened over a window whose page is the report selection's.
    QWidget opener;
    // The opener has a context of its own, so a notice that took over its parent's page would
    // report 1024 instead of the 1459 expected below.
    SetHelpContext(&opener, 1024);
    opener.show();
    struct Case {
        const char* window;
        int context;
        const char* page;
    } const cases[] = {{"fIndVrdi", 1459, "indgangsvaerdier.html"},
                       {"TfPrinterSetup", 1025, "printervalg.html"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        std::vector<int> helped;
        // Armed anew for each case before the window opens. Escape ends the modal loop, which lets
        // exec or RunPrinterSetup return to the test.
        OnNextModal([&](QWidget* w) {
            EXPECT_EQ(w->objectName().toStdString(), c.window);
            helped = testing::HelpContextsOfHelpKey(w, HasHelpPage);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        if (std::string(c.window) == "fIndVrdi") {
            TfIndVrdi notice(&opener);
            notice.exec();
        } else {
            // The printer object stays in scope for as long as the setup window is open.
            testing::PdfFilPrinter printer;
            RunPrinterSetup();
        }
        EXPECT_EQ(helped, std::vector<int>{c.context});
        EXPECT_EQ(HelpPageOf(c.context), c.page);
    }
}

// The user folder is new and nothing is written to it. No callback is armed for a window either,
// so Execute has to return by itself.
TEST_F(RipRapTest, AMissingLogIsToldAndNoWindowOpens) {
    TRipRap rap;
    EXPECT_FALSE(rap.Execute());
    EXPECT_EQ(ui.Texts(),
              (std::vector<std::string>{"Der eksisterer ikke en fejlrapport til programmet"}));
}

TEST_F(RipRapTest, AMalformedMapLeavesTheReportEmptyAndPrintingDisabled) {
    Write(User() / "LyRo09.RIP", kLog);
    WriteMap(false);
    // Both variables start with the opposite of what is expected, so the test also fails if the
    // callback never reaches the window.
    bool printEnabled = true;
    QString shown = QStringLiteral("?");
    WhenProcessed([&](TfMA* w) {
        printEnabled = w->btnPrint->isEnabled();
        shown = w->Viewer->toPlainText();
        QTest::mouseClick(w->btnLuk, Qt::LeftButton);
    });
    ui.Script({mrYes});
    TRipRap rap;
    rap.ProcessDelayMs = 0;
    EXPECT_TRUE(rap.Execute());
    EXPECT_FALSE(printEnabled);
    EXPECT_EQ(shown, QString());
}

TEST_F(RipRapTest, TheReportsLinesArePrintedToPdfFilOnceEach) {
    lyro::testing::PdfFilPrinter printer;
    std::string log;
    for (int i = 1; i <= 120; ++i) log += "Linje nummer " + std::to_string(i) + "\r\n";
    Write(User() / "LyRo09.RIP", log);
    WriteMap();
    bool printed = false;
    WhenProcessed([&](TfMA* w) {
        ASSERT_TRUE(w->btnPrint->isEnabled());
        EXPECT_EQ(w->ViewerLines, 120);
        // The printer dialog: OK with PDF-fil.
        OnNextModal([](QWidget* d) {
            auto* ok = d->findChild<QAbstractButton*>(QStringLiteral("btnOK"));
            ASSERT_NE(ok, nullptr);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        QTest::mouseClick(w->btnPrint, Qt::LeftButton);
        // Read after the click has returned, when printing is over, and before Luk closes the
        // window.
        printed = w->btnPrint->isEnabled();
        QTest::mouseClick(w->btnLuk, Qt::LeftButton);
    });
    ui.Script({mrYes});
    TRipRap rap;
    rap.ProcessDelayMs = 0;
    EXPECT_TRUE(rap.Execute());
    // Finish comes before the files are listed and read.
    printer.Finish();
    EXPECT_TRUE(printed) << "printing enabled again afterwards";
    const QStringList pdfs = printer.Files();
    ASSERT_EQ(pdfs.size(), 1);
    const std::string text = lyro::testing::PdfText(printer.FilePath(pdfs[0]));
    ASSERT_FALSE(text.empty()) << "pdftotext read nothing";
    std::size_t pos = 0;
    for (int i = 1; i <= 120; ++i) {
        // The line break in the search text keeps "Linje nummer 1" from matching "Linje nummer 10"
        // or "Linje nummer 120".
        const std::string line = "Linje nummer " + std::to_string(i) + "\n";
        // The search starts behind the previous line, so a line printed too early is not found.
        // The second search then looks through the rest of the text for a repeat.
        const std::size_t at = text.find(line, pos);
        ASSERT_NE(at, std::string::npos) << "line " << i << " missing or out of order";
        EXPECT_EQ(text.find(line, at + 1), std::string::npos) << "line " << i << " twice";
        pos = at + line.size();
    }
}

// Kept out of line so that the throw happens in a function of its own; inlined into a test, the
// fault address would be named after that test.
[[gnu::noinline]] void RaiseFejl() {
    throw Exception("Fejl");
}

// No map beside the program: a fault raised here is shown with the function that raised it,
// named by the program's own symbols.
TEST_F(RipRapTest, WithoutAMapARealFaultShowsTheFunctionThatRaisedIt) {
    ResetFaultLogRunForTesting();
    try {
        RaiseFejl();
    } catch (const Exception& e) {
        // The log comes from the real writer instead of kLog, so its addresses belong to this
        // running program and can be looked up in its symbols.
        ASSERT_TRUE(WriteFaultLogEntry(e.FaultText()));
    }
    QString shown, caption;
    WhenProcessed([&](TfMA* w) {
        shown = w->Viewer->toPlainText();
        caption = w->windowTitle();
        testing::SaveShot(w, QStringLiteral("fejlrapport-symboler"));
        QTest::mouseClick(w->btnLuk, Qt::LeftButton);
    });
    ui.Script({mrYes});
    TRipRap rap;
    rap.ProcessDelayMs = 0;
    EXPECT_TRUE(rap.Execute());
    EXPECT_TRUE(shown.contains(QStringLiteral("Fault : Fejl.\n"))) << shown.toStdString();
    // Ten dashes and a line break make 11 characters, so first is where the first address line
    // begins. The text up to the next line break is that line alone.
    const int first = shown.indexOf(QStringLiteral("----------\n")) + 11;
    const QString line = shown.mid(first, shown.indexOf(QLatin1Char('\n'), first) - first);
    // The match stops at "+ $" because the offset that follows depends on how the program was
    // built.
    EXPECT_TRUE(
        line.contains(QStringLiteral(" (lyro::app::(anonymous namespace)::RaiseFejl() + $")))
        << shown.toStdString();
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Browsing DOC file "))) << caption.toStdString();
}

TEST_F(RipRapTest, TheInstalledFaultLogWritesBeforeTheBoxShowsTheFirstAddress) {
    // The port is emptied before InstallExHook and again after the box has closed, so no handler
    // is left behind for later tests.
    InstallPort<AppExceptionHandler>(nullptr);
    ResetFaultLogRunForTesting();
    InstallExHook();
    QString text;
    // Armed before the throw, since HandleUncaught shows the box and waits for it. The text is
    // copied before done closes the box.
    OnNextModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        text = box->text();
        box->done(QMessageBox::Ok);
    });
    std::uint32_t first = 0;
    try {
        RaiseFejl();
    } catch (const Exception& e) {
        first = e.FirstAddress();
        HandleUncaught(e);
    }
    InstallPort<AppExceptionHandler>(nullptr);
    ASSERT_NE(first, 0u);
    char address[16];
    // A colon, eight hex digits and the final zero take 10 of the 16 bytes. The digits are padded,
    // so A125 would read ":0000A125".
    std::snprintf(address, sizeof address, ":%08X", first);
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Fejl\n\nMemory-adresse: ") + QLatin1String(address)))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Fault :")));
    // rfind from position 0 can match only at the start, so this tests how the log begins. The
    // date line that follows differs from run to run and is left out.
    EXPECT_EQ(Read(User() / "LyRo09.RIP").rfind("\r\nLyRo09\r\n\r\nFault : Fejl.\r\n", 0), 0u);
}

}  // namespace
}  // namespace lyro::app
