// The version check's steps: the schedule from the registry, the fetch through the installed
// fetcher, the document read with pugixml (which neither reads document type declarations nor
// resolves entities beyond the five predefined ones, so no other address is ever asked for),
// and the ordinal version compare.
#include "app/core/versionctrl.h"

#include <cmath>
#include <pugixml.hpp>

#include "app/core/startup.h"
#include "app/core/support.h"
#include "store/settings/regini.h"
#include "store/settings/sysregi.h"
#include "store/util/clock.h"
#include "store/util/edition.h"
#include "store/util/port.h"
#include "store/util/strutil.h"

namespace lyro::app {
namespace {

constexpr std::uint8_t kCheckRoot = 0;

}  // namespace

std::string VersionKontrolKey() {
    return RegDBAppKey("VersionKontrol");
}

std::string VersionDocumentUrl(const std::string& host) {
    return "http://" + host + "/ressourcer/opdateringskontrol/VersionXml.xml";
}

// A host consisting of blanks counts as none.
bool VersionHostConfigured() {
    return !TrimBoth(VersionCheckHost()).empty();
}

// --- TAnlaegVers ---

void TAnlaegVers::GetId(std::string& Text) {
    Text = kVersionCheckId;
}

void TAnlaegVers::GetVersion(std::string& Text) {
    Text = kProgramVersion;
}

void TAnlaegVers::GetIniPath(std::string& Text) {
    Text = GetProgramIniName();
}

int TAnlaegVers::StoredSchedule() {
    std::string ini;
    GetIniPath(ini);
    return ReadRegIniInt(kCheckRoot, "", 1, "VersionKontrol", "Schedule", ini, "VersionKontrol",
                         "Schedule", false, kScheduleEveryStart);
}

// Without a dialog, or when it returns no choice, the stored schedule is returned, so storing the
// result then changes nothing.
std::uint8_t TAnlaegVers::SelectSchedule() {
    const int stored = StoredSchedule();
    std::optional<int> chosen;
    if (dialog_) chosen = dialog_(stored);
    return static_cast<std::uint8_t>(chosen ? *chosen : stored);
}

// --- TVersionKontrol ---

TVersionKontrol::TVersionKontrol(VersionControlInterface& Interface,
                                 VersionDocumentFetcher* fetcher)
    : intf_(Interface), fetcher_(fetcher) {}

TVersionKontrol::~TVersionKontrol() = default;

// Whole days of the OLE date, with the time of day cut off: 45000.75 gives 45000. Run times are
// stored in this unit, so schedules are plain additions of days.
std::int32_t TVersionKontrol::Today() {
    return static_cast<std::int32_t>(std::floor(NowOleDate()));
}

// Goes by the key, not by a value in it. Storing a schedule alone therefore also ends this state,
// and LastRun then reads 0.
bool TVersionKontrol::NeverChecked() const {
    return !RegDBKeyExists(kCheckRoot, VersionKontrolKey());
}

std::int32_t TVersionKontrol::LastRun() const {
    return ReadIntFromRegDB(kCheckRoot, VersionKontrolKey(), "Runtime", 0);
}

std::int32_t TVersionKontrol::ReadSchedule() const {
    return ReadIntFromRegDB(kCheckRoot, VersionKontrolKey(), "Schedule", kScheduleEveryStart);
}

// Gives a day number, with 0 reserved for no further run. A weekly schedule last run on day 45000
// gives 45007. Unknown schedule values fall to the default and are treated as a check at every
// start.
std::int32_t TVersionKontrol::NextRun() const {
    if (NeverChecked()) return Today();
    switch (ReadSchedule()) {
        case kScheduleDaily:
            return LastRun() + 1;
        case kScheduleWeekly:
            return LastRun() + 7;
        case kScheduleFortnightly:
            return LastRun() + 14;
        case kScheduleMonthly:
            return LastRun() + 30;
        case kScheduleNever:
            return 0;
        default:
            return Today();
    }
}

// The 0 of a switched-off schedule must be tested apart, since it would otherwise count as a day
// long past.
bool TVersionKontrol::IsDue() const {
    if (NeverChecked()) return true;
    const std::int32_t next = NextRun();
    return next != 0 && next <= Today();
}

void TVersionKontrol::StoreRunTime() {
    WriteIntToRegDB(kCheckRoot, VersionKontrolKey(), "Runtime", Today());
}

void TVersionKontrol::StoreSchedule() {
    WriteIntToRegDB(kCheckRoot, VersionKontrolKey(), "Schedule", intf_.SelectSchedule());
}

// Connects, fetches and disconnects. A fetcher given to the constructor goes before the installed
// one, and having neither is an error like a failed connection.
std::string TVersionKontrol::FetchVersionDocument() {
    TOnlineCtrl online;
    if (online.Connect() == 2) throw Exception(TOnlineCtrl::kConnectFailed);
    const std::string url = VersionDocumentUrl(VersionCheckHost());
    // Disconnects on return and when the fetch throws. It is set up after Connect, so a failed
    // connection is not disconnected.
    struct Hangup {
        TOnlineCtrl& online;
        ~Hangup() { online.Disconnect(); }
    } hangup{online};
    VersionDocumentFetcher* fetcher = fetcher_ ? fetcher_ : InstalledPort<VersionDocumentFetcher>();
    if (!fetcher) throw Exception("Cannot open URL " + url);
    return fetcher->Fetch(url);
}

std::unique_ptr<pugi::xml_document> TVersionKontrol::ParseDocument(const std::string& Text) {
    auto doc = std::make_unique<pugi::xml_document>();
    // Without parse_doctype a document type declaration is skipped, never read or followed.
    const pugi::xml_parse_result result =
        doc->load_buffer(Text.data(), Text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result)
        throw VersionControlException(std::string(result.description()) + " (position " +
                                      std::to_string(result.offset) + ")");
    return doc;
}

// Walks the elements below the root at any depth and takes the first Program whose Id equals the
// interface's. Running out of nodes throws UnknownIdException, so a normal return means a match
// was found.
std::string TVersionKontrol::ReadRemoteVersion(const pugi::xml_document& Document) {
    std::string id;
    intf_.GetId(id);
    const pugi::xml_node root = Document.document_element();
    for (pugi::xml_node node = root.first_child(); node;) {
        if (node.type() == pugi::node_element && std::string_view(node.name()) == "Program") {
            const pugi::xml_attribute idAttr = node.attribute("Id");
            // A Program without an Id ends the search at once, even if a matching one follows
            // later.
            if (!idAttr) throw VersionControlException("Program-element uden attributten Id");
            if (id == idAttr.value()) {
                const pugi::xml_attribute version = node.attribute("Version");
                if (!version)
                    throw VersionControlException("Program-element uden attributten Version");
                versionInfo_ = std::make_unique<TVersionInfo>(version.value());
                return version.value();
            }
        }
        // Document order below the root: children first, then siblings, then back up.
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling() && node != root) node = node.parent();
        // Climbing back to the root means the whole tree has been visited.
        if (!node || node == root) break;
        node = node.next_sibling();
    }
    throw UnknownIdException("Program Id '" + id + "' eksisterer ikke");
}

