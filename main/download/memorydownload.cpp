#include "download/memorydownload.h"

#include "download/replytables.h"
#include "eventwait.h"
#include "link/ComHandler.h"
#include "numbertext.h"
#include "rounding.h"

namespace download {

using namespace ComHandler;

std::optional<int> fReadDaysAvailable(platform::SerialLine &port)
{
    LinkHold hold;
    zFlushInput(port);
    QStringList reply;
    if (fQuery(port, QStringLiteral("ld"), 1, reply) == 1) return conv::int16Value(reply[0]);
    zFlushInput(port);
    return std::nullopt;
}

namespace {

// Where the line cut off a table's reply, for the outcome.
QString fCutOff(int linesReceived)
{
    return linesReceived == 0 ? QStringLiteral("cut off before its first line")
                              : QStringLiteral("cut off after line %1").arg(linesReceived);
}

// Reads one table twice and writes it when it came whole, alike and
// undamaged; otherwise notes why it was not.
void zReadTable(platform::SerialLine &port, const QString &command, const TableShape &shape, const QString &what,
                RecordWriter &writer, void (RecordWriter::*stuff)(const QStringList &, int), MemoryOutcome &outcome)
{
    const TableReading reading = fReadTable(port, command, shape);
    if (platform::programEnding()) return;
    const QString name = QStringLiteral("%1 (\"%2\"").arg(what, command);
    using Outcome = TableReading::Outcome;
    switch (reading.outcome) {
    case Outcome::Whole: (writer.*stuff)(reading.lines, reading.count); break;
    case Outcome::Unanswered: outcome.unansweredQueries << name + QLatin1Char(')'); break;
    case Outcome::CutOff: outcome.damagedTables << name + QStringLiteral(", %1)").arg(fCutOff(reading.count)); break;
    case Outcome::Damaged: outcome.damagedTables << name + QStringLiteral(", line %1)").arg(reading.line); break;
    case Outcome::Differed:
        outcome.damagedTables << name + QStringLiteral(", read twice with line %1 differing)").arg(reading.line);
        break;
    }
}

}  // namespace

MemoryOutcome zDownloadMemory(platform::SerialLine &port, const MemoryRequest &request,
                              const std::function<void(const MemoryProgress &)> &progress,
                              const std::atomic<bool> &stop)
{
    const auto report = [&](const MemoryProgress &step) {
        if (progress) progress(step);
    };
    MemoryOutcome outcome;
    LinkHold hold;
    QStringList config;
    if (fQuery(port, QStringLiteral("rc"), 11, config) != 11) {
        zFlushInput(port);
        return outcome;
    }
    DownloadValues values;
    values.recordBytes = conv::int16Value(config[1]);
    values.configCode = conv::int16Value(config[5]);
    values.intervalMinutes = conv::int16Value(config[2]);
    values.firmwareVersion = static_cast<float>(conv::numericValue(config[10]));
    FirmwareVersion = values.firmwareVersion;
    if (values.intervalMinutes <= 0) {
        outcome.end = MemoryOutcome::End::BadInterval;
        outcome.interval = config[2];
        return outcome;
    }

    RecordWriter writer(request.svDataPath, request.unitFolder, request.unitId, request.location, values,
                        request.today);
    writer.beginSummary();

    const int expectedLines = conv::toInt16(1440.0 / values.intervalMinutes).value_or(1440);
    const int days = request.daysAvailable;
    int day = 0;
    const ListingView view{
        [&](const QString &date) { report({MemoryProgress::Step::Date, day + 1, days, date, 0}); },
        [&](double percent) { report({MemoryProgress::Step::Percent, day + 1, days, {}, percent}); }};
    bool dataFound = false;
    for (; day < days && !stop; ++day) {
        report({MemoryProgress::Step::Day, day + 1, days, {}, 0});
        QStringList block;
        const int count = fReadListing(port, QStringLiteral("hi ") + QString::number(day), expectedLines, block, view);
        // Exit: the day in progress is cut short and nothing more is written.
        if (platform::programEnding()) {
            outcome.end = MemoryOutcome::End::Ended;
            return outcome;
        }
        ++outcome.daysRead;
        if (count != 0) {
            writer.zStuffHist(block, count);
            dataFound = true;
        } else if (block.value(0).isEmpty()) {
            // Not even the date line came: the unit stopped answering, which
            // is not the same as an empty memory.
            ++outcome.unansweredDays;
        } else if (!block.value(0).startsWith(QLatin1Char('@'))) {
            outcome.undatedDays << block.value(0);
        }
    }
    outcome.cancelled = stop;

    if (!dataFound) {
        writer.discardSummary();
        if (outcome.cancelled)
            outcome.end = MemoryOutcome::End::Cancelled;
        else if (outcome.unansweredDays > 0)
            zFlushInput(port);
        else
            outcome.end = MemoryOutcome::End::Empty;
        return outcome;
    }

    // A stopped download reads no min/max or interruption records: the files
    // of an earlier download today stay as they are. A damaged table is not
    // saved either: the earlier file is better than a wrong one.
    if (!outcome.cancelled) {
        report({MemoryProgress::Step::MinMax, 0, days, {}, 0});
        zReadTable(port, QStringLiteral("mm"), kMinMaxTable, QStringLiteral("min/max records"), writer,
                   &RecordWriter::zStuffMinMax, outcome);
        if (platform::programEnding()) {
            outcome.end = MemoryOutcome::End::Ended;
            return outcome;
        }
        report({MemoryProgress::Step::Blinks, 0, days, {}, 0});
        zReadTable(port, QStringLiteral("bk"), kInterruptionTable, QStringLiteral("interruption records"), writer,
                   &RecordWriter::zStuffBlinks, outcome);
        if (platform::programEnding()) {
            outcome.end = MemoryOutcome::End::Ended;
            return outcome;
        }
    }

    outcome.end = MemoryOutcome::End::Finished;
    outcome.whole = !outcome.cancelled && outcome.unansweredDays == 0 && outcome.unansweredQueries.isEmpty() &&
                    outcome.damagedTables.isEmpty();
    outcome.written = outcome.whole ? writer.finishSummary() : writer.finishPartialSummary();
    outcome.problems = writer.problems();
    outcome.keptFiles = writer.keptFiles();
    outcome.damagedDays = writer.damagedDays();
    outcome.unnamedDays = writer.unnamedDays();
    return outcome;
}

}  // namespace download
