// The customer list window and its small windows, driven as a user would: header clicks sort,
// typed letters jump, clicks in the mark column mark, the search dialog finds, OK with a
// customer's run numbers asks the run-number choice, the archive list closes with "&Luk", the
// menu's commands and shortcuts act, the archive rebuild shows the pie gauge, and the list
// prints to "PDF-fil". Customer files and lists are written through the store's writers.
#include "app/ui/customerlist.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>

#include "app/core/keptcopies.h"
#include "app/core/testing/customerlists.h"
#include "app/core/testing/recording_services.h"
#include "app/core/useraction.h"
#include "app/ui/listdialogs.h"
#include "app/ui/messagedlg.h"
#include "app/ui/testing/uitest.h"
#include "print/qt/testing/pdfprinter.h"
#include "print/qt/testing/pdftext.h"
#include "store/prvd/kundelist.h"
#include "store/prvd/prvdstream.h"
#include "store/prvd/smallblocks.h"
#include "store/prvd/stamdata.h"
#include "store/prvd/stamdatarec.h"
#include "store/settings/regini.h"
#include "store/settings/sysregi.h"
#include "store/testing/tempdir.h"
#include "store/util/clock.h"
#include "store/util/fileops.h"
#include "store/util/worddate.h"
#include "window/testing/recordingprompts.h"
#include "window/testing/tabchain.h"

namespace lyro::app {
namespace {

namespace fs = std::filesystem;
using testing::ListArgs;
using testing::ListDay;
using testing::ListEntry;
using testing::MakeMasterFile;
using testing::OnNextModal;
using testing::SaveShot;
using testing::ScriptedMessageService;
using testing::WaitUntil;
using testing::WriteList;

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Headers(const TfKundeValg& w) {
    std::vector<std::string> texts;
    for (QToolButton* b : w.bnHead)
        if (b->isVisibleTo(&w)) texts.push_back(b->text().trimmed().toStdString());
    return texts;
}

std::vector<std::string> GridColumn(const TfKundeValg& w, int column) {
    std::vector<std::string> texts;
    for (int r = 0; r < w.sgKundeListe->rowCount(); ++r)
        texts.push_back(w.sgKundeListe->item(r, column)->text().toStdString());
    return texts;
}

// A double-click as the platform delivers it: the press, then the double-click.
void DoubleClick(QWidget* w, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos) {
    QTest::mousePress(w, button, modifiers, pos);
    QTest::mouseDClick(w, button, modifiers, pos);
}

std::string GlyphOf(const QToolButton* b) {
    return b->property("Glyph").toString().toStdString();
}

class CustomerListWindowTest : public ::testing::Test {
  protected:
    CustomerListWindowTest() : messages_(&ui) {
        CreatePrvdLoadList();
        fs::create_directories(Data());
        WriteIntToRegDB(0, RegDBAppKey("Kundeliste"), "SortKey", 102);
        WriteBoolToRegDB(0, RegDBAppKey("Kundeliste"), "SortDesc", false);
        WriteBoolToRegDB(0, RegDBAppKey("DefaultSetting"), "LbNrList", true);
    }
    ~CustomerListWindowTest() override { FreePrvdLoadList(); }

    fs::path Data() const { return fs::path(dir.Path()) / "data"; }
    fs::path Archive() const { return fs::path(dir.Path()) / "arkiv"; }
    std::string LocalList() const { return (Data() / "KUNDELST.LST").string(); }

    CustomerListArgs Args(bool withArchive = true) const {
        return ListArgs(Data(), withArchive ? Archive() : fs::path());
    }
    // A customer file holding master data only, changed on 01-01-2009.
    static std::string MakeFile(const fs::path& path, const std::string& navn) {
        return MakeMasterFile(path, navn, ListDay(1, 1, 2009));
    }

    void FourCustomers() {
        WriteList(LocalList(), ListEntry("4", "Jens Hansen", ListDay(3, 1, 2009)),
                  ListEntry("2", "anne", ListDay(1, 1, 2009)),
                  ListEntry("3", "jacob", ListDay(4, 1, 2009)),
                  ListEntry("1", "Karl", ListDay(2, 1, 2009)));
    }

    static void ClickCell(TfKundeValg& w, int row, int column) {
        QTableWidget* g = w.sgKundeListe;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(row, column)).center());
    }

    static void Activate(QWidget& w) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    lyro::testing::TempDir dir;
    ScriptedMessageService ui;

  private:
    ScopedMessageService messages_;
};

// Records, at each file opened, how many user actions are open.
class DepthAtEachOpen final : public FileOps {
  public:
    int Open(const char* path, int flags, mode_t mode) override {
        depths.push_back(OpenUserActions());
        return FileOps::Open(path, flags, mode);
    }
    std::vector<int> depths;
};

