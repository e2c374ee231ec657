// The customer-number dialogs and the open dialog with preview, driven with keys and clicks.
#include "app/ui/custdialogs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <filesystem>

#include "app/core/setup.h"
#include "app/core/testing/recording_services.h"
#include "app/ui/controls.h"
#include "app/ui/opendialogs.h"
#include "app/ui/testing/uitest.h"
#include "store/prvd/stamdata.h"
#include "store/testing/tempdir.h"

namespace lyro::app {
namespace {

using testing::OnNextModal;
using testing::ScriptedMessageService;

// These tests run the customer-number dialogs and the file dialogs with preview against real files
// in a temporary directory. Messages go to the scripted service and not to the screen, so a
// refused entry is seen as a recorded text and a dialog still open. Dialogs that the code runs
// modally block their caller, so the test registers a handler first, and the handler types, clicks
// and closes while the call waits. The preview's name and year are shared by the process, so the
// tests that set them reset them at the end.
class CustomerDialogsTest : public ::testing::Test {
  protected:
    CustomerDialogsTest() : scoped_(&ui) {}
    ScriptedMessageService ui;
    ScopedMessageService scoped_;
    lyro::testing::TempDir dir;
};

// Typed numbers, OK clicked: the file name, or the message with the dialog still open.
TEST_F(CustomerDialogsTest, NewCustomerNumber) {
    // This file makes number 12345 taken. The refusal rests on the file being there, so its
    // content does not matter.
    dir.Write("2009/12345.9D1", "x");
    const std::string dataYear = dir / "2009";
    // The slash and 69 letters make 70 characters. With a separator, the ten typed digits and the
    // extension of four that is 70 + 1 + 10 + 4 = 85, the number named in the message, and 80 is
    // the limit.
    const std::string longPath = "/" + std::string(69, 'p');
    struct Case {
        QString typed;
        std::string path;
        std::string fileName;  // "" when refused
        std::string message;
    };
    // Points are dropped and blanks trimmed before the number is judged. So 12.346 becomes 12346,
    // three points count as nothing typed, and 12.345 meets the file written above.
    const std::vector<Case> cases = {
        {"12.346", dataYear, "12346.9D1", ""},
        {" 123 ", dataYear, "123.9D1", ""},
        {"", dataYear, "", "Kundenummer skal altid udfyldes."},
        {"...", dataYear, "", "Kundenummer skal altid udfyldes."},
        {"1/2", dataYear, "", kForbiddenCharactersText},
        {"1234567890", longPath, "",
         "Kundenummer incl. datasti må ikke fylde mere end 80 karakterer.\r\nDatasti: " + longPath +
             "\r\nDet valgte kundenummer fylder incl. datastien 85 karakterer"},
        {"12.345", dataYear, "",
         "Kunde med kundenummer '12345' er allerede oprettet. Indtast et andet kundenummer for "
         "at gemme."},
    };
    for (const Case& c : cases) {
        ui.Messages.clear();
        // Each case gets a new dialog, since a refused one stays open with its text. The "9" comes
        // back as the year digit in the extension .9D1.
        TfNytKundeNr dlg(nullptr, 1.25, "9", c.path);
        dlg.show();
        QTest::keyClicks(dlg.NytKundeNr, c.typed);
        if (c.typed == "12.346") testing::SaveShot(&dlg, "TfNytKundeNr");
        QTest::mouseClick(dlg.KVOk1, Qt::LeftButton);
        if (c.fileName.empty()) {
            EXPECT_TRUE(dlg.isVisible()) << c.typed.toStdString();
            ASSERT_EQ(ui.Messages.size(), 1u) << c.typed.toStdString();
            EXPECT_EQ(ui.Messages[0].Text, c.message);
            EXPECT_EQ(ui.Messages[0].Type, mtError);
            // The dialog is shown without waiting for it to become active, so the application may
            // have no focus widget at all. If it has one, it must be the number field.
            EXPECT_TRUE(dlg.NytKundeNr->hasFocus() || !QApplication::focusWidget());
        } else {
            EXPECT_FALSE(dlg.isVisible()) << c.typed.toStdString();
            EXPECT_EQ(dlg.result(), mrOk);
            EXPECT_TRUE(ui.Messages.empty());
            EXPECT_EQ(dlg.GetFileName(), c.fileName);
        }
    }
    // The title can be read without showing the dialog, and no path is needed for it.
    EXPECT_EQ(TfNytKundeNr(nullptr, 1.25, "9", "").windowTitle(), "Gem kunde");
}

// The number typed to open a customer, and what AskCustomerNumber gives for each button. The
// number field has the focus when the dialog opens, and Enter opens what was typed.
TEST_F(CustomerDialogsTest, CustomerNumberToOpen) {
    struct Case {
        QString typed;
        bool cancel;
        std::string result;
    };
    // Letters come back as capitals and points are dropped. OK with an empty field gives an empty
    // string and Cancel gives "cancel", so the caller can tell the two apart.
    for (const Case& c : std::vector<Case>{{"abc", false, "ABC.9D1"},
                                           {"12.345", false, "12345.9D1"},
                                           {"", false, ""},
                                           {"abc", true, "cancel"}}) {
        // The handler has to be registered before AskCustomerNumber is called, because that call
        // does not return until the dialog has been closed.
        OnNextModal([&](QWidget* w) {
            auto* dlg = qobject_cast<TfTastNrNy*>(w);
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->windowTitle(), "Indtast kundenummer...");
            EXPECT_EQ(dlg->HelpContext, 1056);
            EXPECT_EQ(dlg->edKundeNr->lineEdit()->maxLength(), 8);
            // The dialog's own focusWidget is asked, not the application's. It names the child
            // that gets the keys even if the window is not active.
            QWidget* focused = dlg->focusWidget();
            // The combo box is editable, and either the box itself or the line edit inside it may
            // be the one that holds the focus.
            ASSERT_TRUE(focused == dlg->edKundeNr || focused == dlg->edKundeNr->lineEdit());
            QTest::keyClicks(focused, c.typed);
            if (c.typed == "abc" && !c.cancel) testing::SaveShot(dlg, "TfTastNrNy");
            if (c.cancel)
                QTest::mouseClick(dlg->btnCancel, Qt::LeftButton);
            else
                QTest::keyClick(focused, Qt::Key_Return);
        });
        EXPECT_EQ(AskCustomerNumber(), c.result) << c.typed.toStdString();
    }
    // A forbidden character keeps the dialog open with the message.
    TfTastNrNy dlg;
    // Here the dialog is made directly and not through AskCustomerNumber, so the test must call
    // Init itself before showing it.
    dlg.Init("9");
    dlg.show();
    QTest::keyClicks(dlg.edKundeNr->lineEdit(), "a:b");
    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, kForbiddenCharactersText);
}

