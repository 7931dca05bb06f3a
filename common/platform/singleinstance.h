#pragma once

// One running copy of a program per user and key. The first start serves a
// local socket in the user's runtime folder; a later start with the same key
// asks that copy to bring its window to the front and ends, so two copies
// never work on (and save over) the same state files.

#include <QPointer>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;
class QWidget;

namespace platform {

class SingleInstance {
public:
    // `program` begins the socket's name; `key` tells apart the copies that
    // may run side by side (another settings store, another folder).
    SingleInstance(const QString &program, const QString &key);
    ~SingleInstance();

    enum class Start {
        First,           // no other copy runs: this one now answers later starts
        BroughtForward,  // a copy runs and has brought its window to the front
        NoAnswer,        // a copy runs but did not answer
    };
    Start claim();

    // The window a later start brings to the front.
    void setWindow(QWidget *window) { m_window = window; }

private:
    void zAnswer();
    Start fAskRunningCopy();

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
    QPointer<QWidget> m_window;
};

}  // namespace platform
