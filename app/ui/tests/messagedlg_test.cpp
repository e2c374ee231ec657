// The centred message dialog, the busy windows and the uncaught-exception box, on real Qt
// windows answered from a timer.
#include "app/ui/messagedlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QUrl>

#include "app/core/constants.h"
#include "app/core/helppages.h"
#include "app/core/startup.h"
#include "app/core/testing/recording_services.h"
#include "app/ui/busy.h"
#include "app/ui/testing/uitest.h"
#include "app/ui/treeanc.h"
#include "print/qt/qtprinter.h"
#include "store/settings/sysregi.h"
#include "store/util/exception.h"
#include "window/testing/windowchecks.h"

namespace lyro::app {
namespace {

using testing::OnNextModal;

struct SeenBox {
    QString Title;
    QString Text;
    QStringList Buttons;
    QString DefaultButton;
    QRect Geometry;
};

// Records the next box and clicks the button with the given caption (or presses Escape).
void AnswerBox(SeenBox& seen, const QString& click) {
    OnNextModal([&seen, click](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        seen.Title = box->windowTitle();
        seen.Text = box->text();
        for (QAbstractButton* b : box->buttons()) seen.Buttons << b->text();
        if (box->defaultButton()) seen.DefaultButton = box->defaultButton()->text();
        seen.Geometry = box->frameGeometry();
        testing::SaveShot(box, QStringLiteral("messagebox"));
        if (click.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton* b : box->buttons())
            if (b->text() == click) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no button " << click.toStdString();
        box->reject();
    });
}

class MessageDlgTest : public ::testing::Test {
  protected:
    void SetUp() override { service_ = std::make_unique<ScopedMessageService>(&qt_); }
    void TearDown() override {
        SetProgramMainWindow(nullptr);
        service_.reset();
    }
    QtMessageService qt_;
    std::unique_ptr<ScopedMessageService> service_;
};

TEST_F(MessageDlgTest, CentredOverTheMainWindowForNoOwnerAndForTheCustomerPanel) {
    QWidget main;
    main.setGeometry(100, 80, 640, 420);
    main.show();
    SetProgramMainWindow(&main);
    QWidget kunde(&main);
    kunde.setObjectName(QStringLiteral("fKunde"));
    QWidget other;
    other.setObjectName(QStringLiteral("fOther"));
    other.setGeometry(700, 500, 300, 200);
    other.show();

    for (QWidget* owner : {static_cast<QWidget*>(nullptr), &kunde, &other}) {
        SeenBox seen;
        AnswerBox(seen, QStringLiteral("&Nej"));
        EXPECT_EQ(
            ShowMessageDlgCentered("Skal kunden gemmes?", mtConfirmation, mbYesNoCancel, owner, 0),
            mrNo);
        const QRect o = (owner == &other ? &other : &main)->frameGeometry();
        EXPECT_EQ(seen.Geometry.left(), o.left() + o.width() / 2 - seen.Geometry.width() / 2);
        EXPECT_EQ(seen.Geometry.top(), o.top() + o.height() / 2 - seen.Geometry.height() / 2);
        EXPECT_EQ(seen.Title, QStringLiteral("Bekræft"));
        seen.Buttons.sort();
        EXPECT_EQ(seen.Buttons, (QStringList{"&Ja", "&Nej", "Annuller"}));
        EXPECT_EQ(seen.DefaultButton, QStringLiteral("&Ja"));
    }
}

TEST_F(MessageDlgTest, BeforeTheMainWindowTheBoxIsCentredOnTheScreen) {
    SeenBox seen;
    AnswerBox(seen, QStringLiteral("OK"));
    EXPECT_EQ(
        ShowMessageDlgCentered("Start\n\rslut", mtWarning, mbOK, static_cast<QWidget*>(nullptr), 0),
        mrOk);
    const QRect s = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(seen.Geometry.left(), s.left() + s.width() / 2 - seen.Geometry.width() / 2);
    EXPECT_EQ(seen.Geometry.top(), s.top() + s.height() / 2 - seen.Geometry.height() / 2);
    EXPECT_EQ(seen.Title, QStringLiteral("Advarsel"));
    EXPECT_EQ(seen.Text, QStringLiteral("Start\nslut"));
}

// Escape and the title bar's close give the same answer: Cancel, else No, else OK; a question
// whose No acts names Yes for them.
TEST_F(MessageDlgTest, EscapeAndCloseGiveCancelElseNoElseOkOrTheNamedYes) {
    struct Row {
        TMsgDlgButtons Buttons;
        int Result;
    };
    const Row rows[] = {{mbYesNoCancel, mrCancel},
                        {mbYesNo, mrNo},
                        {mbOK, mrOk},
                        {mbOKCancel, mrCancel},
                        {mbYesNo | mbSafeYes, mrYes},
                        {mbYesNoCancel | mbSafeYes, mrCancel}};
    for (const Row& row : rows) {
        for (const bool close : {false, true}) {
            SeenBox seen;
            if (close) {
                OnNextModal([&seen](QWidget* w) {
                    seen.Title = w->windowTitle();
                    w->close();
                });
            } else {
                AnswerBox(seen, QString());
            }
            EXPECT_EQ(MessageDlg("?", mtInformation, row.Buttons, 0), row.Result)
                << row.Buttons << (close ? " closed" : " Escape");
            EXPECT_EQ(seen.Title, QStringLiteral("Information"));
            EXPECT_EQ(EscapeModalResult(row.Buttons), row.Result);
        }
        if (!(row.Buttons & mbSafeYes)) continue;
        // The mark is no button of its own, and the default stays Yes.
        SeenBox seen;
        AnswerBox(seen, QStringLiteral("&Nej"));
        EXPECT_EQ(MessageDlg("?", mtInformation, row.Buttons, 0), mrNo);
        EXPECT_EQ(seen.Buttons.size(), (row.Buttons & mbCancel) ? 3 : 2);
        EXPECT_EQ(seen.DefaultButton, QStringLiteral("&Ja"));
    }
}

TEST_F(MessageDlgTest, HelpOpensTheHelpPageAndTheBoxStays) {
    testing::RecordingUrlLauncher launcher;
    ScopedUrlLauncher scoped(&launcher);
    int boxes = 0;
    OnNextModal([&](QWidget* w) {
        ++boxes;
        auto* box = qobject_cast<QMessageBox*>(w);
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QStringLiteral("&Hjælp")) b->click();
        // The same box comes back; now OK.
        OnNextModal([&](QWidget* again) {
            ++boxes;
            for (QAbstractButton* b : qobject_cast<QMessageBox*>(again)->buttons())
                if (b->text() == QStringLiteral("OK")) b->click();
        });
    });
    EXPECT_EQ(MessageDlg("Se hjælpen", mtError, mbOK | mbHelp, 0), mrOk);
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(launcher.urls.size(), 1u);
}

// F1 in a box opens the box's own page, else the page of the window it stands over.
TEST_F(MessageDlgTest, TheHelpKeyOpensTheBoxsPageElseItsWindows) {
    TfGABaseDialog over;
    over.HelpContext = 1024;
    over.show();
    for (const int helpCtx : {1459, 0}) {
        SCOPED_TRACE(helpCtx);
        std::vector<int> helped;
        OnNextModal([&helped](QWidget* w) {
            helped = lyro::testing::HelpContextsOfHelpKey(w);
            EXPECT_TRUE(w->isVisible());
            QTest::keyClick(w, Qt::Key_Escape);
        });
        ShowMessageDlgCentered("Tekst", mtInformation, mbOK, &over, helpCtx);
        EXPECT_EQ(helped, std::vector<int>{helpCtx > 0 ? helpCtx : 1024});
    }
}

// A help key opens the window's page; without a program that opens it, a Danish message names
// the page's file instead of nothing happening.
TEST_F(MessageDlgTest, HelpWithoutABrowserNamesThePage) {
    testing::RecordingUrlLauncher launcher;
    ScopedUrlLauncher scoped(&launcher);
    testing::ScriptedMessageService ui;
    ScopedMessageService scopedUi(&ui);
    ShowHelpContext(1481);
    ASSERT_EQ(launcher.urls.size(), 1u);
    const std::string page = HelpFile(1481);
    EXPECT_EQ(launcher.urls[0],
              QUrl::fromLocalFile(QString::fromStdString(page)).toString().toStdString());
    EXPECT_TRUE(ui.Messages.empty());
    launcher.result = false;
    ShowHelpContext(1481);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, HelpNotShownText(page));
    EXPECT_EQ(ui.Messages[0].Type, mtInformation);
}