// Every command of the window that reads the lists or a customer's files runs as one user
// action, and only one: each file it opens finds exactly one action open (its reads share one
// wait for other users' locks).
TEST_F(CustomerListWindowTest, EveryCommandThatReadsTheListIsOneUserAction) {
    FourCustomers();
    TfKundeValg w(nullptr, Args());
    w.PrepareList(kLocalList, 2009, "9", "LY:Zira 2009");
    Activate(w);
    DepthAtEachOpen ops;
    const ScopedFileOps installed(ops);
    struct Way {
        const char* what;
        std::function<void()> give;
    };
    // The customers have no files: OK and the double-click say so and keep the window open;
    // the rebuild, last, empties the list.
    const Way ways[] = {
        {"OK",
         [&] {
             w.SetCurrentRow(0);
             QTest::mouseClick(w.OKBtn, Qt::LeftButton);
         }},
        {"a double-click", [&] { emit w.sgKundeListe->cellDoubleClicked(1, 1); }},
        {"Opdater kundeliste", [&] { w.miOpdater->trigger(); }},
        {"Genopbyg kundeliste", [&] { w.miGenopbyg->trigger(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        ops.depths.clear();
        way.give();
        ASSERT_FALSE(ops.depths.empty()) << "no file was read";
        EXPECT_EQ(ops.depths, std::vector<int>(ops.depths.size(), 1));
        EXPECT_EQ(OpenUserActions(), 0);
    }
}

// The list's customer commands (archive, fetch, release and delete, from the menu) are user
// actions of their own too: every file each opens finds exactly one action open, so the reads
// and writes of one command share one wait for other users' locks.
TEST_F(CustomerListWindowTest, EveryCustomerCommandIsOneUserAction) {
    MakeFile(Data() / "2009" / "1.9D1", "En");
    MakeFile(Archive() / "2009" / "2.9D1", "To");
    WriteList(LocalList(), ListEntry("1", "En"));
    WriteList((Archive() / "ARKIVLST.LST").string(), ListEntry("2", "To"));
    DepthAtEachOpen ops;
    const ScopedFileOps installed(ops);
    struct Way {
        const char* what;
        int mode;
        QAction* TfKundeValg::*item;
        std::vector<int> answers;
    };
    const Way ways[] = {
        {"Arkiver kunde", kLocalList, &TfKundeValg::miArkiver, {}},
        {"Hent kunde til lokalt dataområde", kArchiveList, &TfKundeValg::miHentTilLokal, {}},
        {"Frigiv uden tilbagelægning", kArchiveList, &TfKundeValg::miFrigiv, {}},
        {"Slet kunde", kArchiveList, &TfKundeValg::miDelete, {mrNo}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        TfKundeValg w(nullptr, Args());
        w.PrepareList(way.mode, 2009, "9", "LY:Zira 2009");
        w.SetCurrentRow(0);
        ops.depths.clear();
        ui.Messages.clear();
        ui.Answers.assign(way.answers.begin(), way.answers.end());
        (w.*way.item)->trigger();
        ASSERT_FALSE(ops.depths.empty()) << "no file was read";
        EXPECT_EQ(ops.depths, std::vector<int>(ops.depths.size(), 1));
        EXPECT_EQ(OpenUserActions(), 0);
        ui.Answers.clear();
    }
    // The commands did their work on the customer of the first row: archived, fetched back,
    // released, and kept (the delete answered No).
    EXPECT_TRUE(fs::exists(Archive() / "2009" / "1.9D1"));
    EXPECT_TRUE(fs::exists(Data() / "2009" / "1.9D1"));
    EXPECT_TRUE(fs::exists(Archive() / "2009" / "2.9D1"));
    EXPECT_FALSE(fs::exists(Data() / "2009" / "2.9D1"));
}

// The local list: its layout, sorting by header clicks with the arrows, the jump by typing,
// marks by clicks in column 0 cleared by a refresh, and the sort written back on closing.
TEST_F(CustomerListWindowTest, LocalListSortJumpAndMarks) {
    FourCustomers();
    TfKundeValg w(nullptr, Args());
    w.PrepareList(kLocalList, 2009, "9", "LY:Zira 2009");
    Activate(w);
    EXPECT_EQ(w.windowTitle(), "Kundeliste");
    EXPECT_EQ(w.HelpContext, 52600);
    EXPECT_EQ(Headers(w), (std::vector<std::string>{"", "Kunde", "Navn", "Oprettet", "Dato",
                                                    "Rettet", "Dato"}));
    EXPECT_FALSE(w.bnHead[0]->isEnabled());
    const int widths[] = {10, 130, 150, 78, 66, 70, 66};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(w.sgKundeListe->columnWidth(c), widths[c]) << c;
        // Each button sits over its column, one grid line wider.
        EXPECT_EQ(w.bnHead[c]->width(), widths[c] + 1) << c;
        if (c > 0) {
            EXPECT_EQ(w.bnHead[c]->x(), w.bnHead[c - 1]->geometry().right() + 1) << c;
        }
    }
    EXPECT_EQ(w.sgKundeListe->rowHeight(0), 20);
    for (QAction* a : {w.miGotoLokal, w.miHentTilLokal, w.miFrigiv}) EXPECT_FALSE(a->isVisible());
    for (QAction* a : {w.miGotoArkiv, w.miArkiver}) EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(GridColumn(w, 1), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(GlyphOf(w.bnHead[1]), "PILNED");
    SaveShot(&w, "TfKundeValg_local");

    // By name: ascending, then the same header again descending.
    QTest::mouseClick(w.bnHead[2], Qt::LeftButton);
    EXPECT_EQ(GridColumn(w, 2), (std::vector<std::string>{"anne", "jacob", "Jens Hansen", "Karl"}));
    EXPECT_EQ(GlyphOf(w.bnHead[2]), "PILNED");
    EXPECT_EQ(GlyphOf(w.bnHead[1]), "TOMPIL");
    EXPECT_TRUE(w.bnHead[2]->isChecked());
    EXPECT_FALSE(w.bnHead[1]->isChecked());
    QTest::mouseClick(w.bnHead[2], Qt::LeftButton);
    EXPECT_EQ(GridColumn(w, 2), (std::vector<std::string>{"Karl", "Jens Hansen", "jacob", "anne"}));
    EXPECT_EQ(GlyphOf(w.bnHead[2]), "PILOP");
    EXPECT_TRUE(w.bnHead[2]->isChecked());  // the sort button stays down
    QTest::mouseClick(w.bnHead[2], Qt::LeftButton);

    // "j" twice: the second J name; a letter no name starts with leaves the row.
    w.SetCurrentRow(0);
    QTest::keyClick(w.sgKundeListe, Qt::Key_J);
    EXPECT_EQ(w.CurrentRow(), 1);
    QTest::keyClick(w.sgKundeListe, Qt::Key_J);
    EXPECT_EQ(w.CurrentRow(), 2);
    QTest::keyClick(w.sgKundeListe, Qt::Key_Q);
    EXPECT_EQ(w.CurrentRow(), 2);

    ClickCell(w, 1, 0);
    ClickCell(w, 3, 0);
    ClickCell(w, 3, 0);
    ClickCell(w, 0, 2);  // not the mark column
    EXPECT_EQ(GridColumn(w, 0), (std::vector<std::string>{"", "X", "", ""}));
    EXPECT_EQ(w.CurrentRow(), 0);
    w.miOpdater->trigger();
    EXPECT_EQ(GridColumn(w, 0), (std::vector<std::string>{"", "", "", ""}));
    ClickCell(w, 2, 0);
    w.miAfmarker->trigger();
    EXPECT_EQ(GridColumn(w, 0), (std::vector<std::string>{"", "", "", ""}));

    // Alt+F10 opens the menu 20 pixels into the window.
    QTest::keyClick(&w, Qt::Key_F10, Qt::AltModifier);
    ASSERT_TRUE(w.PopupMenu->isVisible());
    EXPECT_EQ(w.PopupMenu->pos(), w.mapToGlobal(QPoint(20, 20)));
    SaveShot(w.PopupMenu, "TfKundeValg_menu");
    // F1 on an item shows its help; the Hjælp button the list's.
    lyro::testing::ScopedRecordingPrompts prompts;
    w.PopupMenu->setActiveAction(w.miSearch);
    QTest::keyClick(w.PopupMenu, Qt::Key_F1);
    w.PopupMenu->close();
    QTest::mouseClick(w.HelpBtn, Qt::LeftButton);
    EXPECT_EQ(prompts.helped, (std::vector<int>{56400, 52600}));
    QTest::mouseClick(w.MenuBtn, Qt::LeftButton);
    EXPECT_TRUE(w.PopupMenu->isVisible());
    w.PopupMenu->close();
    QTest::mouseClick(w.sgKundeListe->viewport(), Qt::RightButton, {}, QPoint(50, 30));
    EXPECT_TRUE(w.PopupMenu->isVisible());
    w.PopupMenu->close();

    QTest::mouseClick(w.CancelBtn, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    std::string file = "x";
    EXPECT_EQ(w.GetResult(file), kListCancelled);
    EXPECT_EQ(ReadIntFromRegDB(0, RegDBAppKey("Kundeliste"), "SortKey", 0), 103);
    EXPECT_FALSE(ReadBoolFromRegDB(0, RegDBAppKey("Kundeliste"), "SortDesc", true));
}

// A saved SortKey 105 sorts by creation date; the same header again sorts descending; closing
// writes 105 and true.
TEST_F(CustomerListWindowTest, SavedSortKeyAndItsWriteBack) {
    FourCustomers();
    WriteIntToRegDB(0, RegDBAppKey("Kundeliste"), "SortKey", 105);
    TfKundeValg w(nullptr, Args());
    w.PrepareList(kLocalList, 2009, "9");
    Activate(w);
    EXPECT_EQ(GridColumn(w, 1), (std::vector<std::string>{"2", "1", "4", "3"}));
    EXPECT_EQ(GlyphOf(w.bnHead[4]), "PILNED");
    EXPECT_TRUE(w.bnHead[4]->isChecked());
    QTest::mouseClick(w.bnHead[4], Qt::LeftButton);
    EXPECT_EQ(GridColumn(w, 1), (std::vector<std::string>{"3", "4", "1", "2"}));
    EXPECT_EQ(GlyphOf(w.bnHead[4]), "PILOP");
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(ReadIntFromRegDB(0, RegDBAppKey("Kundeliste"), "SortKey", 0), 105);
    EXPECT_TRUE(ReadBoolFromRegDB(0, RegDBAppKey("Kundeliste"), "SortDesc", false));
}

// The search dialog from Ctrl+S: "ans" inside a name, then "&Find næste" past the last match;
// the column dialog lists the layout's names.
TEST_F(CustomerListWindowTest, SearchAndColumnDialogs) {
    FourCustomers();
    TfKundeValg w(nullptr, Args());
    w.PrepareList(kLocalList, 2009, "9");
    Activate(w);
    bool searched = false;
    OnNextModal([&](QWidget* d) {
        auto* seek = qobject_cast<TfSeek*>(d);
        ASSERT_NE(seek, nullptr);
        EXPECT_EQ(seek->windowTitle(), "Søgning");
        EXPECT_EQ(seek->HelpContext, 56400);
        EXPECT_TRUE(seek->rbNavn->isChecked());
        EXPECT_EQ(seek->edSoeg->maxLength(), 20);
        QTest::keyClicks(seek->edSoeg, "ans");
        QTest::mouseClick(seek->SoegBtn, Qt::LeftButton);
        EXPECT_EQ(w.sgKundeListe->item(w.CurrentRow(), 2)->text(), "Jens Hansen");
        EXPECT_TRUE(ui.Messages.empty());
        SaveShot(seek, "TfSeek");
        QTest::mouseClick(seek->NaesteBtn, Qt::LeftButton);
        ASSERT_EQ(ui.Messages.size(), 1u);
        EXPECT_EQ(ui.Messages[0].Text, "Der er ikke flere kunder med det navn");
        EXPECT_EQ(ui.Messages[0].Type, mtInformation);
        EXPECT_EQ(ui.Messages[0].Owner, static_cast<QWidget*>(&w));
        QTest::mouseClick(seek->rbKundenr, Qt::LeftButton);
        seek->edSoeg->setText("7");
        QTest::mouseClick(seek->SoegBtn, Qt::LeftButton);
        EXPECT_EQ(ui.Messages.back().Text, "Der findes ingen kunde med det kundenummer");
        QTest::mouseClick(seek->LukBtn, Qt::LeftButton);
        searched = true;
    });
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(searched);

    OnNextModal([&](QWidget* d) {
        auto* columns = qobject_cast<TfKLCust*>(d);
        ASSERT_NE(columns, nullptr);
        QStringList names;
        for (int i = 0; i < columns->lbKolonner->count(); ++i)
            names << columns->lbKolonner->item(i)->text();
        EXPECT_EQ(names, (QStringList{"Kundenr.", "Navn", "Oprettet af", "Oprettet dato",
                                      "Rettet af", "Rettet dato"}));
        SaveShot(columns, "TfKLCust");
        QTest::mouseClick(columns->FortrydBtn, Qt::LeftButton);
    });
    w.miSetup->trigger();
    EXPECT_EQ(Headers(w).size(), 7u);  // the layout is unchanged
}

// OK through the installed windows: one run-number file gives its name at once; with two the
// choice lists both, its Annuller keeps the list open, choosing 2 gives that file.
TEST_F(CustomerListWindowTest, OkWithRunNumbers) {
    QtCustomerListWindows windows;
    WriteList(LocalList(), ListEntry("12345", "Kunde"));
    MakeFile(Data() / "2009" / "12345.9D1", "Kunde");

    const auto choose = [&](const std::function<void(TfKundeValg*)>& act) {
        std::unique_ptr<CustomerListWindow> window =
            InstalledPort<CustomerListWindows>()->Create(Args());
        window->PrepareList(kLocalList, 2009, "9", "LY:Zira 2009");
        EXPECT_TRUE(window->HasEntries());
        OnNextModal([&](QWidget* d) {
            auto* list = qobject_cast<TfKundeValg*>(d);
            ASSERT_NE(list, nullptr);
            list->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(list));
            act(list);
        });
        window->ShowModal({"OK", "Annuller", "&Hjælp", "&Menu", 52600});
        std::string file;
        const int code = window->GetResult(file);
        return std::make_pair(code, file);
    };

    auto [code, file] = choose([](TfKundeValg* list) {
        EXPECT_EQ(list->MenuBtn->text(), "&Menu");
        QTest::mouseClick(list->OKBtn, Qt::LeftButton);
    });
    EXPECT_EQ(code, kListChosen);
    EXPECT_EQ(file, "12345.9D1");

    const std::string second = MakeFile(Data() / "2009" / "12345.9D2", "Kunde");
    TPrvdLbnrKommentarObj comment;
    comment.SetKommentar("Ægtefælle");
    ASSERT_TRUE(WriteLbnrKommentar(second, comment));
    std::tie(code, file) = choose([](TfKundeValg* list) {
        OnNextModal([](QWidget* d) {
            auto* runs = qobject_cast<TfLoebLstDlg*>(d);
            ASSERT_NE(runs, nullptr);
            EXPECT_EQ(runs->windowTitle(), "Vælg specifikt løbenummer");
            ASSERT_EQ(runs->ListBox1->count(), 2);
            EXPECT_EQ(runs->ListBox1->item(0)->text(), "      1          Ingen kommentar");
            EXPECT_EQ(runs->ListBox1->item(1)->text(), "      2          Ægtefælle");
            EXPECT_EQ(runs->ListBox1->currentRow(), 0);
            SaveShot(runs, "TfLoebLstDlg");
            QTest::mouseClick(runs->CancelBtn, Qt::LeftButton);
        });
        QTest::mouseClick(list->OKBtn, Qt::LeftButton);
        EXPECT_TRUE(list->isVisible());  // the choice was cancelled: the list stays
        OnNextModal([](QWidget* d) {
            auto* runs = qobject_cast<TfLoebLstDlg*>(d);
            ASSERT_NE(runs, nullptr);
            QTest::keyClick(runs->ListBox1, Qt::Key_Down);
            QTest::mouseClick(runs->OKBtn, Qt::LeftButton);
        });
        QTest::mouseClick(list->OKBtn, Qt::LeftButton);
    });
    EXPECT_EQ(code, kListChosen);
    EXPECT_EQ(file, "12345.9D2");

    // A double-click on the row is OK too; Ctrl+A goes to the archive.
    std::tie(code, file) = choose([](TfKundeValg* list) {
        OnNextModal([](QWidget* d) {
            auto* runs = qobject_cast<TfLoebLstDlg*>(d);
            ASSERT_NE(runs, nullptr);
            DoubleClick(runs->ListBox1->viewport(), Qt::LeftButton, {},
                        runs->ListBox1->visualItemRect(runs->ListBox1->item(0)).center());
        });
        DoubleClick(
            list->sgKundeListe->viewport(), Qt::LeftButton, {},
            list->sgKundeListe->visualRect(list->sgKundeListe->model()->index(0, 2)).center());
    });
    EXPECT_EQ(code, kListChosen);
    EXPECT_EQ(file, "12345.9D1");
    std::tie(code, file) =
        choose([](TfKundeValg* list) { QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier); });
    EXPECT_EQ(code, kListGotoArchive);
    EXPECT_EQ(file, "");
}

// A kept copy brought back by keys alone: Alt+F10 opens the menu, B its "Bevarede kopier...",
// the dialog lists the customer's copy with its time, Enter brings it back, and after Ja to the
// question the customer's file holds the copy's bytes; the file it replaced is kept beside it.
TEST_F(CustomerListWindowTest, AKeptCopyIsBroughtBackFromTheMenuByKeys) {
    QtCustomerListWindows windows;
    WriteList(LocalList(), ListEntry("12345", "Kunde"));
    const std::string file = MakeFile(Data() / "2009" / "12345.9D1", "Kunde");
    const std::string kept =
        MakeFile(Data() / "2009" / ".12345.9D1.20090101-120000.bevaret", "Gammel kunde");
    const std::string fileBytes = FileBytes(file);
    const std::string keptBytes = FileBytes(kept);
    ASSERT_NE(fileBytes, keptBytes);
    TfKundeValg w(nullptr, Args());
    w.PrepareList(kLocalList, 2009, "9", "LY:Zira 2009");
    Activate(w);
    ui.Script({mrYes});
    bool offered = false;
    OnNextModal([&](QWidget* d) {
        auto* dlg = qobject_cast<TfBevaredeKopier*>(d);
        ASSERT_NE(dlg, nullptr);
        offered = true;
        EXPECT_EQ(dlg->windowTitle(), "Bevarede kopier af kunde 12345");
        ASSERT_EQ(dlg->lbKopier->count(), 1);
        EXPECT_EQ(dlg->lbKopier->item(0)->text(), "12345.9D1, bevaret d. 01-01-2009 kl. 12:00:00");
        EXPECT_EQ(dlg->lbKopier->currentRow(), 0);
        EXPECT_TRUE(dlg->LaegTilbageBtn->isDefault());
        SaveShot(dlg, "TfBevaredeKopier");
        QTest::keyClick(dlg->lbKopier, Qt::Key_Return);
    });
    QTest::keyClick(&w, Qt::Key_F10, Qt::AltModifier);
    ASSERT_TRUE(w.PopupMenu->isVisible());
    QTest::keyClick(w.PopupMenu, Qt::Key_B);
    EXPECT_TRUE(WaitUntil([&] { return offered && ui.Messages.size() >= 2; }, "the restore"));
    ASSERT_EQ(ui.Messages.size(), 2u);
    EXPECT_EQ(ui.Messages[0].Text.rfind("Skal den bevarede kopi " + kept, 0), 0u)
        << ui.Messages[0].Text;
    EXPECT_EQ(ui.Messages[1].Text.rfind("Filen " + file + " er lagt tilbage", 0), 0u)
        << ui.Messages[1].Text;
    EXPECT_EQ(FileBytes(file), keptBytes);
    std::vector<KeptCopy> copies;
    ASSERT_FALSE(KeptCopiesOf(Data().string(), "12345", copies).Failed());
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_TRUE(std::any_of(copies.begin(), copies.end(),
                            [&](const KeptCopy& c) { return FileBytes(c.Path) == fileBytes; }));
}

// By keyboard only: the list opens with the focus on its highlighted row; Tab leaves the list
// for OK, Annuller, Hjælp, Menu and the sort buttons and comes back to it without moving the
// row; arrows move the row and Enter opens the customer shown highlighted; Space on a sort
// button sorts. The archive list has no Annuller.
TEST_F(CustomerListWindowTest, TabLeavesTheListAndEnterOpensTheHighlightedCustomer) {
    QtCustomerListWindows windows;
    WriteList(LocalList(), ListEntry("2001", "Bodil"), ListEntry("3001", "Anders"),
              ListEntry("4001", "Carl"));
    for (const char* number : {"2001", "3001", "4001"})
        MakeFile(Data() / "2009" / (std::string(number) + ".9D1"), number);
    const auto focused = [] { return lyro::testing::FocusedControl()->objectName().toStdString(); };
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QApplication::processEvents();
    };
    const std::vector<std::string> chain = {"sgKundeListe", "OKBtn",   "CancelBtn", "HelpBtn",
                                            "MenuBtn",      "bnHead2", "bnHead3",   "bnHead4",
                                            "bnHead5",      "bnHead6", "bnHead7"};

    std::unique_ptr<CustomerListWindow> window =
        InstalledPort<CustomerListWindows>()->Create(Args());
    window->PrepareList(kLocalList, 2009, "9", "LY:Zira 2009");
    OnNextModal([&](QWidget* d) {
        auto* list = qobject_cast<TfKundeValg*>(d);
        ASSERT_NE(list, nullptr);
        list->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(list));
        ASSERT_EQ(focused(), "sgKundeListe");
        EXPECT_EQ(list->sgKundeListe->currentRow(), 0);
        EXPECT_EQ(lyro::testing::TabChain(), chain);
        std::vector<std::string> back = lyro::testing::BacktabChain();
        std::reverse(back.begin() + 1, back.end());
        EXPECT_EQ(back, chain);
        EXPECT_EQ(list->sgKundeListe->currentRow(), 0) << "Tab moved the row";
        // The highlighted customer is the one Enter opens, after any number of Tabs.
        press(Qt::Key_Down);
        EXPECT_EQ(list->sgKundeListe->item(list->sgKundeListe->currentRow(), 1)->text(), "3001");
        for (int i = 0; i < 7; ++i) press(Qt::Key_Tab);
        EXPECT_EQ(focused(), "bnHead4");
        for (int i = 0; i < 7; ++i) press(Qt::Key_Backtab);
        EXPECT_EQ(focused(), "sgKundeListe");
        EXPECT_EQ(list->sgKundeListe->currentRow(), 1);
        SaveShot(list, "TfKundeValg_keys");
        press(Qt::Key_Return);
    });
    window->ShowModal({"OK", "Annuller", "&Hjælp", "&Menu", 52600});
    std::string file;
    EXPECT_EQ(window->GetResult(file), kListChosen);
    EXPECT_EQ(file, "3001.9D1");

    // Space on the name's sort button sorts by name; Tab to Annuller and Enter cancels: a
    // focused button is the one Enter presses, never the default OK behind it.
    window = InstalledPort<CustomerListWindows>()->Create(Args());
    window->PrepareList(kLocalList, 2009, "9", "LY:Zira 2009");
    OnNextModal([&](QWidget* d) {
        auto* list = qobject_cast<TfKundeValg*>(d);
        ASSERT_NE(list, nullptr);
        list->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(list));
        for (int i = 0; i < 6; ++i) press(Qt::Key_Tab);
        ASSERT_EQ(focused(), "bnHead3");
        press(Qt::Key_Space);
        EXPECT_EQ(GridColumn(*list, 2), (std::vector<std::string>{"Anders", "Bodil", "Carl"}));
        SaveShot(list, "TfKundeValg_sortbutton");
        for (int i = 0; i < 4; ++i) press(Qt::Key_Backtab);
        ASSERT_EQ(focused(), "CancelBtn");
        press(Qt::Key_Return);
    });
    window->ShowModal({"OK", "Annuller", "&Hjælp", "&Menu", 52600});
    EXPECT_EQ(window->GetResult(file), kListCancelled);

    // The archive list: its Luk, Hjælp and Menu, then the sort buttons of its columns.
    fs::create_directories(Archive() / "2009");
    WriteList((Archive() / "ARKIVLST.LST").string(), ListEntry("77", "Arkiveret"));
    TfKundeValg archive(nullptr, Args());
    archive.PrepareList(kArchiveList, 2009, "9");
    Activate(archive);
    EXPECT_EQ(focused(), "sgKundeListe");
    EXPECT_EQ(lyro::testing::TabChain(),
              (std::vector<std::string>{"sgKundeListe", "OKBtn", "HelpBtn", "MenuBtn", "bnHead2",
                                        "bnHead3", "bnHead4", "bnHead5"}));
}

