#pragma once
// Made-up customers of any size for the benchmarks of the domain and the layers above it (and
// a test of opening a large file): two cohabiting persons made with the customer builder,
// shares and bonds with buys and sales of both persons and annual records, and the customer
// written to and read back from a stream file as a bookmarked object through the domain's
// factory. Deterministic: one shape always gives one customer.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "domain/aarligopl.h"
#include "domain/aktie.h"
#include "domain/bevagelse.h"
#include "domain/domainclasses.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "domain/testing/customer_builder.h"
#include "store/objstream/strmdsk.h"
#include "store/util/clock.h"
#include "store/util/codes.h"
#include "store/util/strutil.h"

namespace lyro::testing {

struct CustomerShape {
    int Aktier = 500;                // shares
    int BevagelserPrAktie = 200;     // movements per share
    int Obligationer = 0;            // bonds
    int BevagelserPrObligation = 0;  // movements per bond
    int AarligPrPapir = 0;           // annual records per paper (from 2000, both persons)
    int BevagelserPrDag = 1;         // movements per trading day, a minute apart from 10:00
    double FoersteDag = 0;           // the first trading day (0: 3 January 2000)
};

// The usual benchmark customer: 500 shares with the given number of movements each.
inline CustomerShape SharesShape(int movementsPerShare) {
    CustomerShape shape;
    shape.BevagelserPrAktie = movementsPerShare;
    return shape;
}

// A temporary folder for one benchmark program, made once. Loading a customer writes two
// settings: they go into this folder, never into the user's own configuration.
inline const std::string& BenchFolder(const char* prefix) {
    static const std::string dir = [prefix] {
        std::string t =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + ".XXXXXX")).string();
        if (::mkdtemp(t.data()) == nullptr) std::abort();
        std::filesystem::create_directories(t + "/windows");
        ::setenv("XDG_CONFIG_HOME", (t + "/config").c_str(), 1);
        ::setenv("LYRO_WINDIR", (t + "/windows").c_str(), 1);
        return t;
    }();
    return dir;
}

// "DK" + nine digits of the number + the check digit.
inline std::string BenchIsin(int number) {
    std::string code = "DK" + ZeroPad(std::to_string(number), 9) + "0";
    code.back() = static_cast<char>('0' + IsinCheckDigit(code));
    return code;
}

// Movement m of a paper: one trading day each from 3 January 2000, at 10:00 (with more than
// one a day, a minute apart from 10:00); persons take turns; every fourth movement sells half
// of what the three before it bought.
inline double BenchDato(int m, int perDay = 1, double firstDay = 0) {
    const double first = firstDay != 0 ? firstDay : EncodeOleDate(2000, 1, 3);
    if (perDay <= 1) return first + m + 10.0 / 24;
    return first + m / perDay + (600.0 + m % perDay) / 1440;
}
inline bool BenchSalg(int m) {
    return m % 4 == 3;
}
inline std::uint8_t BenchEjer(int m) {
    return static_cast<std::uint8_t>((m / 4) % 2);
}

