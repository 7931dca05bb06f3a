#pragma once

// What the windows say when the link or a folder lets them down. The logic
// underneath only reports it: the sentences and the message boxes are here.

#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace ComHandler {
class Link;
}

namespace workspace {

// "Communications Error", then the input is flushed and the link freed.
void zCommError(QWidget *parent, ComHandler::Link &link);
// "Communications Error" after an exchange that has freed the link itself.
void zSayCommError(QWidget *parent);

// Runs `action` when the link is free, or once the identity check or a live
// poll has ended; when another window's exchange holds the link, says so and
// returns false.
bool zWhenLinkFree(ComHandler::Link &link, QObject *context, const std::function<void()> &action);

// Opens the port named by a text such as "Com3:9600"; a failure says "Error
// Opening Port" and why.
bool zOpenPort(ComHandler::Link &link, const QString &portText);

// Creates every missing folder of the path; a failure says why.
bool fMakePath(QWidget *parent, const QString &path);

}  // namespace workspace
