// The report tests' customer, calculation double and section dump.
#include "reports/testing/report_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "domain/undergruppe.h"
#include "reports/selection/dispatch.h"
#include "reports/selection/prvalg.h"

namespace lyro::testing {

using testing::Day;

// Builds the customers the report tests print, answers status and overview figures from tables
// keyed by ISIN, and turns the section layer's output into text. ReportCustomer's constructor
// fills the papers and the calculation double's tables with the same ISINs. Run installs that
// double and the scripted user and passes on to RunReportKind, which chooses the person, makes the
// selection entry, dispatches the report and dumps its sections; Golden supplies the text to
// compare with. The overrides call the recording base first, so that the call is recorded, and
// then replace its result if the ISIN has an entry.
void PerIsinCalc::BeregnStatusAktie(TKunde& kunde, TAktie& aktie, TDekStatusAktieOutput& result) {
    RecordingCalcService::BeregnStatusAktie(kunde, aktie, result);
    if (auto it = Aktier.find(aktie.FondsKode); it != Aktier.end()) result = it->second;
}

// An ISIN without an entry keeps the result the base gave. ReportCustomer leaves DK0009111111 out
// of Obligationer, so that bond's status figures come from the base although its overview figures
// are in Oversigter.
void PerIsinCalc::BeregnStatusObligation(TKunde& kunde, TObligation& obligation,
                                         TDekStatusOblOutput& result) {
    RecordingCalcService::BeregnStatusObligation(kunde, obligation, result);
    if (auto it = Obligationer.find(obligation.FondsKode); it != Obligationer.end())
        result = it->second;
}

// Shares and bonds are looked up in the same map here, so an ISIN must stand for one paper across
// both kinds; the status figures have a map for each kind.
void PerIsinCalc::BeregnOvsOgNoteAktie(TKunde& kunde, TAktie& aktie,
                                       TDekOvsKursOvsNomNoteOutput& result) {
    RecordingCalcService::BeregnOvsOgNoteAktie(kunde, aktie, result);
    if (auto it = Oversigter.find(aktie.FondsKode); it != Oversigter.end()) result = it->second;
}

void PerIsinCalc::BeregnOvsOgNoteObligation(TKunde& kunde, TObligation& obligation,
                                            TDekOvsKursOvsNomNoteOutput& result) {
    RecordingCalcService::BeregnOvsOgNoteObligation(kunde, obligation, result);
    if (auto it = Oversigter.find(obligation.FondsKode); it != Oversigter.end())
        result = it->second;
}

// The figures are stored as given and nothing checks that they add up. Disposals carry their own
// sign: a start of 100000 with a disposal of -20000 goes with an end of 80000.
TDekOvsKursOvsNomNoteOutput Ovs(double nomPrimo, double nomTilgang, double nomAfgang,
                                double nomUltimo, double kursPrimo, double kursTilgang,
                                double kursAfgang, double kursUltimo, double kursReg) {
    TDekOvsKursOvsNomNoteOutput o{};
    o.OvsNomPrimo = nomPrimo;
    o.OvsNomTilgang = nomTilgang;
    o.OvsNomAfgang = nomAfgang;
    o.OvsNomUltimo = nomUltimo;
    o.OvsKursPrimo = kursPrimo;
    o.OvsKursTilgang = kursTilgang;
    o.OvsKursAfgang = kursAfgang;
    o.OvsKursUltimo = kursUltimo;
    o.OvsKursKursReg = kursReg;
    return o;
}

TAktie& ReportCustomer::AddShareOfPerson(std::uint8_t person, const std::string& isin,
                                         const std::string& name, std::int32_t subgroup) {
    // Every share starts with one movement of 10 on 2 May 2008, so a caller changes only what
    // differs. The customer keeps the paper: the reference stays usable after the builder is gone,
    // as the constructor below relies on.
    TAktie& a = testing::ShareOf(*Kunde, isin)
                    .Noteret(nsNoteret)
                    .Bev(person, Day(2008, 5, 2), 10)
                    .Nominel(1000)
                    .Kurs(150);
    a.Navn = name;
    a.UndergruppeId = subgroup;
    return a;
}

ReportCustomer::ReportCustomer() : Kunde(testing::CustomerBuilder().Build()) {
    Kunde->GetPerson1().Navn = "Anna Andersen";
    Kunde->GetPerson2().Navn = "Bo Berg";
    // Beta is added before Alfa, yet index 0 is read as Alfa below: the code relies on the
    // customer keeping its subgroups in name order, not in the order of adding. A new name sorting
    // before these would shift both indexes.
    for (const char* name : {"Beta", "Alfa"}) {
        auto u = Kunde->NewUndergruppe();
        u->Navn = name;
        // No subgroup starts selected; a test narrows its report with Select.
        u->Valgt = 0;
        Kunde->AddUndergruppe(std::move(u));
    }
    const std::int32_t alfa = Kunde->GetUndergruppe(0)->GruppeId;
    const std::int32_t beta = Kunde->GetUndergruppe(1)->GruppeId;

    TAktie& a = AddShareOfPerson(0, "DK0010244508", "Alfa Bank", alfa);
    a.Noteret = nsNoteret;
    // New records are made by the paper, filled, and then moved into it, so they can't be reached
    // through the local pointer afterwards. This movement brings the holding from 10 to 12, which
    // agrees with the nominal overview figures below (10, 2, 0, 12).
    auto last = a.NewBevagelseAktie();
    last->Dato = Day(2009, 4, 1);
    last->Antal = last->AntalStyk = 2;
    last->Hovedaktionaer = asHovedAktienar;
    a.AddBevagelse(std::move(last));
    auto r = a.NewAarligOplAktie();
    r->Aar = 2009;
    r->UdbytteAI = 100;
    r->UdbytteKI = 2.5;
    r->UdbytteSkat = 3.5;
    a.AddAarligOpl(std::move(r));
    TAktie& b = AddShareOfPerson(0, "DK0060036564", "Beta Invest", beta);
    // AddShareOfPerson makes every share listed, so the unlisted one is changed afterwards.
    b.Noteret = nsEjNoteret;
    AddShareOfPerson(1, "DK0099999999", "Cirkel A/S", 0);
    // The double returns these as they stand, whatever movements the papers hold. Person 2's
    // papers carry one repeated figure, 7 for the share and 1 for the bond, which is easy to
    // recognise in a dump.
    Calc.Aktier["DK0010244508"] = {2.5, 1234567.891, 3.5};
    Calc.Aktier["DK0060036564"] = {3.5, 0.0004, 100};
    Calc.Aktier["DK0099999999"] = {7, 7, 7};
    Calc.Oversigter["DK0010244508"] = Ovs(10, 2, 0, 12, 1500, 300.5, 0, 1900.25, 99.75);
    Calc.Oversigter["DK0060036564"] = Ovs(0, 10, -2.5, 7.5, 0.0004, 1500, -3.5, 1234567.891, 0);
    Calc.Oversigter["DK0099999999"] = Ovs(7, 7, 7, 7, 7, 7, 7, 7, 7);

    // PostType, Valoerdato and Kurs describe the movement of the Bev before them, so they must
    // follow it. Dates count in days: Day(2008, 1, 2) + 2 is 4 January 2008.
    TObligation& o = testing::BondOf(*Kunde, "DK0009922320")
                         .Terminsdato(testing::Day(1900, 1, 1))
                         .Bev(0, Day(2008, 1, 2), 100000)
                         .PostType(ptKob)
                         .Valoerdato(Day(2008, 1, 2) + 2)
                         .Kurs(99);
    o.Navn = "Realkredit 4 % 2029";
    o.RenteSats = 4;
    o.Tilskriv = tsKvartal;
    o.UndergruppeId = alfa;
    auto ro = o.NewAarligOplObligation();
    ro->Aar = 2009;
    ro->Rente = 4000;
    ro->UdbytteKI = 12;
    o.AddAarligOpl(std::move(ro));
    TObligation& s = testing::BondOf(*Kunde, "DK0009765432")
                         .Terminsdato(testing::Day(1900, 1, 1))
                         .Bev(0, Day(2009, 2, 2), 5000)
                         .PostType(ptKob)
                         .Valoerdato(Day(2009, 2, 2) + 2)
                         .Kurs(99);
    s.Navn = "Stat 0 % 2010";
    s.RenteSats = 0;
    s.Tilskriv = tsAarlig;
    // The cast reaches the paper's own Navn field; on the builder Navn is a method that takes the
    // name.
    static_cast<TObligation&>(testing::BondOf(*Kunde, "DK0009111111")
                                  .Terminsdato(testing::Day(1900, 1, 1))
                                  .Bev(1, Day(2009, 2, 2), 700)
                                  .PostType(ptKob)
                                  .Valoerdato(Day(2009, 2, 2) + 2)
                                  .Kurs(99))
        .Navn = "Person to";
    Calc.Obligationer["DK0009922320"] = {100000, 98000.5, 97000.25};
    Calc.Obligationer["DK0009765432"] = {5000, 5001, 4999.5};
    // These market values do add up: 98000 - 19500 + 700.5 = 79200.5.
    Calc.Oversigter["DK0009922320"] =
        Ovs(100000, 0, -20000, 80000, 98000, 0, -19500, 79200.5, 700.5);
    Calc.Oversigter["DK0009765432"] = Ovs(0, 5000, 0, 5000, 0, 5001, 0, 5001, 0);
    Calc.Oversigter["DK0009111111"] = Ovs(1, 1, 1, 1, 1, 1, 1, 1, 1);
}

// Sets no calculated figures: what a report shows must follow from the movements, year-end prices
// and annual records made here. The subgroups come before the papers, which need their GruppeId.
std::unique_ptr<TKunde> BuildFullReportCustomer() {
    auto kunde = testing::CustomerBuilder()
                     .Civilstand(1)
                     .GiftHeleAaret(1)
                     .Person1("Anna Andersen", "")
                     .Person2("Bo Berg", "")
                     .Build();
    TKunde& k = *kunde;
    k.Beskatning = bPerson;
    k.Regnskabsprincip = rpAnskafSumGns;
    k.StartDato = Day(2009, 1, 1);
    k.SlutDato = Day(2009, 12, 31);
    k.BeregnFraDato = Day(2009, 1, 1);
    k.BeregnTilDato = Day(2009, 12, 31);
    for (const char* name : {"Frie midler", "Pension"}) {
        auto u = k.NewUndergruppe();
        u->Navn = name;
        u->Valgt = 0;  // every paper in the reports
        k.AddUndergruppe(std::move(u));
    }
    // The names were added in alphabetical order, so the indexes hold whether the list goes by
    // name or by adding.
    const std::int32_t frie = k.GetUndergruppe(0)->GruppeId;
    const std::int32_t pension = k.GetUndergruppe(1)->GruppeId;
    // Year-end prices of the owner's annual records from `from` on.
    const auto prices = [](auto& builder, int from, const std::vector<double>& kurser,
                           std::uint8_t ejer = pPerson1) {
        // Price i belongs to the year from + i: {160, 210, 230, 95, 140} from 2005 puts 95 on 2008
        // and 140 on 2009. The owner defaults to person 1, so person 2's papers must pass
        // pPerson2.
        for (std::size_t i = 0; i < kurser.size(); ++i)
            builder.AarligUltimo(from + static_cast<int>(i), ejer).AarligKurs(kurser[i]);
    };

    // Person 1: a listed share since 2001 (a share limit), bought more of in 2008, partly sold
    // in 2009, with a dividend.
    auto danske = testing::ShareOf(k, "DK0010274414").Navn("Danske Bank").Noteret(nsNoteret);
    // The nominal is the number times the size of one share and takes the sign of the movement.
    // Here 100 + 50 - 60 leaves 90 shares after the sale.
    danske.Bev(pPerson1, Day(2001, 3, 1), 100).Nominel(100 * 100).Kurs(150);
    danske.Bev(pPerson1, Day(2008, 6, 2), 50).Nominel(50 * 100).Kurs(180);
    danske.Bev(pPerson1, Day(2009, 5, 15), -60).Nominel(-60 * 100).Kurs(110);
    prices(danske, 2005, {160, 210, 230, 95, 140});
    // Must come after the prices, which create the annual records; the last one is then 2009.
    danske.LastAarlig().UdbytteAI = 800;
    static_cast<TAktie&>(danske).UndergruppeId = frie;
    // An unlisted share, sold whole.
    auto beta = testing::ShareOf(k, "DK0060036564").Navn("Beta Invest ApS").Noteret(nsEjNoteret);
    // One share is nominal 1000 here, against 100 for the other shares. Buying 20 and selling 20
    // leaves none.
    beta.Bev(pPerson1, Day(2007, 2, 1), 20).Nominel(20 * 1000).Kurs(1000);
    beta.Bev(pPerson1, Day(2009, 9, 1), -20).Nominel(-20 * 1000).Kurs(1250);
    prices(beta, 2007, {1000, 900, 1250});
    // Person 2: a listed foreign share, partly sold, with a dividend.
    auto apple = testing::ShareOf(k, "US0378331005").Navn("Apple Inc.").Noteret(nsNoteret);
    apple.Bev(pPerson2, Day(2008, 1, 10), 30).Nominel(30 * 100).Kurs(900);
    apple.Bev(pPerson2, Day(2009, 11, 2), -10).Nominel(-10 * 100).Kurs(1100);
    prices(apple, 2008, {500, 1200}, pPerson2);
    apple.LastAarlig().UdbytteAI = 150.5;
    static_cast<TAktie&>(apple).UndergruppeId = pension;
    // An investment certificate, taxed on its market value each year.
    auto bevis =
        testing::ShareOf(k, "DK0016023229").Navn("Invest Globale Aktier").Noteret(nsNoteret);
    bevis.Bev(pPerson2, Day(2007, 5, 1), 500).Nominel(500 * 100).Kurs(120);
    prices(bevis, 2007, {118, 80, 105}, pPerson2);
    static_cast<TAktie&>(bevis).Investeringsbevis = 1;
    // A long name, as names come from the price lists.
    auto lang = testing::ShareOf(k, "DK0010244508")
                    .Navn("Aktieselskabet Det Forenede Dampskibs-Selskab Holding af 1866")
                    .Noteret(nsNoteret);
    // With a single purchase the average cost stays 1234.5, so the sale at 310.25 is at a loss.
    lang.Bev(pPerson2, Day(2006, 4, 3), 1500).Nominel(1500 * 100).Kurs(1234.5);
    lang.Bev(pPerson2, Day(2009, 3, 2), -700).Nominel(-700 * 100).Kurs(310.25);
    prices(lang, 2006, {1500, 1100, 240, 380}, pPerson2);

    // Bonds: person 1 partly sold, with interest; person 2 bought in the year.
    auto realkredit = testing::BondOf(k, "DK0009922320")
                          .Navn("Realkredit Danmark 4 % 2029")
                          .Terminsdato(Day(2009, 10, 1))
                          .Bev(pPerson1, Day(2008, 1, 2), 100000)
                          .PostType(ptKob)
                          .Valoerdato(Day(2008, 1, 4))
                          .Kurs(99);
    // The sale is given both as a negative nominal and as ptSalg; 100000 - 40000 leaves 60000.
    realkredit.Bev(pPerson1, Day(2009, 6, 30), -40000)
        .PostType(ptSalg)
        .Valoerdato(Day(2009, 7, 2))
        .Kurs(101);
    prices(realkredit, 2008, {98, 100.5});
    realkredit.LastAarlig().Rente = 4000;
    static_cast<TObligation&>(realkredit).RenteSats = 4;
    static_cast<TObligation&>(realkredit).Tilskriv = tsKvartal;
    static_cast<TObligation&>(realkredit).UndergruppeId = frie;
    auto stat = testing::BondOf(k, "DK0009765432")
                    .Navn("Danske Stat 5 % 2013")
                    .Terminsdato(Day(2009, 11, 15))
                    .Bev(pPerson2, Day(2009, 2, 2), 250000)
                    .PostType(ptKob)
                    .Valoerdato(Day(2009, 2, 4))
                    .Kurs(104.25);
    prices(stat, 2009, {106.1}, pPerson2);
    static_cast<TObligation&>(stat).RenteSats = 5;
    static_cast<TObligation&>(stat).Tilskriv = tsAarlig;
    return kunde;
}

// Both ports are installed for the length of this call only. A test with a calculation double of
// its own calls RunReportKind itself, as the gain tests do.
std::string ReportCustomer::Run(THiPrintNT& hp, const KindRun& run) {
    ScopedPort<CalcService> calc(&Calc);
    ScopedPort<UserInteraction> ui(&Ui);
    return RunReportKind(*Kunde, hp, run);
}

// Only adds to the selection: earlier marks stay, and a name that no subgroup has changes nothing.
void ReportCustomer::Select(const std::string& name) {
    for (int i = 0; i < Kunde->UndergruppeCount(); ++i)
        if (Kunde->GetUndergruppe(i)->Navn == name) Kunde->GetUndergruppe(i)->Valgt = 1;
}

// Writes exactly one line per section, in list order; DumpWithMarks in the gain tests pairs lines
// with sections by this.
std::string DumpSections(const TSectionList& list) {
    std::ostringstream out;
    for (const auto& s : list) {
        if (const auto* blank = dynamic_cast<const TBlankSection*>(s.get())) {
            out << "B " << blank->Height << "\n";
            continue;
        }
        // The cast is unchecked, so a further kind of section needs its own branch above it.
        const auto& section = static_cast<const TSection&>(*s);
        out << (section.HeadRow ? "SH " : "S ") << section.DefName << ":";
        for (std::size_t i = 0; i < section.Texts.size(); ++i)
            out << (i == 0 ? " " : " | ") << section.Texts[i];
        out << "\n";
    }
    return out.str();
}

// Only these two lists are dumped, so a change to other parts of the page does not show in a
// golden file.
std::string DumpReport(const THiPrintNT& hiPrint) {
    return "[Body]\n" + DumpSections(hiPrint.Body()) + "[FormFooter]\n" +
           DumpSections(hiPrint.FormFooter());
}

std::string Golden(const std::string& name, const std::string& actual) {
    // Appended to one named string: GCC 12 at -O2 takes a chained operator+ on temporaries for
    // a write past a short string's buffer (-Warray-bounds), depending on the source folder's
    // length, which it is not.
    std::string path = LYRO_SOURCE_DIR;
    path += "/reports/tests/golden/";
    path += name;
    // It is enough that the variable exists, even with no value. Returning the actual text makes
    // the caller's comparison succeed while files are written.
    if (std::getenv("LYRO_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary) << actual;
        return actual;
    }
    // A file that cannot be opened reads as empty, so the comparison fails and shows the whole
    // dump. Binary mode keeps line ends as they are on both sides.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string RunReportKind(TKunde& kunde, THiPrintNT& hp, const KindRun& run) {
    kunde.SetPersonValgt(run.Person);
    TPrValgListObj valg;
    TPrValgObj& entry = valg.Add();
    entry.Kind = static_cast<std::uint8_t>(run.Kind);
    entry.FraDato = run.From;
    entry.TilDato = run.To;
    // 0, none chosen, becomes -1 and 1 becomes item 0. The same item is used for the shares' and
    // the bonds' list.
    const int principle = run.Principle - 1;  // the item of the lists
    TReportDispatch dispatch{kunde, hp, run.Person, valg, principle, principle};
    dispatch.Switches = run.Switches;
    // Errors from the report pass through to the test, and then no dump is made.
    RunReport(dispatch, ReportKindInfo(run.Kind), run.Excel);
    return DumpReport(hp);
}

TReportSwitches ArialNine() {
    TReportSwitches switches;
    switches.Font.Name = "Arial";
    switches.Font.SetSize(9);
    return switches;
}

}  // namespace lyro::testing
