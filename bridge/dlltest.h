#pragma once
// The developer diagnostics of the calculation library: the regression harness TDllTest, which
// runs chosen operations of the installed wrapper for one customer and writes one OK or ERROR
// line with its time per call, the record-size comparison between the program's and the
// library's interface records, and the reading of the library's text log.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "calclib/ro2009_records.h"

namespace lyro {

class TCallDll;
class TKunde;
struct RO2009Api;

// The library's text log, in the current folder.
inline constexpr const char* kTextCallLogFile = "1DLLLOG.TXT";

// Receives each output entry; an entry may hold a CR LF line break.
using LineSink = std::function<void(const std::string&)>;

// The harness's tests, in the order a run executes them.
enum TDllTestKind {
    dtNyeStykvaerdier,
    dtAarlAktie,
    dtGranseKontrol,
    dtAvanceAktie,
    dtSimAvance,
    dtStatusAktie,
    dtOvsOgNoteAktie,
    dtNoteRegnskabAktie,
    dtTotalOvsAktie,
    dtAarlObligation,
    dtAvanceObligation,
    dtStatusObligation,
    dtOvsOgNoteObligation,
    dtNoteRegnskabObligation,
    dtTotalOvsObligation,
    dtOverfoerNQSkat,
    kDllTestCount
};

// What one run executes: the ticked tests, and whether per-paper tests cover every paper or
// only the first one.
struct TDllTestSelection {
    std::array<bool, kDllTestCount> Tests{};
    bool AllPapers = true;
};

// The length of the section lines and the right edge of the total line.
inline constexpr int kDllTestLineWidth = 77;

class TDllTest {
  public:
    // No sink (standard output), no customer, total time 0. The operations run through the
    // installed wrapper (CallDll) unless SetCallDll names another.
    TDllTest() = default;
    void SetMemo(LineSink sink) { sink_ = std::move(sink); }
    void SetKunde(TKunde* kunde) { kunde_ = kunde; }
    void SetCallDll(TCallDll* dll) { dll_ = dll; }

    // Output (times from the installed clock).
    void WriteHeader();
    void WriteTotal();
    void WriteSection(const char* name);  // "---<name>" filled with "-" to 77 characters
    void StartTimer();
    void LogResult(bool ok, const std::string& operation, const std::string& isin);

    // The index of the last paper a per-paper test covers: lastIndex when all papers are
    // wanted, else 0.
    static int LastIndex(int lastIndex, bool allPapers) { return allPapers ? lastIndex : 0; }

    // The tests; each step consumes its operation's exception as an ERROR line.
    void TestNyeStykvaerdier(bool allPapers);
    void TestAarlAktie();
    void TestGranseKontrol();
    void TestAvanceAktie();
    void TestSimAvance(bool allPapers);
    void TestStatusAktie(bool allPapers);
    void TestOvsOgNoteAktie(bool allPapers);
    void TestNoteRegnskabAktie(bool allPapers);
    void TestTotalOvsAktie(bool allPapers);
    void TestAarlObligation();
    void TestAvanceObligation();
    void TestStatusObligation(bool allPapers);
    void TestOvsOgNoteObligation(bool allPapers);
    void TestNoteRegnskabObligation(bool allPapers);
    void TestTotalOvsObligation(bool allPapers);
    void TestOverfoerNQSkat();

    // One run: header, the share section (only with shares), the bond section (only with
    // bonds), the general section, the total.
    void Run(const TDllTestSelection& selection);

    double TotalTime() const { return total_; }

  private:
    void Write(const std::string& entry) const;
    TCallDll& Dll() const;
    TKunde& Kunde() const;
    template <class Op>
    void Step(const std::string& operation, const std::string& isin, Op&& op);
    template <class Op>
    void PerAktie(const char* operation, bool allPapers, bool bothPersons, Op&& op);
    template <class Op>
    void PerObligation(const char* operation, bool allPapers, bool bothPersons, Op&& op);
    void SetPeriodFromYears(int kind);
    void SetPeriod(double from, double to);

    LineSink sink_;
    TKunde* kunde_ = nullptr;
    TCallDll* dll_ = nullptr;
    double start_ = 0, end_ = 0, total_ = 0;
};

// The check-box captions of the tests, in TDllTestKind order.
extern const std::array<const char*, kDllTestCount> kDllTestCaptions;

// The program's own sizes of the 40 interface records.
void FillExeRecordSizes(TDekCheckSizeof& sizes);

struct TRecordSizeReport {
    std::vector<std::string> Lines;  // the header line, then one line per record
    std::string Caption;
    int Mismatches = 0;
};
// The comparison of the program's and the library's sizes, as lines and window caption.
TRecordSizeReport RecordSizeLines(const TDekCheckSizeof& exe, const TDekCheckSizeof& dll);
// Fills both tables (the library's through its _RecordSize) and compares them.
TRecordSizeReport RecordSizeTest(const RO2009Api& api);

// The lines of the library's text log (kTextCallLogFile) in the current folder; an empty log is
// created when there is none. An unreadable log raises EInOutError.
std::vector<std::string> ReadDllLogFile();

}  // namespace lyro