// The delete rule of the multiple choice: run number 1 goes only with all the others.
TEST_F(CustomerListWindowTest, RunNumberChoiceDeleteRule) {
    const std::vector<std::string> items = {"1#Ingen kommentar", "2#Salg", "3#Gave"};
    struct Case {
        std::vector<int> rows;
        bool refused;
        std::string digits;
    };
    const Case cases[] = {
        {{0}, true, ""}, {{0, 2}, true, ""}, {{1, 2}, false, "23"}, {{0, 1, 2}, false, "123"}};
    for (const Case& c : cases) {
        ui.Messages.clear();
        TfLoebLstDlg dlg(nullptr, items, true, true);
        dlg.show();
        EXPECT_TRUE(dlg.ListBox1->item(0)->isSelected());  // the first is selected at the start
        dlg.ListBox1->clearSelection();
        for (int r : c.rows) dlg.ListBox1->item(r)->setSelected(true);
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        EXPECT_EQ(dlg.isVisible(), c.refused) << c.rows.size();
        if (c.refused) {
            ASSERT_EQ(ui.Messages.size(), 1u);
            EXPECT_EQ(ui.Messages[0].Text, kRunNumberOneDeleteText);
            EXPECT_EQ(ui.Messages[0].Type, mtWarning);
        } else {
            EXPECT_TRUE(ui.Messages.empty());
            EXPECT_EQ(dlg.Choice(), c.digits);
        }
    }
}

