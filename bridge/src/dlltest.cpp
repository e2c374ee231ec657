// The regression harness, the record-size comparison and the text log reader.
#include "bridge/dlltest.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "bridge/calcerror.h"
#include "bridge/calldll.h"
#include "bridge/data2nq.h"
#include "bridge/data2sk.h"
#include "bridge/dlldate.h"
#include "bridge/programinfo.h"
#include "bridge/ro2009api.h"
#include "bridge/versiontext.h"
#include "domain/aktie.h"
#include "domain/edition.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "domain/runcontext.h"
#include "store/util/clock.h"
#include "store/util/exception.h"
#include "store/util/iocode.h"
#include "store/util/strutil.h"

namespace lyro {

// Runs the calculation library's calls against one customer and logs a line with outcome and time
// for every step, then a total. Run picks the tests from a selection, the per-paper helpers loop
// over shares or bonds, and Step does the timing and catches failures. The tests share the
// customer object and change its period and simulation fields, so their order can matter. Separate
// functions compare record sizes between program and library and read the text call log. An
// asterisk in a caption marks a test that follows the AllPapers choice.
const std::array<const char*, kDllTestCount> kDllTestCaptions = {
    "BeregnNyeStykvaerdier *",
    "BeregnAarlAktie",
    "BeregnGranseKontrol",
    "BeregnAvanceAktie",
    "BeregnSimAvance (Kurs:450, Interval:1000) *",
    "BeregnStatusAktie *",
    "BeregnOvsOgNoteAktie *",
    "BeregnNoteRegnskabAktie *",
    "BeregnTotalOvsAktie *",
    "BeregnAarlObligation",
    "BeregnAvanceObligation",
    "BeregnStatusObligation *",
    "BeregnOvsOgNoteObligation *",
    "BeregnNoteRegnskabObligation *",
    "BeregnTotalOvsObligation *",
    "BeregnOverfoerNQSkat",
};

namespace {

// Two is a minimum width, not a limit: 7 becomes "07", but 125 stays "125", which the total time
// relies on when its minutes pass 99.
std::string TwoDigits(long long n) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", n);
    return buf;
}

// A date-time difference in whole milliseconds (never negative).
long long Milliseconds(double days) {
    // The difference is in days, so it is scaled by the 86400000 milliseconds of a day. Rounding
    // absorbs the floating-point error, and a clock set back between two readings gives 0.
    const double ms = std::round(days * 86400000.0);
    return ms > 0 ? static_cast<long long>(ms) : 0;
}

// "<minutes>:<ss>,<zzz>"; whole hours are dropped unless countHours.
std::string Calctime(double days, bool countHours) {
    // For 3723004 ms, which is 1 hour, 2 minutes and 3.004 seconds, the result is "62:03,004" with
    // countHours and "02:03,004" without.
    const long long ms = Milliseconds(days);
    long long minutes = ms / 60000;
    if (!countHours) minutes %= 60;
    char zzz[8];
    std::snprintf(zzz, sizeof zzz, "%03lld", ms % 1000);
    return TwoDigits(minutes) + ":" + TwoDigits(ms / 1000 % 60) + "," + zzz;
}

std::string FileNameOnly(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void TDllTest::Write(const std::string& entry) const {
    if (sink_)
        sink_(entry);
    else
        std::cout << entry << '\n';
}

// A module set on the harness goes before the installed one. The tests call this inside their
// step, so a missing module shows up as an ERROR line and does not stop the run.
TCallDll& TDllTest::Dll() const {
    TCallDll* dll = dll_ != nullptr ? dll_ : InstalledPort<TCallDll>();
    if (dll == nullptr) throw Exception("TDllTest: ingen beregningsmodul installeret");
    return *dll;
}

TKunde& TDllTest::Kunde() const {
    if (kunde_ == nullptr) throw Exception("TDllTest: ingen kunde");
    return *kunde_;
}

void TDllTest::WriteHeader() {
    int y, mo, d, h, mi, s, ms;
    DecodeOleDate(NowOleDate(), y, mo, d, h, mi, s, ms);
    const std::string first = "      Testfil: " + FileNameOnly(Ctx().CustomerFileName()) + ", d. " +
                              std::to_string(d) + "/" + std::to_string(mo) + " " +
                              std::to_string(y) + " kl. " + TwoDigits(h) + ":" + TwoDigits(mi) +
                              ":" + TwoDigits(s);
    // Same lookup as Dll() but without its exception, so the header can be attempted when no
    // module is installed; the pointer may then be null.
    TCallDll* dll = dll_ != nullptr ? dll_ : InstalledPort<TCallDll>();
    const std::string second = std::string("      EXE version: ") + kApplicationTitle + " " +
                               kProgramVersion + " " + kProgramBuild +
                               ". DLL version: " + GetVersionText(dll);
    Write(first + "\r\n" + second);
}

void TDllTest::WriteTotal() {
    Write(PadLeft("(Total calctime: " + Calctime(total_, true) + ")", kDllTestLineWidth));
    Write("");
}

void TDllTest::WriteSection(const char* name) {
    std::string line = std::string("---") + name;
    const auto width = static_cast<std::size_t>(kDllTestLineWidth);
    // The name is padded with dashes up to the line width. A longer name is kept whole, and the
    // test also keeps the unsigned subtraction from wrapping round.
    if (line.size() < width) line.append(width - line.size(), '-');
    Write(line);
}

void TDllTest::StartTimer() {
    start_ = NowOleDate();
}

void TDllTest::LogResult(bool ok, const std::string& operation, const std::string& isin) {
    end_ = NowOleDate();
    const double elapsed = end_ - start_;
    // The total sums the steps themselves, so time spent between them, such as switching person,
    // is not part of it.
    total_ += elapsed;
    Write(std::string(ok ? "OK    " : "ERROR ") + PadRight(operation, 35) + ", " +
          PadRight(isin, 12) + " (calctime: " + Calctime(elapsed, false) + ")");
}

// Whatever op throws is swallowed here and becomes an ERROR line without the exception's text, so
// one failing call does not keep the following papers from being tested. Preparations made inside
// op are timed along with the call.
template <class Op>
void TDllTest::Step(const std::string& operation, const std::string& isin, Op&& op) {
    StartTimer();
    bool ok = true;
    try {
        op();
    } catch (...) {
        ok = false;
    }
    LogResult(ok, operation, isin);
}

// Logs one step per share, and with bothPersons goes through the shares once for each person.
// PersonValgt is switched between 0 and 1 and then set back to its first value. A failing call
// does not prevent that, because Step catches it. The share count is asked for on every turn, so
// the second pass uses the count that holds after the switch.
template <class Op>
void TDllTest::PerAktie(const char* operation, bool allPapers, bool bothPersons, Op&& op) {
    TKunde& k = Kunde();
    auto loop = [&] {
        for (int i = 0; i <= LastIndex(k.AktieCount() - 1, allPapers); ++i) {
            TAktie* aktie = k.GetAktie(i);
            // A missing share ends the loop instead of being skipped, and nothing is logged for
            // it.
            if (aktie == nullptr) break;
            Step(operation, aktie->FondsKode, [&] { op(*aktie, i); });
        }
    };
    if (!bothPersons) return loop();
    const std::uint8_t first = k.PersonValgt;
    loop();
    k.SetPersonValgt(first == 0 ? 1 : 0);
    loop();
    k.SetPersonValgt(first);
}

// Works like PerAktie with the same switch and restore of the person, but op gets no index, as the
// bond calls take the bond itself.
template <class Op>
void TDllTest::PerObligation(const char* operation, bool allPapers, bool bothPersons, Op&& op) {
    TKunde& k = Kunde();
    auto loop = [&] {
        for (int i = 0; i <= LastIndex(k.ObligationCount(2) - 1, allPapers); ++i) {
            TObligation* obligation = k.GetObligation(i);
            if (obligation == nullptr) break;
            Step(operation, obligation->FondsKode, [&] { op(*obligation); });
        }
    };
    if (!bothPersons) return loop();
    const std::uint8_t first = k.PersonValgt;
    loop();
    k.SetPersonValgt(first == 0 ? 1 : 0);
    loop();
    k.SetPersonValgt(first);
}

// The period is stored in the customer and is not put back afterwards. The NoteRegnskab and
// TotalOvs tests set none of their own, so they run with whatever period the customer holds at
// that point.
void TDllTest::SetPeriod(double from, double to) {
    Kunde().BeregnFraDato = from;
    Kunde().BeregnTilDato = to;
}

// 1 January of the papers' first year to 31 December of their last (kind 1 shares, 2 bonds).
void TDllTest::SetPeriodFromYears(int kind) {
    SetPeriod(EncodeOleDate(Kunde().GetFoersteAar(kind), 1, 1),
              EncodeOleDate(Kunde().GetSidsteAar(kind), 12, 31));
}

void TDllTest::TestNyeStykvaerdier(bool allPapers) {
    PerAktie("BeregnNyeStykvaerdier", allPapers, false,
             [&](TAktie& a, int) { Dll().BeregnNyeStykvaerdier(Kunde(), a.FondsKode); });
}

void TDllTest::TestAarlAktie() {
    Step("BeregnAarlAktie", "", [&] { Dll().BeregnAarlAktie(Kunde(), ""); });
}

void TDllTest::TestGranseKontrol() {
    // The result of the control is dropped on purpose: the step counts as OK unless an exception
    // comes out.
    Step("BeregnGranseKontrol", "", [&] { (void)RunGranseKontrol(Dll(), Kunde()); });
}

void TDllTest::TestAvanceAktie() {
    Step("BeregnAvanceAktie", "", [&] {
        SetPeriodFromYears(1);
        Dll().BeregnAvanceAktie(Kunde(), true);
    });
}

void TDllTest::TestSimAvance(bool allPapers) {
    PerAktie("BeregnSimAvance", allPapers, false, [&](TAktie& a, int index) {
        // The inputs must be in the share before the call, which is handed just the customer and
        // the share's index. They stay there after the test. The date is stored as the text
        // "01012007".
        a.Simulation.KursSalg = 15000;
        DateToDllDate(a.Simulation.SimDato, EncodeOleDate(2007, 1, 1));
        a.Simulation.NominelInterval = 100;
        Dll().BeregnSimAvance(Kunde(), index);
    });
}

void TDllTest::TestStatusAktie(bool allPapers) {
    PerAktie("BeregnStatusAktie", allPapers, true, [&](TAktie& a, int) {
        SetPeriod(EncodeOleDate(kIncomeYear, 1, 1), EncodeOleDate(kIncomeYear, 1, 1));
        // The output record starts zeroed for each paper and is thrown away afterwards, since the
        // harness looks at success and time and not at the figures.
        TDekStatusAktieOutput scratch{};
        Dll().BeregnStatusAktie(Kunde(), a, scratch);
    });
}

void TDllTest::TestOvsOgNoteAktie(bool allPapers) {
    PerAktie("BeregnOvsOgNoteAktie", allPapers, true, [&](TAktie& a, int) {
        // The years are fetched inside the step, so they are asked for again for each share and
        // after a switch of person.
        SetPeriodFromYears(1);
        TDekOvsKursOvsNomNoteOutput scratch{};
        Dll().BeregnOvsOgNoteAktie(Kunde(), a, scratch);
    });
}

void TDllTest::TestNoteRegnskabAktie(bool allPapers) {
    PerAktie("BeregnNoteRegnskabAktie", allPapers, true, [&](TAktie& a, int) {
        TDekRegnskabNoteROOutput scratch{};
        Dll().BeregnNoteRegnskabAktie(Kunde(), a, scratch);
    });
}

void TDllTest::TestTotalOvsAktie(bool allPapers) {
    PerAktie("BeregnTotalOvsAktie", allPapers, true, [&](TAktie& a, int) {
        TDekTotalOvsOutput scratch{};
        Dll().BeregnTotalOvsAktie(Kunde(), a, scratch);
    });
}

void TDllTest::TestAarlObligation() {
    Step("BeregnAarlObligation", "", [&] { Dll().BeregnAarlObligation(Kunde(), ""); });
}

void TDllTest::TestAvanceObligation() {
    Step("BeregnAvanceObligation", "", [&] {
        SetPeriodFromYears(2);
        Dll().BeregnAvanceObligation(Kunde(), true, true);
    });
}

void TDllTest::TestStatusObligation(bool allPapers) {
    PerObligation("BeregnStatusObligation", allPapers, true, [&](TObligation& o) {
        SetPeriod(EncodeOleDate(kIncomeYear, 1, 1), EncodeOleDate(kIncomeYear, 1, 1));
        TDekStatusOblOutput scratch{};
        Dll().BeregnStatusObligation(Kunde(), o, scratch);
    });
}

void TDllTest::TestOvsOgNoteObligation(bool allPapers) {
    PerObligation("BeregnOvsOgNoteObligation", allPapers, true, [&](TObligation& o) {
        SetPeriodFromYears(2);
        TDekOvsKursOvsNomNoteOutput scratch{};
        Dll().BeregnOvsOgNoteObligation(Kunde(), o, scratch);
    });
}

void TDllTest::TestNoteRegnskabObligation(bool allPapers) {
    PerObligation("BeregnNoteRegnskabObligation", allPapers, true, [&](TObligation& o) {
        TDekRegnskabNoteROOutput scratch{};
        Dll().BeregnNoteRegnskabObligation(Kunde(), o, scratch);
    });
}

void TDllTest::TestTotalOvsObligation(bool allPapers) {
    PerObligation("BeregnTotalOvsObligation", allPapers, true, [&](TObligation& o) {
        TDekTotalOvsOutput scratch{};
        Dll().BeregnTotalOvsObligation(Kunde(), o, scratch);
    });
}

void TDllTest::TestOverfoerNQSkat() {
    Step("BeregnOverfoerNQSkat", "", [&] {
        // Both blocks are created for this one step and dropped when it ends; the harness itself
        // writes neither to a file.
        TASData2SkObj sk;
        TAPData2NqObj nq;
        Dll().BeregnOverfoerNQSkat(Kunde(), sk, nq);
    });
}

// The header comes first and the total last, whatever is selected. A customer without shares or
// bonds gets no section for them, even if their tests are ticked, while the general section is
// written in either case. Without a customer the run throws just after the header.
void TDllTest::Run(const TDllTestSelection& selection) {
    const auto on = [&](TDllTestKind kind) { return selection.Tests[kind]; };
    const bool all = selection.AllPapers;
    WriteHeader();
    if (Kunde().AktieCount() > 0) {
        WriteSection("AKTIE kald");
        if (on(dtNyeStykvaerdier)) TestNyeStykvaerdier(all);
        if (on(dtAarlAktie)) TestAarlAktie();
        if (on(dtGranseKontrol)) TestGranseKontrol();
        if (on(dtAvanceAktie)) TestAvanceAktie();
        if (on(dtSimAvance)) TestSimAvance(all);
        if (on(dtStatusAktie)) TestStatusAktie(all);
        if (on(dtOvsOgNoteAktie)) TestOvsOgNoteAktie(all);
        if (on(dtNoteRegnskabAktie)) TestNoteRegnskabAktie(all);
        if (on(dtTotalOvsAktie)) TestTotalOvsAktie(all);
    }
    if (Kunde().ObligationCount(2) > 0) {
        WriteSection("OBLIGATION kald");
        if (on(dtAarlObligation)) TestAarlObligation();
        if (on(dtAvanceObligation)) TestAvanceObligation();
        if (on(dtStatusObligation)) TestStatusObligation(all);
        if (on(dtOvsOgNoteObligation)) TestOvsOgNoteObligation(all);
        if (on(dtNoteRegnskabObligation)) TestNoteRegnskabObligation(all);
        if (on(dtTotalOvsObligation)) TestTotalOvsObligation(all);
    }
    WriteSection("GENERELLE kald");
    if (on(dtOverfoerNQSkat)) TestOverfoerNQSkat();
    WriteTotal();
}

void FillExeRecordSizes(TDekCheckSizeof& sizes) {
    for (std::size_t i = 0; i < std::size(kRecordSizes); ++i) sizes.Size[i] = kRecordSizes[i];
}

// Names and sizes are matched by position, so kRecordNames must keep the order of kRecordSizes.
// With 120 in the program and 124 in the library, the line is framed by asterisks, Mismatches goes
// up by one and the caption gets the error count.
TRecordSizeReport RecordSizeLines(const TDekCheckSizeof& exe, const TDekCheckSizeof& dll) {
    TRecordSizeReport report;
    report.Lines.push_back(std::string(30, ' ') + PadLeft("EXE", 4) + std::string(5, ' ') +
                           PadLeft("DLL", 4));
    for (std::size_t i = 0; i < std::size(kRecordNames); ++i) {
        const std::string line = PadRight(kRecordNames[i], 30) +
                                 PadLeft(std::to_string(exe.Size[i]), 4) + std::string(5, ' ') +
                                 PadLeft(std::to_string(dll.Size[i]), 4);
        if (exe.Size[i] == dll.Size[i]) {
            report.Lines.push_back("  " + line);
        } else {
            report.Lines.push_back("* " + line + " *");
            ++report.Mismatches;
        }
    }
    report.Caption = "Test af kommunikation mellem EXE og DLL";
    if (report.Mismatches > 0)
        report.Caption +=
            " (ERRORS: " + std::to_string(report.Mismatches) + " stk. - markeret med *)";
    return report;
}

TRecordSizeReport RecordSizeTest(const RO2009Api& api) {
    // Both records start zeroed, so an entry the library does not fill in is shown as 0 and stands
    // out as a mismatch.
    TDekCheckSizeof exe{}, dll{};
    FillExeRecordSizes(exe);
    api.RecordSize(&dll);
    return RecordSizeLines(exe, dll);
}

std::vector<std::string> ReadDllLogFile() {
    std::vector<std::string> lines;
    // Binary mode leaves the line ends as they are on every platform, which is why the loop below
    // removes a trailing carriage return itself.
    std::ifstream in(kTextCallLogFile, std::ios::binary);
    if (!in) {
        // Create it empty, keeping whatever another process may have written meanwhile.
        std::ofstream create(kTextCallLogFile, std::ios::binary | std::ios::app);
        if (!create) {
            // errno is saved at once, because building the message string may allocate memory and
            // change it.
            const int err = errno;
            throw EInOutError(std::string("Kan ikke oprette ") + kTextCallLogFile,
                              IoCodeFromErrno(err, true));
        }
        return lines;
    }
    // "a\r\nb" gives the two lines "a" and "b". A last line without a line end is included, and a
    // final line end adds no empty line.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace lyro
