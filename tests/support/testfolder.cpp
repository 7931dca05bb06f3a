/*
 * Gives each test a temporary folder and points QSettings' native user-scope path at its config
 * subfolder, so settings written through the settings layer land there. The destructor points that
 * path back at XDG_CONFIG_HOME, which the test main sets to its own temporary folder.
 * environment() gives started programs the same config folder, and settingsFile() names the file
 * they share.
 */
#include "testfolder.h"

#include "settingsstore.h"

#include <QDir>
#include <QSettings>
#include <gtest/gtest.h>

TestFolder::TestFolder() : m_dir(QDir::tempPath() + QStringLiteral("/zztest-XXXXXX"))
{
    EXPECT_TRUE(m_dir.isValid());
    QDir(path()).mkpath(QStringLiteral("config"));
    // QSettings keeps the folder it found at first use; point it here.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, file(QStringLiteral("config")));
}

TestFolder::~TestFolder()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, qEnvironmentVariable("XDG_CONFIG_HOME"));
}

QString TestFolder::file(const QString &name) const
{
    return QDir(path()).filePath(name);
}

QString TestFolder::settingsFile() const
{
    return file(QStringLiteral("config/%1.conf").arg(QString::fromLatin1(settings::kOrganisation)));
}

QString TestFolder::makeDataFolder() const
{
    QDir(path()).mkpath(QStringLiteral("data/svdata"));
    // The trailing slash survives from the "data/" argument, since filePath keeps it.
    return file(QStringLiteral("data/"));
}

void TestFolder::configureInstallation(const QString &dataPath, const QString &port)
{
    settings::write(QStringLiteral("Data"), QStringLiteral("Utility"), QStringLiteral("North Grid"));
    settings::write(QStringLiteral("Data"), QStringLiteral("Path"), dataPath);
    settings::write(QStringLiteral("Data"), QStringLiteral("Port"), port);
}

QProcessEnvironment TestFolder::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), file(QStringLiteral("config")));
    // A platform already chosen is passed on; otherwise offscreen, so started programs show no
    // windows on screen.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")));
    return env;
}
