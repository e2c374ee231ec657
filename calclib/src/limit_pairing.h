#pragma once
// Pairing of a person's share limit values dated 31 December with the shares' annual rows of
// the same date. The annual pass of the shares runs it with flag 1, the limit control with
// flag 0.
namespace lyro::calc {

// For every share and every limit record of the person with the share's code: each value
// dated 31 December meets the first annual row of the share with that date and owner. A row
// without a price takes the value's price; otherwise the value takes the row's price in DKK
// (0.01 x ValKursUdb x Kurs). A value with no such row keeps its price. With flag 0 the
// record's first value then takes the share's 19 May 1993 price when that is positive and the
// value is dated 19 May 1993.
void ParGraenseOgAarligOpl(int flag, int person);

}  // namespace lyro::calc