// The archive list: its layout and items, "&Luk" closing without a file, Ctrl+L to the local
// list; without an archive the archive items are gone.
TEST_F(CustomerListWindowTest, ArchiveListAndNoArchive) {
    fs::create_directories(Archive() / "2009");
    auto fetched = ListEntry("77", "Hentet Kunde");
    fetched->OptOpr = "ABC";
    fetched->OptDato = EncodeOleDate(2009, 3, 4, 5, 6, 7);
    WriteList((Archive() / "ARKIVLST.LST").string(), std::move(fetched),
              ListEntry("78", "Fri Kunde"));
    TfKundeValg w(nullptr, Args());
    w.PrepareList(kArchiveList, 2009, "9");
    Activate(w);
    EXPECT_EQ(w.windowTitle(), "A R K I V Kundeliste");
    EXPECT_EQ(w.HelpContext, 53211);
    EXPECT_EQ(Headers(w), (std::vector<std::string>{"", "Kunde", "Navn", "Optaget", "Dato"}));
    // The date column shows its dates whole, however wide the grid's font draws them.
    EXPECT_GE(w.sgKundeListe->columnWidth(4), 90);
    EXPECT_GE(
        w.sgKundeListe->columnWidth(4),
        w.sgKundeListe->fontMetrics().horizontalAdvance(QStringLiteral("04-03-2009 05:06")) + 8);
    EXPECT_EQ(GridColumn(w, 4), (std::vector<std::string>{"04-03-2009 05:06", ""}));
    EXPECT_EQ(w.OKBtn->text(), "&Luk");
    EXPECT_FALSE(w.CancelBtn->isVisible());
    EXPECT_EQ(w.HelpBtn->x(), w.CancelBtn->x());  // in the Cancel button's place
    for (QAction* a : {w.miArkiver, w.miGotoArkiv}) EXPECT_FALSE(a->isVisible());
    for (QAction* a : {w.miGotoLokal, w.miHentTilLokal, w.miFrigiv}) EXPECT_TRUE(a->isVisible());
    SaveShot(&w, "TfKundeValg_archive");
    {
        lyro::testing::ScopedRecordingPrompts prompts;
        QTest::mouseClick(w.HelpBtn, Qt::LeftButton);
        EXPECT_EQ(prompts.helped, (std::vector<int>{53211}));
    }
    DoubleClick(w.sgKundeListe->viewport(), Qt::LeftButton, {},
                w.sgKundeListe->visualRect(w.sgKundeListe->model()->index(0, 2)).center());
    EXPECT_TRUE(w.isVisible());  // a double-click does nothing in the archive
    QTest::mouseClick(w.OKBtn, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    std::string file = "x";
    EXPECT_EQ(w.GetResult(file), kListChosen);
    EXPECT_EQ(file, "");

    Activate(w);
    QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.GetResult(file), kListGotoLocal);

    TfKundeValg local(nullptr, Args(false));
    local.PrepareList(kLocalList, 2009, "9");
    int visibleSeparators = 0;
    for (QAction* a : local.PopupMenu->actions()) {
        if (a->isSeparator() && a->isVisible()) ++visibleSeparators;
        if (!a->isSeparator()) {
            EXPECT_EQ(a->isVisible(), a != local.miGotoArkiv && a != local.miArkiver &&
                                          a != local.miGotoLokal && a != local.miHentTilLokal &&
                                          a != local.miFrigiv)
                << a->text().toStdString();
        }
    }
    EXPECT_EQ(visibleSeparators, 2);
}

