// The customer list's questions on the real box, answered by keys: Escape and the title bar's
// close give the answer that changes nothing. In the questions of an unfinished command (its
// mark "@@@" left in the archive list) that is Ja, the answer that leaves the claim standing;
// in the system's own questions of the commands it is Nej, as their boxes give it. Every
// command that reaches a question is tried with both ways out, and the folders are compared
// byte for byte afterwards.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/customerarchive.h"
#include "app/core/fingerprint.h"
#include "app/core/src/listcommand.h"
#include "app/core/testing/customerlists.h"
#include "app/core/testing/listrecords.h"
#include "app/ui/customerlist.h"
#include "app/ui/messagedlg.h"
#include "app/ui/testing/uitest.h"
#include "store/testing/tempdir.h"
#include "store/util/dateconv.h"

namespace lyro::app {
namespace {

namespace fs = std::filesystem;
using testing::ListArgs;
using testing::ListEntry;
using testing::OnNextModal;

void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file under root with its bytes.
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = Read(e.path());
    return files;
}

// The files made, changed or gone between two trees.
std::vector<std::string> Changes(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
    std::vector<std::string> changes;
    for (const auto& [file, bytes] : after)
        if (!before.count(file))
            changes.push_back("made " + file);
        else if (before.at(file) != bytes)
            changes.push_back("changed " + file);
    for (const auto& [file, bytes] : before)
        if (!after.count(file)) changes.push_back("gone " + file);
    return changes;
}

// Whether the box's text is the question's: every fixed part of its text, in order.
bool IsQuestion(const QString& shown, int number) {
    const ArchiveQuestion* q = FindArchiveQuestion(number);
    if (q == nullptr) return false;
    // The box breaks its lines where it must (a path stays on one line): every line break is
    // taken for a blank.
    std::string text = q->Text;
    for (char& c : text)
        if (c == '\r') c = ' ';
    std::string box = shown.toStdString();
    for (char& c : box)
        if (c == '\n') c = ' ';
    std::size_t at = 0;
    std::size_t from = 0;
    for (;;) {
        const std::size_t hole = text.find("%s", from);
        const std::string part = text.substr(from, hole == std::string::npos ? hole : hole - from);
        if (!part.empty()) {
            at = box.find(part, at);
            if (at == std::string::npos) return false;
            at += part.size();
        }
        if (hole == std::string::npos) return true;
        from = hole + 2;
    }
}

enum class Way { Escape, Close };

class ListQuestionBoxTest : public ::testing::Test {
  public:
    ListQuestionBoxTest() : messages_(&qt_) { CreatePrvdLoadList(); }
    ~ListQuestionBoxTest() override { FreePrvdLoadList(); }

    fs::path Data() const { return fs::path(dir.Path()) / "data"; }
    fs::path Archive() const { return fs::path(dir.Path()) / "arkiv"; }
    // The folder of another PC, under a path that does not reach it from here.
    fs::path OtherPc() const { return fs::path(dir.Path()) / "pc-aaa" / "data"; }

    // Customer 12345 in both folders with different bytes, listed in both.
    void LayCustomer(const std::string& optOpr, double optDato) {
        fs::remove_all(Data());
        fs::remove_all(Archive());
        Write(Archive() / "2009" / "12345.9D1", "arkivets udgave");
        Write(Data() / "2009" / "12345.9D1", "den lokale udgave");
        auto archived = ListEntry("12345", "Hansen");
        archived->OptOpr = optOpr;
        archived->OptDato = optDato;
        testing::WriteList((Archive() / "ARKIVLST.LST").string(), std::move(archived));
        auto local = ListEntry("12345", "Hansen");
        local->OptOpr = optOpr == kBusyMark ? std::string() : optOpr;
        local->OptDato = optOpr == kBusyMark ? 0 : optDato;
        testing::WriteList((Data() / "KUNDELST.LST").string(), std::move(local));
    }
    // The record of a fetch by AAA into dataDir, as the command writes it beside its lock.
    void RecordFetch(const fs::path& dataDir, const std::string& id, const std::string& where,
                     const std::string& proof, const std::string& before) {
        testing::WriteFetchRecord(Archive(), "AAA", dataDir, id, where, proof, before, kMarkTime);
    }

    // The states of an unfinished command, each asking its question.
    void UnknownMark() { LayCustomer(kBusyMark, kMarkTime); }
    void FetchOnAnotherPc() {
        LayCustomer(kBusyMark, kMarkTime);
        RecordFetch(OtherPc(), "0123456789abcdef0123456789abcdef", "1:2:3:4", NewMarkProof(),
                    kNoFile);
    }
    void FetchInDoubt() {
        LayCustomer(kBusyMark, kMarkTime);
        const std::string id = EnsureDataFolderId(Data().string());
        ASSERT_FALSE(id.empty());
        // The local file was there before the fetch, and is now neither that nor the copy.
        Write(Data() / "old", "den tidligere udgave");
        const std::string before = FileFingerprint((Data() / "old").string());
        fs::remove(Data() / "old");
        const std::string proof = NewMarkProof();
        ASSERT_TRUE(WriteMarkProof(Data().string(), "12345", proof));
        RecordFetch(Data(), id, DataFolderProof(Data().string()), proof, before);
    }

