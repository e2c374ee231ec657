// The customer list's delete dialog and the run-number dialogs, driven as a user would: the
// delete menu item of the list window opens TfDeleteDlg and the run-number choice and deletes
// the chosen run numbers; the main window's "Løbenummer" hook opens "Vælg løbenummer", whose
// "&Ny", "&Rediger" and "&Slet" make, comment and delete run-number files.
#include "app/ui/archivedlgs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/core/testing/customerlists.h"
#include "app/core/testing/recording_services.h"
#include "app/core/useraction.h"
#include "app/ui/customerlist.h"
#include "app/ui/lbnrdlg.h"
#include "app/ui/listdialogs.h"
#include "app/ui/mainwiring.h"
#include "app/ui/testing/uitest.h"
#include "store/prvd/kundelist.h"
#include "store/prvd/prvdstream.h"
#include "store/prvd/smallblocks.h"
#include "store/settings/regini.h"
#include "store/settings/sysregi.h"
#include "store/testing/tempdir.h"
#include "store/util/fileops.h"

namespace lyro::app {
namespace {

namespace fs = std::filesystem;
using testing::OnNextModal;
using testing::SaveShot;
using testing::ScriptedMessageService;

class ArchiveDialogsTest : public ::testing::Test {
  protected:
    ArchiveDialogsTest() : messages_(&ui) {
        CreatePrvdLoadList();
        fs::create_directories(Year());
        WriteBoolToRegDB(0, RegDBAppKey("DefaultSetting"), "LbNrList", true);
    }
    ~ArchiveDialogsTest() override { FreePrvdLoadList(); }

    fs::path Data() const { return fs::path(dir.Path()) / "data"; }
    fs::path Year() const { return Data() / "2009"; }
    fs::path RunFile(int n) const { return Year() / ("12345.9D" + std::to_string(n)); }
    void MakeRunFiles(std::initializer_list<int> numbers) {
        for (int n : numbers) {
            TPrvdLbnrKommentarObj k;
            k.SetKommentar("kommentar " + std::to_string(n));
            ASSERT_TRUE(WriteLbnrKommentar(RunFile(n).string(), k));
        }
    }
    static std::string Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::vector<std::string> ListTexts(const QListWidget* list) {
        std::vector<std::string> texts;
        for (int r = 0; r < list->count(); ++r)
            texts.push_back(list->item(r)->text().toStdString());
        return texts;
    }

    lyro::testing::TempDir dir;
    ScriptedMessageService ui;

