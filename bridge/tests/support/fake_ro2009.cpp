// The fake calculation library's table: each entry records its call, fails when scripted to,
// and answers from the current fake's scripted data.
#include "fake_ro2009.h"

#include <cerrno>
#include <stdexcept>

#include "bridge/dlldate.h"

namespace lyro::testing {
namespace {

// Free functions stand in for the exports of the calculation library and reach the live fake
// through this one pointer, since a plain function table has no room for an object. An entry calls
// Enter before it keeps a sent record or answers; Enter logs the call, numbers it and throws if a
// failure was scripted for that number. The constructor of FakeRO2009 puts the new fake here and
// the destructor puts the former one back, so a fake must be alive before an entry of the table is
// called. Tests script the answers beforehand and afterwards read the log with Names, CountOf and
// SentOf.
FakeRO2009* current = nullptr;

// Reaches the live fake for the table's entries and for Current. Calling an entry with no fake
// alive ends in a logic_error that says so, instead of a null dereference.
FakeRO2009& F() {
    if (!current) throw std::logic_error("no FakeRO2009 alive");
    return *current;
}

// A null pointer gives -1, so a call line tells a missing argument from a blank date.
std::int64_t DateArg(const TDato* d) {
    // A date argument shows as its eight digits read as a number (0 for none).
    if (!d) return -1;
    std::int64_t v = 0;
    // One character outside 0-9 makes the whole date 0, whatever digits came before it. Leading
    // zeros vanish in the number: the text "00001234" is logged as 1234, so expected call lines
    // must be written without them.
    for (int i = 0; i < 8; ++i) {
        const char c = d->Tekst[i];
        if (c < '0' || c > '9') return 0;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Bounds-checked access to scripted rows. The result refers into the vector and holds only while
// the vector is unchanged; the entries below copy from it at once. The exception text carries the
// export's name, which shows which read went past the scripted data.
template <class Rec>
const Rec& At(const std::vector<Rec>& rows, std::int32_t k, const char* what) {
    if (k < 0 || static_cast<std::size_t>(k) >= rows.size())
        throw std::out_of_range(std::string(what) + ": index");
    return rows[static_cast<std::size_t>(k)];
}

// ---- Cycle
void CreateGlobals(std::int32_t kind) {
    F().Enter("_CreateGlobals", {kind});
}
void FreeGlobals(std::int32_t kind) {
    F().Enter("_FreeGlobals", {kind});
}
void PrepareAktier(std::int32_t n, std::int32_t besk, std::int32_t gift, const TDato* s,
                   const TDato* e, std::int32_t dec) {
    F().Enter("_PrepareOverFoersel_TAktier", {n, besk, gift, DateArg(s), DateArg(e), dec});
}
void PrepareObligation(std::int32_t n, std::int32_t besk, const TDato* s, const TDato* e,
                       std::int32_t dec) {
    F().Enter("_PrepareOverFoersel_TObligation", {n, besk, DateArg(s), DateArg(e), dec});
}
// ---- Transfer in
void FakeAktieRec(std::int32_t i, const TDekAktieRec* r) {
    // Enter comes before Keep here and in the other transfers: a scripted failure throws out of
    // Enter, so the failed call is in Calls but its record is never kept.
    F().Enter("_OverFoer_TAktieRec", {i});
    F().Keep("_OverFoer_TAktieRec", r);
}
void BevAkt(std::int32_t j, std::int32_t i, const TDekBevagelseAktieRec* r) {
    // The index of the movement comes before the index of the share, in the parameters and in the
    // logged line.
    F().Enter("_OverFoer_TBevagelseAktRec", {j, i});
    F().Keep("_OverFoer_TBevagelseAktRec", r);
}
void AarlAkt(std::int32_t k, std::int32_t i, const TDekAarligOplAktieRec* r) {
    F().Enter("_OverFoer_TAarligOplAktRec", {k, i});
    F().Keep("_OverFoer_TAarligOplAktRec", r);
}
void ModifAkt(std::int32_t k, std::int32_t i, const TDekModificeretKurs* r) {
    F().Enter("_OverFoer_TAktieModificeretLagerprincipKurser", {k, i});
    F().Keep("_OverFoer_TAktieModificeretLagerprincipKurser", r);
}
void FakeOblRec(std::int32_t i, const TDekObligationRec* r) {
    F().Enter("_OverFoer_TObligationRec", {i});
    F().Keep("_OverFoer_TObligationRec", r);
}
void BevObl(std::int32_t j, std::int32_t i, const TDekBevagelseOblRec* r) {
    F().Enter("_OverFoer_TBevagelseObligationRec", {j, i});
    F().Keep("_OverFoer_TBevagelseObligationRec", r);
}
void AarlObl(std::int32_t k, std::int32_t i, const TDekAarligOplOblRec* r) {
    F().Enter("_OverFoer_TAarligOplObligationRec", {k, i});
    F().Keep("_OverFoer_TAarligOplObligationRec", r);
}
void ModifObl(std::int32_t k, std::int32_t i, const TDekModificeretKurs* r) {
    F().Enter("_OverFoer_TOblModificeretLagerprincipKurser", {k, i});
    F().Keep("_OverFoer_TOblModificeretLagerprincipKurser", r);
}
void GraensePerson(std::int32_t p, std::int32_t n) {
    F().Enter("_OverFoer_TGraensePerson", {p, n});
}
void GraenseRec(std::int32_t p, std::int32_t n, const TDekGraenseRec* r) {
    F().Enter("_OverFoer_TGraenseRec", {p, n});
    F().Keep("_OverFoer_TGraenseRec", r);
}
// Logged in the order p, v, n, while the read-back _Modtag_TGranseVardiRec logs p, n, v. Expected
// call lines have to follow the order of each.
void GranseVardi(std::int32_t p, std::int32_t v, std::int32_t n, const TDekGranseVardiRec* r) {
    F().Enter("_OverFoer_TGranseVardiRec", {p, v, n});
    F().Keep("_OverFoer_TGranseVardiRec", r);
}
// ---- Compute
void NyeStyk() {
    F().Enter("_BeregnNyeStykvaerdier", {});
}
void AarlAktie(std::int32_t c) {
    F().Enter("_BeregnAarlAktie", {c});
}
std::int32_t FakeGranseKontrol(std::int32_t c) {
    F().Enter("_BeregnGranseKontrol", {c});
    return F().GranseKontrolResult;
}
std::int32_t AktieAvance(std::int32_t c, std::int32_t p, std::int32_t fra, std::int32_t til) {
    F().Enter("_BeregnAktieAvance", {c, p, fra, til});
    return F().AktieAvanceResult;
}
// The output is assigned only after Enter has returned, so a scripted failure leaves the caller's
// record as it was. The other entries with an out parameter work the same way.
void SimAvance(std::int32_t i, TDekSimAvanceOutput* out, std::int32_t c, std::int32_t p) {
    F().Enter("_BeregnSimAvance", {i, c, p});
    *out = F().SimOutput;
}
void StatusAktie(std::int32_t p, TDekStatusAktieOutput* out) {
    F().Enter("_BeregnStatusAktie", {p});
    *out = F().StatusAktie;
}
// The share and the bond variant answer from the same OvsOgNote; NoteRegnskab and TotalOvs are
// shared between their two variants as well. Only the logged name tells which one was called,
// whereas the status outputs are scripted separately.
void OvsAktie(std::int32_t p, std::int32_t pr, TDekOvsKursOvsNomNoteOutput* out) {
    F().Enter("_BeregnOvsOgNoteAktie", {p, pr});
    *out = F().OvsOgNote;
}
void NoteAktie(std::int32_t p, std::int16_t a, std::int16_t b, std::int16_t c,
               TDekRegnskabNoteROOutput* out) {
    F().Enter("_BeregnNoteRegnskabAktie", {p, a, b, c});
    *out = F().NoteRegnskab;
}
void TotalAktie(std::int32_t p, TDekTotalOvsOutput* out) {
    F().Enter("_BeregnTotalOvsAktie", {p});
    *out = F().TotalOvs;
}
void AarlObligation() {
    F().Enter("_BeregnAarlObligation", {});
}
void AvanceObligation(std::int32_t fra, std::int32_t til) {
    F().Enter("_BeregnAvanceObligation", {fra, til});
}
void StatusObl(std::int32_t p, TDekStatusOblOutput* out) {
    F().Enter("_BeregnStatusObligation", {p});
    *out = F().StatusObligation;
}
void OvsObl(std::int32_t p, std::int32_t pr, TDekOvsKursOvsNomNoteOutput* out) {
    F().Enter("_BeregnOvsOgNoteObligation", {p, pr});
    *out = F().OvsOgNote;
}
void NoteObl(std::int32_t p, std::int16_t a, std::int16_t b, std::int16_t c,
             TDekRegnskabNoteROOutput* out) {
    F().Enter("_BeregnNoteRegnskabObligation", {p, a, b, c});
    *out = F().NoteRegnskab;
}
void TotalObl(std::int32_t p, TDekTotalOvsOutput* out) {
    F().Enter("_BeregnTotalOvsObligation", {p});
    *out = F().TotalOvs;
}
void OverfoerNQ(std::int32_t c, std::int32_t iv, std::int32_t ix, TDekGenerelSkat* out) {
    F().Enter("_BeregnOverfoerNQSkat", {c, iv, ix});
    *out = F().GenerelSkat;
}
double Handelsrente(const TDato* a, const TDato* b, const TDato* c, std::int32_t t, double nom,
                    double rate) {
    // The log holds whole numbers, so the amount and the rate are logged in hundredths, cut toward
    // zero rather than rounded: a rate of 4.125 becomes 412.5 and is logged as 412.
    F().Enter("_BeregnObligationBevHandelsrente",
              {DateArg(a), DateArg(b), DateArg(c), t, static_cast<std::int64_t>(nom * 100),
               static_cast<std::int64_t>(rate * 100)});
    return F().Handelsrente;
}
// ---- Read back
std::int32_t CountAarlAkt(std::int32_t i) {
    F().Enter("_Count_AarligOplAkt", {i});
    // Looked up with find, so asking for the count of an unscripted index gives 0 and adds nothing
    // to the map.
    auto it = F().AarligAktie.find(i);
    return it == F().AarligAktie.end() ? 0 : static_cast<std::int32_t>(it->second.size());
}
void ModtagAarlAkt(TDekAarligOplAktieRec* out, std::int32_t i, std::int32_t k) {
    // For an unscripted index the map's operator[] adds an empty list, and At then throws because
    // no row fits. A later count for that index still gives 0.
    F().Enter("_Modtag_TAarligOplAktieRec", {i, k});
    *out = At(F().AarligAktie[i], k, "_Modtag_TAarligOplAktieRec");
}
std::int32_t CountAarlObl(std::int32_t i) {
    F().Enter("_Count_AarligOplObligation", {i});
    auto it = F().AarligObligation.find(i);
    return it == F().AarligObligation.end() ? 0 : static_cast<std::int32_t>(it->second.size());
}
void ModtagAarlObl(TDekAarligOplOblRec* out, std::int32_t i, std::int32_t k) {
    F().Enter("_Modtag_TAarligOplObligationRec", {i, k});
    *out = At(F().AarligObligation[i], k, "_Modtag_TAarligOplObligationRec");
}
std::int32_t ModtagGraensePerson(std::int32_t p) {
    F().Enter("_Modtag_TGraensePerson", {p});
    // A person outside the scripted list has 0 limits, which ends a caller's loop quietly; reading
    // a limit of such a person throws out_of_range instead.
    if (p < 0 || static_cast<std::size_t>(p) >= F().Graenser.size()) return 0;
    return static_cast<std::int32_t>(F().Graenser[static_cast<std::size_t>(p)].size());
}
void ModtagGraenseRec(TDekGraenseRec* out, std::int32_t p, std::int32_t n) {
    F().Enter("_Modtag_TGraenseRec", {p, n});
    *out = At(At(F().Graenser, p, "_Modtag_TGraenseRec"), n, "_Modtag_TGraenseRec").Rec;
}
void ModtagGranseVardi(TDekGranseVardiRec* out, std::int32_t p, std::int32_t n, std::int32_t v) {
    F().Enter("_Modtag_TGranseVardiRec", {p, n, v});
    // Three steps, each checked: the person, that person's limit n, then value v within the limit.
    // The first two errors carry the same text, as does the third.
    const auto& g =
        At(At(F().Graenser, p, "_Modtag_TGranseVardiRec"), n, "_Modtag_TGranseVardiRec");
    *out = At(g.Values, v, "_Modtag_TGranseVardiRec");
}
std::int32_t CountSalg(const TDekCountSalgsLinier* r) {
    // The ISIN is part of the lookup key but cannot go into the numeric argument list, so the log
    // shows only person and sale type; a test that cares about the ISIN looks at the kept request.
    // The request is read before Enter and must not be null.
    const std::string isin = DllText(r->ISINKode);
    F().Enter("_Count_SalgsLinier", {r->Person, r->SalgType});
    F().Keep("_Count_SalgsLinier", r);
    auto it = F().SalgsLinier.find({r->Person, r->SalgType, isin});
    return it == F().SalgsLinier.end() ? 0 : static_cast<std::int32_t>(it->second.size());
}
void ModtagSalg(TDekSalgLinie* out, const TDekModtagSalgsLinier* r) {
    const std::string isin = DllText(r->ISINKode);
    // The index is logged between person and sale type. It is not part of the key: it picks the
    // row within the list that the key finds.
    F().Enter("_Modtag_SalgsLinier", {r->Person, r->Index, r->SalgType});
    F().Keep("_Modtag_SalgsLinier", r);
    *out = At(F().SalgsLinier[{r->Person, r->SalgType, isin}], r->Index, "_Modtag_SalgsLinier");
}
double ModtagNyeStyk(std::int32_t j) {
    F().Enter("_Modtag_NyeStykvaerdier", {j});
    return At(F().NyeStykvaerdier, j, "_Modtag_NyeStykvaerdier");
}
void AktieSkat(TDekAktieAvanceUdskrift* out) {
    F().Enter("_Modtag_AktieAvanceSkatFelter", {});
    *out = F().AktieSkatFelter;
}
void OblSkat(TDekObligationAvanceUdskrift* out) {
    F().Enter("_Modtag_ObligationAvanceSkatFelter", {});
    *out = F().ObligationSkatFelter;
}
std::int32_t CountAktieNQ() {
    F().Enter("_Count_OverforselAktieNQ", {});
    return static_cast<std::int32_t>(F().AktieNQ.size());
}
std::int32_t CountAktieInvNQ() {
    F().Enter("_Count_OverforselAktieInvNQ", {});
    return static_cast<std::int32_t>(F().AktieInvNQ.size());
}
std::int32_t CountOblNQ() {
    F().Enter("_Count_OverforselOblNQ", {});
    return static_cast<std::int32_t>(F().OblNQ.size());
}
std::int32_t CountOblInvNQ() {
    F().Enter("_Count_OverforselOblInvNQ", {});
    return static_cast<std::int32_t>(F().OblInvNQ.size());
}
void ModtagAktieNQ(TDekAktRec* out, std::int32_t n) {
    F().Enter("_Modtag_OverforselAktieRecNQ", {n});
    *out = At(F().AktieNQ, n, "_Modtag_OverforselAktieRecNQ");
}
void ModtagAktieInvNQ(TDekInvRec* out, std::int32_t n) {
    F().Enter("_Modtag_OverforselAktieInvRecNQ", {n});
    *out = At(F().AktieInvNQ, n, "_Modtag_OverforselAktieInvRecNQ");
}
void ModtagOblNQ(TDekOblRec* out, std::int32_t n) {
    F().Enter("_Modtag_OverforselOblRecNQ", {n});
    *out = At(F().OblNQ, n, "_Modtag_OverforselOblRecNQ");
}
void ModtagOblInvNQ(TDekInvRec* out, std::int32_t n) {
    F().Enter("_Modtag_OverforselOblInvRecNQ", {n});
    *out = At(F().OblInvNQ, n, "_Modtag_OverforselOblInvRecNQ");
}
void RecordSize(TDekCheckSizeof* out) {
    F().Enter("_RecordSize", {});
    *out = TDekCheckSizeof{};
    // Only the first element gets a size, that of the answer record itself; the rest keep the
    // values from the initialisation above.
    out->Size[0] = sizeof(TDekCheckSizeof);
}
double Version() {
    F().Enter("_Modtag_VersionsNummer", {});
    return F().VersionsNummer;
}

// Filled by position, so the order must match the members of RO2009Api. The compiler notices a
// swap only when the signatures differ: CreateGlobals and FreeGlobals, or NoteAktie and NoteObl,
// could change places unnoticed. The table holds no state and serves whichever fake is current.
const RO2009Api kTable{
    CreateGlobals,
    FreeGlobals,
    PrepareAktier,
    PrepareObligation,
    FakeAktieRec,
    BevAkt,
    AarlAkt,
    ModifAkt,
    FakeOblRec,
    BevObl,
    AarlObl,
    ModifObl,
    GraensePerson,
    GraenseRec,
    GranseVardi,
    NyeStyk,
    AarlAktie,
    FakeGranseKontrol,
    AktieAvance,
    SimAvance,
    StatusAktie,
    OvsAktie,
    NoteAktie,
    TotalAktie,
    AarlObligation,
    AvanceObligation,
    StatusObl,
    OvsObl,
    NoteObl,
    TotalObl,
    OverfoerNQ,
    Handelsrente,
    CountAarlAkt,
    ModtagAarlAkt,
    CountAarlObl,
    ModtagAarlObl,
    ModtagGraensePerson,
    ModtagGraenseRec,
    ModtagGranseVardi,
    CountSalg,
    ModtagSalg,
    ModtagNyeStyk,
    AktieSkat,
    OblSkat,
    CountAktieNQ,
    CountAktieInvNQ,
    CountOblNQ,
    CountOblInvNQ,
    ModtagAktieNQ,
    ModtagAktieInvNQ,
    ModtagOblNQ,
    ModtagOblInvNQ,
    RecordSize,
    Version,
};

}  // namespace

// Remembering the former fake lets one fake be nested inside another's lifetime.
FakeRO2009::FakeRO2009() : previous_(current) {
    current = this;
}
// Fakes must be destroyed in the reverse order of their creation; otherwise the pointer is set
// back to a fake that may already be gone.
FakeRO2009::~FakeRO2009() {
    current = previous_;
}

const RO2009Api& FakeRO2009::Api() {
    return kTable;
}
FakeRO2009& FakeRO2009::Current() {
    return F();
}

// Occurrences count from 1 over the fake's whole life and per export. A number already passed
// never fires, and an entry stays in the list after it has fired.
void FakeRO2009::FailAt(const std::string& exportName, int occurrence, int errnoValue,
                        const std::string& what) {
    failures_.push_back({exportName, occurrence, errnoValue, what});
}

// Turns "next" into an absolute number: after two calls of an export it scripts the third. Two
// requests without a call between them aim at the same occurrence, and the one added first wins.
void FakeRO2009::FailNext(const std::string& exportName, int errnoValue, const std::string& what) {
    FailAt(exportName, seen_[exportName] + 1, errnoValue, what);
}

// Builds a line such as "_OverFoer_TBevagelseAktRec(0,2)", or "_RecordSize()" without arguments.
void FakeRO2009::Enter(const std::string& exportName, std::vector<std::int64_t> args) {
    std::string line = exportName + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) line += ",";
        line += std::to_string(args[i]);
    }
    // Logged and counted before the failures are checked, so a call that fails still appears in
    // Calls and uses up its number.
    Calls.push_back(line + ")");
    const int n = ++seen_[exportName];
    for (const auto& f : failures_) {
        if (f.Export == exportName && f.Occurrence == n) {
            // Set before the throw, so that whoever catches the exception can find the scripted
            // error code beside the message.
            errno = f.Errno;
            throw std::runtime_error(f.What);
        }
    }
}

std::vector<std::string> FakeRO2009::Names() const {
    std::vector<std::string> names;
    // Keeps the order of the calls and their repeats, which lets a test compare whole sequences
    // without the arguments.
    for (const auto& c : Calls) names.push_back(c.substr(0, c.find('(')));
    return names;
}

// Matches the name together with its opening parenthesis, so an export whose name merely begins
// with exportName is not counted. It counts the lines in Calls, not seen_: clearing Calls would
// restart this count but not the occurrence numbers that failures go by.
int FakeRO2009::CountOf(const std::string& exportName) const {
    int n = 0;
    for (const auto& c : Calls)
        if (c.compare(0, exportName.size() + 1, exportName + "(") == 0) ++n;
    return n;
}

// Returns copies in the order they were kept; the result is empty if nothing was sent to that
// export.
std::vector<SentRecord> FakeRO2009::SentOf(const std::string& exportName) const {
    std::vector<SentRecord> out;
    for (const auto& s : Sent)
        if (s.Export == exportName) out.push_back(s);
    return out;
}

}  // namespace lyro::testing
