#pragma once
// The overview and note check of the share and the bond tests: their scenarios give the same
// overview (2000 at the start, 500 in and 500 out, worth 2020 at the end).
#include <gtest/gtest.h>

#include "calclib/ro2009.h"

namespace lyro::testing {

// The note of one principle.
struct NoteTilfaelde {
    int Princip;
    double Primo, Tilgang, Afgang, Ultimo, KursReg;
};

inline void ForventOversigtOgNote(const TDekOvsKursOvsNomNoteOutput& o, const NoteTilfaelde& t) {
    EXPECT_DOUBLE_EQ(o.OvsNomPrimo, 2000);
    EXPECT_DOUBLE_EQ(o.OvsNomTilgang, 500);
    EXPECT_DOUBLE_EQ(o.OvsNomAfgang, -500);
    EXPECT_DOUBLE_EQ(o.OvsNomUltimo, 2000);
    EXPECT_DOUBLE_EQ(o.OvsKursPrimo, 1960);
    EXPECT_DOUBLE_EQ(o.OvsKursTilgang, 500);
    EXPECT_DOUBLE_EQ(o.OvsKursAfgang, -495);
    EXPECT_DOUBLE_EQ(o.OvsKursUltimo, 2020);
    EXPECT_DOUBLE_EQ(o.OvsKursKursReg, 55);
    EXPECT_NEAR(o.NotePrimo, t.Primo, 1e-9);
    EXPECT_NEAR(o.NoteTilgang, t.Tilgang, 1e-9);
    EXPECT_NEAR(o.NoteAfgang, t.Afgang, 1e-9);
    EXPECT_NEAR(o.NoteUltimo, t.Ultimo, 1e-9);
    EXPECT_NEAR(o.NoteKursReg, t.KursReg, 1e-9);
}

}  // namespace lyro::testing
