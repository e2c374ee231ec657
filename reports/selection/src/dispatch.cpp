// The dispatcher of the report kinds and the table of the real report programs.
#include "reports/selection/dispatch.h"

#include "reports/programs/avance.h"
#include "reports/programs/detailbev.h"
#include "reports/programs/noter.h"
#include "reports/programs/regnskabsnote.h"
#include "reports/programs/reportframe.h"
#include "reports/programs/stamstatus.h"
#include "reports/programs/totaloversigt.h"
#include "reports/selection/prvalg.h"

namespace lyro {

const TReportPrograms& StandardReportPrograms() {
    static const TReportPrograms programs = [] {
        TReportPrograms p;
        p.AktieStamopl = ReportAktieStamoplysninger;
        p.ObligationStamopl = ReportObligationStamoplysninger;
        p.AktieStatus = ReportAktieStatus;
        p.ObligationStatus = ReportObligationStatus;
        p.AktieBevaegelse = ReportAktieBevaegelse;
        p.ObligationBevaegelse = ReportObligationBevaegelse;
        p.Totaloversigt = ReportTotaloversigt;
        p.Regnskabsnote = ReportRegnskabsnote;
        p.Anlaegsnote = ReportAnlaegsnote;
        p.AktieDetail = ReportAktieDetail;
        p.ObligationDetail = ReportObligationDetail;
        p.AktieAvance = ReportAktieAvance;
        p.AktieAvanceDetaljeret = ReportAktieAvanceDetaljeret;
        p.ObligationAvance = ReportObligationAvance;
        p.ObligationAvanceDetaljeret = ReportObligationAvanceDetaljeret;
        p.AktieNoter = ReportAktieNoter;
        p.ObligationNoter = ReportObligationNoter;
        p.Reset = ResetReportLayout;
        return p;
    }();
    return programs;
}

void RunReport(const TReportDispatch& d, int kind, TMSExcel* excel) {
    const TReportPrograms& p = d.Programs ? *d.Programs : StandardReportPrograms();
    p.Reset(d.HiPrint);
    if (kind < 1 || kind > 27) return;
    TPrValgObj fallback;
    const TPrValgObj* e = d.Valg.FindKind(static_cast<std::uint8_t>(kind));
    if (!e) e = &fallback;
    TKunde& k = d.Kunde;
    THiPrintNT& hp = d.HiPrint;
    const std::uint8_t person = d.Person;
    switch (kind) {
        case 1:
            p.AktieStamopl(k, hp, person, excel);
            break;
        case 16:
            p.ObligationStamopl(k, hp, person, excel);
            break;
        case 2:
            p.AktieStatus(k, hp, person, excel, e->FraDato);
            break;
        case 17:
            p.ObligationStatus(k, hp, person, excel, e->FraDato);
            break;
        case 3:
        case 4:
        case 5:
            p.AktieBevaegelse(k, hp, kind, person, e->FraDato, e->TilDato, excel);
            break;
        case 19:
        case 20:
        case 21:
            p.ObligationBevaegelse(k, hp, kind, person, e->FraDato, e->TilDato, excel);
            break;
        case 6:
        case 13:
        case 22:
            p.Totaloversigt(k, hp, person, kind, excel);
            break;
        case 8:
        case 14:
        case 23:
            p.Regnskabsnote(k, hp, person, kind, excel);
            break;
        case 9:
        case 15:
        case 24:
            p.Anlaegsnote(k, hp, person, kind, excel);
            break;
        case 7:
            p.AktieDetail(k, hp, person, excel, e->FraDato, e->TilDato);
            break;
        case 18:
            p.ObligationDetail(k, hp, person, excel, e->FraDato, e->TilDato);
            break;
        case 10:
            p.AktieAvance(k, hp, person, excel, e->FraDato, e->TilDato);
            break;
        case 11:
            p.AktieAvanceDetaljeret(k, hp, person, excel, e->FraDato, e->TilDato);
            break;
        case 25:
            p.ObligationAvance(k, hp, person, excel, e->FraDato, e->TilDato);
            break;
        case 26:
            p.ObligationAvanceDetaljeret(k, hp, person, excel, e->FraDato, e->TilDato);
            break;
        case 12:
            p.AktieNoter(k, hp, person, static_cast<std::uint8_t>(d.AktiePrincip + 1), excel);
            break;
        case 27:
            p.ObligationNoter(k, hp, person, static_cast<std::uint8_t>(d.ObligationPrincip + 1),
                              excel);
            break;
        default:
            break;
    }
}

}  // namespace lyro