// Records what the progress window shows while the archive list is checked.
class WatchedProgress : public CustomerListProgress {
  public:
    void Show(const std::string& caption) override {
        window.Show(caption);
        Caption = window.Window()->windowTitle().toStdString();
        Size = window.Window()->size();
    }
    void SetProgress(int position, int total) override {
        window.SetProgress(position, total);
        Gauges.push_back(window.Window()->Gauge1->Progress());
    }
    void Hide() override { window.Hide(); }
    QtCustomerListProgress window;
    std::string Caption;
    QSize Size;
    std::vector<int> Gauges;
};

// "G&enopbyg kundeliste" on the archive list: the pie gauge steps through the entries, the
// entries without files go and the grid shows what is left.
TEST_F(CustomerListWindowTest, ArchiveRebuildShowsTheProgress) {
    fs::create_directories(Archive() / "2009");
    WriteList((Archive() / "ARKIVLST.LST").string(), ListEntry("K1", "Med fil"),
              ListEntry("K2", "Uden"), ListEntry("K3", "Ogsaa uden"));
    MakeFile(Archive() / "2009" / "K1.9D1", "Med fil");
    WatchedProgress progress;
    ScopedPort<CustomerListProgress> installed(&progress);
    TfKundeValg w(nullptr, Args());
    w.PrepareList(kArchiveList, 2009, "9");
    EXPECT_EQ(w.sgKundeListe->rowCount(), 3);
    w.miGenopbyg->trigger();
    EXPECT_EQ(progress.Caption, "Undersøger kundeliste...");
    EXPECT_EQ(progress.Size, QSize(380, 139));
    EXPECT_EQ(progress.Gauges, (std::vector<int>{33, 67, 100}));
    EXPECT_EQ(progress.window.Window(), nullptr);  // gone afterwards
    EXPECT_EQ(GridColumn(w, 1), (std::vector<std::string>{"K1"}));
}

