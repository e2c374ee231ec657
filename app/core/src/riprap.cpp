// The fault-log browser's processing: addresses from the log, units, source lines and publics
// from the map, the report, and trimming the log afterwards.
#include "app/core/riprap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>

#include "app/core/constants.h"
#include "app/core/faultlog.h"
#include "app/core/messages.h"
#include "store/settings/appfolders.h"
#include "store/util/exception.h"
#include "store/util/existence.h"

namespace lyro::app {
namespace {

namespace fs = std::filesystem;

// The templates fix column positions that the parsing relies on. Counted from 1, a unit line has
// its start at 7, its length at 16 and its name at 60, where the last "?" stands.
const std::string kCodeUnit = " 0001:???????? ???????? C=CODE     S=.text    G=(none)   M=?";
const std::string kDataUnit = " 0002:???????? ???????? C=DATA     S=.data    G=DGROUP   M=?";
const std::string kBssUnit = " 0002:???????? ???????? C=BSS      S=.bss     G=DGROUP   M=?";
// The offset starts at column 7 and the name at column 22, which is index 21 in ResolveByPublics.
const std::string kPublic = " ????:????????       ?";
// Four entries of 20 columns each: the line number starts at column 2 and the offset at 13, then
// 22 and 33, and so on.
const std::string kLineEntries =
    " ????? ????:???????? ????? ????:???????? ????? ????:???????? ????? ????:????????";

// Lower case is refused here, although Hex converts it, so a log line starting with lower-case
// digits is not taken as an address.
bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Does no validation: a character that is not a hex digit counts as 0, an empty string gives 0,
// and beyond eight digits the leading ones are shifted out.
std::uint32_t Hex(std::string_view s) {
    std::uint32_t v = 0;
    for (char c : s) {
        v <<= 4;
        if (c >= '0' && c <= '9')
            v |= static_cast<std::uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            v |= static_cast<std::uint32_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            v |= static_cast<std::uint32_t>(c - 'a' + 10);
    }
    return v;
}

std::string Hex8(std::uint32_t v) {
    char s[9];
    std::snprintf(s, sizeof s, "%08X", v);
    return s;
}

std::string Trim(std::string_view s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

// Columns count from 1, as in the templates. A start past the end gives an empty view and a count
// past the end is cut, so short lines need no test by the caller.
std::string_view Chars(std::string_view s, std::size_t from1, std::size_t count) {
    if (from1 - 1 >= s.size()) return {};
    return s.substr(from1 - 1, count);
}

// Accepts both line endings by dropping a trailing carriage return, so an empty line is really
// empty for the callers' tests.
bool ReadLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// A line matches a template over the shorter of the two lengths, "?" matching anything.
bool Matches(std::string_view line, std::string_view tmpl) {
    // An empty line gives n = 0 and so matches every template; loops that must end at an empty
    // line have to test for it themselves.
    const std::size_t n = std::min(line.size(), tmpl.size());
    for (std::size_t i = 0; i < n; ++i)
        if (tmpl[i] != '?' && tmpl[i] != line[i]) return false;
    return true;
}

// Raised inside the map reading when the map leaves the expected layout or ends early.
struct MapStopped {};

// A cursor over the map that holds one current line. It keeps references to the stream and the
// callback, so both must outlive it.
class MapReader {
  public:
    MapReader(std::istream& in, const std::function<void()>& keepAlive)
        : in_(in), keepAlive_(keepAlive) {}

    // Looks at the unread rest of the stream, not at the current line, which stays readable
    // through Line().
    bool More() { return in_.peek() != std::char_traits<char>::eof(); }
    // Running out of lines throws, which lets the parsing read ahead without testing each time.
    // The callback, if set, runs once per 256 lines.
    void ReadAny() {
        if (!ReadLine(in_, line_)) throw MapStopped{};
        if (keepAlive_ && ++count_ % 256 == 0) keepAlive_();
    }
    // Moves on first and then tests the new line, whereas Skip begins its test with the current
    // one.
    void Read(std::string_view tmpl) {
        ReadAny();
        if (!Matches(line_, tmpl)) throw MapStopped{};
    }
    void Skip(std::string_view tmpl) {
        while (Matches(line_, tmpl) && More()) ReadAny();
    }
    // The next read overwrites the referenced string, so anything needed later must be copied
    // first.
    const std::string& Line() const { return line_; }

    // Up to the first segment line.
    void Header() {
        ReadAny();
        Read(" Start         Length     Name                   Class");
        for (int i = 0; i < 3; ++i) Read(" ????:???????? ????????H .????                   ????");
        ReadAny();
        ReadAny();
        Read("Detailed map of segments");
        ReadAny();
        ReadAny();
    }
    // Past the segments' and the publics' lists, up to the first public by value.
    void ToPublicsByValue() {
        // Skipping code units is harmless when ReadMapLines has already consumed them, and
        // necessary for ReadMapPublics, which comes here straight from the header.
        Skip(kCodeUnit);
        Skip(kDataUnit);
        Skip(kBssUnit);
        Read("  Address         Publics by Name");
        ReadAny();
        Skip(kPublic);
        Read("  Address         Publics by Value");
        ReadAny();
    }

  private:
    std::istream& in_;
    const std::function<void()>& keepAlive_;
    std::string line_;
    long count_ = 0;
};

}  // namespace

// Eight upper-case hex digits at the very start make an address line, whatever follows them. On
// false, address is left unchanged.
bool TRipReport::ParseAddressLine(std::string_view line, std::uint32_t& address) {
    if (line.size() < 8) return false;
    for (int i = 0; i < 8; ++i)
        if (!IsHex(line[i])) return false;
    address = Hex(line.substr(0, 8));
    return true;
}

// Must run before any annotating. Addresses are kept in log order with duplicates, annotationOf_
// runs parallel to them with -1 for none yet, and byAddress_ holds their indexes sorted by
// address.
void TRipReport::CollectAddresses(std::istream& log) {
    std::string line;
    std::uint32_t a;
    while (ReadLine(log, line))
        if (ParseAddressLine(line, a)) {
            if (addresses_.size() == kMaxRipAddresses)
                throw Exception("RIP file too complex. Split in two or more");
            addresses_.push_back(a);
            annotationOf_.push_back(-1);
        }
    byAddress_.resize(addresses_.size());
    for (std::size_t i = 0; i < byAddress_.size(); ++i) byAddress_[i] = i;
    std::stable_sort(byAddress_.begin(), byAddress_.end(), [this](std::size_t x, std::size_t y) {
        return addresses_[x] < addresses_[y];
    });
}

// Gives the text to the addresses in the half-open range from..to that have none yet, so the first
// annotation wins. The binary search relies on byAddress_ being sorted.
void TRipReport::Annotate(std::uint32_t from, std::uint32_t to, const std::string& annotation) {
    auto it =
        std::lower_bound(byAddress_.begin(), byAddress_.end(), from,
                         [this](std::size_t i, std::uint32_t a) { return addresses_[i] < a; });
    int index = -1;
    for (; it != byAddress_.end() && addresses_[*it] < to; ++it) {
        if (annotationOf_[*it] >= 0) continue;
        // The text is stored on the first hit and shared by the rest, so ranges without a logged
        // address cost no storage.
        if (index < 0) {
            index = static_cast<int>(annotations_.size());
            annotations_.push_back(annotation);
        }
        annotationOf_[*it] = index;
    }
}

// Collects the units, then annotates addresses from the line-number blocks. A false result leaves
// what was gathered so far in place, and the exception for too many units passes through, since
// just MapStopped is caught.
bool TRipReport::ReadMapLines(std::istream& map) {
    MapReader r(map, KeepAlive);
    try {
        r.Header();
        while (r.More() && Matches(r.Line(), kCodeUnit)) {
            const std::string& l = r.Line();
            if (units_.size() == kMaxMapUnits) throw Exception("Too many units in program");
            std::string_view name = Chars(l, 60, std::string::npos);
            // Without "ACBP=" the search gives npos and the whole rest of the line is kept as the
            // name.
            name = name.substr(0, name.find("ACBP="));
            units_.push_back({Hex(Chars(l, 7, 8)), Hex(Chars(l, 16, 8)), Trim(name)});
            r.ReadAny();
        }
        r.ToPublicsByValue();
        r.Skip(kPublic);
        while (r.Line().empty() && r.More()) r.ReadAny();
        // The line-number blocks.
        while (r.More() && Matches(r.Line(), "Line numbers for ")) {
            const std::string& h = r.Line();
            const auto open = h.find('(');
            const auto close = h.find(')');
            // Copied out now, because the reads below overwrite the heading. "Line numbers for
            // A(a.cpp)" gives "a.cpp".
            const std::string file =
                open != std::string::npos && close != std::string::npos && close > open
                    ? h.substr(open + 1, close - open - 1)
                    : std::string();
            r.Read(std::string(36, ' '));
            r.Read(kLineEntries);
            // An entry covers the code up to the next entry's offset, so it can be written just
            // when that one is known. This state lives outside the loop to carry over from one
            // line to the next, and a block's last entry gets no range.
            bool havePrevious = false;
            std::uint32_t previousOffset = 0;
            std::string previousLine;
            do {
                const std::string& l = r.Line();
                for (std::size_t e = 0; e < 4; ++e) {
                    // Entry e ends at column 20 + 20 * e, so a shorter line has no complete entry
                    // there.
                    if (e > 0 && l.size() <= 19 + 20 * e) break;
                    const std::uint32_t offset = Hex(Chars(l, 13 + 20 * e, 8));
                    const std::string lineNo = Trim(Chars(l, 2 + 20 * e, 5));
                    if (havePrevious && offset > previousOffset)
                        Annotate(previousOffset, offset, file + " line " + previousLine);
                    havePrevious = true;
                    previousOffset = offset;
                    previousLine = lineNo;
                }
                r.ReadAny();
            } while (!r.Line().empty() && Matches(r.Line(), kLineEntries));
            // Steps past the line that ended the block, to where the next heading is expected. If
            // the map has no further line, this throws and the result is false.
            r.ReadAny();
        }
    } catch (const MapStopped&) {
        return false;
    }
    return true;
}

// Reads the map a second time from its start, so the caller must rewind the stream. The pass is
// skipped when the line numbers already covered every address.
bool TRipReport::ReadMapPublics(std::istream& map) {
    if (AllAnnotated()) return true;
    MapReader r(map, KeepAlive);
    try {
        r.Header();
        r.ToPublicsByValue();
        while (r.More() && Matches(r.Line(), kPublic)) {
            // Index 4 is the last digit of the segment number, so publics of segment 0001, the
            // code segment, are kept.
            if (r.Line().size() >= 5 && r.Line()[4] == '1') publics_.push_back(r.Line());
            r.ReadAny();
        }
    } catch (const MapStopped&) {
        return false;
    }
    return true;
}

// The fallback for addresses without a line number: names them by unit and nearest public. It
// needs the units from ReadMapLines and does nothing if no publics were read.
void TRipReport::ResolveByPublics() {
    if (publics_.empty()) return;
    std::vector<std::uint32_t> offsets;
    offsets.reserve(publics_.size());
    for (const std::string& p : publics_) offsets.push_back(Hex(Chars(p, 7, 8)));
    // Binary search needs ascending offsets. If the list is not sorted, the linear scan takes the
    // last one in list order that lies below the address.
    const bool sorted = std::is_sorted(offsets.begin(), offsets.end());
    for (std::size_t i = 0; i < addresses_.size(); ++i) {
        const std::uint32_t a = addresses_[i];
        if (annotationOf_[i] >= 0 || a == 0) continue;
        // The last public below the address, else a nameless one at 0.
        long found = -1;
        if (sorted) {
            // lower_bound finds the first offset not below a, and the one before it is strictly
            // below. For offsets 100, 200, 300 and address 250 it gives index 2, so found is 1;
            // with none below, found is -1.
            found = static_cast<long>(std::lower_bound(offsets.begin(), offsets.end(), a) -
                                      offsets.begin()) -
                    1;
        } else {
            for (std::size_t k = 0; k < offsets.size(); ++k)
                if (offsets[k] < a) found = static_cast<long>(k);
        }
        std::string text = UnitNameOf(a);
        std::uint32_t base = 0;
        if (found >= 0) {
            const std::string& p = publics_[static_cast<std::size_t>(found)];
            base = offsets[static_cast<std::size_t>(found)];
            if (p.size() >= 23) text += "." + p.substr(21);
        }
        // The distance from the public: address 1234 with a public at 1200, both hex, ends in "+
        // $00000034". Without a public the base is 0 and the full address is shown.
        text += " + $" + Hex8(a - base);
        annotationOf_[i] = static_cast<int>(annotations_.size());
        annotations_.push_back(std::move(text));
    }
}

// The counterpart of ResolveByPublics for running without a map. Addresses that are 0 or have no
// symbol stay without annotation.
void TRipReport::ResolveBySymbols(const ProgramSymbols& symbols) {
    for (std::size_t i = 0; i < addresses_.size(); ++i) {
        const std::uint32_t a = addresses_[i];
        if (annotationOf_[i] >= 0 || a == 0) continue;
        const ProgramSymbol* s = symbols.Find(a);
        if (!s) continue;
        annotationOf_[i] = static_cast<int>(annotations_.size());
        annotations_.push_back(s->name + " + $" + Hex8(a - s->offset));
    }
}

std::string TRipReport::UnitNameOf(std::uint32_t a) const {
    // Testing a >= start first keeps the subtraction from wrapping, and comparing the difference
    // avoids an overflow in start + length.
    for (const Unit& u : units_)
        if (a >= u.start && a - u.start < u.length) return u.name;
    return "????";
}

std::string TRipReport::Annotation(std::size_t i) const {
    return annotationOf_[i] >= 0 ? annotations_[static_cast<std::size_t>(annotationOf_[i])]
                                 : std::string();
}

// True for an empty table as well, so a log without addresses skips the publics pass.
bool TRipReport::AllAnnotated() const {
    return std::all_of(annotationOf_.begin(), annotationOf_.end(), [](int i) { return i >= 0; });
}

// Copies the log line by line and puts the annotation in parentheses after an address line. The
// log must stand at its start again; each line ends in CR LF whatever the log used.
void TRipReport::WriteReport(std::istream& log, std::ostream& report) const {
    // The first annotated table entry of each address.
    std::vector<std::pair<std::uint32_t, int>> first;
    for (std::size_t i = 0; i < addresses_.size(); ++i)
        if (annotationOf_[i] >= 0) first.emplace_back(addresses_[i], annotationOf_[i]);
    // The stable sort keeps log order among equal addresses, so lower_bound lands on the earliest
    // annotated entry.
    std::stable_sort(first.begin(), first.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::string line;
    std::uint32_t a;
    while (ReadLine(log, line)) {
        report << line;
        if (ParseAddressLine(line, a)) {
            auto it = std::lower_bound(first.begin(), first.end(), a,
                                       [](const auto& x, std::uint32_t v) { return x.first < v; });
            if (it != first.end() && it->first == a)
                report << " (" << annotations_[static_cast<std::size_t>(it->second)] << ")";
        }
        report << "\r\n";
    }
}

// Cuts a log larger than maxSize down to its last kKeptLogLines lines. The result may still exceed
// maxSize, since lines are counted, not bytes. Errors are not reported; the log then simply stays
// as it was.
void TrimFaultLog(const std::string& path, std::uintmax_t maxSize) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size <= maxSize) return;
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) return;
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Line starts; a last line without an end counts too.
    std::vector<std::size_t> starts{0};
    // A newline at the very end starts no further line: "a\nb\n" gives the starts 0 and 2.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' && i + 1 < bytes.size()) starts.push_back(i + 1);
    if (bytes.empty() || starts.size() <= static_cast<std::size_t>(kKeptLogLines)) return;
    const std::string kept = bytes.substr(starts[starts.size() - kKeptLogLines]);
    // A temporary file of its own beside the log, renamed over it: nothing else is touched and
    // the log is never left half written.
    std::string temp = path + ".XXXXXX";
    // mkstemp replaces the X characters in temp with the name it picked, so temp afterwards names
    // the real file for the rename and the unlink.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return;
    // The log keeps its permissions.
    struct stat st {};
    // mkstemp creates the file for its owner alone, so the mode bits must be copied before it
    // takes the log's place.
    bool ok = ::stat(path.c_str(), &st) == 0 && ::fchmod(fd, st.st_mode & 07777) == 0;
    for (std::size_t done = 0; ok && done < kept.size();) {
        // write may store just part of the data or be interrupted by a signal, so the loop
        // continues from done until everything is written.
        const ssize_t n = ::write(fd, kept.data() + done, kept.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the log's name on an
    // incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // close stands first in the expression so that the descriptor is released even after an
    // earlier failure.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
}

// Settles the paths that Process works with and must succeed before it. A false result means that
// the user has already been told why in a dialog.
bool TFaultLogBrowser::Prepare() {
    const std::string program = ProgramFolder() + kProgramId;
    logPath_ = lookLocal_ ? program + ".RIP" : FaultLogPath();
    std::error_code ec;
    // An unreadable location is reported with its error instead of being taken for a missing log.
    if (const PathPresence log = ProbePath(logPath_, true); log.CannotTell()) {
        MessageDlg(CannotTellText("Filen", logPath_, log.Errno), mtError, mbOK,
                   kFaultLogHelpContext);
        return false;
    } else if (log.Absent()) {
        // The fault log's page, as the browser's own.
        MessageDlg("Der eksisterer ikke en fejlrapport til programmet", mtInformation, mbOK,
                   kFaultLogHelpContext);
        return false;
    }
    mapPath_ = program + ".MAP";
    // A map that cannot be seen is left out as a missing one: the log is shown without names.
    if (!fs::exists(mapPath_, ec)) {
        // The addresses are offsets into the running program's code: its own file names them.
        mapPath_.clear();
        // If the link cannot be read the path is empty, and Process then writes the report without
        // names.
        symbolsPath_ = fs::read_symlink("/proc/self/exe", ec).string();
        // Reading starts in the background at once, and Process later waits for the result.
        // std::async keeps its own copy of the path.
        if (!symbolsPath_.empty())
            symbols_ = std::async(std::launch::async, &ProgramSymbols::Read, symbolsPath_);
    }
    reportPath_ = fs::path(logPath_).replace_extension(".DOC").string();
    return true;
}

// Runs the steps in a fixed order: addresses first, then names from the map or the symbols, then
// the report. A false result can leave an empty or partial report file, because it is truncated at
// the start.
bool TFaultLogBrowser::Process(const std::function<void(Step, const std::string&)>& announce) {
    std::ifstream log(logPath_, std::ios::binary);
    std::ifstream map;
    if (!mapPath_.empty()) map.open(mapPath_, std::ios::binary);
    // The report is made anew by every run.
    std::ofstream report(reportPath_, std::ios::binary | std::ios::trunc);
    if (!log || (!mapPath_.empty() && !map) || !report) return false;
    announce(Step::ParsingRip, logPath_);
    report_.CollectAddresses(log);
    if (!mapPath_.empty()) {
        announce(Step::ParsingMap, mapPath_);
        if (!report_.ReadMapLines(map)) return false;
        // Reading can leave end or failure flags set, and seekg does nothing on a failed stream,
        // so they are cleared before the second pass.
        map.clear();
        map.seekg(0);
        if (!report_.ReadMapPublics(map)) return false;
        report_.ResolveByPublics();
    } else if (!symbolsPath_.empty()) {
        announce(Step::ReadingSymbols, symbolsPath_);
        // A future hands over its result once and is invalid afterwards; without a valid one the
        // symbols are read here directly.
        report_.ResolveBySymbols(symbols_.valid() ? symbols_.get()
                                                  : ProgramSymbols::Read(symbolsPath_));
    }
    announce(Step::CreatingDoc, reportPath_);
    // Collecting the addresses ran the log to its end and set its failure flag, so it must be
    // cleared before rewinding for WriteReport.
    log.clear();
    log.seekg(0);
    report_.WriteReport(log, report);
    // Closing flushes the buffer, so a write error such as a full disk may show up just here; the
    // test has to come after it.
    report.close();
    if (report.fail()) return false;
    announce(Step::Browsing, reportPath_);
    return true;
}

// Reads the whole log on each call. A log that cannot be opened gives 0.
int TFaultLogBrowser::LogLineCount() const {
    std::ifstream log(logPath_, std::ios::binary);
    int n = 0;
    std::string line;
    while (ReadLine(log, line)) ++n;
    return n;
}

std::string RipStepCaption(TFaultLogBrowser::Step step, const std::string& path) {
    switch (step) {
        case TFaultLogBrowser::Step::ParsingRip:
            return "Parsing RIP file " + path;
        case TFaultLogBrowser::Step::ParsingMap:
            return "Parsing MAP file " + path;
        case TFaultLogBrowser::Step::ReadingSymbols:
            return "Reading symbols of " + path;
        case TFaultLogBrowser::Step::CreatingDoc:
            return "Creating DOC file " + path;
        case TFaultLogBrowser::Step::Browsing:
            return "Browsing DOC file " + path;
    }
    return {};
}

}  // namespace lyro::app
