#pragma once
// The simulated sale of one share by one person: a planned disposal is appended to the share,
// the share gain engine runs over that share alone, and the gain of the planned sale is read
// back; twenty variants give the twenty lines of the simulation window.
#include <array>
#include <cstdint>
#include <vector>

#include "calclib/src/cycle_memory.h"
#include "calclib/src/globals.h"

namespace lyro::calc {

// The figures of one engine run with a simulated disposal.
struct SimuleretSalg {
    double Avance = 0;       // 0.01 x NomSalg x Kurs - AnskfSum - Nedslag of the summary line
    double AnskfSum = 0;     // of the summary line
    int MatchedeLinier = 0;  // lines after the summary line
    double SidsteLinieAnskfSum = 0;  // the last matched line
    double SidsteLinieKurs = 0;
    double SidsteLinieNomSalg = 0;
};

// Appends a disposal of `nominel` at `kurs` (per 100 nominal) dated SimDato for person p to
// share i, runs the gain engine over share i and removes the disposal again.
SimuleretSalg SimulerSalg(TAktieAll& a, int i, int person, double nominel, double kurs,
                          int civilstand, int personFlag);

// The parcel table of the second mode: v(a) the nominal sold while the sale still includes
// parcel a, r(a) the acquisition price per 100 of the last parcel used, C(a) the acquisition
// sum of the sale without that parcel. v has one entry more than r and C; its last entry is 0.
struct ParcelTabel {
    CycleVector<double> v, r, C;
    int Antal() const { return static_cast<int>(r.size()); }
    // The last parcel a with f <= v(a); 0 when f exceeds the whole holding.
    int Find(double f) const;
    // The price per 100 that gives gain G when selling f, the sale reaching parcel F.
    double Kurs(int F, double f, double G) const;
};

// The most parcel changes of one quantity search before it is given up.
inline constexpr int kMaksParcelSkridt = 64;

// The quantity f that gives gain G at price `kurs`, starting from parcel F: f is computed for
// the parcel, the parcel found again for f, and so on until the parcel no longer changes.
// Returns false when that does not happen within kMaksParcelSkridt steps or f is not a
// finite number; F and f then hold the last step.
bool FindMaengde(ParcelTabel& t, int& F, double kurs, double G, double& f);

// The outcome of a whole simulation.
struct SimuleringsResultat {
    bool Koert = false;            // the run condition held
    int AntalLinier = 0;           // lines written
    bool SoegningStoppet = false;  // the parcel search of the second mode did not settle
    int StopLinie = -1;            // the line at which it stopped
};

// The simulation of share i (its TDekSimulation block). Writes the lines it computes into
// `ud`; leaves it untouched when the run condition does not hold. When the parcel search of a
// line does not settle, that line and the following ones stay zero (Interval 0, which no
// computed line of the second mode has) and the result says so.
SimuleringsResultat BeregnSimulering(int i, TDekSimAvanceOutput& ud, int civilstand,
                                     int personValgt);

}  // namespace lyro::calc