  private:
    ScopedMessageService messages_;
};

// The dialog's texts and choices as Prepare sets them.
TEST_F(ArchiveDialogsTest, DeleteDialogPrepare) {
    struct Row {
        const char* year;
        bool runNumbers, currentYear;
        int choice;
        const char* yearText;
    };
    const Row rows[] = {
        {"2009", true, true, kDeleteCurrentYear, "kundefilen i LY:Zira 2009 og LY:Duderuvavo 2009"},
        {"09", false, true, kDeleteCurrentYear, "kundefilen i LY:Zira 09 og LY:Duderuvavo 09"},
        {"2009", false, false, kDeleteAllYears, "kundefilen i LY:Zira 2009 og LY:Duderuvavo 2009"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.year);
        TfDeleteDlg dlg;
        dlg.Prepare(r.year, "Hansen", r.runNumbers, r.currentYear);
        EXPECT_EQ(dlg.windowTitle().toStdString(), "Sletning af: Hansen");
        EXPECT_EQ(dlg.radAllAar->text().toStdString(),
                  std::string("Dette vil slette ") + r.yearText);
        EXPECT_EQ(dlg.radLbNr->isEnabled(), r.runNumbers);
        EXPECT_EQ(dlg.radAllAar->isEnabled(), r.currentYear);
        EXPECT_EQ(dlg.Choice(), r.choice);
        EXPECT_EQ(dlg.HelpContext, 56200);
    }
}

// "S&let kunde" in the list window: the delete dialog offers the run numbers, the run-number
// choice takes 2 and 3, their files go and the customer stays in the list.
TEST_F(ArchiveDialogsTest, DeleteRunNumbersFromTheListWindow) {
    MakeRunFiles({1, 2, 3});
    {
        TPrvdKundeListObj list;
        auto e = std::make_unique<TPrvdKundeBlockObj>();
        e->KundeId = "12345";
        e->LoebeNr = 1;
        e->Navn = "Hansen";
        e->OptDato = 0;
        e->Year = 2009;
        list.Add(std::move(e));
        ASSERT_TRUE(list.SaveAllToFile((Data() / "KUNDELST.LST").string(), true));
    }
    CustomerListArgs args;
    args.Operator = "ABC";
    args.YearText = "2009";
    args.DataDir = Data().string();
    args.DataYearDir = Year().string();
    QtCustomerListWindows windows;
    TfKundeValg w(nullptr, args);
    w.PrepareList(kLocalList, 2009, "9");
    w.show();
    w.SetCurrentRow(0);

    bool deleteShown = false, choiceShown = false;
    OnNextModal([&](QWidget* m) {
        auto* dlg = qobject_cast<TfDeleteDlg*>(m);
        ASSERT_NE(dlg, nullptr);
        deleteShown = true;
        EXPECT_EQ(dlg->windowTitle().toStdString(), "Sletning af: Hansen");
        EXPECT_TRUE(dlg->radAllAar->isChecked());
        EXPECT_TRUE(dlg->radLbNr->isEnabled());
        dlg->adjustSize();
        SaveShot(dlg, QStringLiteral("deletedlg"));
        QTest::mouseClick(dlg->radLbNr, Qt::LeftButton);
        OnNextModal([&](QWidget* m2) {
            auto* choice = qobject_cast<TfLoebLstDlg*>(m2);
            ASSERT_NE(choice, nullptr);
            choiceShown = true;
            EXPECT_EQ(choice->windowTitle().toStdString(), "Slet specifikke løbenumre");
            choice->ListBox1->clearSelection();
            choice->ListBox1->item(1)->setSelected(true);
            choice->ListBox1->item(2)->setSelected(true);
            QTest::mouseClick(choice->OKBtn, Qt::LeftButton);
        });
        QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
    });
    w.miDelete->trigger();
    EXPECT_TRUE(deleteShown && choiceShown);
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                              "Ønsker du at slette kunde \"Hansen\"?\r(Dette vil slette "
                              "løbenummeret i LY:Zira 2009 og LY:Duderuvavo 2009)",
                              "Visse løbenumre for 'Hansen' er nu slettet i indeværende år!"}));
    EXPECT_TRUE(fs::exists(RunFile(1)));
    EXPECT_FALSE(fs::exists(RunFile(2)) || fs::exists(RunFile(3)));
    ASSERT_EQ(w.sgKundeListe->rowCount(), 1);
    EXPECT_EQ(w.sgKundeListe->item(0, 1)->text().toStdString(), "12345");
}

// How many user actions are open at each change of a customer's file (a temp made, a rename,
// a second name, a removal; the lock files, which a read takes too, left out).
class DepthAtEachWrite final : public FileOps {
  public:
    int OpenNew(const char* path, int flags, mode_t mode) override {
        Seen(path);
        return FileOps::OpenNew(path, flags, mode);
    }
    int Rename(const char* from, const char* to) override {
        Seen(to);
        return FileOps::Rename(from, to);
    }
    int Link(const char* from, const char* to) override {
        Seen(to);
        return FileOps::Link(from, to);
    }
    int Unlink(const char* path) override {
        Seen(path);
        return FileOps::Unlink(path);
    }
    void Seen(const std::string& path) {
        if (path.starts_with(folder) && !path.ends_with(".LCK"))
            depths.push_back(OpenUserActions());
    }
    // Each change seen since the last call was made inside exactly one user action.
    void ExpectOneActionEach(const char* what) {
        EXPECT_FALSE(depths.empty()) << what << " changed no file";
        EXPECT_EQ(depths, std::vector<int>(depths.size(), 1)) << what;
        depths.clear();
    }
    // The customers' folder.
    std::string folder;
    std::vector<int> depths;
};