// Files as PDF-fil names them, in a documents folder with a long path.
// A box's text with its line breaks read as blanks: the box breaks its lines at blanks.
std::string Unwrapped(QString text) {
    return text.replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString();
}

std::vector<std::string> PdfFiles(int count) {
    std::vector<std::string> files;
    for (int i = 1; i <= count; ++i)
        files.push_back(
            "/home/revisor-kontoret/Dokumenter/Kundeudskrifter/Udskrift 15-12-2026 "
            "21.40.12 (" +
            std::to_string(i) + ").pdf");
    return files;
}

// The box's own line breaking: at blanks only, never inside a file (its blanks included),
// each line as wide as the width allows, and nothing of the text changed but the blanks that
// became line breaks.
TEST(WrapOutsideFiles, BreaksOnlyAtBlanksOutsideTheFiles) {
    const QFont font;
    const QFontMetrics fm(font);
    const QString file =
        QStringLiteral("/home/revisor kontoret/Udskrift 15-12-2026 21.40.12 (1).pdf");
    const QString text = QStringLiteral("Udskriften er gemt i filen ") + file +
                         QStringLiteral(" som du bad om.\nDen kan nu åbnes.");
    for (const int width : {1, 60, 150, fm.horizontalAdvance(file), 100000}) {
        SCOPED_TRACE(width);
        const QString wrapped = WrapOutsideFiles(text, {file}, fm, width);
        EXPECT_EQ(Unwrapped(wrapped), Unwrapped(text));
        EXPECT_EQ(wrapped.count(QLatin1Char('\n')) > 1, width < fm.horizontalAdvance(text));
        bool fileWhole = false;
        for (const QString& line : wrapped.split(QLatin1Char('\n'))) {
            fileWhole = fileWhole || line.contains(file);
            // A line wider than the width is one word, or holds the file.
            if (fm.horizontalAdvance(line) > width) {
                EXPECT_TRUE(line.contains(file) || !line.contains(QLatin1Char(' ')))
                    << line.toStdString();
            }
        }
        EXPECT_TRUE(fileWhole);
    }
}

