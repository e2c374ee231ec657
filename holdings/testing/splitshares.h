#pragma once
// The split tests' share: both persons' movements interleaved, so an index counted among one
// owner's movements differs from the index in the share's whole list.
#include "domain/testing/customer_builder.h"

namespace lyro::testing {

// Person 1 at 10:00 and 12:00 on 10-03-2009 (unit size 100, then 50, voucher "P1-12"), person
// 2's 10:15 and 10:16 between them (then 50, voucher "P2-16").
inline void AddInterleavedMovements(TAktie& share) {
    ShareOf(share).Bev(0, Day(2009, 3, 10, 10, 0), 10);
    ShareOf(share).Bev(1, Day(2009, 3, 10, 10, 15), 10);
    ShareOf(share).Bev(1, Day(2009, 3, 10, 10, 16), 20).Stykstoerrelse(50);
    share.GetBevagelseForPerson(1, 1)->Bilagnr = "P2-16";
    ShareOf(share).Bev(0, Day(2009, 3, 10, 12, 0), 20).Stykstoerrelse(50);
    share.GetBevagelseForPerson(0, 1)->Bilagnr = "P1-12";
}

}  // namespace lyro::testing