TEST_F(CustomerListWindowTest, ProgressWindow) {
    TfProgressDlg dlg;
    dlg.setWindowTitle("Undersøger kundeliste...");
    dlg.show();
    EXPECT_EQ(dlg.size(), QSize(380, 139));
    struct Case {
        int value, total, gauge;
    };
    const Case cases[] = {{50, 200, 25}, {150, 100, 25}, {3, 0, 25}, {4, -1, 25}, {1, 1, 100}};
    for (const Case& c : cases) {
        dlg.SetProgress(c.value, c.total);
        EXPECT_EQ(dlg.Gauge1->Progress(), c.gauge) << c.value << "/" << c.total;
        if (c.value == 50) SaveShot(&dlg, "TfProgressDlg");
    }
}

// Through the port: the entry of a saved customer goes into the local list; messages about
// the list are shown over its window.
// The list opens centred over the main window, wherever that stands and wherever the list was
// closed before (here at the screen's corner), as the core asks through CentreOnMainForm.
TEST_F(CustomerListWindowTest, OpensCentredOverTheMainWindow) {
    QtCustomerListWindows windows;
    WriteList(LocalList(), ListEntry("12345", "Kunde"));
    QWidget mainForm;
    mainForm.setGeometry(180, 120, 600, 560);
    mainForm.show();
    SetProgramMainWindow(&mainForm);
    struct Restore {
        ~Restore() { SetProgramMainWindow(nullptr); }
    } restore;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first" : "after a close at the corner");
        std::unique_ptr<CustomerListWindow> window =
            InstalledPort<CustomerListWindows>()->Create(Args());
        window->CentreOnMainForm();
        window->PrepareList(kLocalList, 2009, "9", "LY:Zira 2009");
        QPoint offCentre(99, 99);
        OnNextModal([&](QWidget* d) {
            offCentre = d->frameGeometry().center() - mainForm.frameGeometry().center();
            if (round == 0) SaveShot(d, "TfKundeValg_centred");
            d->move(0, 0);
            static_cast<QDialog*>(d)->reject();
        });
        window->ShowModal({"OK", "Annuller", "&Hjælp", "&Menu", 52600});
        EXPECT_LE(std::abs(offCentre.x()), 1) << offCentre.x();
        EXPECT_LE(std::abs(offCentre.y()), 1) << offCentre.y();
    }
}

