#pragma once
// The fault-log browser without its window: it reads the log's stack dumps, finds each
// address's unit and source line (or public routine) in the linker's detailed map of the
// program, and writes a report that is the log with every resolved address line followed by
// " (" annotation ")". Without a map beside the program the addresses are named by the
// functions of the program's own symbol table; without either the log is shown as it is.
// After browsing the log is cut to its last 100 lines when it has grown above a size.
#include <cstdint>
#include <functional>
#include <future>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "store/util/programsymbols.h"

namespace lyro::app {

inline constexpr std::size_t kMaxRipAddresses = 16384;
inline constexpr std::size_t kMaxMapUnits = 1024;
inline constexpr int kKeptLogLines = 100;
// The help context of the fault log's browser and of its boxes (the menu item's).
inline constexpr int kFaultLogHelpContext = 1340;

// The tables of one browsing run and the steps that fill them.
class TRipReport {
  public:
    struct Unit {
        std::uint32_t start = 0;
        std::uint32_t length = 0;
        std::string name;
    };

    // A line whose first 8 characters are upper-case hexadecimal digits.
    static bool ParseAddressLine(std::string_view line, std::uint32_t& address);

    // Appends the log's address lines to the address table; more than 16384 raise
    // "RIP file too complex. Split in two or more".
    void CollectAddresses(std::istream& log);
    // The map's first pass: the unit table (more than 1024 units raise "Too many units in
    // program") and the source lines of the line-number blocks. False when the map does not
    // follow the linker's layout: reading stopped and nothing more is to be done.
    bool ReadMapLines(std::istream& map);
    // The map's second pass, the publics by value of segment 0001 (only when an address is
    // left without annotation; true then). False when the map stopped.
    bool ReadMapPublics(std::istream& map);
    // Annotates what is still open by the last public below each address.
    void ResolveByPublics();
    // Annotates what is still open by the function each address lies in:
    // "<function> + $<offset in it>".
    void ResolveBySymbols(const ProgramSymbols& symbols);
    // The report: the log line by line, an annotated address line with its annotation.
    void WriteReport(std::istream& log, std::ostream& report) const;

    const std::vector<Unit>& Units() const { return units_; }
    const std::vector<std::uint32_t>& Addresses() const { return addresses_; }
    // The annotation of the address table's entry i ("" when none).
    std::string Annotation(std::size_t i) const;
    bool AllAnnotated() const;

    // Called every few hundred map lines, so a window stays alive while a long map is read.
    std::function<void()> KeepAlive;

  private:
    void Annotate(std::uint32_t from, std::uint32_t to, const std::string& annotation);
    std::string UnitNameOf(std::uint32_t address) const;

    std::vector<Unit> units_;
    std::vector<std::uint32_t> addresses_;
    std::vector<int> annotationOf_;  // per address: index into annotations_, -1 none
    std::vector<std::string> annotations_;
    std::vector<std::size_t> byAddress_;  // address table indexes sorted by address
    std::vector<std::string> publics_;
};

// Keeps only the last 100 lines of the log when it is larger than maxSize bytes and has more
// than 100 lines. The kept lines go to a new file beside the log, which then replaces it.
void TrimFaultLog(const std::string& path, std::uintmax_t maxSize);

// One browsing run's files and steps, as the browser window drives them.
class TFaultLogBrowser {
  public:
    enum class Step { ParsingRip, ParsingMap, ReadingSymbols, CreatingDoc, Browsing };

    explicit TFaultLogBrowser(bool lookLocal) : lookLocal_(lookLocal) {}

    // The log (with LookLocal beside the program, else the fault log), the map beside the
    // program (else the running program's file, whose symbols name the addresses) and the
    // report (the log's path with ".DOC"). A missing log is told to the user (information,
    // OK) and gives false. Without a map the program's symbols are read from here on in the
    // background, so that they are ready when the window comes to process the log.
    bool Prepare();
    // Collects, resolves and writes the report; each step is announced first. False when the
    // map stopped (then no report is written); the limits raise their errors. A program
    // without symbols gives the log without annotations.
    bool Process(const std::function<void(Step, const std::string& path)>& announce);
    // The number of lines of the log (the report has as many).
    int LogLineCount() const;

    const std::string& LogPath() const { return logPath_; }
    // Empty when there is no map.
    const std::string& MapPath() const { return mapPath_; }
    // The program file whose symbols are read when there is no map.
    const std::string& SymbolsPath() const { return symbolsPath_; }
    const std::string& ReportPath() const { return reportPath_; }
    TRipReport& Report() { return report_; }

  private:
    bool lookLocal_;
    std::string logPath_, mapPath_, symbolsPath_, reportPath_;
    TRipReport report_;
    std::future<ProgramSymbols> symbols_;
};

// The caption of a processing step: "Parsing RIP file <path>" and so on; the program's symbols
// "Reading symbols of <path>".
std::string RipStepCaption(TFaultLogBrowser::Step step, const std::string& path);

}  // namespace lyro::app