// "Løbenummer" as the main window runs it: run numbers 1 and 3; "&Ny" offers the free
// numbers with 4 preselected and copies the selected file; "&Rediger" writes a comment;
// "&Slet" asks and deletes; OK returns the selected run number's file. Each of the three
// writes runs as a user action of its own.
TEST_F(ArchiveDialogsTest, RunNumberDialogThroughTheMainWindowHook) {
    MakeRunFiles({1, 3});
    bool shown = false;
    DepthAtEachWrite writes;
    writes.folder = Year().string();
    const ScopedFileOps writesSeen(writes);
    OnNextModal([&](QWidget* m) {
        auto* dlg = qobject_cast<TfLbNrValg*>(m);
        ASSERT_NE(dlg, nullptr);
        shown = true;
        EXPECT_EQ(dlg->windowTitle().toStdString(), "Løbenummer for kundenr. 12345");
        EXPECT_EQ(ListTexts(dlg->lbLbNr),
                  (std::vector<std::string>{" 1 kommentar 1", " 3 kommentar 3"}));
        EXPECT_FALSE(dlg->bSlet->isEnabled());
        EXPECT_TRUE(dlg->bNy->isEnabled());
        SaveShot(dlg, QStringLiteral("lbnrvalg"));

        // Ny: a copy of run number 1 as 4 with its comment.
        OnNextModal([&](QWidget* m2) {
            auto* add = qobject_cast<TfLbNrNew*>(m2);
            ASSERT_NE(add, nullptr);
            std::vector<std::string> offered;
            for (int i = 0; i < add->cbxLbNr->count(); ++i)
                offered.push_back(add->cbxLbNr->itemText(i).toStdString());
            EXPECT_EQ(offered, (std::vector<std::string>{"2", "4", "5", "6", "7", "8", "9"}));
            EXPECT_EQ(add->cbxLbNr->currentText().toStdString(), "4");
            QTest::keyClicks(add->edKommentar, "ny kopi");
            SaveShot(add, QStringLiteral("lbnrnew"));
            QTest::mouseClick(add->OKBtn, Qt::LeftButton);
        });
        writes.depths.clear();
        QTest::mouseClick(dlg->bNy, Qt::LeftButton);
        writes.ExpectOneActionEach("Ny");
        EXPECT_EQ(ListTexts(dlg->lbLbNr),
                  (std::vector<std::string>{" 1 kommentar 1", " 3 kommentar 3", " 4 ny kopi"}));
        EXPECT_EQ(dlg->lbLbNr->currentItem()->text().toStdString(), " 4 ny kopi");
        EXPECT_TRUE(dlg->bSlet->isEnabled());

        // Rediger on 3: the number shown disabled, the comment replaced.
        dlg->lbLbNr->setCurrentRow(1);
        OnNextModal([&](QWidget* m3) {
            auto* edit = qobject_cast<TfLbNrEdit*>(m3);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->edLbNr->text().toStdString(), "3");
            EXPECT_FALSE(edit->edLbNr->isEnabled());
            edit->edKommentar->setText(QStringLiteral("rettet"));
            QTest::keyClick(edit->edKommentar, Qt::Key_Return);
        });
        QTest::mouseClick(dlg->bRediger, Qt::LeftButton);
        writes.ExpectOneActionEach("Rediger");
        EXPECT_EQ(ListTexts(dlg->lbLbNr)[1], " 3 rettet");

        // Slet on 3, answered Yes.
        ui.Script({mrYes});
        QTest::mouseClick(dlg->bSlet, Qt::LeftButton);
        writes.ExpectOneActionEach("Slet");
        ASSERT_FALSE(ui.Messages.empty());
        EXPECT_EQ(ui.Messages.back().Text, "Skal løbenummer 3 slettes?");
        EXPECT_EQ(ListTexts(dlg->lbLbNr),
                  (std::vector<std::string>{" 1 kommentar 1", " 4 ny kopi"}));
        EXPECT_FALSE(dlg->bSlet->isEnabled());
        dlg->lbLbNr->setCurrentRow(1);
        QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
    });
    EXPECT_EQ(RunNumberCommand("12345.9D1", Year().string()), "12345.9D4");
    EXPECT_TRUE(shown);
    EXPECT_FALSE(fs::exists(RunFile(3)));
    EXPECT_EQ(ReadLbnrKommentar(RunFile(4).string())->GetKommentar(), "ny kopi");
}

