#pragma once

// Answers every dialog OK and keeps its text, for runs whose messages depend
// on where faults fall (the line's, a kill's, a full disk's).

#include "dialogs.h"

#include <QStringList>

class RecordedDialogs final : public dialogs::Responder {
public:
    RecordedDialogs() : m_previous(dialogs::setResponder(this)) {}
    ~RecordedDialogs() override { dialogs::setResponder(m_previous); }
    RecordedDialogs(const RecordedDialogs &) = delete;
    RecordedDialogs &operator=(const RecordedDialogs &) = delete;

    dialogs::Answer message(QWidget *, const dialogs::Message &message) override
    {
        texts << message.text;
        return dialogs::Answer::Ok;
    }
    QString file(QWidget *, const dialogs::FileRequest &) override { return {}; }
    void beep() override {}
    QStringList texts;

private:
    dialogs::Responder *m_previous;
};
