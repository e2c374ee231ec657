#pragma once
// Readers of the transfer records the calculation library builds for the sibling programs: one
// NQ record into a new share, investment-certificate or bond record of the NQ block, and the
// general tax figures into the 24 amounts of the tax-program block.
#include "calclib/ro2009_records.h"

namespace lyro {

class TAPAktieObj;
class TAPInvBevisObj;
class TAPObligationObj;
class TASData2SkObj;

// Texts up to their zero byte, the share type's low byte, the 35 amounts in record order and the
// ownership flag.
void DekAktRecToAPAktie(TAPAktieObj& obj, const TDekAktRec& rec);
// Amounts by name (the object keeps the withheld-tax pair before the four untaxed amounts, the
// record after them); IndberettetTilSKAT becomes 1 when the record holds 1, else 2. The last two
// amounts of the record are not read.
void DekInvRecToAPInvBevis(TAPInvBevisObj& obj, const TDekInvRec& rec);
// The bond type is the low byte of OblType; the record's last four amounts are not read.
void DekOblRecToAPObligation(TAPObligationObj& obj, const TDekOblRec& rec);
// Pairs 2 to 14 to the object's person-1 and person-2 amounts of the same tax-form field; the
// first and the tenth pair are not read.
void DekGenerelSkatToData2Sk(TASData2SkObj& obj, const TDekGenerelSkat& rec);

}  // namespace lyro
