#pragma once
// Steps of the overviews and the accounting note that shares and bonds share.
#include "calclib/ro2009_records.h"

namespace lyro::calc {

// Total overview: the price adjustment of the opening holding, the disposals and the
// additions, and its split into realised and unrealised parts, from the nominal and
// market-value fields already in `ud`; pP and pU are the prices per nominal at the end of the
// year before and of the year. Amounts said to be rounded use antalDec decimals.
// The period's number of decimals, and x rounded to it.
int AntalDec();
double R(double x);

void TotalKursRegulering(TDekTotalOvsOutput& ud, double pP, double pU, int antalDec);

// Total overview: the average price, realised and unrealised columns of the average-cost and
// first-in-first-out bases from their Primo, Tilgang, Afgang and Ultimo.
void TotalAfledteKolonner(TDekTotalOvsOutput& ud);

// Accounting note: write-ups and write-downs against the cost in `ud` (Ans... filled) and the
// values, then VaerdiPrimo and VaerdiUltimo.
void NoteOpskrivninger(TDekRegnskabNoteROOutput& ud, double primoVaerdi, double ultimoVaerdi,
                       int medOpskrivning, int medRegulering);

// Accounting note: the split of the closing value into held under and over three years.
// tilgangBeloeb is the amount of the additions of the last three years (rounded as the paper
// kind rounds), slutNominel the closing nominal, tilgangNominel the nominal of those additions.
void NoteTreAar(TDekRegnskabNoteROOutput& ud, int anskPrincip, double tilgangBeloeb,
                double slutNominel, double tilgangNominel);

// Ultimo - Primo - Tilgang - Afgang.
inline double KursReg(double primo, double tilgang, double afgang, double ultimo) {
    return ultimo - primo - tilgang - afgang;
}

// The nominal and market-value overview of the paper's own years: the nominal Ultimo is the
// sum of the other three, the price adjustment that of the four values.
void FyldOversigt(TDekOvsKursOvsNomNoteOutput& ud, double nomPrimo, double nomTilgang,
                  double nomAfgang, double kPrimo, double kTilgang, double kAfgang, double kUltimo);

// The accounting note of the overview with its price adjustment.
void FyldNote(TDekOvsKursOvsNomNoteOutput& ud, double primo, double tilgang, double afgang,
              double ultimo, double kursReg);

// Accounting note: the acquisition columns; Ultimo is the sum of the other three.
void FyldAnskaffelse(TDekRegnskabNoteROOutput& ud, double primo, double tilgang, double afgang);

// Total overview: the nominal columns; Ultimo is the sum of the other three, and returned.
double FyldTotalNominel(TDekTotalOvsOutput& ud, double primo, double tilgang, double afgang);

}  // namespace lyro::calc