TEST_F(CustomerDialogsTest, OpenDialogWithPreview) {
    // An earlier test may have set the preview up, so it is taken down first. The dialog can be
    // made without it, but Execute refuses with an exception.
    ResetPreview();
    TRoOpenPreviewDialog early;
    try {
        early.Execute();
        ADD_FAILURE() << "no exception";
    } catch (const ELYPreviewNotInitialized& e) {
        EXPECT_STREQ(e.what(), "LYPreview not initialized");
    }

    InitPreview("LY:Duderuvavo", 2009);
    TPrvdStamdataObj master;
    InitNewStamdata(0, 0, "2009", 24.0, "ABC", master);
    // With two persons in the master data the preview has to show the couple as married and give
    // the second name too, which is checked below.
    master.SetPerson1Navn("Jens Hansen");
    master.SetPerson2Navn("Hanne Hansen");
    const std::string file = dir / "12345.9D1";
    // The later checks read this file, so the test stops here if it could not be written.
    ASSERT_TRUE(WriteStamdata(file, master));
    // This is no customer file, and choosing it must leave the preview empty.
    dir.Write("notes.txt", "x");

    TRoOpenPreviewDialog dlg;
    dlg.SetPreviewYearOffset(2);
    dlg.SetPreviewYearSet({0, 1, 2, 3});
    dlg.InitialDir = dir.Path();
    OnNextModal([&](QWidget* w) {
        auto* d = qobject_cast<TRoOpenPreviewDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->nameFilters(),
                  (QStringList{"LY:Duderuvavo 2009 kundefil (*.9D*)",
                               "LY:Duderuvavo kundefil (*.*D*)", "Alle filer (*.*)"}));
        // The signal is the one QFileDialog sends when the marked file changes. It is sent by
        // hand, so the preview is tested without finding the file in the dialog's list.
        emit d->currentChanged(QString::fromStdString(dir / "notes.txt"));
        EXPECT_TRUE(d->PreviewText->toPlainText().isEmpty());
        emit d->currentChanged(QString::fromStdString(file));
        const QString text = d->PreviewText->toPlainText();
        EXPECT_TRUE(text.startsWith("LY:Duderuvavo 2009 kundefil\n\nFilnavn:\t12345\n"))
            << text.toStdString();
        EXPECT_TRUE(text.contains("Civilstand: Gift")) << text.toStdString();
        EXPECT_TRUE(text.contains("Navn:\tHanne Hansen")) << text.toStdString();
        EXPECT_TRUE(d->PreviewText->isReadOnly());
        d->resize(900, 420);
        testing::SaveShot(d, "TRoOpenPreviewDialog");
        d->selectFile(QString::fromStdString(file));
        // QFileDialog declares accept as protected, so it is called by name through the
        // metaobject.
        QMetaObject::invokeMethod(d, "accept");
    });
    ASSERT_TRUE(dlg.Execute());
    // They are compared as paths, so a repeated separator in the name makes no difference.
    EXPECT_EQ(std::filesystem::path(dlg.FileName), std::filesystem::path(file));
    ResetPreview();
}

