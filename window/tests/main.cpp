// The test program of the window base: offscreen Qt with a fresh settings folder for the run.
#include <gtest/gtest.h>

#include <QApplication>

#include "window/testing/modal.h"
#include "window/testing/qttestmain.h"

int main(int argc, char** argv) {
    lyro::testing::QtTestFolder folder;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    lyro::testing::InstallWindowTestListener(folder);
    return RUN_ALL_TESTS();
}
