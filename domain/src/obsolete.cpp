/*
 * Moves the stream past the stored fields of old object classes without keeping their values. Each
 * ReadOwnLayout hands a layout string to the reader in oldlayout.cpp, either one fixed string or
 * the row whose version bands hold the file's version. The strings must match the stored order and
 * types exactly, since a wrong field would shift everything read after it. Where no row matches,
 * nothing is read.
 */
#include "domain/obsolete.h"

#include "domain/oldlayout.h"

namespace lyro {

// The layout tables: per band of file versions, the fields in the notation of ReadOldLayout.

// The fixed asset's first fields (P) and the middle block most versions add (M).
#define LYRO_P "b d d b b d "
// Adjacent literals join into one string. For versions 200-299 the whole comes to 20 doubles, 7
// integers, 6 bytes and 2 strings.
#define LYRO_M "s s i d b 4i 4d 2i 9d "

// The bands do not simply rise: 500-509 shares its layout with 410-449, while 450-499 already has
// the longer one. A plain "from version" test would pick the wrong row.
void TDriftsAnlagOld::ReadOwnLayout(TStrmDskObj& strm) {
    ReadOldLayoutOf(strm,
                    {{{{kEarliestVersion, 199}}, LYRO_P},
                     {{{200, 299}}, LYRO_P LYRO_M "2d 2b d"},
                     {{{300, 359}, {400, 409}}, LYRO_P LYRO_M "3d 2b d"},
                     {{{360, 399}, {410, 449}, {500, 509}}, LYRO_P LYRO_M "3d 2b d b"},
                     {{{450, 499}, {510, 540}, {600, 610}}, LYRO_P LYRO_M "3d 2b d b d i 3d 2b 3d"},
                     {{{541, 599}, {611, kAnyVersion}}, LYRO_P LYRO_M "4d b d i 3d 2b 3d 2i"}});
}
#undef LYRO_P
#undef LYRO_M

void TEjendomOld::ReadOwnLayout(TStrmDskObj& strm) {
    ReadOldLayoutOf(strm, {{{{250, 349}}, "8d"},
                           {{{350, 459}, {500, 524}}, "10d"},
                           {{{460, 499}, {525, 639}}, "10d b 2d 3b"},
                           {{{640, kAnyVersion}}, "4d b 2d 3b"}});
}

// From 250 the second of three integers in a row is a byte, and the last row drops it.
void TBevagelseAnlagOld::ReadOwnLayout(TStrmDskObj& strm) {
    ReadOldLayoutOf(strm, {{{{kEarliestVersion, 199}}, "s"},
                           {{{200, 249}}, "s i 3d 3i d"},
                           {{{250, 349}}, "s i 3d i b i d"},
                           {{{350, 459}, {500, 524}}, "s 3d i b i d"},
                           {{{460, 499}, {525, kAnyVersion}}, "s 3d 2i d"}});
}

void TBevagelseEjendomOld::ReadOwnLayout(TStrmDskObj& strm) {
    // Below 250 nothing (an empty list in place of the first field).
    ReadOldLayoutOf(strm,
                    {{{{250, 639}}, "l 7d 2i b 16d"}, {{{640, kAnyVersion}}, "l 7d i b 13d"}});
}

void TAarligOplAnlagOld::ReadOwnLayout(TStrmDskObj& strm) {
    ReadOldLayoutOf(strm, {{{{kEarliestVersion, 199}}, "3d"}, {{{200, kAnyVersion}}, "d 2b 6d"}});
}

void TAarligOplEjendomOld::ReadOwnLayout(TStrmDskObj& strm) {
    ReadOldLayoutOf(strm, {{{{250, 449}, {500, 509}}, "2d l"},
                           {{{450, 499}, {510, 639}}, "3d l"},
                           {{{640, kAnyVersion}}, "4d l"}});
}

void TAnskafSumUdspecOld::ReadOwnLayout(TStrmDskObj& strm) {
    ReadOldLayoutOf(strm, {{{{250, kAnyVersion}}, "s 3d"}});
}

// Versions 600-609 still have the shorter form, though 540-599 already end in a further "w d".
void TSpecAarligoplObjOld::ReadOwnLayout(TStrmDskObj& strm) {
    ReadOldLayoutOf(strm, {{{{kEarliestVersion, 250}}, "b 3d"},
                           {{{251, 539}, {600, 609}}, "b 4d w d"},
                           {{{540, 599}, {610, kAnyVersion}}, "b 4d w d w d"}});
}

void TFremFortUndSkudPersOld::ReadOwnLayout(TStrmDskObj& strm) {
    ReadOldLayout(strm, "l");
}

// From version 680 no list is stored, so nothing may be read.
void TSalgsRecOld::ReadOwnLayout(TStrmDskObj& strm) {
    ReadOldLayoutOf(strm, {{{{kEarliestVersion, 679}}, "l"}});
}

void TSalgsLinieObjOld::ReadOwnLayout(TStrmDskObj& strm) {
    ReadOldLayout(strm, "l");
}

void TSalgsObjOld::ReadOwnLayout(TStrmDskObj& strm) {
    ReadOldLayout(strm, "6d i");
}

void TPeriodiseringObjOld::ReadOwnLayout(TStrmDskObj& strm) {
    ReadOldLayout(strm, "i s 3b 2i 2b d b");
}

}  // namespace lyro
