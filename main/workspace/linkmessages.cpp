/*
 * Turns link and folder failures from ComHandler into message boxes: each function calls its
 * ComHandler namesake, shows dialogs::inform when that fails, and returns its result.
 */
#include "linkmessages.h"

#include "dialogs.h"
#include "link/ComHandler.h"

namespace workspace {

void zCommError(QWidget *parent, ComHandler::Link &link)
{
    zSayCommError(parent);
    // The message is shown before the link is recovered.
    ComHandler::zRecoverLink(link);
}

void zSayCommError(QWidget *parent)
{
    dialogs::inform(parent, QStringLiteral("Communications Error"));
}

bool zWhenLinkFree(ComHandler::Link &link, QObject *context, const std::function<void()> &action)
{
    if (ComHandler::zWhenLinkFree(link, context, action)) return true;
    dialogs::inform(nullptr, QStringLiteral("The unit is busy with another window.  Try again in a moment."));
    return false;
}

bool zOpenPort(ComHandler::Link &link, const QString &portText)
{
    QString problem;
    if (ComHandler::zOpenPort(link, portText, &problem)) return true;
    // A failure with no reason text shows no message.
    if (!problem.isEmpty()) dialogs::inform(nullptr, problem);
    return false;
}

bool fMakePath(QWidget *parent, const QString &path)
{
    QString problem;
    if (ComHandler::fMakePath(path, &problem)) return true;
    dialogs::inform(parent, problem, {}, dialogs::Icon::Critical);
    return false;
}

}  // namespace workspace
