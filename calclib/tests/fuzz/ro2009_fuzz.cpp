// Feeds arbitrary record bytes and call sequences through the library's exports. The input is
// a program: each step picks an export and takes its arguments and records from the bytes
// that follow. Counts in the records are kept small so that a run stays fast; everything else
// (texts, dates, amounts, kinds, indexes) is passed as it comes. A failing call throws an
// exception, which is what the caller's guard expects; a crash, a hang or a sanitizer report
// is a fault.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <type_traits>

#include "calclib/ro2009.h"

namespace {

using namespace lyro;

// Turns the input into typed values, with every read going through U8, so pos_ is the one piece of
// state that moves. Once the bytes run out, U8 gives 0 and pos_ stays put; a step begun near the
// end still completes, on zero values, instead of reading past the buffer. The buffer is borrowed
// and must outlive the reader.
class Laeser {
  public:
    Laeser(const std::uint8_t* data, std::size_t n) : data_(data), n_(n) {}
    bool Tom() const { return pos_ >= n_; }
    std::uint8_t U8() { return pos_ < n_ ? data_[pos_++] : 0; }
    std::int32_t I32() {
        std::uint32_t v = 0;
        // Low byte first, whatever the host's byte order: D9 07 00 00 gives 0x7D9, which is 2009.
        // The shifts are unsigned so that a high top byte does not shift into a sign bit.
        for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(U8()) << (8 * k);
        return static_cast<std::int32_t>(v);
    }
    // A small index, sometimes one out of range.
    std::int32_t Indeks(int n) { return static_cast<std::int32_t>(U8() % (n + 2)) - 1; }
    // Any bit pattern is let through, so the result may be a NaN, an infinity or a denormal as
    // well as an ordinary amount.
    double Tal() {
        double d;
        std::uint8_t b[8];
        for (auto& x : b) x = U8();
        std::memcpy(&d, b, sizeof d);
        return d;
    }
    template <class Rec>
    Rec Record() {
        // Copying raw bytes over an object is only defined for trivially copyable types, so a
        // record that gains, say, a std::string member stops the build here.
        static_assert(std::is_trivially_copyable_v<Rec>);
        Rec r;
        std::uint8_t b[sizeof(Rec)];
        // Uses up sizeof(Rec) bytes, padding included. A change to a record's layout therefore
        // shifts what the bytes after it mean in a saved input.
        for (auto& x : b) x = U8();
        std::memcpy(&r, b, sizeof r);
        return r;
    }
    // A year of the run: 0, a year near the income year, or any number.
    std::int32_t Aar() {
        // The first byte decides: 94 gives 1990 + 94 % 25 = 2009, and the middle range covers 1990
        // to 2014. From 240 up, four more bytes are read, so negative and huge years occur too.
        const std::uint8_t v = U8();
        if (v < 64) return 0;
        if (v < 240) return 1990 + v % 25;
        return I32();
    }

  private:
    const std::uint8_t* data_;
    std::size_t n_;
    std::size_t pos_ = 0;
};

TDato FastDato(Laeser& l) {
    static const char* const datoer[] = {"01012009", "31122009", "01072008",
                                         "30062009", "01011900", "31122008"};
    TDato d{};
    // Copies the eight digits without their terminator; the zeros from d{} are what end the text.
    // The 6 must follow the number of entries in datoer.
    std::memcpy(d.Tekst, datoer[l.U8() % 6], 8);
    return d;
}

template <class Rec>
void SmaaAntal(Rec& r) {
    // The cast to unsigned comes before the remainder because a negative count would otherwise
    // stay negative. A raw NBev of -1 becomes 4294967295, and % 24 makes that 15. The results lie
    // in 0 to 23 movements, 0 to 7 statements and 0 to 3 modified prices.
    r.NBev = static_cast<std::int32_t>(static_cast<std::uint32_t>(r.NBev) % 24);
    r.NAarl = static_cast<std::int32_t>(static_cast<std::uint32_t>(r.NAarl) % 8);
    r.AntalModifKurser =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(r.AntalModifKurser) % 4);
}