TEST_F(CustomerListWindowTest, UpdateThroughThePort) {
    QtCustomerListWindows windows;
    std::unique_ptr<CustomerListWindow> window =
        InstalledPort<CustomerListWindows>()->Create(Args());
    window->PrepareList(kLocalList, 2009, "9", "");
    auto entry = ListEntry("55", "Gemt Kunde");
    ASSERT_TRUE(window->UpdateCustomer(*entry));
    TPrvdKundeListObj read;
    auto stored = read.ReadKunde(LocalList(), "55");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Navn, "Gemt Kunde");
    window->LoadList();
    EXPECT_TRUE(window->HasEntries());
    auto* list = static_cast<QtCustomerListWindow*>(window.get())->Window();
    EXPECT_EQ(window->Owner(), static_cast<QWidget*>(list));
    EXPECT_EQ(GridColumn(*list, 2), (std::vector<std::string>{"Gemt Kunde"}));
}

// "&Udskriv kundeliste..." to PDF-fil: the heading in a larger bold font, the column heads,
// the rules and one line per entry in the shown order, the change date under "Rettet".
TEST_F(CustomerListWindowTest, PrintsTheListToPdf) {
    FourCustomers();
    FixedClock clock(EncodeOleDate(2009, 12, 24, 13, 14, 15));
    ScopedClock useClock(&clock);
    lyro::testing::PdfFilPrinter printer;
    {
        TfKundeValg w(nullptr, Args());
        w.PrepareList(kLocalList, 2009, "9");
        QTest::mouseClick(w.bnHead[2], Qt::LeftButton);  // by name
        w.mPrintList->trigger();
    }
    printer.Finish();
    const QStringList pdfs = printer.Files();
    ASSERT_EQ(pdfs.size(), 1);
    const QString pdf = printer.FilePath(pdfs[0]);
    if (const char* keep = std::getenv("LYRO_UI_SHOTS"))
        QFile::copy(pdf, QDir(QString::fromLocal8Bit(keep)).filePath("kundeliste.pdf"));
    EXPECT_EQ(lyro::testing::PdfPageCount(pdf), 1);
    // The lines in order, each word once; blanks between words collapsed (the padding is
    // checked by the columns' left edges below).
    std::string text;
    bool blank = false;
    for (char ch : lyro::testing::PdfText(pdf, true)) {
        if (ch == ' ') {
            blank = true;
            continue;
        }
        if (blank && ch != '\n') text += ' ';
        blank = false;
        text += ch;
    }
    const std::string wanted[] = {
        "Udskrift af kundeliste fra LY:Duderuvavo 2009. 24-12-2009 13:14:15",
        "Kundenummer Navn Oprettet af Rettet",
        std::string(13, '=') + " " + std::string(32, '=') + " " + std::string(11, '=') + " " +
            std::string(10, '='),
        "2 anne OP 03-04-2009",
        "3 jacob OP 03-04-2009",
        "4 Jens Hansen OP 03-04-2009",
        "1 Karl OP 03-04-2009",
    };
    std::size_t pos = 0;
    for (const std::string& line : wanted) {
        const std::size_t at = text.find(line + "\n", pos);
        ASSERT_NE(at, std::string::npos) << line << "\n" << text;
        pos = at + line.size();
    }
    // The columns line up under their heads; the heading is bold 14 point, the lines 12
    // point: its letters are taller.
    const auto words = lyro::testing::PdfWords(pdf);
    ASSERT_EQ(words.size(), 1u);
    std::map<std::string, lyro::testing::PdfWord> at;
    for (const auto& word : words[0]) at.emplace(word.text, word);
    for (const char* w : {"Udskrift", "Navn", "anne", "Karl", "Rettet", "OP", "Oprettet"})
        ASSERT_TRUE(at.count(w)) << w;
    EXPECT_NEAR(at["anne"].xMin, at["Navn"].xMin, 0.5);
    EXPECT_NEAR(at["Karl"].xMin, at["Navn"].xMin, 0.5);
    EXPECT_NEAR(at["OP"].xMin, at["Oprettet"].xMin, 0.5);
    EXPECT_NEAR(at["03-04-2009"].xMin, at["Rettet"].xMin, 0.5);
    EXPECT_NEAR((at["Udskrift"].yMax - at["Udskrift"].yMin) / (at["Karl"].yMax - at["Karl"].yMin),
                14.0 / 12.0, 0.05);
}

}  // namespace
}  // namespace lyro::app