// Local "2.05" against remote "2.10" differs at the third character, '0' below '1', so the result
// is false. Equal texts are current. The order is that of the characters, so number parts must
// have equal width to sort as numbers.
bool TVersionKontrol::IsCurrent(const std::string& Local, const std::string& Remote) {
    // std::string compares as unsigned bytes, a prefix being the smaller.
    return Local.compare(Remote) >= 0;
}

// True means no newer version is known, which includes the case where no check was due and nothing
// was fetched. Manual overrides the schedule. The state is read before the fetch because
// StoreRunTime changes what NeverChecked answers.
bool TVersionKontrol::Check(bool Manual) {
    const bool never = NeverChecked();
    const bool due = never || IsDue();
    if (!due && !Manual) return true;
    try {
        const std::string text = FetchVersionDocument();
        std::unique_ptr<pugi::xml_document> doc = ParseDocument(text);
        const std::string remote = ReadRemoteVersion(*doc);
        // The tree can go here, as remote holds its own copy of the text.
        doc.reset();
        std::string local;
        intf_.GetVersion(local);
        const bool current = IsCurrent(local, remote);
        // Reached only when fetch, parse and lookup have all succeeded.
        StoreRunTime();
        return current;
    } catch (const std::exception& e) {
        // A first failure counts as a check, so it is not repeated at every start.
        if (never) StoreRunTime();
        // Callers meet one exception type for every failure, with the message kept. After an
        // earlier check the run time is left alone, so a scheduled check stays due.
        throw VersionControlException(e.what());
    }
}

}  // namespace lyro::app