// Start and end of the accounting period: a calendar year or a broken one.
void Periode(Laeser& l, TDato& s, TDato& e) {
    // One bit sets both dates, so the start never falls after the end.
    const bool brudt = l.U8() & 1;
    std::memcpy(s.Tekst, brudt ? "01072008" : "01012009", 8);
    std::memcpy(e.Tekst, brudt ? "30062009" : "31122009", 8);
}

// A share or bond record (small counts), then the index it goes to.
template <class Rec, class Fn>
void PapirRec(Laeser& l, Fn overfoer) {
    auto r = l.Record<Rec>();
    SmaaAntal(r);
    overfoer(l.Indeks(6), &r);
}

// Movement j of paper i.
template <class Rec, class Fn>
void Bevaegelse(Laeser& l, Fn overfoer) {
    // Each value is read in its own statement because C++ does not fix the order in which call
    // arguments are evaluated. With two reads inside one call, the same input could mean different
    // things under different compilers. The steps in Trin keep to this too, with at most one read
    // in an argument list.
    const auto j = l.Indeks(24);
    const auto i = l.Indeks(6);
    auto r = l.Record<Rec>();
    overfoer(j, i, &r);
}

// An annual statement of paper i.
template <class Rec, class Fn>
void AarligOpl(Laeser& l, Fn overfoer) {
    const auto i = l.Indeks(6);
    auto r = l.Record<Rec>();
    overfoer(0, i, &r);
}

// Modified price k of paper i.
template <class Fn>
void ModifKurs(Laeser& l, Fn overfoer) {
    // Runs from -1 to 4, while SmaaAntal leaves at most 3 announced prices, so k can miss the
    // record's count at either end.
    const auto k = l.Indeks(4);
    const auto i = l.Indeks(6);
    auto r = l.Record<TDekModificeretKurs>();
    overfoer(k, i, &r);
}

