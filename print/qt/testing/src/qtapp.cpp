// The one application object of the Qt tests and the tests' output folders.
#include "print/qt/testing/qtapp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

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

namespace {

// The running test's name as a file name: "Suite.Name" with anything else made "_".
QString TestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString name = info ? QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') +
                              QString::fromUtf8(info->name())
                        : QStringLiteral("lyro-print");
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('.')) c = QLatin1Char('_');
    return name;
}

QString FolderTemplate() {
    const QString keep = qEnvironmentVariable("LYRO_PRINT_SHOTS");
    if (keep.isEmpty()) return QDir::tempPath() + "/lyro-print-XXXXXX";
    QDir().mkpath(keep);
    return keep + QLatin1Char('/') + TestName() + "-XXXXXX";
}

}  // namespace

OutputFolder::OutputFolder() : dir_(FolderTemplate()) {
    if (!qEnvironmentVariableIsEmpty("LYRO_PRINT_SHOTS")) dir_.setAutoRemove(false);
}

}  // namespace lyro::testing
