// The neutral stand-ins of the domain's ports: each call notes a diagnostic and does the
// neutral thing (nothing computed, results unchanged, 0, the default answer).
#include <utility>

#include "domain/calcservice.h"
#include "domain/diagnostics.h"
#include "domain/grensekontrol.h"
#include "domain/runcontext.h"
#include "domain/userinteraction.h"

namespace lyro {
namespace {

// Builds the common wording, for example "CalcService.BeregnAarlAktie called with nothing
// installed", so that the ports' entries in the diagnostics look alike.
void NoteUninstalled(const char* port, const char* call) {
    NoteDiagnostic(std::string(port) + "." + call + " called with nothing installed");
}

// The output parameters are left unnamed and untouched. A caller that reads an output after the
// call sees what it put there itself, so it must start from a filled or zeroed structure.
class NeutralCalcService final : public CalcService {
  public:
    void BeregnAarlAktie(TKunde&, const std::string&) override { Note("BeregnAarlAktie"); }
    void BeregnAarlObligation(TKunde&, const std::string&) override {
        Note("BeregnAarlObligation");
    }
    void BeregnNyeStykvaerdier(TKunde&, const std::string&) override {
        Note("BeregnNyeStykvaerdier");
    }
    void BeregnNyeStykvaerdierAktie(TKunde&, TAktie&) override {
        Note("BeregnNyeStykvaerdierAktie");
    }
    void BeregnStatusAktie(TKunde&, TAktie&, TDekStatusAktieOutput&) override {
        Note("BeregnStatusAktie");
    }
    void BeregnStatusObligation(TKunde&, TObligation&, TDekStatusOblOutput&) override {
        Note("BeregnStatusObligation");
    }
    void BeregnOvsOgNoteAktie(TKunde&, TAktie&, TDekOvsKursOvsNomNoteOutput&) override {
        Note("BeregnOvsOgNoteAktie");
    }
    void BeregnOvsOgNoteObligation(TKunde&, TObligation&, TDekOvsKursOvsNomNoteOutput&) override {
        Note("BeregnOvsOgNoteObligation");
    }
    void BeregnTotalOvsAktie(TKunde&, TAktie&, TDekTotalOvsOutput&) override {
        Note("BeregnTotalOvsAktie");
    }
    void BeregnTotalOvsObligation(TKunde&, TObligation&, TDekTotalOvsOutput&) override {
        Note("BeregnTotalOvsObligation");
    }
    void BeregnNoteRegnskabAktie(TKunde&, TAktie&, TDekRegnskabNoteROOutput&) override {
        Note("BeregnNoteRegnskabAktie");
    }
    void BeregnNoteRegnskabObligation(TKunde&, TObligation&, TDekRegnskabNoteROOutput&) override {
        Note("BeregnNoteRegnskabObligation");
    }
    void BeregnAvanceAktie(TKunde&, bool) override { Note("BeregnAvanceAktie"); }
    void BeregnAvanceObligation(TKunde&, bool, bool) override { Note("BeregnAvanceObligation"); }
    // The one calculation here that answers by return value; the 0 adds nothing when the caller
    // puts it into a sum.
    double BeregnObligationBevHandelsrente(std::uint8_t, double, double, double, double) override {
        Note("BeregnObligationBevHandelsrente");
        return 0;
    }

