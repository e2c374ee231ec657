#pragma once
// The version check: whether the maker's web server names a newer edition of the program
// package. One XML document (the version document) is fetched, the element of this program
// found in it, and its version compared with the program's own; the operator's schedule says
// when the check runs by itself. The fetch itself is a seam (VersionDocumentFetcher): the
// windows install a network fetcher, tests a scripted one. The document is read without
// document type declarations or external entities: nothing but the one URL is ever asked for.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "store/util/exception.h"

namespace pugi {
class xml_document;
}

namespace lyro::app {

LYRO_DECLARE_EXCEPTION(VersionControlException, Exception);
LYRO_DECLARE_EXCEPTION(UnknownIdException, Exception);

// What the check needs to know about the program.
class VersionControlInterface {
  public:
    virtual ~VersionControlInterface() = default;
    // The program's id in the version document.
    virtual void GetId(std::string& Text) = 0;
    // The program's own version text.
    virtual void GetVersion(std::string& Text) = 0;
    // The INI file the schedule falls back to.
    virtual void GetIniPath(std::string& Text) = 0;
    // Lets the operator choose the schedule; the schedule to store.
    virtual std::uint8_t SelectSchedule() = 0;
};

// The schedules, by their stored value.
inline constexpr std::array<const char*, 6> kScheduleTexts = {
    "Ved hver programstart", "Hver dag",   "Hver uge",
    "Hver 14. dag",          "Hver måned", "Ingen automatisk kontrol"};
inline constexpr int kScheduleEveryStart = 0;
inline constexpr int kScheduleDaily = 1;
inline constexpr int kScheduleWeekly = 2;
inline constexpr int kScheduleFortnightly = 3;
inline constexpr int kScheduleMonthly = 4;
inline constexpr int kScheduleNever = 5;

// This program: its id and version, its INI file, and the schedule dialog.
class TAnlaegVers : public VersionControlInterface {
  public:
    // The schedule dialog: shown with the stored schedule selected, it gives the chosen one,
    // or nullopt when the operator cancelled.
    using ScheduleDialog = std::function<std::optional<int>(int stored)>;
    explicit TAnlaegVers(ScheduleDialog dialog = {}) : dialog_(std::move(dialog)) {}

    void GetId(std::string& Text) override;       // "LYZuvedozoruz2009"
    void GetVersion(std::string& Text) override;  // "1.20"
    void GetIniPath(std::string& Text) override;  // the program's INI file
    // The stored schedule, then the dialog: its choice after "Ok", the stored value after
    // "Annuller" (and without a dialog).
    std::uint8_t SelectSchedule() override;
    // The stored schedule: the registry, else the INI file, else 0.
    int StoredSchedule();

  private:
    ScheduleDialog dialog_;
};

// The remote version of the last check.
class TVersionInfo {
  public:
    explicit TVersionInfo(std::string version) : version_(std::move(version)) {}
    const std::string& Version() const { return version_; }

  private:
    std::string version_;
};

// Fetches a document over HTTP: the body of the answer (status 200, or 302). Raises Exception
// "Cannot open URL <url>" when no answer came (refused, unknown host, timeout) and
// "HTTP server returned error <status>" for any other status and for a failed or overlong read.
class VersionDocumentFetcher {
  public:
    virtual ~VersionDocumentFetcher() = default;
    virtual std::string Fetch(const std::string& url) = 0;
};

// The fetch's limits: the whole fetch ends after this time, and a longer body fails.
inline constexpr int kVersionFetchTimeoutMs = 15000;
inline constexpr long long kVersionDocumentCap = 1024 * 1024;

// The Internet connection. Linux is online or not by itself (no dial-up to make): it counts
// as connected, and Connect and Disconnect have nothing to do.
class TOnlineCtrl {
  public:
    bool IsConnected() const { return true; }
    // 0 dialled, 1 already connected, 2 failed.
    int Connect() { return 1; }
    // Whether the hang-up of an own dial-up worked (true when none was made).
    bool Disconnect() { return true; }

    // The texts of the connection's failures (a dial-up that failed, a session that could not
    // be opened); neither can happen here.
    static constexpr const char* kConnectFailed = "Error while connecting to the Internet";
    static constexpr const char* kSessionFailed = "Unable to initialize Wininet";
};

// The version document's address on a host ("host" or "host:port").
std::string VersionDocumentUrl(const std::string& host);

// Whether the office has set up the version host (support.h's VersionCheckHost). Without one
// no check asks anything: none at the start, and a manual check says so (kNoVersionHostText).
bool VersionHostConfigured();
inline constexpr const char* kNoVersionHostText =
    "Der er ikke angivet en adresse til opdateringskontrollen, så programmets version kan ikke "
    "kontrolleres. Adressen (værdien VersionHost i afsnittet Support) sættes op af den, der "
    "installerer programmet.";

// The check, the schedule and the stored times (under the program's registry key
// "VersionKontrol": Runtime, the day of the last completed check, and Schedule).
class TVersionKontrol {
  public:
    // The interface is not owned; fetcher nullptr: the installed one (none installed: the
    // fetch fails).
    explicit TVersionKontrol(VersionControlInterface& Interface,
                             VersionDocumentFetcher* fetcher = nullptr);
    ~TVersionKontrol();

    // True when the program is current or no check was due; false when the document names a
    // newer version. A failing check raises VersionControlException with the step's message.
    bool Check(bool Manual);
    // The remote version of the last check; nullptr before one succeeded so far.
    const TVersionInfo* VersionInfo() const { return versionInfo_.get(); }
    // The interface's schedule choice, stored as Schedule.
    void StoreSchedule();

    // The steps.
    bool NeverChecked() const;
    std::int32_t LastRun() const;
    std::int32_t ReadSchedule() const;
    // The day of the next due check; 0 never.
    std::int32_t NextRun() const;
    bool IsDue() const;
    void StoreRunTime();
    std::string FetchVersionDocument();
    // A parser error raises VersionControlException with the parser's message.
    std::unique_ptr<pugi::xml_document> ParseDocument(const std::string& Text);
    // The Version of the first Program element below the root with the program's Id.
    std::string ReadRemoteVersion(const pugi::xml_document& Document);
    // Local compared with Remote byte by byte (a prefix is the smaller): current when
    // Local >= Remote.
    static bool IsCurrent(const std::string& Local, const std::string& Remote);
    // Today's day number (the clock's date-time truncated to whole days).
    static std::int32_t Today();

  private:
    VersionControlInterface& intf_;
    VersionDocumentFetcher* fetcher_;
    std::unique_ptr<TVersionInfo> versionInfo_;
};

// The program's registry key of the version check.
std::string VersionKontrolKey();

}  // namespace lyro::app
