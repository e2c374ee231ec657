// The version check over a real socket: an HTTP server in this process on 127.0.0.1 answers as
// each case scripts (a document, a status, a redirect, silence, a flood), and the check runs
// with a short timeout. Then the main window's outcome (the notices, the plain message, the
// information text), the schedule dialog and the two notices as a user sees them.
#include "app/ui/versioncheck.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <functional>

#include "app/core/startup.h"
#include "app/core/support.h"
#include "app/core/testing/recording_services.h"
#include "app/ui/testing/uitest.h"
#include "store/settings/regini.h"
#include "store/settings/sysini.h"
#include "store/settings/sysregi.h"

namespace lyro::app {
namespace {

using testing::OnNextModal;

// A one-thread HTTP server: each request's path is recorded and answered with the bytes the
// script gives for it; an empty answer leaves the client waiting.
class TinyHttpServer {
  public:
    using Script = std::function<QByteArray(const QByteArray& path)>;
    // The server makes no thread of its own: its slots run on the test's thread, so a request is
    // answered only while that thread processes events, as during a fetch.
    TinyHttpServer() {
        // Port 0 lets the system choose a free port; Port() and Host() read the chosen one back,
        // so no number is fixed here.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One signal may stand for several waiting connections, so the queue is drained.
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                // One buffer per connection, held by the lambda below and freed together with the
                // socket's connection to it.
                auto request = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, request] {
                    *request += s->readAll();
                    // TCP may deliver a request in pieces. The bytes are gathered until the blank
                    // line that ends the headers; a request body is not expected.
                    const int end = request->indexOf("\r\n\r\n");
                    if (end < 0) return;
                    // The second word of the request line: "GET /a HTTP/1.1" gives "/a". value(1)
                    // gives an empty path instead of failing when there is no second word.
                    const QByteArray path = request->split(' ').value(1);
                    request->clear();
                    // Recorded before the script is asked, so a request that gets no answer is
                    // counted too.
                    paths.push_back(path);
                    const QByteArray answer = script(path);
                    if (!answer.isEmpty()) {
                        s->write(answer);
                        // Closes only after the written bytes have gone out. With an empty answer
                        // the socket is left open and silent, which is what drives the client into
                        // its timeout.
                        s->disconnectFromHost();
                    }
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    quint16 Port() const { return server_.serverPort(); }
    std::string Host() const { return "127.0.0.1:" + std::to_string(Port()); }

    // Builds a whole response with the length taken from the body's bytes. Each line in headers
    // must end with its own "\r\n", because "Connection: close" follows directly after it.
    static QByteArray Answer(const QByteArray& status, const QByteArray& body,
                             const QByteArray& headers = {}) {
        return "HTTP/1.1 " + status +
               "\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\n" + headers + "Connection: close\r\n\r\n" + body;
    }

    // Looked up at each request, so a test may replace it between checks. It must be set before
    // the first request arrives: calling an empty std::function throws.
    Script script;
    std::vector<QByteArray> paths;

  private:
    QTcpServer server_;
};

// The wanted program comes second, after another Id with version 9, so a reader that took the
// first element would report the wrong version. The version goes in unescaped: markup in it must
// already be written as entities.
QByteArray Doc(const QByteArray& version) {
    return R"(<?xml version="1.0"?><Versioner><Program Id="LYAndet" Version="9"/>)"
           R"(<Program Id="LYZuvedozoruz2009" Version=")" +
           version + R"("/></Versioner>)";
}

constexpr const char* kDocPath = "/ressourcer/opdateringskontrol/VersionXml.xml";

// Each test starts with the version host pointing at its own server and with no stored schedule or
// earlier check, so a check at the start is due. The tests share these registry values, and what
// they write there is removed again afterwards.
class VersionCheckUiTest : public ::testing::Test {
  protected:
    // The server member is already listening when this body runs, so Host() has its real port.
    VersionCheckUiTest() {
        WriteStrToRegDB(0, RegDBAppKey("Support"), "VersionHost", server.Host());
        DeleteRegDBKey(0, VersionKontrolKey());
    }
    ~VersionCheckUiTest() override {
        DeleteRegDBValue(0, RegDBAppKey("Support"), "VersionHost");
        // Only one test sets this value, but it is removed here so that it goes even when that
        // test stops early at an ASSERT.
        DeleteRegDBValue(0, RegDBAppKey("Support"), "Web");
        DeleteRegDBKey(0, VersionKontrolKey());
    }
    // A manual check through the fetcher; the failure's message, or "" and the result.
    std::string RunCheck(bool& current, std::string& remote,
                         VersionDocumentFetcher* with = nullptr) {
        TAnlaegVers vers;
        TVersionKontrol check(vers, with ? with : &fetcher);
        try {
            // When Check throws, neither output is assigned: the caller keeps the values it passed
            // in. Exceptions of other types are not caught here and fail the test.
            current = check.Check(true);
            remote = check.VersionInfo()->Version();
            return "";
        } catch (const VersionControlException& e) {
            return e.Message();
        }
    }