  private:
    static void Note(const char* call) { NoteUninstalled("CalcService", call); }
};

// Nothing here waits for a user. The text that would have been shown goes to the diagnostics, so
// it can still be found afterwards.
class NeutralUserInteraction final : public UserInteraction {
  public:
    int ShowMessageDlgCentered(const std::string& text, TMsgDlgType, TMsgDlgButtons buttons,
                               int) override {
        NoteDiagnostic("ShowMessageDlgCentered with nothing installed: " + text);
        // The answer depends on the buttons offered alone; the dialog type and the last argument
        // are ignored.
        return DefaultModalResult(buttons);
    }
    AktieSplitAnswer ShowAktieSplit(TAktie&, std::uint8_t, int) override {
        NoteUninstalled("UserInteraction", "ShowAktieSplit");
        // A value-initialised answer, the same for every share and person.
        return {};
    }
    // The exception ends here: its what() text is noted and nothing is thrown on, so the caller
    // continues after the report.
    void ReportCalcError(const std::exception& error) override {
        NoteDiagnostic(std::string("ReportCalcError with nothing installed: ") + error.what());
    }
};

// Each question is noted and then answered with an empty text, 0 or false, so callers need no test
// for a missing context but must cope with empty paths and names.
class NeutralRunContext final : public RunContext {
  public:
    std::string ProgramFolder() const override { return Empty("ProgramFolder"); }
    std::string CustomerFileName() const override { return Empty("CustomerFileName"); }
    std::string CustomerNumber() const override { return Empty("CustomerNumber"); }
    bool StandAlone() const override { return False("StandAlone"); }
    std::string CreatorInitials() const override { return Empty("CreatorInitials"); }
    WordDate CreatorDate() const override {
        Note("CreatorDate");
        return 0;
    }
    // The creator is dropped, not remembered: CreatorInitials and CreatorDate still answer empty
    // and 0 afterwards.
    void SetCreator(const std::string&, WordDate) override { Note("SetCreator"); }
    std::string CurrentOperator() const override { return Empty("CurrentOperator"); }
    bool PriceDatabasePresent() const override { return False("PriceDatabasePresent"); }
    std::string PriceDatabasePath() const override { return Empty("PriceDatabasePath"); }
    void InitNewStamdata(TPrvdStamdataObj&) override { Note("InitNewStamdata"); }

  private:
    static void Note(const char* call) { NoteUninstalled("RunContext", call); }
    // Notes and answers in one expression, which keeps an override from returning its neutral
    // value without leaving a diagnostic.
    static std::string Empty(const char* call) {
        Note(call);
        return {};
    }
    static bool False(const char* call) {
        Note(call);
        return false;
    }
};

}  // namespace

// The installed service is looked up on each call, so one installed later is used from the next
// call on; a reference kept from before would still lead to the old object. The neutral object is
// a function-local static: it is made on first use and lives until the program ends, so the
// reference does not dangle.
CalcService& Calc() {
    static NeutralCalcService neutral;
    CalcService* s = InstalledPort<CalcService>();
    return s != nullptr ? *s : neutral;
}

// Same lookup as Calc. The neutral object declares no fields, so sharing one among all callers
// carries nothing over between them.
UserInteraction& Ui() {
    static NeutralUserInteraction neutral;
    UserInteraction* s = InstalledPort<UserInteraction>();
    return s != nullptr ? *s : neutral;
}

// Same lookup as Calc, with the neutral context as the fallback.
RunContext& Ctx() {
    static NeutralRunContext neutral;
    RunContext* s = InstalledPort<RunContext>();
    return s != nullptr ? *s : neutral;
}

namespace {

// The installed limit check's `method` on the customer; 0 with no customer or no check
// installed (noted as the uninstalled call).
int RunCheck(TKunde* kunde, int (GranseKontrol::*method)(TKunde&)) {
    // The port is looked up before the customer is tested, so a missing check is noted even for a
    // null customer. A null customer with a check installed gives 0 without a note. The caller
    // cannot tell either 0 from a 0 that the check itself returned.
    GranseKontrol* check = InstalledPort<GranseKontrol>();
    if (check == nullptr) {
        NoteUninstalled("RunGranseKontrol", "call");
        return 0;
    }
    return kunde != nullptr ? (check->*method)(*kunde) : 0;
}

}  // namespace

// Differs from RunGranseKontrolUnreported only in the member handed to RunCheck; null customers
// and a missing check are handled there for both.
int RunGranseKontrol(TKunde* kunde) {
    return RunCheck(kunde, &GranseKontrol::CheckLimits);
}

int RunGranseKontrolUnreported(TKunde* kunde) {
    return RunCheck(kunde, &GranseKontrol::CheckLimitsUnreported);
}

}  // namespace lyro
