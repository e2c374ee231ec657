#include "domain/obsolete.h"

#include "domain/oldlayout.h"

namespace lyro {

// The layout tables: per band of file versions, the fields in the notation of ReadOldLayout.

void TAnskafSumUdspecOld::ReadOwnLayout(TStrmDskObj& strm) {
    ReadOldLayoutOf(strm, {{{{250, kAnyVersion}}, "s 3d"}});
}

void TSpecAarligoplObjOld::ReadOwnLayout(TStrmDskObj& strm) {
    ReadOldLayoutOf(strm, {{{{kEarliestVersion, 250}}, "b 3d"},
                           {{{251, 539}, {600, 609}}, "b 4d w d"},
                           {{{540, 599}, {610, kAnyVersion}}, "b 4d w d w d"}});
}

void TFremFortUndSkudPersOld::ReadOwnLayout(TStrmDskObj& strm) { ReadOldLayout(strm, "l"); }

void TSalgsRecOld::ReadOwnLayout(TStrmDskObj& strm) {
    ReadOldLayoutOf(strm, {{{{kEarliestVersion, 679}}, "l"}});
}

void TSalgsLinieObjOld::ReadOwnLayout(TStrmDskObj& strm) { ReadOldLayout(strm, "l"); }

void TSalgsObjOld::ReadOwnLayout(TStrmDskObj& strm) { ReadOldLayout(strm, "6d i"); }

void TPeriodiseringObjOld::ReadOwnLayout(TStrmDskObj& strm) {
    ReadOldLayout(strm, "i s 3b 2i 2b d b");
}

}  // namespace lyro