    TinyHttpServer server;
    // Answers come at once; the timeout only matters on a busy machine.
    QtVersionFetcher fetcher{5000, kVersionDocumentCap};
    // For the server that never answers: a short wait.
    QtVersionFetcher impatient{300, kVersionDocumentCap};
    // Declared before its scope object, so the service exists when it is installed and outlives
    // the installation.
    testing::ScriptedMessageService ui;
    ScopedMessageService scopedUi{&ui};
};

TEST_F(VersionCheckUiTest, ServerAnswersDecideTheCheck) {
    const std::string url = "http://" + server.Host() + kDocPath;
    // An empty failure means the check succeeds, and only then do current and remote count.
    // requests is the number of paths the server must have seen.
    struct Case {
        const char* what;
        TinyHttpServer::Script script;
        std::string failure;  // "" succeeds
        bool current;
        std::string remote;
        size_t requests;
    };
    using S = TinyHttpServer;
    // The program's own version is 1.20. "1.9" must count as newer, since the text compare sets
    // '9' against '2', though 9 is less than 20. The 500 case carries a valid document and must
    // fail all the same: the status decides. The oversized answer has status 200, and its failure
    // text still names that 200.
    const Case cases[] = {
        {"current", [](auto&) { return S::Answer("200 OK", Doc("1.20")); }, "", true, "1.20", 1},
        {"newer", [](auto&) { return S::Answer("200 OK", Doc("1.21")); }, "", false, "1.21", 1},
        {"ordinal compare", [](auto&) { return S::Answer("200 OK", Doc("1.9")); }, "", false, "1.9",
         1},
        {"markup stays text",
         [](auto&) { return S::Answer("200 OK", Doc("&lt;b&gt;2.0&lt;/b&gt;")); }, "", false,
         "<b>2.0</b>", 1},
        {"302 followed",
         [](const QByteArray& path) {
             // Only the first path redirects; the new one gives the document, hence two requests
             // with the original path in front.
             if (path == kDocPath)
                 return S::Answer("302 Found", "", "Location: /ny/VersionXml.xml\r\n");
             return S::Answer("200 OK", Doc("1.21"));
         },
         "", false, "1.21", 2},
        {"not found", [](auto&) { return S::Answer("404 Not Found", "nix"); },
         "HTTP server returned error 404", false, "", 1},
        {"server error", [](auto&) { return S::Answer("500 Internal Server Error", Doc("1.20")); },
         "HTTP server returned error 500", false, "", 1},
        {"no element",
         [](auto&) {
             return S::Answer("200 OK", "<Versioner><Program Id=\"X\" Version=\"1\"/></Versioner>");
         },
         "Program Id 'LYZuvedozoruz2009' eksisterer ikke", false, "", 1},
        {"silent server times out", [](auto&) { return QByteArray(); }, "Cannot open URL " + url,
         false, "", 1},
        {"2 MiB is refused",
         [](auto&) { return S::Answer("200 OK", QByteArray(2 * 1024 * 1024, ' ') + Doc("1.20")); },
         "HTTP server returned error 200", false, "", 1},
        {"external entity never fetched",
         [this](const QByteArray& path) {
             // Any path but the document's answers 1.99, so a reader that fetched the DTD or the
             // entity would show in the request count. The reference must stay as the text
             // "&ext;", which sorts before "1.20" because '&' comes before '1', so the program
             // counts as current.
             if (path != kDocPath) return S::Answer("200 OK", "1.99");
             const QByteArray base = "http://" + QByteArray::fromStdString(server.Host());
             return S::Answer("200 OK",
                              "<?xml version=\"1.0\"?><!DOCTYPE Versioner SYSTEM \"" + base +
                                  "/dtd\" [<!ENTITY ext SYSTEM \"" + base +
                                  "/ext\">]><Versioner><Program "
                                  "Id=\"LYZuvedozoruz2009\" Version=\"&ext;\"/></Versioner>");
         },
         "", true, "&ext;", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.paths.clear();
        server.script = c.script;
        // Starts as the opposite of what is expected, so a check that leaves it untouched cannot
        // pass.
        bool current = !c.current;
        std::string remote;
        // True when the failure text starts with this prefix, which here holds for the silent
        // server alone. That case waits 300 ms instead of 5000.
        const bool silent = c.failure.rfind("Cannot open URL", 0) == 0;
        EXPECT_EQ(RunCheck(current, remote, silent ? &impatient : nullptr), c.failure);
        if (c.failure.empty()) {
            EXPECT_EQ(current, c.current);
            EXPECT_EQ(remote, c.remote);
        }
        EXPECT_EQ(server.paths.size(), c.requests);
        if (!server.paths.empty()) {
            EXPECT_EQ(server.paths.front(), QByteArray(kDocPath));
        }
    }
}

TEST_F(VersionCheckUiTest, ClosedPortCannotBeOpened) {
    // Listening and closing again yields a port that was just free, so a connection to it is
    // refused. The number is read before close(), as a closed server reports port 0.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const std::string host = "127.0.0.1:" + std::to_string(closed.serverPort());
    closed.close();
    WriteStrToRegDB(0, RegDBAppKey("Support"), "VersionHost", host);
    bool current = false;
    std::string remote;
    EXPECT_EQ(RunCheck(current, remote),
              "Cannot open URL http://" + host + "/ressourcer/opdateringskontrol/VersionXml.xml");
    // The first failure counts as the first check.
    EXPECT_EQ(ReadIntFromRegDB(0, VersionKontrolKey(), "Runtime", 0), TVersionKontrol::Today());
}

TEST_F(VersionCheckUiTest, OutcomeShowsTheNoticeTheMessageOrTheInformation) {
    // CheckVersionMessage takes no fetcher as an argument; it finds the one installed here.
    ScopedPort<VersionDocumentFetcher> installed(&fetcher);
    WriteStrToRegDB(0, RegDBAppKey("Support"), "Web", "www.kontor.dk");

    // A newer version: the notice with its three texts, the remote one as plain text.
    server.script = [](auto&) {
        return TinyHttpServer::Answer("200 OK", Doc("&lt;b&gt;2.0&lt;/b&gt;"));
    };
    QStringList texts;
    // Starts as rich text, so the plain format expected below must have come from the label.
    Qt::TextFormat format = Qt::RichText;
    // Registered before the call, because a modal window holds CheckVersionMessage until it is
    // closed. The texts are copied out, as the window is not at hand afterwards.
    OnNextModal([&](QWidget* w) {
        auto* notice = qobject_cast<TVisVersionsInfo*>(w);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->windowTitle(), QStringLiteral("Opdateringskontrol"));
        texts << notice->labVersion->text() << notice->lblVersionPaaNet->text()
              << notice->lKontakt->text();
        format = notice->lblVersionPaaNet->textFormat();
        testing::SaveShot(notice, "VisVersionsInfo");
        QTest::mouseClick(notice->btnLuk, Qt::LeftButton);
    });
    CheckVersionMessage(false, nullptr);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0],
              QStringLiteral("Denne benyttede programpakke LY:Duderuvavo 2009 er version 1.20."));
    EXPECT_EQ(texts[1], QStringLiteral("Der findes en nyere programpakke (<b>2.0</b>) på Tavlund "
                                       "Informatik's hjemmeside: www.kontor.dk."));
    EXPECT_EQ(texts[2], QStringLiteral("Kontakt evt. din IT-ansvarlige for at få LY:Duderuvavo "
                                       "2009 opdateret."));
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_TRUE(ui.Messages.empty());

    // Current: at the start nothing is said; from the menu the plain message.
    server.script = [](auto&) { return TinyHttpServer::Answer("200 OK", Doc("1.20")); };
    CheckVersionMessage(false, nullptr);
    EXPECT_TRUE(ui.Messages.empty());
    CheckVersionMessage(true, nullptr);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text,
              "Programpakken LY:Duderuvavo 2009 version 1.20 er seneste "
              "version. Opdatering er derfor ikke påkrævet.");
    EXPECT_FALSE(ui.Messages[0].Centred);

    // A failing check: the centred information.
    server.script = [](auto&) { return TinyHttpServer::Answer("404 Not Found", ""); };
    CheckVersionMessage(true, nullptr);
    // Messages add up through the test: the failure is the second one, at index 1.
    ASSERT_EQ(ui.Messages.size(), 2u);
    EXPECT_EQ(ui.Messages[1].Text, "Det var ikke muligt at udføre en opdateringskontrol");
    EXPECT_EQ(ui.Messages[1].Type, mtInformation);
    EXPECT_TRUE(ui.Messages[1].Centred);

    // Not due at the start: nothing asked, nothing shown.
    WriteIntToRegDB(0, VersionKontrolKey(), "Schedule", kScheduleNever);
    server.paths.clear();
    CheckVersionMessage(false, nullptr);
    EXPECT_TRUE(server.paths.empty());
    EXPECT_EQ(ui.Messages.size(), 2u);
}

