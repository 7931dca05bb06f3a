#include "download/memorydownload.h"

#include "config/configreading.h"
#include "download/downloadprogress.h"
#include "download/recordwriter.h"
#include "download/replytables.h"
#include "download/setupchanges.h"
#include "eventwait.h"
#include "harmonics/capturefile.h"
#include "link/ComHandler.h"
#include "numbertext.h"
#include "rounding.h"
#include "serialline.h"

namespace download {

using namespace ComHandler;

std::optional<int> fReadDaysAvailable(ComHandler::Link &link)
{
    LinkHold hold(link);
    zFlushInput(link);
    QStringList reply;
    if (fQuery(link, QStringLiteral("ld"), 1, reply) == 1) return conv::int16Value(reply[0]);
    zRecoverLink(link);
    return std::nullopt;
}

namespace {

// Where the line cut off a table's reply, for the message.
QString fCutOff(int linesReceived)
{
    return linesReceived == 0 ? QStringLiteral("cut off before its first line")
                              : QStringLiteral("cut off after line %1").arg(linesReceived);
}

// Reads one table twice and writes it when it came whole, alike and
// undamaged; otherwise notes why it was not.
void zReadTable(ComHandler::Link &link, const QString &command, const TableShape &shape, const QString &what,
                RecordWriter &writer, void (RecordWriter::*stuff)(const QStringList &, int), DownloadEnding &ending)
{
    const TableReading reading = fReadTable(link, command, shape);
    if (platform::programEnding()) return;
    if (!link.line().isOpen()) {
        ending.lostDuringTable = what;
        return;
    }
    const QString name = QStringLiteral("%1 (\"%2\"").arg(what, command);
    using Outcome = TableReading::Outcome;
    switch (reading.outcome) {
    case Outcome::Whole: (writer.*stuff)(reading.lines, reading.count); break;
    case Outcome::Unanswered: ending.unansweredTables << name + QLatin1Char(')'); break;
    case Outcome::CutOff: ending.damagedTables << name + QStringLiteral(", %1)").arg(fCutOff(reading.count)); break;
    case Outcome::Damaged: ending.damagedTables << name + QStringLiteral(", line %1)").arg(reading.line); break;
    case Outcome::Differed:
        ending.damagedTables << name + QStringLiteral(", read twice with line %1 differing)").arg(reading.line);
        break;
    }
}

// The unit's note, or nothing when it did not answer.
std::optional<QString> fReadNote(ComHandler::Link &link)
{
    zFlushInput(link);
    QStringList reply;
    if (fQuery(link, QStringLiteral("nt"), 1, reply) == 1) return reply[0];
    zFlushInput(link);
    return std::nullopt;
}

}  // namespace

MemoryOutcome zDownloadMemory(ComHandler::Link &link, const MemoryRequest &request,
                              const std::function<void(const MemoryProgress &)> &progress,
                              const std::atomic<bool> &stop)
{
    const auto report = [&](const MemoryProgress &step) {
        if (progress) progress(step);
    };
    MemoryOutcome outcome;
    LinkHold hold(link);
    QStringList config;
    if (fQuery(link, QStringLiteral("rc"), config::kConfigLines, config) != config::kConfigLines) {
        zRecoverLink(link);
        return outcome;
    }
    DownloadValues values;
    values.recordBytes = conv::int16Value(config[1]);
    values.configCode = conv::int16Value(config[5]);
    values.intervalMinutes = conv::int16Value(config[2]);
    values.firmwareVersion = static_cast<float>(conv::numericValue(config[10]));
    link.firmwareVersion = values.firmwareVersion;
    if (values.intervalMinutes <= 0) {
        outcome.end = MemoryOutcome::End::BadInterval;
        outcome.interval = config[2];
        return outcome;
    }

    RecordWriter writer(request.svDataPath, request.unitFolder, request.unitId, request.location, values,
                        request.today);
    writer.beginSummary();

    const int days = request.daysAvailable;
    const int expectedLines = conv::toInt16(1440.0 / values.intervalMinutes).value_or(1440);
    // The unit says how many days it holds and, by its interval, how many
    // records a whole day has; each table is read twice.
    DownloadProgress bar;
    for (int day = 0; day < days; ++day) bar.addStep(expectedLines);
    const int minMaxStep = bar.steps();
    bar.addStep(2 * kMinMaxTable.lines);
    const int blinksStep = bar.steps();
    bar.addStep(2 * kInterruptionTable.lines);
    const int tablesEnd = bar.steps();
    if (request.thenHarmonics) bar.addStep(harmonics::kCaptureSamples);
    const auto showPercent = [&](int step, double fraction) {
        report({MemoryProgress::Step::Percent, 0, days, {}, bar.percentAt(step, fraction)});
    };

    int currentDay = 0;
    const ListingView view{
        [&](const QString &date) { report({MemoryProgress::Step::Date, currentDay + 1, days, date, 0}); },
        [&](double percent) { showPercent(currentDay, percent / 100.0); }};
    DownloadEnding &ending = outcome.ending;
    ending.daysAvailable = days;
    bool dataFound = false;
    for (int day = 0; day < days && !stop; ++day) {
        currentDay = day;
        report({MemoryProgress::Step::Day, day + 1, days, {}, 0});
        QStringList block;
        const int count = fReadListing(link, QStringLiteral("hi ") + QString::number(day), expectedLines, block, view);
        // Exit: the day in progress is cut short and nothing more is written.
        if (platform::programEnding()) {
            outcome.end = MemoryOutcome::End::Ended;
            return outcome;
        }
        ++ending.daysRead;
        if (count != 0) {
            writer.zStuffHist(block, count);
            dataFound = true;
        }
        // A device that went away (unplugged) is closed: nothing more can come.
        if (!link.line().isOpen()) {
            ending.lostDuringDay = day + 1;
            break;
        }
        // Not even the date line came: the unit stopped answering, which is
        // not the same as an empty memory.
        if (count == 0 && block.value(0).isEmpty())
            ++ending.unansweredDays;
        else if (count == 0 && !block.value(0).startsWith(QLatin1Char('@')))
            ending.undatedDays << block.value(0);
        showPercent(day + 1, 0.0);
    }
    ending.cancelled = stop;

    if (!dataFound) {
        writer.discardSummary();
        if (ending.cancelled)
            outcome.end = MemoryOutcome::End::Cancelled;
        else if (ending.unansweredDays > 0 || ending.lostDuringDay > 0)
            zRecoverLink(link);
        else
            outcome.end = MemoryOutcome::End::Empty;
        return outcome;
    }

    // A stopped download reads no min/max or interruption records: the files
    // of an earlier download today stay as they are. A table is written only
    // when it came whole, twice alike and undamaged: the earlier file is
    // better than a wrong one.
    const bool stopped = ending.cancelled || ending.lostDuringDay > 0;
    if (stopped) {
        ending.unreadTables << QStringLiteral("min/max") << QStringLiteral("interruption");
    } else {
        report({MemoryProgress::Step::MinMax, 0, days, {}, bar.percentAt(minMaxStep, 0.0)});
        zReadTable(link, QStringLiteral("mm"), kMinMaxTable, QStringLiteral("min/max records"), writer,
                   &RecordWriter::zStuffMinMax, ending);
        if (platform::programEnding()) {
            outcome.end = MemoryOutcome::End::Ended;
            return outcome;
        }
        if (!ending.lostDuringTable.isEmpty()) {
            ending.unreadTables << QStringLiteral("interruption");
        } else {
            report({MemoryProgress::Step::Blinks, 0, days, {}, bar.percentAt(blinksStep, 0.0)});
            zReadTable(link, QStringLiteral("bk"), kInterruptionTable, QStringLiteral("interruption records"), writer,
                       &RecordWriter::zStuffBlinks, ending);
            if (platform::programEnding()) {
                outcome.end = MemoryOutcome::End::Ended;
                return outcome;
            }
        }
    }

    // The set-up as this download read it: the "rc" reply from its start and
    // the note, asked for last so that everything before it goes as it always
    // has; not asked of a unit that stopped answering or after a stop.
    records::UnitSetup setup{request.location, request.today, request.unitId, config, std::nullopt};
    if (!stopped && ending.lostDuringTable.isEmpty() && ending.unansweredTables.isEmpty() && link.line().isOpen()) {
        setup.note = fReadNote(link);
        if (platform::programEnding()) {
            outcome.end = MemoryOutcome::End::Ended;
            return outcome;
        }
    }
    const auto previous = fPreviousSetup(request.unitFolder, request.today);
    writer.zStuffSetup(setup);
    if (const auto notice = fSetupChangeNotice(previous, setup)) ending.setupChanges = *notice;

    outcome.end = MemoryOutcome::End::Finished;
    const bool whole = !stopped && ending.lostDuringTable.isEmpty() && ending.unansweredDays == 0 &&
                       ending.unansweredTables.isEmpty() && ending.damagedTables.isEmpty();
    const bool written = whole ? writer.finishSummary() : writer.finishPartialSummary();
    const bool damaged =
        !writer.damagedDays().isEmpty() || !writer.unnamedDays().isEmpty() || !ending.undatedDays.isEmpty();
    outcome.written = written;
    outcome.complete = whole && written && !damaged;
    outcome.completePercent = bar.percentAt(tablesEnd, 0.0);
    outcome.report = fDownloadReport(ending, writer);
    return outcome;
}

}  // namespace download