// By keys: "&Ny" for a number another user has made since the dialog opened leaves that file
// and lists it; "&Rediger" on a file held by another user past the wait says why and keeps the
// run number; neither loses a file.
TEST_F(ArchiveDialogsTest, RunNumberDialogKeepsWhatItCannotChange) {
    MakeRunFiles({1});
    OnNextModal([&](QWidget* m) {
        auto* dlg = qobject_cast<TfLbNrValg*>(m);
        ASSERT_NE(dlg, nullptr);
        TPrvdLbnrKommentarObj theirs;
        theirs.SetKommentar("fra anden bruger");
        ASSERT_TRUE(WriteLbnrKommentar(RunFile(2).string(), theirs));
        const std::string before = Bytes(RunFile(2));

        OnNextModal([&](QWidget* m2) {
            auto* add = qobject_cast<TfLbNrNew*>(m2);
            ASSERT_NE(add, nullptr);
            EXPECT_EQ(add->cbxLbNr->currentText().toStdString(), "2");
            QTest::keyClicks(add->edKommentar, "min");
            QTest::keyClick(add->edKommentar, Qt::Key_Return);
        });
        QTest::keyClick(dlg->bNy, Qt::Key_Space);
        ASSERT_EQ(ui.Texts().size(), 1u);
        EXPECT_EQ(ui.Texts()[0], "Løbenummer 2 findes allerede i filen " + RunFile(2).string() +
                                     " og bliver ikke overskrevet.");
        EXPECT_EQ(Bytes(RunFile(2)), before);
        EXPECT_EQ(ListTexts(dlg->lbLbNr),
                  (std::vector<std::string>{" 1 kommentar 1", " 2 fra anden bruger"}));

        // Rediger on 2 while another user holds its file.
        dlg->lbLbNr->setFocus();
        QTest::keyClick(dlg->lbLbNr, Qt::Key_Down);
        ASSERT_EQ(dlg->Core().Selected(), 2);
        ui.Messages.clear();
        {
            lyro::testing::ListHeldByAnotherUser held(RunFile(2).string(), 60000);
            OnNextModal([&](QWidget* m3) {
                auto* edit = qobject_cast<TfLbNrEdit*>(m3);
                ASSERT_NE(edit, nullptr);
                edit->edKommentar->selectAll();
                QTest::keyClicks(edit->edKommentar, "rettet");
                QTest::keyClick(edit->edKommentar, Qt::Key_Return);
                // After the box the dialog stays with the text typed; left with Annuller.
                EXPECT_TRUE(edit->isVisible());
                EXPECT_EQ(edit->edKommentar->text().toStdString(), "rettet");
                auto* cancel = edit->findChild<QPushButton*>(QStringLiteral("CancelBtn"));
                ASSERT_NE(cancel, nullptr);
                QTest::keyClick(cancel, Qt::Key_Space);
            });
            QTest::keyClick(dlg->bRediger, Qt::Key_Space);
        }
        EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                                  "Kommentaren til løbenummer 2 kunne ikke gemmes i filen " +
                                  RunFile(2).string() + ", fordi filen er i brug af en anden."}));
        EXPECT_EQ(Bytes(RunFile(2)), before);
        EXPECT_EQ(ListTexts(dlg->lbLbNr),
                  (std::vector<std::string>{" 1 kommentar 1", " 2 fra anden bruger"}));
        EXPECT_EQ(dlg->lbLbNr->currentItem()->text().toStdString(), " 2 fra anden bruger");
        SaveShot(dlg, QStringLiteral("lbnrvalg_kept"));
        QTest::keyClick(dlg->CancelBtn, Qt::Key_Space);
    });
    EXPECT_EQ(RunNumberCommand("12345.9D1", Year().string()), "");
}

