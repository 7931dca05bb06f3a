#pragma once

// A test's own folder: everything the test writes (data folder, settings,
// port table) lives inside it and is removed afterwards.

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

class TestFolder {
public:
    TestFolder();
    ~TestFolder();

    QString path() const { return m_dir.path(); }
    // A path inside the folder.
    QString file(const QString &name) const;
    // The settings file both programs share, inside this folder.
    QString settingsFile() const;
    // The data folder "data/" with its "svdata/" inside; its path, ending in "/".
    QString makeDataFolder() const;
    // The settings of an installation whose company name has been entered.
    static void configureInstallation(const QString &dataPath, const QString &port = QStringLiteral("Com1"));
    // The environment a program started by the test gets: its settings here.
    QProcessEnvironment environment() const;

private:
    QTemporaryDir m_dir;
};
