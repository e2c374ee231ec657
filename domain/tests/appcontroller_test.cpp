/*
 * Checks the controller's list of active forms, which has the newest in front and holds ten at
 * most. Adding a listed form again gives a second entry and pushes out the oldest; removing it
 * takes both entries, leaving 10 - 2 = 8. Removing an unlisted form changes nothing.
 */
#include "domain/appcontroller.h"

#include <gtest/gtest.h>

namespace lyro {
namespace {

TEST(AppController, ActiveFormsKeepTheTenNewest) {
    TAppController c;
    int forms[12];
    for (int i = 0; i < 11; ++i) c.AddActiveForm(&forms[i]);
    ASSERT_EQ(c.ActiveForms().size(), 10u);
    EXPECT_EQ(c.ActiveForms().front(), &forms[10]);
    EXPECT_EQ(c.ActiveForms().back(), &forms[1]);  // the first activated fell off

    c.AddActiveForm(&forms[5]);  // already listed: listed twice
    EXPECT_EQ(c.ActiveForms().front(), &forms[5]);
    EXPECT_EQ(std::count(c.ActiveForms().begin(), c.ActiveForms().end(), &forms[5]), 2);
    c.RemoveActiveForm(&forms[5]);
    EXPECT_EQ(std::count(c.ActiveForms().begin(), c.ActiveForms().end(), &forms[5]), 0);
    EXPECT_EQ(c.ActiveForms().size(), 8u);
    c.RemoveActiveForm(&forms[11]);  // never listed
    EXPECT_EQ(c.ActiveForms().size(), 8u);
}

}  // namespace
}  // namespace lyro
