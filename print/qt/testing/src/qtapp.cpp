// The one application object of the Qt tests.
#include "print/qt/testing/qtapp.h"

#include <QApplication>

namespace lyro::testing {

void EnsureQtApp() {
    if (QApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "lyro_print_qt_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own globals (input devices made by QTest's key events)
    // may already be gone.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

}  // namespace lyro::testing