// A box that names one file in its sentence keeps the file's path on one line where the text
// names it (the path is never broken at a "/"), and still fits the smallest screen with its OK
// button: the notice of one report saved by PDF-fil, the busy file, the damaged file. A line
// that only looks like a path is no file: it wraps as text.
TEST_F(MessageDlgTest, ABoxNamingOneFileKeepsItsPathOnOneLine) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget main;
    main.setGeometry(0, 0, 800, 600);
    main.show();
    SetProgramMainWindow(&main);
    WindowServices services;
    const std::string folder = "/home/revisor-kontoret/LyRo09/data/2009/kunder-i-aarhus-og-omegn";
    const std::string customerFile = folder + "/12345678.9D1";
    const struct {
        const char* name;
        std::string text;
        std::string file;
        bool notice;
    } rows[] = {
        {"single_report", PdfFilesWrittenText({PdfFiles(1)[0]}), PdfFiles(1)[0], true},
        {"busy_file",
         "Kundefilen " + customerFile + " er optaget af en anden bruger og kan ikke åbnes nu.",
         customerFile, false},
        {"damaged_file",
         "Kundefilen " + customerFile +
             " er beskadiget og kan ikke åbnes (blokken ANLAEG kan ikke læses).",
         customerFile, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bool seen = false;
        OnNextModal([&](QWidget* w) {
            seen = true;
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            // The text as given, its lines broken only at blanks.
            EXPECT_EQ(Unwrapped(box->text()), Unwrapped(QString::fromStdString(row.text)));
            EXPECT_TRUE(screen.contains(box->frameGeometry()));
            EXPECT_LE(box->width() + kFrameAllowance.width(), kSmallestScreen.width());
            EXPECT_LE(box->height() + kFrameAllowance.height(), kSmallestScreen.height());
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            const QFontMetrics fm(label->font());
            const int textWidth = label->contentsRect().width() - std::max(0, label->indent());
            EXPECT_TRUE(FilesOnOneLine(box->text(), {QString::fromStdString(row.file)},
                                       label->font(), textWidth))
                << textWidth;
            // Its text is wrapped: the sentence is wider than one line of the box.
            EXPECT_GT(fm.horizontalAdvance(box->text()), textWidth);
            testing::SaveShot(box, QStringLiteral("messagebox_") + QLatin1String(row.name));
            // The path selected in the box and copied is the file's path, byte for byte; the
            // text is selectable whatever the style, and no Tab stop.
            EXPECT_EQ(label->textInteractionFlags(), Qt::TextSelectableByMouse);
            EXPECT_EQ(label->focusPolicy(), Qt::ClickFocus);
            const QString file = QString::fromStdString(row.file);
            QApplication::clipboard()->clear();
            label->setSelection(static_cast<int>(label->text().indexOf(file)),
                                static_cast<int>(file.size()));
            QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
            EXPECT_EQ(QApplication::clipboard()->text().toStdString(), row.file);
            EXPECT_EQ(label->selectedText(), file);
            QTest::keyClick(box, Qt::Key_Return);
        });
        if (row.notice)
            NotifyFiles(NoticeKind::Information, row.text, {row.file});
        else
            ShowMessageDlgCentered(row.text, {row.file}, mtError, mbOK, &main, 0);
        EXPECT_TRUE(seen);
    }
    // Told no file, the box does not guess one from the text: the path may break like words.
    OnNextModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->minimumWidth(), 0);
        QTest::keyClick(box, Qt::Key_Return);
    });
    ShowMessageDlgCentered(rows[1].text, mtError, mbOK, &main, 0);
}

