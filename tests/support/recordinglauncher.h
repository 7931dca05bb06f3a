#pragma once

// Records the outside programs and documents a test's code starts or opens,
// instead of starting them.

#include "launcher.h"

#include <QList>
#include <QString>
#include <QStringList>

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

    QList<Start> starts;
    QStringList documents;

private:
    platform::Launcher *m_previous;
};