// Without a version host set up nothing is asked: no check at the start, even the first one
// ever, and the manual check tells in Danish why not; nothing is stored as a check.
TEST_F(VersionCheckUiTest, NoHostNoCheck) {
    // Counts the calls and gives an empty document, so the test shows whether the check got as far
    // as asking, without any network.
    class CountingFetcher final : public VersionDocumentFetcher {
      public:
        std::string Fetch(const std::string&) override {
            ++fetches;
            return {};
        }
        int fetches = 0;
    } counting;
    ScopedPort<VersionDocumentFetcher> installed(&counting);
    for (const char* host : {"", "  "}) {
        SCOPED_TRACE(std::string("host '") + host + "'");
        // The first round removes the value altogether and the second stores two blanks; both must
        // count as no host.
        if (*host)
            WriteStrToRegDB(0, RegDBAppKey("Support"), "VersionHost", host);
        else
            DeleteRegDBValue(0, RegDBAppKey("Support"), "VersionHost");
        ui.Messages.clear();
        CheckVersionMessage(false, nullptr);
        EXPECT_TRUE(ui.Messages.empty());
        CheckVersionMessage(true, nullptr);
        ASSERT_EQ(ui.Messages.size(), 1u);
        EXPECT_EQ(ui.Messages[0].Text, kNoVersionHostText);
        EXPECT_EQ(ui.Messages[0].Type, mtInformation);
        EXPECT_EQ(counting.fetches, 0);
        EXPECT_TRUE(server.paths.empty());
        // No key means no check has been recorded, which is why the check at the start is still
        // due once a host is set below.
        EXPECT_FALSE(RegDBKeyExists(0, VersionKontrolKey()));
    }
    // A host set up: the check asks it.
    WriteStrToRegDB(0, RegDBAppKey("Support"), "VersionHost", server.Host());
    CheckVersionMessage(false, nullptr);
    EXPECT_EQ(counting.fetches, 1);
}

