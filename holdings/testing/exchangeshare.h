#pragma once
// The share the exchange tests convert, in the core's and the window's tests alike.
#include <string>
#include <vector>

#include "domain/testing/customer_builder.h"

namespace lyro::testing {

// A share of the customer. Person 1: 100 bought at 150 (unit size 100, nominal 10.000).
// Person 2: 40 bought at 120 and a split movement of 5 at 11 (unit size 100). An annual price of
// 160 (2008). Limits of both persons at 31-12-2008 for each ISIN of limitIsins (prices 100 and
// 101), the first share limit's price of person 1 then 155.
inline TAktie& ExchangeShare(TKunde& customer, const std::string& isin,
                             const std::vector<std::string>& limitIsins) {
    ShareOf(customer, isin)
        .Bev(0, Day(2009, 1, 5), 100)
        .Kurs(150)
        .Nominel(10000)
        .Bev(1, Day(2009, 2, 1), 40)
        .Kurs(120)
        .Bev(1, Day(2009, 3, 1), 5)
        .Kurs(11)
        .PostType(ptAktiesplit)
        .AarligUltimo(2008)
        .AarligKurs(160);
    AddGraenser(customer, 2, limitIsins, {Day(2008, 12, 31)});
    customer.GetGraenser().GetAktieGraenseAll(0)->GetAktieGranser(0)->GetGranseObj(0)->GraenseKurs =
        155;
    return *customer.FindAktie(isin);
}

}  // namespace lyro::testing
