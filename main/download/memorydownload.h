#pragma once

// The memory download as one operation of the link, apart from any window:
// the days the unit holds ("ld"), then its configuration ("rc"), each day's
// listing, the min/max ("mm") and interruption ("bk") tables, written into
// the record files and the summary. It asks the user nothing and shows
// nothing: progress goes to a callback, and what was read, kept and lost
// comes back in the outcome, for the caller to say.

#include "download/recordwriter.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>

namespace platform {
class SerialLine;
}

namespace download {

// The days the unit holds, or nothing when it did not answer "ld" (the input
// is flushed then).
std::optional<int> fReadDaysAvailable(platform::SerialLine &port);

struct MemoryRequest {
    QString svDataPath;  // ends in "/"
    QString unitFolder;  // the unit's folder inside it; both exist and can be written
    QString unitId;
    QString location;    // as it is stored
    QDate today;
    int daysAvailable = 0;
};

// One step of the download, as it happens.
struct MemoryProgress {
    enum class Step {
        Day,      // day `day` of `days` (from 1) is asked for
        Date,     // the day's date came: `date`
        Percent,  // `percent` of the day's records came
        MinMax,   // the min/max table is asked for
        Blinks,   // the interruption table is asked for
    };
    Step step = Step::Day;
    int day = 0;
    int days = 0;
    QString date;
    double percent = 0;
};

struct MemoryOutcome {
    enum class End {
        Unanswered,   // "rc" went unanswered, or no day did: nothing was written
        BadInterval,  // the unit reports an interval that is not positive: `interval`
        Cancelled,    // stopped before any day came: nothing was written
        Empty,        // the unit holds no day
        Finished,     // days were written (see the rest)
        Ended,        // the program is ending: stopped at once, nothing more written
    };
    End end = End::Unanswered;
    QString interval;  // the unit's reply for its interval
    bool cancelled = false;
    bool whole = false;    // every day and table came whole
    bool written = false;  // every file could be written
    int daysRead = 0;
    int unansweredDays = 0;          // not even the date line came
    QStringList undatedDays;         // first lines that held no date
    QStringList unansweredQueries;   // 'min/max records ("mm")' ...
    QStringList damagedTables;       // 'min/max records ("mm", cut off after line 3)' ...
    QStringList problems;            // files that could not be written
    QStringList keptFiles;           // saved files kept as they held more
    QList<RecordWriter::DamagedDay> damagedDays;
    QStringList unnamedDays;
};

// Runs the download; `stop` raised ends it after the day in progress, without
// the tables.
MemoryOutcome zDownloadMemory(platform::SerialLine &port, const MemoryRequest &request,
                              const std::function<void(const MemoryProgress &)> &progress,
                              const std::atomic<bool> &stop);

}  // namespace download