    // Runs the menu item of the list's mode on customer 12345, clicks the buttons of clicks in the
    // boxes before, then leaves the box of question by way; the text of each box shown.
    std::vector<QString> Run(int mode, QAction* TfKundeValg::*item,
                             const std::vector<QString>& clicks, int question, Way way) {
        std::vector<QString> shown;
        for (const QString& click : clicks)
            OnNextModal([&shown, click](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                ASSERT_NE(box, nullptr);
                shown.push_back(box->text());
                for (QAbstractButton* b : box->buttons())
                    if (b->text().remove(QLatin1Char('&')) == click) return b->click();
                ADD_FAILURE() << "no button " << click.toStdString();
                box->reject();
            });
        bool left = false;
        OnNextModal([&shown, &left, question, way](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            shown.push_back(box->text());
            EXPECT_TRUE(IsQuestion(box->text(), question))
                << question << ": " << box->text().toStdString();
            left = true;
            if (way == Way::Escape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        });
        // A box after the one left is noted and left by Escape too, so the test goes on.
        QTimer sweep;
        QObject::connect(&sweep, &QTimer::timeout, [&shown, &left] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!left || box == nullptr || !box->isVisible()) return;
            shown.push_back(box->text());
            QTest::keyClick(box, Qt::Key_Escape);
        });
        sweep.start(50);
        TfKundeValg w(nullptr, ListArgs(Data(), Archive()));
        w.PrepareList(mode, 2009, "9", "LY:Zira 2009");
        w.SetCurrentRow(0);
        (w.*item)->trigger();
        testing::Settle();
        return shown;
    }

    static constexpr double kMarkTime = 39874.3368055556;  // 02-03-2009 08:05
    lyro::testing::TempDir dir;

  private:
    QtMessageService qt_;
    ScopedMessageService messages_;
};

// Escape and the close in the question of an unfinished command under every command that
// meets it: the claim stays, no file, list or record changes, and nothing more is asked.
TEST_F(ListQuestionBoxTest, EscapeAndCloseInTheQuestionsOfAnUnfinishedCommandChangeNothing) {
    struct State {
        const char* what;
        void (ListQuestionBoxTest::*lay)();
        int question;
    };
    const State states[] = {
        {"a mark without a record", &ListQuestionBoxTest::UnknownMark, kQUnknownMark},
        {"a fetch cut off on another PC", &ListQuestionBoxTest::FetchOnAnotherPc, kQMarkUnproved},
        {"a fetch in doubt", &ListQuestionBoxTest::FetchInDoubt, kQMarkInDoubt},
    };
    struct Command {
        const char* what;
        int mode;
        QAction* TfKundeValg::*item;
    };
    const Command commands[] = {
        {"Hent", kArchiveList, &TfKundeValg::miHentTilLokal},
        {"Frigiv", kArchiveList, &TfKundeValg::miFrigiv},
        {"Slet", kArchiveList, &TfKundeValg::miDelete},
        {"Arkivér", kLocalList, &TfKundeValg::miArkiver},
    };
    for (const State& state : states)
        for (const Command& command : commands)
            for (const Way way : {Way::Escape, Way::Close}) {
                SCOPED_TRACE(std::string(state.what) + ", " + command.what +
                             (way == Way::Escape ? ", Escape" : ", closed"));
                (this->*state.lay)();
                const auto before = Tree(dir.Path());
                const std::vector<QString> shown =
                    Run(command.mode, command.item, {}, state.question, way);
                EXPECT_EQ(shown.size(), 1u) << shown.back().toStdString();
                EXPECT_EQ(Changes(before, Tree(dir.Path())), std::vector<std::string>{});
            }
}

// The system's own questions of the commands keep their boxes' way out: Nej, which changes
// nothing either.
TEST_F(ListQuestionBoxTest, EscapeAndCloseInTheCommandsOwnQuestionsChangeNothing) {
    const double fetched = EncodeOleDate(2009, 3, 2, 8, 5);
    struct Row {
        const char* what;
        std::string optOpr;
        int mode;
        QAction* TfKundeValg::*item;
        std::vector<QString> clicks;
        int question;
    };
    const Row rows[] = {
        {"Arkivér over the user's own fetch",
         "ABC",
         kLocalList,
         &TfKundeValg::miArkiver,
         {},
         kQOverwriteOwn},
        {"Hent over a local copy",
         "",
         kArchiveList,
         &TfKundeValg::miHentTilLokal,
         {},
         kQOverwriteLocal},
        {"Slet, first question", "", kArchiveList, &TfKundeValg::miDelete, {}, kQDeleteAll},
        {"Slet, second question",
         "",
         kArchiveList,
         &TfKundeValg::miDelete,
         {"Ja"},
         kQDeletePermanent},
    };
    for (const Row& row : rows)
        for (const Way way : {Way::Escape, Way::Close}) {
            SCOPED_TRACE(std::string(row.what) + (way == Way::Escape ? ", Escape" : ", closed"));
            LayCustomer(row.optOpr, row.optOpr.empty() ? 0 : fetched);
            const auto before = Tree(dir.Path());
            const std::vector<QString> shown =
                Run(row.mode, row.item, row.clicks, row.question, way);
            EXPECT_EQ(shown.size(), row.clicks.size() + 1);
            EXPECT_EQ(Changes(before, Tree(dir.Path())), std::vector<std::string>{});
        }
}

}  // namespace
}  // namespace lyro::app