TEST_F(VersionCheckUiTest, ScheduleDialogAndErrorNotice) {
    TfrmUpdateLY dialog;
    dialog.setData(3);
    ASSERT_EQ(dialog.group->buttons().size(), 6);
    EXPECT_EQ(dialog.group->checkedButton()->text(), QStringLiteral("Hver 14. dag"));
    EXPECT_EQ(dialog.Selected(), 3);
    dialog.show();
    testing::SaveShot(&dialog, "frmUpdateLY");
    dialog.hide();

    // The stored schedule falls back to the program's INI file; Annuller writes it back.
    WriteIniInt(GetProgramIniName(), "VersionKontrol", "Schedule", 4);
    int shown = -1;
    OnNextModal([&](QWidget* w) {
        auto* d = qobject_cast<TfrmUpdateLY*>(w);
        ASSERT_NE(d, nullptr);
        shown = d->Selected();
        // Picks another choice before cancelling: the 4 expected below shows that the value the
        // dialog opened with is stored, not the clicked 1.
        d->group->button(1)->click();
        QTest::mouseClick(d->btnAnnuller, Qt::LeftButton);
    });
    ChooseVersionSchedule(nullptr);
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(ReadIntFromRegDB(0, VersionKontrolKey(), "Schedule", -1), 4);
    OnNextModal([&](QWidget* w) {
        auto* d = qobject_cast<TfrmUpdateLY*>(w);
        ASSERT_NE(d, nullptr);
        QTest::mouseClick(d->group->button(kScheduleNever), Qt::LeftButton);
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    ChooseVersionSchedule(nullptr);
    EXPECT_EQ(ReadIntFromRegDB(0, VersionKontrolKey(), "Schedule", -1), kScheduleNever);
    // The fixture clears only the registry, so the INI section has to be removed here.
    EraseIniSection(GetProgramIniName(), "VersionKontrol");

    TVisFejlInfo notice;
    // The explicit length carries the text past its NUL: 26 bytes of UTF-8 ("æ" takes two), the
    // NUL and 5 more make 32. The label must stop at the NUL and show the tags as plain
    // characters.
    notice.SetReason(std::string("<i>Forbindelse nægtet</i>\0efter", 32));
    EXPECT_EQ(notice.lblReason->text(), QStringLiteral("<i>Forbindelse nægtet</i>"));
    EXPECT_EQ(notice.lblReason->textFormat(), Qt::PlainText);
    EXPECT_EQ(notice.lblReason->size(), QSize(400, 48));
    notice.show();
    testing::SaveShot(&notice, "VisFejlInfo");
}

}  // namespace
}  // namespace lyro::app