// "&Rediger" whose write fails keeps the dialog open with the text typed after the box, and OK
// once the file is free writes that text; "&Rediger" on a run number another user deleted
// meanwhile names the cause, makes no file and takes the number off the list.
TEST_F(ArchiveDialogsTest, RunNumberCommentKeptForAnotherTryAndDeletedNumberRefused) {
    MakeRunFiles({1, 2, 3});
    const std::string before = Bytes(RunFile(2));
    OnNextModal([&](QWidget* m) {
        auto* dlg = qobject_cast<TfLbNrValg*>(m);
        ASSERT_NE(dlg, nullptr);
        dlg->lbLbNr->setFocus();
        QTest::keyClick(dlg->lbLbNr, Qt::Key_Down);
        ASSERT_EQ(dlg->Core().Selected(), 2);
        ui.Messages.clear();
        {
            lyro::testing::ListHeldByAnotherUser held(RunFile(2).string(), 60000);
            OnNextModal([&](QWidget* m2) {
                auto* edit = qobject_cast<TfLbNrEdit*>(m2);
                ASSERT_NE(edit, nullptr);
                edit->edKommentar->selectAll();
                QTest::keyClicks(edit->edKommentar, "skrevet to gange");
                QTest::keyClick(edit->edKommentar, Qt::Key_Return);
                ASSERT_EQ(ui.Texts().size(), 1u);
                EXPECT_EQ(ui.Texts()[0], "Kommentaren til løbenummer 2 kunne ikke gemmes i filen " +
                                             RunFile(2).string() +
                                             ", fordi filen er i brug af en anden.");
                EXPECT_TRUE(edit->isVisible());
                EXPECT_EQ(edit->edKommentar->text().toStdString(), "skrevet to gange");
                EXPECT_EQ(edit->focusWidget(), edit->edKommentar);
                EXPECT_EQ(Bytes(RunFile(2)), before);
                // The other user lets go: OK again writes the text kept.
                held.LetGo();
                QTest::keyClick(edit->edKommentar, Qt::Key_Return);
            });
            QTest::keyClick(dlg->bRediger, Qt::Key_Space);
        }
        EXPECT_EQ(ui.Texts().size(), 1u);
        EXPECT_EQ(ReadLbnrKommentar(RunFile(2).string())->GetKommentar(), "skrevet to gange");
        EXPECT_EQ(
            ListTexts(dlg->lbLbNr),
            (std::vector<std::string>{" 1 kommentar 1", " 2 skrevet to gange", " 3 kommentar 3"}));

        // Run number 3 deleted by another user since the list was read.
        QTest::keyClick(dlg->lbLbNr, Qt::Key_Down);
        ASSERT_EQ(dlg->Core().Selected(), 3);
        fs::remove(RunFile(3));
        ui.Messages.clear();
        OnNextModal([&](QWidget* m2) {
            auto* edit = qobject_cast<TfLbNrEdit*>(m2);
            ASSERT_NE(edit, nullptr);
            QTest::keyClicks(edit->edKommentar, " rettet");
            QTest::keyClick(edit->edKommentar, Qt::Key_Return);
        });
        QTest::keyClick(dlg->bRediger, Qt::Key_Space);
        EXPECT_EQ(
            ui.Texts(),
            (std::vector<std::string>{"Kommentaren til løbenummer 3 kunne ikke gemmes i filen " +
                                      RunFile(3).string() +
                                      ", fordi filen ikke findes længere. En anden bruger kan have "
                                      "slettet løbenummeret."}));
        EXPECT_FALSE(fs::exists(RunFile(3)));
        EXPECT_EQ(ListTexts(dlg->lbLbNr),
                  (std::vector<std::string>{" 1 kommentar 1", " 2 skrevet to gange"}));
        QTest::keyClick(dlg->CancelBtn, Qt::Key_Space);
    });
    EXPECT_EQ(RunNumberCommand("12345.9D1", Year().string()), "");
    EXPECT_FALSE(fs::exists(RunFile(3)));
}

// "&Ny" whose copy is made but whose comment cannot be written (the copied file is damaged):
// after the box, "Rediger kommentar til løbenummer" opens for the new number with the comment
// typed.
TEST_F(ArchiveDialogsTest, RunNumberNewKeepsItsCommentForAnotherTry) {
    MakeRunFiles({1});
    std::string bytes = Bytes(RunFile(1));
    bytes.back() ^= 0x20;  // the tail's last byte
    std::ofstream(RunFile(1), std::ios::binary | std::ios::trunc) << bytes;
    bool edited = false;
    OnNextModal([&](QWidget* m) {
        auto* dlg = qobject_cast<TfLbNrValg*>(m);
        ASSERT_NE(dlg, nullptr);
        OnNextModal([&](QWidget* m2) {
            auto* add = qobject_cast<TfLbNrNew*>(m2);
            ASSERT_NE(add, nullptr);
            QTest::keyClicks(add->edKommentar, "ny kopi");
            OnNextModal([&](QWidget* m3) {
                auto* edit = qobject_cast<TfLbNrEdit*>(m3);
                ASSERT_NE(edit, nullptr);
                edited = true;
                EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                                          "Kommentaren til løbenummer 2 kunne ikke gemmes i "
                                          "filen " +
                                          RunFile(2).string() + ", fordi filen er beskadiget."}));
                EXPECT_EQ(edit->edLbNr->text().toStdString(), "2");
                EXPECT_EQ(edit->edKommentar->text().toStdString(), "ny kopi");
                auto* cancel = edit->findChild<QPushButton*>(QStringLiteral("CancelBtn"));
                ASSERT_NE(cancel, nullptr);
                QTest::keyClick(cancel, Qt::Key_Space);
            });
            QTest::keyClick(add->edKommentar, Qt::Key_Return);
        });
        ui.Messages.clear();
        QTest::keyClick(dlg->bNy, Qt::Key_Space);
        EXPECT_TRUE(edited);
        EXPECT_EQ(ListTexts(dlg->lbLbNr), (std::vector<std::string>{" 1 ", " 2 "}));
        EXPECT_EQ(dlg->Core().Selected(), 2);
        QTest::keyClick(dlg->CancelBtn, Qt::Key_Space);
    });
    EXPECT_EQ(RunNumberCommand("12345.9D1", Year().string()), "");
    EXPECT_EQ(Bytes(RunFile(2)), bytes);
}

}  // namespace
}  // namespace lyro::app
