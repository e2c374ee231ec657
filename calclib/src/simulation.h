#pragma once
// The simulated sale of one share by one person: a planned disposal is appended to the share,
// the share gain engine runs over that share alone, and the gain of the planned sale is read
// back; twenty variants give the twenty lines of the simulation window.
#include <array>
#include <cstdint>

#include "calclib/src/globals.h"

namespace lyro::calc {

// The figures of one engine run with a simulated disposal.
struct SimuleretSalg {
    double Avance = 0;      // 0.01 x NomSalg x Kurs - AnskfSum - Nedslag of the summary line
    double AnskfSum = 0;    // of the summary line
    int MatchedeLinier = 0; // lines after the summary line
    double SidsteLinieAnskfSum = 0;  // the last matched line
    double SidsteLinieKurs = 0;
    double SidsteLinieNomSalg = 0;
};

// Appends a disposal of `nominel` at `kurs` (per 100 nominal) dated SimDato for person p to
// share i, runs the gain engine over share i and removes the disposal again.
SimuleretSalg SimulerSalg(TAktieAll& a, int i, int person, double nominel, double kurs,
                          int civilstand, int personFlag);

// The outcome of a whole simulation.
struct SimuleringsResultat {
    bool Koert = false;              // the run condition held
    int AntalLinier = 0;             // lines written
    bool SoegningStoppet = false;    // the parcel search of the second mode did not settle
    int StopLinie = -1;              // the line at which it stopped
};

// The most parcel searches of one line before it is given up.
inline constexpr int kMaksParcelSkridt = 64;

// The simulation of share i (its TDekSimulation block). Writes the lines it computes into
// `ud`; leaves it untouched when the run condition does not hold. When the parcel search of a
// line does not settle, that line and the following ones stay zero (Interval 0, which no
// computed line of the second mode has) and the result says so.
SimuleringsResultat BeregnSimulering(int i, TDekSimAvanceOutput& ud, int civilstand,
                                     int personValgt);

}  // namespace lyro::calc
