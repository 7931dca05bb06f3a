#pragma once

// The harmonic capture as one operation of the link, apart from any window:
// the unit's configuration ("rc"), then its capture ("hm"), checked whole
// and undamaged before it may be saved; and the saving of it in the unit
// folder. It asks nothing and shows nothing: what went wrong comes back as
// the message that says it, for the caller to show.

#include "capturefile.h"

#include "dialogs.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace ComHandler {
class Link;
}

namespace harmonics {

struct CaptureReading {
    enum class End {
        Unanswered,  // "rc" or "hm" went unanswered: the input is flushed and the link freed
        Ended,       // the program is ending: nothing more is done
        Refused,     // short or damaged: `problem` says which; nothing may be saved
        Read,        // `config` and kCaptureSamples good `samples`
    };
    End end = End::Unanswered;
    CaptureConfig config;
    QStringList samples;
    std::optional<dialogs::Message> problem;
};

// Reads the capture under one hold of the link.
CaptureReading zReadCapture(ComHandler::Link &link);

// Whether the unit folder holds a file named `name`.
bool fCaptureSaved(const QString &unitFolder, const QString &name);

// The name an unattended download saves a capture under: the dated name
// when it is free, else the timed one, so that a capture saved before is
// never replaced; nothing when both are taken.
std::optional<QString> fUnattendedCaptureName(const QString &unitFolder, const QString &location,
                                              const QDateTime &written);

// Writes the capture as `name` in the unit folder, whole or not at all;
// false with the reason in `error`.
bool zSaveCapture(const QString &unitFolder, const QString &name, const QString &location, const CaptureReading &read,
                  const QDateTime &written, QString *error);

}  // namespace harmonics
