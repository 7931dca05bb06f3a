/*
 * Writes one download into PostgreSQL within a single transaction. zExport turns the listed text
 * into a summary, reads the download, locks its unit folder, connects, and hands the session to
 * DownloadExport. run creates the three tables, and the hypertable when timescaledb is installed.
 * It then loads samples, interruptions and min/max rows through load, where each is staged by COPY
 * and then merged into its table. Problems that still let the export finish become notes, and any
 * note turns Complete into SomethingMissing.
 */
#include "export.h"

#include "copyrows.h"
#include "dayserial.h"
#include "downloads.h"
#include "localtime.h"
#include "pgsession.h"
#include "reports/minmaxreport.h"
#include "reports/reportinputs.h"
#include "samplerows.h"
#include "schema.h"
#include "trend/interruptions.h"
#include "unitlock.h"

#include <QFileInfo>
#include <array>
#include <functional>
#include <set>

namespace collect {

namespace {

// Data goes to the server in pieces of about this size while the days are read.
constexpr std::size_t kCopyPiece = 1 << 20;

// Keeps references to the session and the download, so it must not outlive either; the counters
// feed summary() after run.
class DownloadExport {
public:
    DownloadExport(PgSession &db, const Download &download) : m_db(db), m_download(download) {}

    // False when the database refused something: the transaction is then
    // rolled back with the session.
    bool run()
    {
        // Table creation and every load run inside this one transaction, up to COMMIT.
        if (!m_db.exec(QStringLiteral("BEGIN"))) return false;
        for (const schema::Table *table : {&schema::samples(), &schema::interruptions(), &schema::minMax()})
            if (!m_db.exec(schema::createSql(*table))) return false;
        // value() gives the boolean as "t" or "f"; nothing means the query failed, and the export
        // stops.
        const auto timescale = m_db.value(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_extension WHERE extname = 'timescaledb')"));
        if (!timescale || (*timescale == QLatin1String("t") && !m_db.exec(schema::hypertableSql()))) return false;
        // The three leading columns of every row in every table: unit id, location, and the
        // configuration code as a 16-bit integer.
        const QList<QByteArray> download{copyText(m_download.unitId), copyText(m_download.location),
                                         copyInt16(static_cast<qint16>(m_download.configCode))};
        if (!load(schema::samples(), download, [this](CopyRows &rows) { return addSamples(rows); })) return false;
        if (!load(schema::interruptions(), download, [this](CopyRows &rows) { return addInterruptions(rows); })) return false;
        // A missing or unreadable min/max file only adds a note and skips that table. Its rows
        // carry the download date as a fourth leading column.
        const auto minMax = readMinMax();
        if (minMax && !load(schema::minMax(), download + QList<QByteArray>{copyDate(minMax->downloadDate)},
                            [&](CopyRows &rows) { return addMinMax(*minMax, rows); }))
            return false;
        return m_db.exec(QStringLiteral("COMMIT"));
    }

    const QStringList &notes() const { return m_notes; }

    QString summary() const
    {
        return QStringLiteral("%1 (unit %2): %3 samples of %4 days, %5 interruptions and %6 min/max values written")
            .arg(m_download.text, m_download.unitId)
            .arg(m_samples)
            .arg(m_days)
            .arg(m_interruptions)
            .arg(m_minMax);
    }

private:
    struct MinMax {
        reports::MinMaxFile file;
        QDate downloadDate;
    };

    // Stages the rows `fill` adds, each begun by `rowStart`, then puts them
    // into `table` in place of the rows with the same key.
    bool load(const schema::Table &table, const QList<QByteArray> &rowStart, const std::function<bool(CopyRows &)> &fill)
    {
        CopyRows rows(rowStart);
        // The staging table must exist before the COPY begins, and fill may already send pieces of
        // data while the COPY is open.
        if (!m_db.exec(schema::stagingSql(table)) || !m_db.beginCopy(schema::copySql(table)) || !fill(rows)) return false;
        // Whatever the fill has not sent yet goes out in one last piece below.
        rows.finish();
        // replacedSql runs before insertSql, so the staged rows take the place of the stored rows
        // with the same key rather than clashing with them.
        return m_db.putCopyData(rows.bytes()) && m_db.endCopy() && m_db.exec(schema::replacedSql(table)) &&
               m_db.exec(schema::insertSql(table));
    }

