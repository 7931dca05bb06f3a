#pragma once

// Records the outside programs and documents a test's code starts or opens,
// instead of starting them.

#include "launcher.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class RecordingLauncher final : public platform::Launcher {
public:
    struct Start {
        QString program;
        QStringList arguments;
    };

    RecordingLauncher() : m_previous(platform::setLauncher(this)) {}
    ~RecordingLauncher() override { platform::setLauncher(m_previous); }

    bool start(const QString &program, const QStringList &arguments, QString *) override
    {
        starts << Start{program, arguments};
        return true;
    }
    bool openDocument(const QString &path) override
    {
        documents << path;
        return true;
    }
    bool run(const QString &program, const QStringList &arguments, QString *) override
    {
        runs << Start{program, arguments};
        if (whileRunning) whileRunning();
        return true;
    }

    QList<Start> starts;
    QStringList documents;
    QList<Start> runs;
    // Called in place of a run program, to look at the caller meanwhile.
    std::function<void()> whileRunning;

private:
    platform::Launcher *m_previous;
};
