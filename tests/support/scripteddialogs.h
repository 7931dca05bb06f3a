#pragma once

// Answers the programs' dialogs in a test: the test says which dialogs it
// expects, in order, and what to answer. A dialog it did not expect, or one
// it expected that never came, fails the test.

#include "dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

class ScriptedDialogs final : public dialogs::Responder {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // A message box or question with exactly this text.
    ScriptedDialogs &expectMessage(const QString &text, dialogs::Answer answer = dialogs::Answer::Ok);
    // A file or folder dialog of this kind, answered with `path` (empty: cancelled).
    ScriptedDialogs &expectFile(dialogs::FileKind kind, const QString &path);

    // Everything shown so far, in order.
    const QList<dialogs::Message> &messages() const { return m_messages; }
    const QList<dialogs::FileRequest> &fileRequests() const { return m_fileRequests; }
    int beeps() const { return m_beeps; }
    // Fails the test for every expectation not met yet.
    void verify();

    dialogs::Answer message(QWidget *parent, const dialogs::Message &message) override;
    QString file(QWidget *parent, const dialogs::FileRequest &request) override;
    void beep() override { ++m_beeps; }

private:
    struct Expectation {
        bool isFile = false;
        QString text;
        dialogs::Answer answer = dialogs::Answer::Ok;
        dialogs::FileKind kind = dialogs::FileKind::Open;
        QString path;
    };
    QList<Expectation> m_expected;
    QList<dialogs::Message> m_messages;
    QList<dialogs::FileRequest> m_fileRequests;
    int m_beeps = 0;
    dialogs::Responder *m_previous;
};

// What answers a dialog that no test asked for: every dialog fails the test
// that showed it, even a test that installed no ScriptedDialogs. Installed
// by the test programs' main().
class UnexpectedDialogs final : public dialogs::Responder {
public:
    dialogs::Answer message(QWidget *parent, const dialogs::Message &message) override;
    QString file(QWidget *parent, const dialogs::FileRequest &request) override;
    void beep() override {}
};