    // zAddDay returns how many rows a day added, and a day counts only when that is above zero.
    // With three days adding 500, 0 and 300, m_samples is 800 and m_days is 2.
    bool addSamples(CopyRows &rows)
    {
        SampleRows days(m_download.unitFolder);
        for (double day : m_download.days) {
            const int added = days.zAddDay(day, rows, m_notes);
            m_samples += added;
            m_days += added > 0 ? 1 : 0;
            // Once the buffer reaches 1 << 20 = 1048576 bytes, it is sent and cleared. Memory then
            // stays near one piece plus one day's rows.
            if (rows.bytes().size() >= kCopyPiece) {
                if (!m_db.putCopyData(rows.bytes())) return false;
                rows.clear();
            }
        }
        return true;
    }

    bool addInterruptions(CopyRows &rows)
    {
        // A missing interruption file is not a failure: it leaves a note and returns true, so run
        // goes on to the min/max table.
        if (!m_download.blinkPath) {
            m_notes << QStringLiteral("the download summary names no interruption file; no interruptions written");
            return true;
        }
        const QString name = QFileInfo(*m_download.blinkPath).fileName();
        // The fixed array receives the entries read, and `count` tells how many of them are
        // filled.
        std::array<modSVChart::InterruptionEntry, modSVChart::kMaxInterruptions> entries{};
        int count = 0;
        QString location, configuration, downloadDate;
        const auto read = modSVChart::fReadBlinkFile(*m_download.blinkPath, {entries, count, location, configuration, downloadDate});
        using Outcome = modSVChart::BlinkFileRead::Outcome;
        if (read.outcome != Outcome::Read) {
            m_notes << QStringLiteral("%1 is %2; no interruptions written")
                           .arg(name, read.outcome == Outcome::Missing ? QStringLiteral("missing") : QStringLiteral("not a file"));
            return true;
        }
        // An empty `listed` means the file's own count could not be read; a listed count above
        // `count` means some entries were lost.
        if (!read.listed)
            m_notes << QStringLiteral("%1 cannot be read; no interruptions written").arg(name);
        else if (*read.listed > count)
            m_notes << QStringLiteral("%1 lists %2 interruptions; %3 could be read").arg(name).arg(*read.listed).arg(count);
        // Lengths at the line frequency saved with the download, as the
        // interruption report gives them.
        const double lineHz = reports::fSavedLineHz(*m_download.blinkPath).value_or(60);
        // A start instant already written, or a local time that has no instant, skips the entry
        // and is counted.
        std::set<qint64> starts;
        int skipped = 0;
        for (int k = 0; k < count; ++k) {
            const modSVChart::InterruptionEntry &e = entries[k];
            const auto start = fLocalInstant(conv::dateTimeParts(e.start));
            if (!start || !starts.insert(*start).second) {
                ++skipped;
                continue;
            }
            rows.beginRow(9);
            rows.addTimestamp(start);
            for (double v : e.minVolts) rows.addFloat8(v);
            for (double v : e.avgVolts) rows.addFloat8(v);
            // An outage keeps the negative count that marks it.
            rows.addFloat8(modSVChart::fIsOutage(e) ? e.durationCycles : modSVChart::fDurationCycles(e, lineHz));
            rows.addFloat8(modSVChart::fDurationSeconds(e, lineHz));
            ++m_interruptions;
        }
        if (skipped > 0) {
            m_notes << QStringLiteral("%1: %2 interruption(s) not written, starting at a local time that this "
                                      "computer's time zone skips or when an earlier one starts")
                           .arg(name)
                           .arg(skipped);
        }
        return true;
    }

    // Gives nothing, with a note, when the summary names no min/max file, the file cannot be read,
    // or its download date does not parse.
    std::optional<MinMax> readMinMax()
    {
        if (!m_download.minMaxPath) {
            m_notes << QStringLiteral("the download summary names no min/max file; no min/max values written");
            return std::nullopt;
        }
        const QString name = QFileInfo(*m_download.minMaxPath).fileName();
        auto file = reports::fReadMinMax(*m_download.minMaxPath);
        if (!file) {
            m_notes << QStringLiteral("%1 is missing or cannot be read; no min/max values written").arg(name);
            return std::nullopt;
        }
        const auto date = conv::parseMonthFirstDate(file->downloadDate);
        if (!date) {
            m_notes << QStringLiteral("%1 names no download date; no min/max values written").arg(name);
            return std::nullopt;
        }
        const conv::DateTimeParts day = conv::dateTimeParts(*date);
        // The date is turned into parts so that only its calendar day becomes the QDate.
        return MinMax{std::move(*file), QDate(day.year, day.month, day.day)};
    }

