// The test program of the shell's windows: offscreen Qt with a fresh settings folder for the
// run, the program's own application object (so exceptions leaving a slot reach its handler),
// and the window base's prompts put through the message service the tests install.
#include <gtest/gtest.h>

#include "app/ui/messagedlg.h"
#include "app/ui/treeanc.h"
#include "window/testing/modal.h"
#include "window/testing/qttestmain.h"

int main(int argc, char** argv) {
    lyro::testing::QtTestFolder folder;
    lyro::app::TApplication app(argc, argv);
    lyro::app::ShellPrompts prompts;
    lyro::ScopedPort<lyro::WindowPrompts> installPrompts(&prompts);
    ::testing::InitGoogleTest(&argc, argv);
    lyro::testing::InstallWindowTestListener(folder);
    return RUN_ALL_TESTS();
}