// The earlier-year dialogs browse through the installed factory: its dialog hands the caller's
// options to the Qt dialog of the kind asked for and reads the chosen file back.
TEST_F(CustomerDialogsTest, FactoryMakesThePreviewDialogs) {
    InitPreview("LY:Duderuvavo", 2009);
    // The digit 8 in the extension belongs to 2008, the year before the one given to InitPreview,
    // and the filter expected below asks for it.
    const std::string file = dir / "12345.8D1";
    dir.Write("12345.8D1", "x");
    PreviewDialogFactory factory;
    // The factory is installed for as long as this object lives. It is declared after the factory
    // and so is removed before the factory is destroyed.
    ScopedPort<OpenDialogFactory> installed(&factory);

    struct Case {
        TOpenDialogKind kind;
        bool withMasterData;
    };
    for (const Case& c :
         {Case{TOpenDialogKind::CustomerPreview, true}, Case{TOpenDialogKind::Plain, false}}) {
        std::unique_ptr<TOpenPreviewDialog> open = CreateOpenPreviewDialog(c.kind);
        ASSERT_NE(open, nullptr);
        open->SetPreviewYearOffset(1);
        open->SetPreviewYearSet({1});
        open->InitialDir = dir.Path();
        open->Title = "Vælg fil";
        OnNextModal([&](QWidget* w) {
            auto* d = qobject_cast<TLYOpenPreviewDialog*>(w);
            ASSERT_NE(d, nullptr);
            // Both kinds are built on TLYOpenPreviewDialog, and the cast above accepts either.
            // Only the customer preview is also a TRoOpenPreviewDialog, which tells whether the
            // factory made the right one.
            EXPECT_EQ(qobject_cast<TRoOpenPreviewDialog*>(w) != nullptr, c.withMasterData);
            EXPECT_EQ(d->windowTitle(), "Vælg fil");
            EXPECT_EQ(d->nameFilters().first(), "LY:Duderuvavo 2008 kundefil (*.8D*)");
            d->selectFile(QString::fromStdString(file));
            QMetaObject::invokeMethod(d, "accept");
        });
        // The options were set on the caller's object and the file was chosen in the Qt dialog, so
        // FileName proves that the choice was carried back.
        ASSERT_TRUE(open->Execute());
        EXPECT_EQ(std::filesystem::path(open->FileName), std::filesystem::path(file));
    }
    ResetPreview();
}

}  // namespace
}  // namespace lyro::app