    // The four groups the unit fills: one-minute and four-second extremes of
    // the phase and the phase-to-phase voltages.
    bool addMinMax(const MinMax &minMax, CopyRows &rows)
    {
        // Row 0 names the phases and row 1 the phase-to-phase pairs. group % 2 picks the row, so
        // groups 0 and 2 use A, B, C and groups 1 and 3 use AB, BC, CA.
        static const char *const kPhases[2][3] = {{"A", "B", "C"}, {"AB", "BC", "CA"}};
        int absent = 0;
        // 4 groups × 3 phases × minimum and maximum make the 24 values the note counts. For
        // example, group 3, phase 1, maximum gives "4 second", "BC", "maximum".
        for (int group = 0; group < 4; ++group) {
            for (int phase = 0; phase < 3; ++phase) {
                for (const bool maximum : {false, true}) {
                    const reports::MinMaxEntry &e =
                        maximum ? minMax.file.maxTable[group][phase] : minMax.file.minTable[group][phase];
                    if (!e.present) {
                        ++absent;
                        continue;
                    }
                    conv::DateTimeParts at = e.at;
                    // fullYear widens the recorded year before the local instant is found.
                    at.year = conv::fullYear(at.year);
                    rows.beginRow(5);
                    rows.addText(group < 2 ? QStringLiteral("1 minute") : QStringLiteral("4 second"));
                    rows.addText(QString::fromLatin1(kPhases[group % 2][phase]));
                    rows.addText(maximum ? QStringLiteral("maximum") : QStringLiteral("minimum"));
                    rows.addTimestamp(fLocalInstant(at));
                    // The value is stored in tenths: 1234 is written as 123.4.
                    rows.addFloat8(e.value / 10.0);
                    ++m_minMax;
                }
            }
        }
        if (absent > 0) {
            m_notes << QStringLiteral("%1 ends before %2 of its 24 values; the %3 before are written")
                           .arg(QFileInfo(*m_download.minMaxPath).fileName())
                           .arg(absent)
                           .arg(24 - absent);
        }
        return true;
    }

    PgSession &m_db;
    const Download &m_download;
    QStringList m_notes;
    int m_samples = 0;
    int m_days = 0;
    int m_interruptions = 0;
    int m_minMax = 0;
};

}  // namespace

// Each step's failure returns its own status. An unknown entry is BadArguments, an unreadable
// download is SomethingMissing, and a lock, connection or transaction failure is NotWritten.
ExitStatus zExport(const ExportRequest &request, Output &output)
{
    const auto summary = fSummaryOfEntry(request.svdata, request.entry);
    if (!summary) {
        output.message(QStringLiteral("no download is listed as \"%1\" (zozi-collect list shows them)").arg(request.entry));
        return ExitStatus::BadArguments;
    }
    QString problem;
    const auto download = fReadDownload(request.svdata, *summary, problem);
    if (!download) {
        output.message(problem + QStringLiteral("; nothing exported"));
        return ExitStatus::SomethingMissing;
    }
    // The lock lives until zExport returns, so the unit folder stays held through the COMMIT.
    const auto lock = fLockUnitFolder(request.svdata, download->unitId, request.lockWait, problem);
    if (!lock) {
        output.message(problem);
        return ExitStatus::NotWritten;
    }
    PgSession db(request.conninfo);
    if (!db.connected()) {
        output.message(QStringLiteral("cannot connect to the database: %1; nothing exported").arg(db.error()));
        return ExitStatus::NotWritten;
    }
    DownloadExport work(db, *download);
    if (!work.run()) {
        output.message(QStringLiteral("the database refused the export, which wrote nothing: %1").arg(db.error()));
        return ExitStatus::NotWritten;
    }
    for (const QString &note : work.notes()) output.message(note);
    output.result(work.summary());
    // The data has been committed by now, yet any note still reports SomethingMissing.
    return work.notes().isEmpty() ? ExitStatus::Complete : ExitStatus::SomethingMissing;
}

}  // namespace collect
