/*
 * Implements the dialog responder tests install: the constructor puts this object in place of the
 * previous responder, and the destructor checks leftover expectations before restoring it. Message
 * and file expectations share one queue, so a test must script them in the order the code shows
 * them. Each dialog is recorded first, then matched against the queue's front only. A mismatch
 * fails the test through refuseMessage or refuseFile, the same helpers UnexpectedDialogs uses for
 * every dialog.
 */
#include "scripteddialogs.h"

#include <gtest/gtest.h>

ScriptedDialogs::ScriptedDialogs() : m_previous(dialogs::setResponder(this)) {}

ScriptedDialogs::~ScriptedDialogs()
{
    // Unmet expectations fail the test when the object goes out of scope, before the previous
    // responder returns.
    verify();
    dialogs::setResponder(m_previous);
}

ScriptedDialogs &ScriptedDialogs::expectMessage(const QString &text, dialogs::Answer answer)
{
    Expectation e;
    e.text = text;
    e.answer = answer;
    m_expected << e;
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectFile(dialogs::FileKind kind, const QString &path)
{
    Expectation e;
    e.isFile = true;
    e.kind = kind;
    e.path = path;
    m_expected << e;
    return *this;
}

void ScriptedDialogs::verify()
{
    for (const Expectation &e : m_expected)
        ADD_FAILURE() << "expected dialog never shown: " << (e.isFile ? "file dialog" : e.text.toStdString());
    m_expected.clear();
}

namespace {

dialogs::Answer refuseMessage(const dialogs::Message &message)
{
    ADD_FAILURE() << "unexpected message box: \"" << message.text.toStdString() << "\"";
    // A refused question gets No, any other button set gets Cancel, so the code is never told Ok
    // or Yes by accident.
    return message.buttons == dialogs::Buttons::YesNo ? dialogs::Answer::No : dialogs::Answer::Cancel;
}

QString refuseFile(const dialogs::FileRequest &request)
{
    ADD_FAILURE() << "unexpected file dialog: \"" << request.title.toStdString() << "\"";
    return {};
}

}  // namespace

dialogs::Answer ScriptedDialogs::message(QWidget *, const dialogs::Message &message)
{
    m_messages << message;
    // Only the front expectation can match: a file expectation at the front, or different text,
    // refuses this message and leaves the queue as it was, so verify reports that expectation
    // later.
    if (m_expected.isEmpty() || m_expected.front().isFile || m_expected.front().text != message.text)
        return refuseMessage(message);
    return m_expected.takeFirst().answer;
}

QString ScriptedDialogs::file(QWidget *, const dialogs::FileRequest &request)
{
    m_fileRequests << request;
    if (m_expected.isEmpty() || !m_expected.front().isFile || m_expected.front().kind != request.kind)
        return refuseFile(request);
    return m_expected.takeFirst().path;
}

dialogs::Answer UnexpectedDialogs::message(QWidget *, const dialogs::Message &message)
{
    return refuseMessage(message);
}

QString UnexpectedDialogs::file(QWidget *, const dialogs::FileRequest &request)
{
    return refuseFile(request);
}
