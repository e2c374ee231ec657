/*
 * Derives the columns of the total overviews and account notes from movement sums the caller
 * supplies. Sales carry a negative sign, so a closing figure is the plain sum of opening,
 * purchases and sales. The fill steps must come first: the totals read the nominal and price
 * columns already in the output record, NoteOpskrivninger reads the cost columns and writes the
 * closing value, and NoteTreAar then splits that value. Results live in the output records, and
 * the period block supplies only the number of decimals.
 */
#include "calclib/src/overview_common.h"

#include <algorithm>

#include "calclib/src/globals.h"
#include "calclib/src/rounding.h"

namespace lyro::calc {

int AntalDec() {
    return PeriodeBlok().AntalDec;
}

double R(double x) {
    return Afrund(x, AntalDec());
}

// Splits the price adjustment between opening holding, purchases and sales, with pP and pU as
// prices per unit of nominal. With neither opening nor purchases the three parts stay 0.
void TotalKursRegulering(TDekTotalOvsOutput& ud, double pP, double pU, int antalDec) {
    const double nP = ud.NominelPrimo, nT = ud.NominelTilgang, nA = ud.NominelAfgang,
                 nU = ud.NominelUltimo;
    const double kP = ud.KursPrimo, kT = ud.KursTilgang, kA = ud.KursAfgang, kU = ud.KursUltimo;
    double regPrimo = 0, regAfgang = 0, regTilgang = 0;
    if (nP > 0 && nT > 0) {
        // Sales are taken from the opening holding first. Opening 100 worth 90, purchases 50 for
        // 47, 40 sold for 38 and prices 0.90 and 1.00 give 6 on the opening part, 2 on sales and 3
        // on purchases.
        if (-nA <= nP) {
            regPrimo = (nP + nA) * (pU - pP);
            regAfgang = nA / nP * kP - kA;
            regTilgang = Afrund(nT * pU, antalDec) - kT;
        } else {
            // The opening holding is used up, so the rest of the sale is costed at the average
            // purchase price: selling 120 from 100 plus 50 uses 20/50 of kT.
            regAfgang = -kA - (kP + (-nA - nP) / nT * kT);
            regTilgang = kU - nU / nT * kT;
        }
    } else if (nP <= 0 && nT > 0) {
        regAfgang = nA / nT * kT - kA;
        regTilgang = kU - nU / nT * kT;
    } else if (nP > 0) {
        regPrimo = (nP + nA) * (pU - pP);
        regAfgang = Afrund(nA * pP, antalDec) - kA;
    }
    ud.KursRegPrimo = regPrimo;
    ud.KursRegTilgang = regTilgang;
    ud.KursRegAfgang = regAfgang;
    ud.KursKursGns = nU != 0 ? kU / nU * 100 : 0.0;
    ud.KursRealiseret = regAfgang;
    ud.KursUrealiseret = regTilgang + regPrimo;
}

void TotalAfledteKolonner(TDekTotalOvsOutput& ud) {
    const double nU = ud.NominelUltimo, kA = ud.KursAfgang, kU = ud.KursUltimo;
    const double gU = ud.AnskGnsUltimo, lU = ud.AnskLifoUltimo;
    ud.AnskGnsGns = nU != 0 ? gU / nU * 100 : 0.0;
    // Both outflows are negative: a cost of -95 less proceeds of -98 is a gain of 3.
    ud.AnskGnsRealiseret = ud.AnskGnsAfgang - kA;
    ud.AnskGnsUrealiseret = kU - gU;
    ud.AnskLifoGnsKurs = nU != 0 ? lU / nU * 100 : 0.0;
    ud.AnskLifoRealiseret = ud.AnskLifoAfgang - kA;
    ud.AnskLifoUrealiseret = kU - lU;
}

void NoteOpskrivninger(TDekRegnskabNoteROOutput& ud, double primoVaerdi, double ultimoVaerdi,
                       int medOpskrivning, int medRegulering) {
    double opsPrimo = 0, opsTilgang = 0, opsAfgang = 0, opsUltimo = 0;
    double nedsPrimo = 0, nedsTilgang = 0, nedsAfgang = 0, nedsUltimo = 0;
    if (!(medOpskrivning == 1 && medRegulering == 0)) {
        opsPrimo = primoVaerdi - ud.AnsPrimo;
        if (opsPrimo < 0) {
            nedsPrimo = opsPrimo;
            opsPrimo = 0;
        }
        opsUltimo = ultimoVaerdi - ud.AnsUltimo;
        if (opsUltimo < 0) {
            nedsUltimo = opsUltimo;
            opsUltimo = 0;
        }
        opsTilgang = opsUltimo - opsPrimo;
        if (opsTilgang < 0) {
            opsAfgang = opsTilgang;
            opsTilgang = 0;
        }
        // Write-downs are negative, so the signs turn: going from -30 to -10 is a reversal of 20
        // under nedsAfgang.
        nedsTilgang = nedsUltimo - nedsPrimo;
        if (nedsTilgang > 0) {
            nedsAfgang = nedsTilgang;
            nedsTilgang = 0;
        }
        // Drops the write-ups but keeps the write-downs, so the value can only equal cost or fall
        // below it.
        if (medOpskrivning == 0) opsPrimo = opsTilgang = opsAfgang = opsUltimo = 0;
    }
    ud.OpsPrimo = opsPrimo;
    ud.OpsTilgang = opsTilgang;
    ud.OpsAfgang = opsAfgang;
    ud.OpsUltimo = opsUltimo;
    ud.NedsPrimo = nedsPrimo;
    ud.NedsTilgang = nedsTilgang;
    ud.NedsAfgang = nedsAfgang;
    ud.NedsUltimo = nedsUltimo;
    ud.VaerdiUltimo = ud.AnsUltimo + nedsUltimo + opsUltimo;
    ud.VaerdiPrimo = ud.AnsPrimo + nedsPrimo + opsPrimo;
}

void NoteTreAar(TDekRegnskabNoteROOutput& ud, int anskPrincip, double tilgangBeloeb,
                double slutNominel, double tilgangNominel) {
    const double vaerdi = ud.VaerdiUltimo;
    double under = 0;
    if (vaerdi == ud.AnsUltimo && anskPrincip != 1) {
        under = std::min(tilgangBeloeb, vaerdi);
    } else if (slutNominel != 0) {
        // Shares the value by nominal: value 1,200 on 1,000 nominal with 250 bought gives 300
        // under and 900 over. The cap keeps purchases that were since sold from exceeding the
        // holding.
        under = vaerdi / slutNominel * std::min(slutNominel, tilgangNominel);
    }
    ud.VaerdiUnder3Aar = under;
    ud.VaerdiOver3Aar = vaerdi - under;
}

void FyldOversigt(TDekOvsKursOvsNomNoteOutput& ud, double nomPrimo, double nomTilgang,
                  double nomAfgang, double kPrimo, double kTilgang, double kAfgang,
                  double kUltimo) {
    ud.OvsNomPrimo = nomPrimo;
    ud.OvsNomTilgang = nomTilgang;
    ud.OvsNomAfgang = nomAfgang;
    ud.OvsNomUltimo = nomPrimo + nomTilgang + nomAfgang;
    ud.OvsKursPrimo = kPrimo;
    ud.OvsKursTilgang = kTilgang;
    ud.OvsKursAfgang = kAfgang;
    ud.OvsKursUltimo = kUltimo;
    ud.OvsKursKursReg = KursReg(kPrimo, kTilgang, kAfgang, kUltimo);
}

void FyldNote(TDekOvsKursOvsNomNoteOutput& ud, double primo, double tilgang, double afgang,
              double ultimo, double kursReg) {
    ud.NotePrimo = primo;
    ud.NoteTilgang = tilgang;
    ud.NoteAfgang = afgang;
    ud.NoteUltimo = ultimo;
    ud.NoteKursReg = kursReg;
}

void FyldAnskaffelse(TDekRegnskabNoteROOutput& ud, double primo, double tilgang, double afgang) {
    ud.AnsPrimo = primo;
    ud.AnsTilgang = tilgang;
    ud.AnsAfgang = afgang;
    ud.AnsUltimo = primo + tilgang + afgang;
}

double FyldTotalNominel(TDekTotalOvsOutput& ud, double primo, double tilgang, double afgang) {
    ud.NominelPrimo = primo;
    ud.NominelTilgang = tilgang;
    ud.NominelAfgang = afgang;
    ud.NominelUltimo = primo + tilgang + afgang;
    return ud.NominelUltimo;
}

}  // namespace lyro::calc