// Ctrl+C copies the box's whole text, a path in it byte for byte: with the focus on the button
// (where Tab keeps it), on the text clicked without selecting, and in the list of a box too tall
// for its text; a part selected with the mouse is still copied alone.
TEST_F(MessageDlgTest, CtrlCCopiesTheWholeText) {
    QWidget main;
    main.setGeometry(0, 0, 800, 600);
    main.show();
    SetProgramMainWindow(&main);
    WindowServices services;
    // Two blanks and a Danish letter: what is copied is the path, not what it looks like.
    const std::string file = "/home/revisor-kontoret/LyRo09/data/2009/kunder  i århus/12345678.9D1";
    const std::string text =
        "Kundefilen " + file + " er optaget af en anden bruger og kan ikke åbnes nu.";
    std::vector<std::string> many;
    for (int i = 1; i <= 60; ++i)
        many.push_back("/home/revisor/Dokumenter/LyRo09/rapport " + std::to_string(i) + ".pdf");
    const std::string intro = "Udskrifterne er gemt i disse filer:";
    auto copied = [] { return QApplication::clipboard()->text().toStdString(); };
    auto pressCopy = [](QWidget* at) {
        QApplication::clipboard()->clear();
        ASSERT_NE(at, nullptr);
        QTest::keyClick(at, Qt::Key_C, Qt::ControlModifier);
    };

    bool seen = false;
    OnNextModal([&](QWidget* w) {
        seen = true;
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        testing::SaveShot(box, QStringLiteral("messagebox_copy"));
        // Tab stays on OK; Ctrl+C there copies the whole text.
        ASSERT_NE(box->focusWidget(), nullptr);
        QTest::keyClick(box->focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(box->focusWidget(), box->defaultButton());
        pressCopy(box->focusWidget());
        EXPECT_EQ(copied(), text);
        // The text clicked, nothing selected: the whole text.
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        label->setFocus(Qt::MouseFocusReason);
        pressCopy(label);
        EXPECT_EQ(copied(), text);
        // The path selected: the path.
        const QString path = QString::fromStdString(file);
        label->setSelection(static_cast<int>(label->text().indexOf(path)),
                            static_cast<int>(path.size()));
        pressCopy(label);
        EXPECT_EQ(copied(), file);
        QTest::keyClick(box, Qt::Key_Return);
    });
    ShowMessageDlgCentered(text, {file}, mtError, mbOK, &main, 0);
    EXPECT_TRUE(seen);

    seen = false;
    OnNextModal([&](QWidget* w) {
        seen = true;
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        auto* lines = box->findChild<QPlainTextEdit*>(QStringLiteral("MessageLines"));
        ASSERT_NE(lines, nullptr);
        for (QWidget* at :
             {static_cast<QWidget*>(box->defaultButton()), static_cast<QWidget*>(lines)}) {
            at->setFocus(Qt::TabFocusReason);
            pressCopy(at);
            const std::string all = copied();
            EXPECT_EQ(all.rfind(intro, 0), 0u) << all;
            for (const std::string& f : many) EXPECT_NE(all.find("\n" + f), std::string::npos) << f;
        }
        QTest::keyClick(box, Qt::Key_Return);
    });
    ShowMessageDlgCentered(intro, many, mtInformation, mbOK, &main, 0);
    EXPECT_TRUE(seen);
}

// A box that lists files fits the smallest screen (800 x 600) with its frame, and its OK button
// lies inside it and on the screen, whatever the number of files: the notice after printing many
// reports to PDF-fil and the failure's box naming the files written before it show their lines in a
// list that scrolls, one file a line; a box of a few lines keeps its plain text. The box is closed
// by keys: Ctrl+End in the list shows the last file, Return presses OK.
TEST_F(MessageDlgTest, ABoxListingFilesFitsTheSmallestScreenWithItsButtons) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget main;
    main.setGeometry(0, 0, 800, 600);
    main.show();
    SetProgramMainWindow(&main);
    WindowServices services;
    const std::string failure =
        "Udskriften kunne ikke gemmes i filen /home/revisor-kontoret/Dokumenter/Udskrift.pdf, "
        "fordi disken er fuld.";
    struct Row {
        const char* name;
        int files;
        bool notice;  // the notice of the batch, else the failure's box over the main window
        bool scrolls;
    } rows[] = {{"notice_19", 19, true, false},  {"failure_19", 19, false, false},
                {"notice_40", 40, true, true},   {"failure_40", 40, false, true},
                {"notice_200", 200, true, true}, {"notice_3", 3, true, false},
                {"failure_2", 2, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<std::string> files = PdfFiles(row.files);
        // The files are passed apart from the text, which the box shows with them.
        const std::string given =
            row.notice ? PdfFilesWrittenText(files) : failure + PdfFilesWrittenBeforeText(files);
        const std::string text = TextWithFiles(given, files);
        bool seen = false;
        OnNextModal([&](QWidget* w) {
            seen = true;
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(Unwrapped(box->text()), Unwrapped(QString::fromStdString(text)));
            const QRect frame = box->frameGeometry();
            EXPECT_TRUE(screen.contains(frame))
                << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
            EXPECT_LE(box->width() + kFrameAllowance.width(), kSmallestScreen.width());
            EXPECT_LE(box->height() + kFrameAllowance.height(), kSmallestScreen.height());
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            if (ok == nullptr)
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == QStringLiteral("OK")) ok = b;
            ASSERT_NE(ok, nullptr);
            const QRect okOnScreen(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            EXPECT_TRUE(ok->isVisible());
            EXPECT_TRUE(box->geometry().contains(okOnScreen));
            EXPECT_TRUE(screen.contains(okOnScreen));
            auto* lines = box->findChild<QPlainTextEdit*>(QStringLiteral("MessageLines"));
            EXPECT_EQ(lines != nullptr, row.scrolls);
            testing::SaveShot(box, QStringLiteral("messagebox_") + QLatin1String(row.name));
            if (lines != nullptr) {
                EXPECT_TRUE(lines->isVisible());
                EXPECT_EQ(lines->toPlainText().toStdString(), text);
                // One file a line: the list is as wide as the longest path.
                for (QTextBlock b = lines->document()->begin(); b.isValid(); b = b.next()) {
                    if (b.text().startsWith(QLatin1String("/home/"))) {
                        EXPECT_LE(b.lineCount(), 1) << b.text().toStdString();
                    }
                }
                QScrollBar* bar = lines->verticalScrollBar();
                EXPECT_GT(bar->maximum(), 0) << "the list is made only for more than fits";
                lines->setFocus(Qt::TabFocusReason);
                QTest::keyClick(lines, Qt::Key_End, Qt::ControlModifier);
                EXPECT_EQ(bar->value() > 0, bar->maximum() > 0);
                EXPECT_TRUE(lines->viewport()->rect().contains(lines->cursorRect()))
                    << "the last file is in sight";
                EXPECT_TRUE(lines->viewport()->rect().contains(lines->cursorRect()))
                    << "the last file is in sight";
                QTest::keyClick(lines, Qt::Key_Return);
            } else {
                // One file a line beside the icon too.
                EXPECT_EQ(lyro::testing::LinesWrappedBesideTheIcon(*box, files),
                          std::vector<std::string>{});
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        int result = -1;
        if (row.notice) {
            NotifyFiles(NoticeKind::Information, given, files);
            result = mrOk;  // a notice has no result: that it closed is the check
        } else {
            result = ShowMessageDlgCentered(given, files, mtError, mbOK, &main, 0);
        }
        EXPECT_TRUE(seen);
        EXPECT_EQ(result, mrOk);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST(BusyWindow, WidthFollowsTheTextAndTheCursorIsResetAfterHiding) {
    TfMessage msg;
    QApplication::setOverrideCursor(Qt::CrossCursor);
    msg.ShowText(QStringLiteral("Gemmer..."));
    EXPECT_EQ(msg.width(), 300);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    testing::SaveShot(&msg, QStringLiteral("busy_message"));
    const QString longText(
        QStringLiteral("Beregner avancer for alle aktier og obligationer i kundens depoter..."));
    msg.ShowText(longText);
    EXPECT_EQ(msg.width(), msg.fontMetrics().horizontalAdvance(longText) + 50);
    EXPECT_GT(msg.width(), 300);
    const QRect label = msg.lblMessage->geometry();
    EXPECT_EQ(label.left() - msg.Panel->contentsRect().left(),
              msg.Panel->contentsRect().width() / 2 - label.width() / 2);
    msg.HideText();
    EXPECT_FALSE(msg.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(BusyPopup, WidensInStepsOfTenUntilTheTitleFits) {
    {
        // A title wider than the screen: the popup stops at the screen's edge.
        TfPopup wide;
        wide.setWindowTitle(QString(120, QLatin1Char('W')));
        wide.ShowMessage(QStringLiteral("Gemmer ændringer..."));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_LE(wide.frameGeometry().width(), screen.width());
        EXPECT_TRUE(screen.contains(wide.frameGeometry()));
        wide.HideMessage();
    }
    TfPopup popup;
    popup.setWindowTitle(QString(40, QLatin1Char('W')));
    QApplication::setOverrideCursor(Qt::CrossCursor);
    popup.ShowMessage(QStringLiteral("Gemmer ændringer..."));
    testing::SaveShot(&popup, QStringLiteral("busy_popup"));
    const int base = popup.Label1->width() + 36;
    const int extra = popup.frameGeometry().width() - popup.width();
    const int title = QFontMetrics(QApplication::font()).horizontalAdvance(popup.windowTitle());
    EXPECT_EQ((popup.width() - base) % 10, 0);
    EXPECT_GT(popup.width(), base);
    EXPECT_LE(title, popup.width() + extra - 60);
    EXPECT_GT(title, popup.width() - 10 + extra - 60);
    EXPECT_EQ(popup.Bevel1->width(), popup.width() - 16);
    EXPECT_EQ(popup.Label1->x(), popup.Bevel1->x() + 10);
    popup.HideMessage();
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QApplication::restoreOverrideCursor();
}

TEST(BusyPopup, LosingTheActivationHidesItAndPutsTheCursorBack) {
    TfPopup popup;
    popup.ShowMessage(QStringLiteral("Henter..."));
    popup.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popup));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(AppException, AThrowInASlotIsShownAndTheProgramGoesOn) {
    QtMessageService qt;
    ScopedMessageService scoped(&qt);
    TfTreeAnc tree;
    tree.setObjectName(QStringLiteral("fTreeMain"));
    SeenBox seen;
    AnswerBox(seen, QStringLiteral("OK"));
    bool after = false;
    QTimer::singleShot(0, &tree,
                       [] { throw Exception(std::string("Noget gik galt\0fejltekst", 25)); });
    QTimer::singleShot(0, &tree, [&] { after = true; });
    ASSERT_TRUE(lyro::testing::WaitUntil([&] { return after && !seen.Title.isEmpty(); },
                                         "the box about the throw and the next slot"));
    EXPECT_EQ(seen.Title, QStringLiteral("LY:Duderuvavo 2009-fejl"));
    const QStringList lines = seen.Text.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("Noget gik galt"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Memory-adresse: :")));
    EXPECT_EQ(lines[2].size(), 17 + 8);
    EXPECT_EQ(lines[4], QStringLiteral("Meddel venligst fejlmeddelelse og memory-adresse ved"));
    EXPECT_EQ(lines[5], QStringLiteral("evt. henvendelse til hotline/support."));
}

// An uncaught exception whose message runs to many lines: its box fits the smallest screen with
// its frame, the message in the list that scrolls, and its OK button on the screen.
TEST(AppException, AMessageOfManyLinesFitsTheSmallestScreen) {
    QtMessageService qt;
    ScopedMessageService scoped(&qt);
    TfTreeAnc tree;
    tree.setObjectName(QStringLiteral("fTreeMain"));
    tree.setGeometry(0, 0, 800, 600);
    tree.show();
    std::string message = "Kunden kunne ikke beregnes:";
    for (int i = 1; i <= 60; ++i) message += "\nLinje " + std::to_string(i) + " af beregningen";
    bool seen = false;
    OnNextModal([&](QWidget* w) {
        seen = true;
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_NE(box->findChild<QPlainTextEdit*>(QStringLiteral("MessageLines")), nullptr);
        EXPECT_TRUE(box->screen()->availableGeometry().contains(box->frameGeometry()));
        EXPECT_LE(box->height() + kFrameAllowance.height(), kSmallestScreen.height());
        QAbstractButton* ok = box->buttons().value(0);
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(box->geometry().contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTimer::singleShot(0, &tree, [&] { throw Exception(message); });
    ASSERT_TRUE(lyro::testing::WaitUntil([&] { return seen; }, "the box about the throw"));
}

TEST(AppException, TheSupportLineOnlyWithATelephone) {
    WriteStrToRegDB(0,
                    "Software\\Tavlund Informatik\\" + std::string(kApplicationTitle) + "\\Support",
                    "Telefon", "");
    const std::string without = AppExceptionText("Fejl", 0);
    EXPECT_EQ(without.find("Support telefon"), std::string::npos);
    WriteStrToRegDB(0,
                    "Software\\Tavlund Informatik\\" + std::string(kApplicationTitle) + "\\Support",
                    "Telefon", "70 10 20 30");
    EXPECT_NE(AppExceptionText("Fejl", 0).find("\n\nSupport telefon: 70 10 20 30."),
              std::string::npos);
    DeleteRegDBValue(
        0, "Software\\Tavlund Informatik\\" + std::string(kApplicationTitle) + "\\Support",
        "Telefon");
}

}  // namespace
}  // namespace lyro::app

namespace lyro::app {
namespace {

TEST(Application, QtSpeaksDanish) {
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("LY:Duderuvavo 2009"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuller"));
}

}  // namespace
}  // namespace lyro::app

namespace lyro::app {
namespace {

TEST(WindowServicesTest, NoticesOfTheLowerLayersAreShownInTheBox) {
    WindowServices services;
    EXPECT_NE(dynamic_cast<QtMessageService*>(CurrentMessageService()), nullptr);
    SeenBox seen;
    AnswerBox(seen, QStringLiteral("OK"));
    Notify(NoticeKind::Warning, "Filen kunne ikke skrives");
    EXPECT_EQ(seen.Title, QStringLiteral("Advarsel"));
    EXPECT_EQ(seen.Text, QStringLiteral("Filen kunne ikke skrives"));
}

}  // namespace
}  // namespace lyro::app
