#pragma once

// The one message that closes a historical download that did not end
// cleanly: why it stopped short, which days it saved, which files saved
// earlier it kept, and that it should be run again. A cut-off download used
// to say each of these in a message box of its own, one after the other.

#include "dialogs.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace download {

class RecordWriter;

// How the download went, beside what the writer saved.
struct DownloadEnding {
    int daysAvailable = 0;
    int daysRead = 0;  // days asked for before it stopped
    bool cancelled = false;
    // Where the connection to the unit went away: a day (from 1), or the
    // table being read ("min/max records"); neither while it stayed.
    int lostDuringDay = 0;
    QString lostDuringTable;
    int unansweredDays = 0;
    QStringList undatedDays;          // the date lines that named no day
    QStringList unansweredTables;     // "min/max records (\"mm\")"
    QStringList damagedTables;        // "min/max records (\"mm\", line 3)"
    QStringList unreadTables;         // "min/max", "interruption": not asked for
    // "Settings changed since the download of 03-07-10: ..."; empty when
    // nothing changed or there was no earlier set-up to compare with.
    QString setupChanges;
};

// The message, or nothing when the download ended cleanly with nothing to say.
// The settings that changed are said either way.
std::optional<dialogs::Message> fDownloadReport(const DownloadEnding &ending, const RecordWriter &writer);

}  // namespace download
