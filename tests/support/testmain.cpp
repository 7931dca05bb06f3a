// main() of every test program: offscreen windows unless a display is asked
// for, settings and runtime files inside a temporary folder, one QApplication.

#include "scripteddialogs.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Test discovery runs this program at build time too: nothing it does may
    // reach the user's own settings.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/zztest-XXXXXX"));
    QDir(home.path()).mkpath(QStringLiteral("config"));
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (home.path() + QStringLiteral("/runtime")).toLocal8Bit());

    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    UnexpectedDialogs unexpected;
    dialogs::setResponder(&unexpected);
    return RUN_ALL_TESTS();
}
