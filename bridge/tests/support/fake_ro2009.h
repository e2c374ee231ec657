#pragma once
// A stand-in for the calculation library in the unit tests: a table of the 54 functions that
// records every call (name and plain arguments) and every record sent, answers from what the
// test scripted, and, when asked, throws at a chosen call after setting errno, as a failing
// library would. One fake is current at a time (the one constructed last and alive).
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "bridge/ro2009api.h"

namespace lyro::testing {

// A record the wrapper sent into the library: the export and the record's bytes.
struct SentRecord {
    std::string Export;
    std::vector<std::uint8_t> Bytes;
    template <class Rec>
    Rec As() const {
        Rec r{};
        std::memcpy(&r, Bytes.data(), sizeof r < Bytes.size() ? sizeof r : Bytes.size());
        return r;
    }
};

// One limit record the library gives back, with its values.
struct FakeGraense {
    TDekGraenseRec Rec{};
    std::vector<TDekGranseVardiRec> Values;
};

class FakeRO2009 {
  public:
    FakeRO2009();
    ~FakeRO2009();
    FakeRO2009(const FakeRO2009&) = delete;
    FakeRO2009& operator=(const FakeRO2009&) = delete;

    // The table whose entries call into the current fake.
    static const RO2009Api& Api();
    static FakeRO2009& Current();

    // The n-th call (from 1) of the export sets errno to code and throws a std::runtime_error
    // with the text what.
    void FailAt(const std::string& exportName, int occurrence = 1, int errnoValue = 2,
                const std::string& what = "library failure");

    // The next call of the export fails so.
    void FailNext(const std::string& exportName, int errnoValue = 2,
                  const std::string& what = "library failure");

    // ---- What was called
    // "_Name(arg,arg,...)" with the plain arguments (records leave no trace here).
    std::vector<std::string> Calls;
    std::vector<SentRecord> Sent;
    // The calls without the record-level chatter: only the names.
    std::vector<std::string> Names() const;
    int CountOf(const std::string& exportName) const;
    // The sent records of one export, in order.
    std::vector<SentRecord> SentOf(const std::string& exportName) const;

    // ---- Scripted answers
    std::map<int, std::vector<TDekAarligOplAktieRec>> AarligAktie;     // by share index
    std::map<int, std::vector<TDekAarligOplOblRec>> AarligObligation;  // by bond index
    std::vector<std::vector<FakeGraense>> Graenser;                    // by person
    // By person, paper kind (0 share, 1 bond) and code.
    std::map<std::tuple<int, int, std::string>, std::vector<TDekSalgLinie>> SalgsLinier;
    std::vector<double> NyeStykvaerdier;  // by movement
    std::int32_t GranseKontrolResult = 0;
    std::int32_t AktieAvanceResult = 0;
    TDekSimAvanceOutput SimOutput{};
    TDekStatusAktieOutput StatusAktie{};
    TDekStatusOblOutput StatusObligation{};
    TDekOvsKursOvsNomNoteOutput OvsOgNote{};
    TDekRegnskabNoteROOutput NoteRegnskab{};
    TDekTotalOvsOutput TotalOvs{};
    TDekAktieAvanceUdskrift AktieSkatFelter{};
    TDekObligationAvanceUdskrift ObligationSkatFelter{};
    TDekGenerelSkat GenerelSkat{};
    std::vector<TDekAktRec> AktieNQ;
    std::vector<TDekInvRec> AktieInvNQ;
    std::vector<TDekOblRec> OblNQ;
    std::vector<TDekInvRec> OblInvNQ;
    double Handelsrente = 0;
    double VersionsNummer = 5.7;

    // Used by the table's entries.
    void Enter(const std::string& exportName, std::vector<std::int64_t> args);
    template <class Rec>
    void Keep(const std::string& exportName, const Rec* rec) {
        SentRecord s{exportName, {}};
        if (rec) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(rec);
            s.Bytes.assign(p, p + sizeof(Rec));
        }
        Sent.push_back(std::move(s));
    }

  private:
    struct Failure {
        std::string Export;
        int Occurrence;
        int Errno;
        std::string What;
    };
    std::vector<Failure> failures_;
    std::map<std::string, int> seen_;
    FakeRO2009* previous_;
};

}  // namespace lyro::testing
