// The test program of the print windows and Qt backends: a fresh settings folder for the run;
// the application object is made on first use (EnsureQtApp).
#include <gtest/gtest.h>

#include "window/testing/modal.h"
#include "window/testing/qttestmain.h"

int main(int argc, char** argv) {
    lyro::testing::QtTestFolder folder;
    ::testing::InitGoogleTest(&argc, argv);
    lyro::testing::InstallWindowTestListener(folder);
    return RUN_ALL_TESTS();
}