inline std::unique_ptr<TKunde> BuildCustomer(const CustomerShape& shape) {
    auto k = CustomerBuilder()
                 .KundeTekst("Benchmark-kunde")
                 .Civilstand(2)
                 .Person1("Person Et", "0101701234")
                 .Person2("Person To", "0202702345")
                 .Build();
    // The papers go straight into the lists, already in order: a large customer is built fast.
    for (int p = 0; p < shape.Aktier; ++p) {
        auto a = k->NewAktie();
        a->FondsKode = BenchIsin(p + 1);
        a->Navn = "Aktie nr. " + std::to_string(p + 1);
        a->AnlagAktivType = atAktie;
        a->Noteret = p % 3 == 0 ? nsEjNoteret : nsNoteret;
        for (int m = 0; m < shape.BevagelserPrAktie; ++m) {
            auto b = a->NewBevagelseAktie();
            b->Bilagnr = std::to_string(m + 1);
            b->Ejer = BenchEjer(m);
            b->Dato = BenchDato(m, shape.BevagelserPrDag, shape.FoersteDag);
            b->PostType = BenchSalg(m) ? ptSalg : ptKob;
            b->Aktietype = aktAktie;
            b->Stykstoerrelse = 100;
            b->Antal = BenchSalg(m) ? -15 : 10;
            b->AntalStyk = b->Antal;
            b->NominelBelob = b->Antal * 100;
            b->Kurs = 150 + m % 50;
            b->Omkostninger = 25;
            b->IPapir = 1;
            a->BevagelseList->Add(std::move(b));  // in date order already: no re-sort
        }
        for (int y = 0; y < shape.AarligPrPapir; ++y) {
            auto r = a->NewAarligOplAktie();
            r->Aar = 2000 + y / 2;
            r->Ejer = static_cast<std::uint8_t>(y % 2);
            r->Dato = EncodeOleDate(r->Aar, 12, 31);
            r->Kurs = 160 + y;
            r->UdbytteAI = 12.5;
            a->AarligOplList->Add(std::move(r));
        }
        k->AktieList->Add(std::move(a));  // numbered in ISIN order: no sort needed
    }
    for (int p = 0; p < shape.Obligationer; ++p) {
        auto o = k->NewObligation();
        o->FondsKode = BenchIsin(100000 + p);
        o->Navn = "Obligation nr. " + std::to_string(p + 1);
        o->AnlagAktivType = atObligation;
        o->RenteSats = 4;
        o->Terminsdato = EncodeOleDate(1900, 10, 1);
        for (int m = 0; m < shape.BevagelserPrObligation; ++m) {
            auto b = o->NewBevagelseObligation();
            b->Bilagnr = std::to_string(m + 1);
            b->Ejer = BenchEjer(m);
            b->Dato = BenchDato(m, shape.BevagelserPrDag, shape.FoersteDag);
            b->Valoerdato = b->Dato + 3;
            b->PostType = BenchSalg(m) ? ptSalg : ptKob;
            b->NominelBelob = BenchSalg(m) ? -1500 : 1000;
            b->Kurs = 98.5;
            b->IPapir = 1;
            o->BevagelseList->Add(std::move(b));
        }
        for (int y = 0; y < shape.AarligPrPapir; ++y) {
            auto r = o->NewAarligOplObligation();
            r->Aar = 2000 + y / 2;
            r->Ejer = static_cast<std::uint8_t>(y % 2);
            r->Dato = EncodeOleDate(r->Aar, 12, 31);
            r->Kurs = 99;
            r->Rente = 40;
            o->AarligOplList->Add(std::move(r));
        }
        k->ObligationList->Add(std::move(o));
    }
    k->FixOwners();
    return k;
}

// A stream file whose factory knows the domain's classes.
class BenchDomainStream : public TStrmDskObj {
  public:
    std::unique_ptr<TObjStrmBase> CreateObj(std::int16_t id) override {
        if (auto obj = TStrmDskObj::CreateObj(id)) return obj;
        return CreateDomainObj(id, *this);
    }
};

inline constexpr const char* kBenchBookmark = "KUNDE";

// Writes the customer as the bookmarked object "KUNDE" of a new stream file.
inline void StoreCustomer(TKunde& kunde, const std::string& path) {
    BenchDomainStream s;
    s.BufferSize = 32768;
    s.OpenWriteStrm(path);
    s.WriteHeaderStr("LyRo09 benchmark");
    s.AddBookMark(0, kBenchBookmark);
    kunde.Store(s);
    s.Close();
}

// Reads the customer back; nullptr when the file holds none.
inline std::unique_ptr<TKunde> LoadCustomer(const std::string& path) {
    BenchDomainStream s;
    s.BufferSize = 32768;
    s.OpenReadStrm(path);
    s.ReadHeaderStr();
    auto obj = s.ReadBookMark(kBenchBookmark);
    s.Close();
    return OwnedAs<TKunde>(std::move(obj));
}

}  // namespace lyro::testing
