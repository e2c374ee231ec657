// Ctrl+C in every box and notice of the program, offscreen: the message boxes of each type,
// the box naming a file, the plain box before any window, the box of an uncaught exception,
// the self-built box and its remembered-answer notice ("Tegningsretter og fondsaktier"), and
// the notices of the transfers, the entry values and the version check. Wherever the focus is
// in the box, and in each control showing its text with nothing selected, Ctrl+C puts the
// box's whole text on the clipboard. One row per kind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <string>
#include <vector>

#include "app/core/faultlog.h"
#include "app/core/messages.h"
#include "app/ui/messagedlg.h"
#include "app/ui/notices.h"
#include "app/ui/testing/uitest.h"
#include "app/ui/treeanc.h"
#include "app/ui/versioncheck.h"
#include "holdings/core/msgdlgrules.h"
#include "holdings/ui/msgdlg.h"
#include "store/util/exception.h"
#include "window/build.h"
#include "window/testing/modal.h"

namespace lyro::holdings::noticecopy_test {
namespace {

using lyro::testing::OnNextModal;

// Every kind of box is one table row, and one loop drives them all. A row's open function blocks
// while its box is up, so the checks run in a handler given to OnNextModal beforehand, which
// presses the keys, reads the clipboard and closes the box so that open can return. All checks
// share the one clipboard, which is therefore overwritten or cleared before each press. The second
// test opens a single notice by the same route and leaves it through its focused button.
const QString kFile = QStringLiteral("/home/revisor/LyRo09/data/2009/kunder  i århus/12345.9D1");
// The two literals join without a line break, so a copy that kept the breaks of the wrapped
// display would not match.
const QString kTegningsretter = QStringLiteral(
    "Den valgte aktietype kræver særlige hensyn, hvorfor der henvises til hjælpen for "
    "beskrivelse af korrekt indtastning (benyt hjælpeknappen nedenfor)");

// Where Ctrl+C is pressed in a shown box: the control with the focus, and each control that
// shows text.
std::vector<QWidget*> CopyPlaces(QWidget* box) {
    // The focus place comes first. A box in which nothing has the focus takes the key press
    // itself.
    std::vector<QWidget*> places{box->focusWidget() != nullptr ? box->focusWidget() : box};
    for (QWidget* w : box->findChildren<QWidget*>()) {
        // findChildren goes down through all descendants, including hidden ones, where nobody
        // could press a key.
        if (!w->isVisible()) continue;
        const auto* label = qobject_cast<QLabel*>(w);
        // A label holding only a picture has an empty text and is passed over. QTextEdit and
        // QPlainTextEdit are unrelated classes in Qt, so each needs its own cast. A text control
        // that has the focus is listed twice, which only repeats its check.
        if ((label != nullptr && !label->text().isEmpty()) || qobject_cast<QTextEdit*>(w) ||
            qobject_cast<QPlainTextEdit*>(w))
            places.push_back(w);
    }
    return places;
}

struct CopyRow {
    const char* kind;
    // Opens the box modally; returns when it is closed.
    std::function<void()> open;
    // The box's text: what Ctrl+C must copy, in these parts one after the other (the notices'
    // paragraphs); Whole: nothing else.
    std::vector<QString> parts;
    // When true, only the first part is compared, for equality, so such a row must have exactly
    // one part. When false, the parts are searched in order and the text between them is free.
    bool whole = true;
};

TEST(NoticeCopy, CtrlCCopiesTheTextOfEveryBoxAndNotice) {
    QWidget main;
    main.setGeometry(0, 0, 800, 600);
    main.show();
    // The boxes below are opened over this window; it lives on the stack, so the registration is
    // taken back at the end of the test.
    SetProgramMainWindow(&main);
    app::WindowServices services;
    // The explicit length keeps the embedded zero byte; built from the plain literal, the string
    // would end after the 14 characters of "Noget gik galt". The row for the uncaught exception
    // expects only the text before the zero.
    const Exception fault(std::string("Noget gik galt\0fejltekst", 25));
    const std::string text = "Kundefilen kan ikke gemmes.";
    // The functions capture the locals above by reference, so the table may only be used inside
    // this test. Rows that give no fourth value get whole = true.
    const CopyRow rows[] = {
        {"the warning",
         [&] { app::ShowMessageDlgCentered(text, mtWarning, mbYesNo, &main, 0); },
         {QString::fromStdString(text)}},
        {"the error",
         [&] { app::ShowMessageDlgCentered(text, mtError, mbOK, &main, 0); },
         {QString::fromStdString(text)}},
        {"the information",
         [&] {
             // The line break goes in as CR LF and is expected on the clipboard as a single LF.
             app::ShowMessageDlgCentered("Første linje\r\nAnden linje", mtInformation, mbOK, &main,
                                         0);
         },
         {QStringLiteral("Første linje\nAnden linje")}},
        {"the question",
         [&] { app::ShowMessageDlgCentered(text, mtConfirmation, mbYesNoCancel, &main, 1313); },
         {QString::fromStdString(text)}},
        {"the box naming a file",
         [&] {
             // The path has two blanks in a row and a Danish letter, so a copy that collapsed
             // blanks or damaged the encoding fails the comparison.
             app::ShowMessageDlgCentered("Kundefilen " + kFile.toStdString() + " er optaget.",
                                         {kFile.toStdString()}, mtError, mbOK, &main, 0);
         },
         {QStringLiteral("Kundefilen ") + kFile + QStringLiteral(" er optaget.")}},
        {"the plain box",
         [&] { app::MessageDlg(text, mtInformation, mbOK, 0); },
         {QString::fromStdString(text)}},
        {"the uncaught exception",
         [&] { app::ShowAppExceptionBox(fault); },
         {QString::fromStdString(
             app::AppExceptionText("Noget gik galt", app::FaultAddressOf(fault)))}},
        {"the self-built box",
         [&] {
             // The tab inside the text must come back as a tab, not as blanks.
             TMsgDlg dlg("Titel", "Den lange tekst\tmed et tabulatortegn", 1,
                         MsgDlgButton(0) | MsgDlgButton(1), 0, 0, poMainFormCenter);
             dlg.ShowDialog();
         },
         {QStringLiteral("Den lange tekst\tmed et tabulatortegn")}},
        {"Tegningsretter og fondsaktier",
         [] { ShowTegningsretterFondsaktierNotice(true); },
         {kTegningsretter}},
        {"the transfers' notice",
         [] {
             app::TfSkatBem notice;
             notice.exec();
         },
         {QStringLiteral("Følgende forhold bør bemærkes i relation til overførslen af data fra "
                         "LY:Duderuvavo til LY:Zira og NQ (regnskabsmodulet):"),
          QStringLiteral("Udenlandske aktier/aktiebaserede investeringsforeningsbeviser overføres "
                         "ikke."),
          QStringLiteral("Kildeartsbegrænsede tab i relation til værdipapirer overføres ikke. "
                         "Disse håndteres/indtastes i LY:Zira.")},
         false},
        {"the entry values' notice",
         [] {
             app::TfIndVrdi notice;
             notice.exec();
         },
         {QStringLiteral("Syntetiske værdier eller faktiske anskaffelseskurser"),
          QStringLiteral("(Husk! Der må ikke vælges nyt princip næste indkomstår)")},
         false},
        {"the newer version's notice",
         [] {
             app::TVisVersionsInfo notice;
             // Three different values show where each one lands: "1.20" and the program name in
             // the first paragraph, "1.21" in the second, the name again in the third.
             notice.SetTexts("1.21", "LY:Duderuvavo 2009", "1.20");
             notice.exec();
         },
         {QStringLiteral("Denne benyttede programpakke LY:Duderuvavo 2009 er version 1.20."),
          QStringLiteral("Der findes en nyere programpakke (1.21)"),
          QStringLiteral("Kontakt evt. din IT-ansvarlige for at få LY:Duderuvavo 2009 opdateret.")},
         false},
        {"the version check's failure",
         [] {
             app::TVisFejlInfo notice;
             notice.SetReason("Forbindelsen blev afvist");
             notice.exec();
         },
         {QStringLiteral("Der kunne ikke etableres forbindelse til Tavlund Informatik's "
                         "web-server. Programpakken's version kan derfor ikke kontrolleres.\n"
                         "Fejlårsag:\nForbindelsen blev afvist")}},
    };
    for (const CopyRow& row : rows) {
        SCOPED_TRACE(row.kind);
        bool seen = false;
        // Must be registered before row.open(), which does not return until the box is closed.
        OnNextModal([&](QWidget* box) {
            seen = true;
            for (QWidget* at : CopyPlaces(box)) {
                SCOPED_TRACE(at->objectName().isEmpty() ? at->metaObject()->className()
                                                        : at->objectName().toStdString());
                // The places of one box all copy the same text. Without this placeholder, a place
                // that copies nothing would pass on what the place before it left behind.
                QApplication::clipboard()->setText(QStringLiteral("(intet)"));
                QTest::keyClick(at, Qt::Key_C, Qt::ControlModifier);
                const QString copied = QApplication::clipboard()->text();
                if (row.whole) {
                    EXPECT_EQ(copied.toStdString(), row.parts.front().toStdString());
                    continue;
                }
                // The search restarts for each place and then only moves forward, so parts in the
                // wrong order fail as missing ones do.
                qsizetype from = 0;
                for (const QString& part : row.parts) {
                    const qsizetype at = copied.indexOf(part, from);
                    // A missing part gives -1, which is below any start position. The start then
                    // stays where it was, and the remaining parts are still checked.
                    EXPECT_GE(at, from) << part.toStdString() << " in " << copied.toStdString();
                    if (at >= 0) from = at + part.size();
                }
            }
            QTest::keyClick(box, Qt::Key_Escape);
            // A box that ignores Escape is closed directly; otherwise row.open() would never
            // return and the test would hang.
            if (box->isVisible()) box->close();
        });
        row.open();
        // Without this, a row whose box never appeared would pass with nothing checked.
        EXPECT_TRUE(seen);
    }
    // Leaves no remembered answer to this notice behind for later tests in the same process.
    TDontTellMsgDlg::ForgetAnswer(kTegningsretterFondsaktier);
    SetProgramMainWindow(nullptr);
}

// The notice as the operator meets it, the focus on Ok: Ctrl+C copies its whole text.
TEST(NoticeCopy, TheTegningsretterNoticeCopiesItsTextWithTheFocusOnOk) {
    app::WindowServices services;
    bool seen = false;
    OnNextModal([&](QWidget* box) {
        seen = true;
        lyro::testing::SaveShot(box, QStringLiteral("tegningsretter_copy"));
        QWidget* ok = box->focusWidget();
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->objectName(), QStringLiteral("Button2"));
        // An empty clipboard cannot match, so the text compared below must come from this key
        // press.
        QApplication::clipboard()->clear();
        QTest::keyClick(ok, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), kTegningsretter.toStdString());
        // Space presses the focused button, which closes the notice and lets the call below
        // return.
        QTest::keyClick(ok, Qt::Key_Space);
    });
    ShowTegningsretterFondsaktierNotice(true);
    EXPECT_TRUE(seen);
    TDontTellMsgDlg::ForgetAnswer(kTegningsretterFondsaktier);
}

}  // namespace
}  // namespace lyro::holdings::noticecopy_test
