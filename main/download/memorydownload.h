#pragma once

// The memory download as one operation of the link, apart from any window:
// the days the unit holds ("ld"), then its configuration ("rc"), each day's
// listing, the min/max ("mm") and interruption ("bk") tables and the note
// ("nt"), written into the record files, the summary and the unit's set-up
// file; the settings that changed since the unit's previous download are
// said in the outcome's report. It asks the user nothing and shows
// nothing: progress goes to a callback, and what was read, kept and lost
// comes back in the outcome, with the one message that says it, for the
// caller to show.

#include "dialogs.h"
#include "download/downloadreport.h"

#include <QDate>
#include <QString>
#include <atomic>
#include <functional>
#include <optional>

namespace ComHandler {
class Link;
}

namespace download {

// The days the unit holds, or nothing when it did not answer "ld" (the input
// is flushed then).
std::optional<int> fReadDaysAvailable(ComHandler::Link &link);

struct MemoryRequest {
    QString svDataPath;  // ends in "/"
    QString unitFolder;  // the unit's folder inside it; both exist and can be written
    QString unitId;
    QString location;    // as it is stored
    QDate today;
    int daysAvailable = 0;
    bool thenHarmonics = false;  // "All": the bar leaves room for the harmonic capture
};

// One step of the download, as it happens.
struct MemoryProgress {
    enum class Step {
        Day,      // day `day` of `days` (from 1) is asked for
        Date,     // the day's date came: `date`
        Percent,  // the bar of the whole download stands at `percent`
        MinMax,   // the min/max table is asked for; the bar at `percent`
        Blinks,   // the interruption table is asked for; the bar at `percent`
    };
    Step step = Step::Day;
    int day = 0;
    int days = 0;
    QString date;
    int percent = 0;
};

struct MemoryOutcome {
    enum class End {
        Unanswered,   // "rc" went unanswered, or no day came: nothing was written
        BadInterval,  // the unit reports an interval that is not positive: `interval`
        Cancelled,    // stopped before any day came: nothing was written
        Empty,        // the unit holds no day
        Finished,     // days were written (see the rest)
        Ended,        // the program is ending: stopped at once, nothing more written
    };
    End end = End::Unanswered;
    QString interval;      // the unit's reply for its interval
    bool complete = false;  // every day and table came whole, undamaged, and was written
    bool written = false;   // every file it came to was put in place
    int completePercent = 0;  // the bar of a complete download: full, or where the capture of "All" takes over
    DownloadEnding ending;
    std::optional<dialogs::Message> report;  // the message that closes a download that did not end cleanly
};

// Runs the download; `stop` raised ends it after the day in progress, without
// the tables.
MemoryOutcome zDownloadMemory(ComHandler::Link &link, const MemoryRequest &request,
                              const std::function<void(const MemoryProgress &)> &progress,
                              const std::atomic<bool> &stop);

}  // namespace download
