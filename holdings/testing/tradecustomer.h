#pragma once
// The trade customer: the papers the trade sheets and the trade panels are shown on, in the
// core's and the window's tests alike.
#include <string>

#include "domain/testing/customer_builder.h"

namespace lyro::testing {

inline const std::string kTradeIsinA = "DK0010274414";
inline const std::string kTradeIsinB = "DK0060036994";
inline const std::string kTradeIsinBond = "DK0009923138";

// The trade customer's papers, added to the customer. Share A (listed): person 1's purchases
// of 10 on 01-03-2005 and of 2.5 on 02-04-2006 at 14:05, person 2's of 7 on 01-01-2007; share B
// (listed): person 2's purchase of 5 on 01-01-2005; all at 150, unit size 100. The bond (4.5 %,
// term date 01-01): person 1's 25,000 bought at 99 on 01-02-2009, value date two days later.
inline void FillTradeCustomer(TKunde& customer) {
    ShareOf(customer, kTradeIsinA)
        .Noteret(nsNoteret)
        .Bev(0, Day(2005, 3, 1), 10)
        .Nominel(10 * 100)
        .Kurs(150)
        .Bev(0, Day(2006, 4, 2) + (14 * 60 + 5) / 1440.0, 2.5)
        .Nominel(2.5 * 100)
        .Kurs(150)
        .Bev(1, Day(2007, 1, 1), 7)
        .Nominel(7 * 100)
        .Kurs(150);
    ShareOf(customer, kTradeIsinB)
        .Noteret(nsNoteret)
        .Bev(1, Day(2005, 1, 1), 5)
        .Nominel(5 * 100)
        .Kurs(150);
    TObligation& bond = BondOf(customer, kTradeIsinBond)
                            .Terminsdato(Day(1900, 1, 1))
                            .Bev(0, Day(2009, 2, 1), 25000)
                            .Valoerdato(Day(2009, 2, 1) + 2)
                            .Kurs(99);
    bond.RenteSats = 4.5;
}

}  // namespace lyro::testing