// Runs one step: the first byte picks the case, and the case reads the rest. Nothing enforces an
// order between steps, so a calculation may come before any transfer or after the globals are
// freed. Adding a read to a case, or renumbering the cases, changes what saved inputs do.
void Trin(Laeser& l) {
    switch (l.U8() % 40) {
        case 0:
            _CreateGlobals(l.U8() % 5);
            break;
        case 1:
            _FreeGlobals(l.U8() % 5);
            break;
        case 2: {
            TDato s{}, e{};
            Periode(l, s, e);
            // Announces 0 to 5 papers, whereas the transfer steps use indexes from -1 to 6. A
            // paper may thus be sent to a place that was never announced.
            const std::int32_t n = l.U8() % 6, besk = l.U8() % 3, gift = l.U8() % 2;
            _PrepareOverFoersel_TAktier(n, besk, gift, &s, &e, l.U8() % 5);
            break;
        }
        case 3: {
            TDato s{}, e{};
            Periode(l, s, e);
            const std::int32_t n = l.U8() % 6, besk = l.U8() % 3;
            _PrepareOverFoersel_TObligation(n, besk, &s, &e, l.U8() % 5);
            break;
        }
        case 4:
            PapirRec<TDekAktieRec>(l, _OverFoer_TAktieRec);
            break;
        case 5:
            Bevaegelse<TDekBevagelseAktieRec>(l, _OverFoer_TBevagelseAktRec);
            break;
        case 6:
            AarligOpl<TDekAarligOplAktieRec>(l, _OverFoer_TAarligOplAktRec);
            break;
        case 7:
            ModifKurs(l, _OverFoer_TAktieModificeretLagerprincipKurser);
            break;
        case 8:
            PapirRec<TDekObligationRec>(l, _OverFoer_TObligationRec);
            break;
        case 9:
            Bevaegelse<TDekBevagelseOblRec>(l, _OverFoer_TBevagelseObligationRec);
            break;
        case 10:
            AarligOpl<TDekAarligOplOblRec>(l, _OverFoer_TAarligOplObligationRec);
            break;
        case 11:
            ModifKurs(l, _OverFoer_TOblModificeretLagerprincipKurser);
            break;
        case 12: {
            const auto p = l.Indeks(2);
            _OverFoer_TGraensePerson(p, l.U8() % 6);
            break;
        }
        case 13: {
            const auto p = l.Indeks(2);
            const auto n = l.Indeks(6);
            auto r = l.Record<TDekGraenseRec>();
            // Same unsigned reduction as in SmaaAntal, giving 0 to 11 values. The next case sends
            // value indexes from -1 to 12, so it can reach past that count.
            r.NGrDato = static_cast<std::int32_t>(static_cast<std::uint32_t>(r.NGrDato) % 12);
            _OverFoer_TGraenseRec(p, n, &r);
            break;
        }
        case 14: {
            const auto p = l.Indeks(2);
            const auto v = l.Indeks(12);
            const auto n = l.Indeks(6);
            auto r = l.Record<TDekGranseVardiRec>();
            _OverFoer_TGranseVardiRec(p, v, n, &r);
            break;
        }
        case 15:
            _BeregnNyeStykvaerdier();
            break;
        case 16:
            _BeregnAarlAktie(l.U8() % 4);
            break;
        case 17:
            _BeregnGranseKontrol(l.U8() % 4);
            break;
        case 18: {
            const auto c = l.U8() % 4;
            const auto pv = l.U8() % 3;
            // The two years are drawn independently, so the first may be later than the second.
            const auto fra = l.Aar();
            _BeregnAktieAvance(c, pv, fra, l.Aar());
            break;
        }
        case 19: {
            TDekSimAvanceOutput ud{};
            const auto i = l.Indeks(6);
            const std::int32_t c = l.U8() % 4;
            _BeregnSimAvance(i, &ud, c, l.U8() % 3);
            break;
        }
        case 20: {
            TDekStatusAktieOutput ud{};
            _BeregnStatusAktie(l.U8() % 3, &ud);
            break;
        }
        case 21: {
            TDekOvsKursOvsNomNoteOutput ud{};
            const std::int32_t pv = l.U8() % 3;
            _BeregnOvsOgNoteAktie(pv, l.U8() % 4, &ud);
            break;
        }
        case 22: {
            TDekRegnskabNoteROOutput ud{};
            const std::int32_t pv = l.U8() % 3;
            const std::int16_t ops = l.U8() % 2, reg = l.U8() % 2;
            _BeregnNoteRegnskabAktie(pv, ops, reg, l.U8() % 3, &ud);
            break;
        }
        case 23: {
            TDekTotalOvsOutput ud{};
            _BeregnTotalOvsAktie(l.U8() % 3, &ud);
            break;
        }
        case 24:
            _BeregnAarlObligation();
            break;
        case 25: {
            const auto fra = l.Aar();
            _BeregnAvanceObligation(fra, l.Aar());
            break;
        }
        case 26: {
            TDekStatusOblOutput ud{};
            _BeregnStatusObligation(l.U8() % 3, &ud);
            TDekTotalOvsOutput tot{};
            _BeregnTotalOvsObligation(l.U8() % 3, &tot);
            break;
        }
        case 27: {
            TDekOvsKursOvsNomNoteOutput ud{};
            const std::int32_t pv = l.U8() % 3;
            _BeregnOvsOgNoteObligation(pv, l.U8() % 4, &ud);
            TDekRegnskabNoteROOutput note{};
            const std::int32_t pv2 = l.U8() % 3;
            const std::int16_t ops = l.U8() % 2, reg = l.U8() % 2;
            _BeregnNoteRegnskabObligation(pv2, ops, reg, l.U8() % 3, &note);
            break;
        }
        case 28: {
            TDekGenerelSkat ud{};
            _BeregnOverfoerNQSkat(l.U8() % 4, 0, 0, &ud);
            break;
        }
        case 29: {
            // Only the first date is sure to be well formed; the other two are raw bytes and need
            // not hold digits or a terminator.
            const TDato a = FastDato(l);
            const auto t = l.Record<TDato>();
            const auto c = l.Record<TDato>();
            const auto kind = l.U8() % 6;
            const double nom = l.Tal();
            _BeregnObligationBevHandelsrente(&a, &t, &c, kind, nom, l.Tal());
            break;
        }
        case 30: {
            const auto i = l.Indeks(6);
            // The library's own count sets the range of the index read next, so the fetch lands on
            // real rows as well as just outside them. With a count of 0 the index is -1 or 0, and
            // both are out of range.
            const auto n = _Count_AarligOplAkt(i);
            TDekAarligOplAktieRec r{};
            _Modtag_TAarligOplAktieRec(&r, i, l.Indeks(n));
            break;
        }
        case 31: {
            const auto i = l.Indeks(6);
            const auto n = _Count_AarligOplObligation(i);
            TDekAarligOplOblRec r{};
            _Modtag_TAarligOplObligationRec(&r, i, l.Indeks(n));
            break;
        }
        case 32: {
            const auto p = l.Indeks(2);
            const auto n = _Modtag_TGraensePerson(p);
            TDekGraenseRec r{};
            // k is kept because the record and its value must be asked for under the same limit
            // index.
            const auto k = l.Indeks(n);
            _Modtag_TGraenseRec(&r, p, k);
            TDekGranseVardiRec v{};
            _Modtag_TGranseVardiRec(&v, p, k, l.Indeks(12));
            break;
        }
        case 33: {
            auto c = l.Record<TDekCountSalgsLinier>();
            const auto n = _Count_SalgsLinier(&c);
            // The count is asked with a query of raw bytes. Person, type and code are then copied
            // unchanged into the fetch, so that Index refers to the list that was just counted.
            TDekModtagSalgsLinier m{};
            m.Person = c.Person;
            m.SalgType = c.SalgType;
            std::memcpy(m.ISINKode, c.ISINKode, sizeof m.ISINKode);
            m.Index = l.Indeks(n);
            TDekSalgLinie ud{};
            _Modtag_SalgsLinier(&ud, &m);
            break;
        }
        case 34:
            _Modtag_NyeStykvaerdier(l.Indeks(24));
            break;
        case 35: {
            TDekAktieAvanceUdskrift a{};
            _Modtag_AktieAvanceSkatFelter(&a);
            TDekObligationAvanceUdskrift o{};
            _Modtag_ObligationAvanceSkatFelter(&o);
            break;
        }
        case 36: {
            TDekAktRec r{};
            _Modtag_OverforselAktieRecNQ(&r, l.Indeks(_Count_OverforselAktieNQ()));
            break;
        }
        case 37: {
            TDekInvRec r{};
            _Modtag_OverforselAktieInvRecNQ(&r, l.Indeks(_Count_OverforselAktieInvNQ()));
            break;
        }
        case 38: {
            TDekOblRec r{};
            _Modtag_OverforselOblRecNQ(&r, l.Indeks(_Count_OverforselOblNQ()));
            break;
        }
        // Reached only by remainder 39, as 0 to 38 have cases of their own. The size and version
        // calls take nothing from the input, so they ride along here. A new case 39 would take
        // this branch out of use unless the divisor grows as well.
        default: {
            TDekInvRec r{};
            _Modtag_OverforselOblInvRecNQ(&r, l.Indeks(_Count_OverforselOblInvNQ()));
            TDekCheckSizeof s{};
            _RecordSize(&s);
            _Modtag_VersionsNummer();
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Laeser l(data, size);
    // Every step uses at least its selector byte, so the loop always moves towards the end of the
    // input. The limit of 200 bounds the time of a long input made of short steps.
    for (int trin = 0; trin < 200 && !l.Tom(); ++trin) {
        // The guard surrounds a single step, so whatever state a refused call leaves behind is
        // what the next step meets. Anything thrown that is not a std::exception passes through
        // and ends the process.
        try {
            Trin(l);
        } catch (const std::exception&) {
            // A refused call: the cycle goes on as the caller's guard lets it.
        }
    }
    // The fuzzer calls this function many times in one process and the library's state outlives
    // each call, so the release runs however the steps ended. It stands outside the guard, so an
    // exception from it is not swallowed.
    _FreeGlobals(3);
    return 0;
}
