/*
 * Writes one download's files through TextFileWriter objects and records what became of each one.
 * A file is either put in place (m_written), refused or failed (m_problems), or left alone because
 * the saved file holds more (m_kept); damaged and unnamed days are listed too. beginSummary must
 * come first: it clears leftover temporaries and opens the summary writer. Each day and table then
 * adds its file name to the summary as it is written. Day, table and set-up files are committed as
 * each is finished, while the summary is committed only by finishSummary or finishPartialSummary,
 * or dropped by discardSummary.
 */
#include "recordwriter.h"

#include "numbertext.h"
#include "recordfiles.h"
#include "safepath.h"
#include "trenddecoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace download {

RecordWriter::RecordWriter(const QString &svdataPath, const QString &unitFolder, const QString &unitId,
                           const QString &location, const DownloadValues &values, const QDate &downloadDate)
    : m_svdataPath(svdataPath),
      m_unitFolder(unitFolder),
      m_unitId(unitId),
      m_location(location),
      m_values(values),
      m_downloadDate(downloadDate)
{
}

RecordWriter::~RecordWriter() = default;

QString RecordWriter::unitFile(const QString &name) const
{
    return QDir(m_unitFolder).filePath(name);
}

namespace {

// What a write cut short between writing and renaming leaves beside its
// target: the file's name and six characters ("H261209.dat.eymdns",
// "Plant 2 12-09-2026.dnl.S5ahs9").
void removeStrayTemporaries(const QString &folderPath, const QRegularExpression &pattern)
{
    // QDir::Hidden is included so that names starting with a dot are listed as well; a file that
    // cannot be removed is passed over without a report.
    const QDir folder(folderPath);
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        if (pattern.match(name).hasMatch()) QFile::remove(folder.filePath(name));
}

}  // namespace

void RecordWriter::zRemoveStrayTemporaries()
{
    static const QRegularExpression recordFile(QStringLiteral("^[HMIS][0-9]{6}\\.dat\\.[A-Za-z0-9]{6}$"));
    // In the svdata folder any name ending in ".dnl" plus six letters or digits is taken, whatever
    // location it begins with.
    static const QRegularExpression summaryFile(QStringLiteral("^.+\\.dnl\\.[A-Za-z0-9]{6}$"));
    removeStrayTemporaries(m_unitFolder, recordFile);
    removeStrayTemporaries(m_svdataPath, summaryFile);
}

void RecordWriter::beginSummary()
{
    zRemoveStrayTemporaries();
    zStartSummary();
}

void RecordWriter::zStartSummary()
{
    // Assigning the unique_ptr drops any summary writer already open without committing it;
    // finishPartialSummary relies on this to start the summary over.
    m_summary = std::make_unique<conv::TextFileWriter>(
        QDir(m_svdataPath).filePath(records::summaryFileName(m_location, m_downloadDate)));
    m_summary->writeLine(m_location);
    m_summary->writeLine(records::headerTripleLine(m_values.configCode, m_values.intervalMinutes));
    m_summary->writeLine(m_unitId);
}

void RecordWriter::commit(conv::TextFileWriter &file, const QString &name)
{
    // A link would be written through to its target, wherever that is; a
    // folder, FIFO or device is not the unit's file: each is left as it is.
    if (const auto notPlain = conv::plainFileProblem(file.path())) {
        m_problems << QStringLiteral("%1 was not written, and what has its name was left as it is: %2").arg(name, *notPlain);
        return;
    }
    // Each name ends up in exactly one of m_written or m_problems, and any entry in m_problems
    // later makes finishSummary return false.
    if (file.commit()) {
        m_written << name;
    } else {
        m_problems << QStringLiteral("%1 could not be written: %2").arg(name, file.error());
    }
}

namespace {

// Record lines of a trend file: those after its three header lines.
int recordLinesIn(const QString &path)
{
    // Something other than a file under the name (a FIFO) is never opened.
    if (!QFileInfo(path).isFile()) return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    int lines = 0;
    while (!file.atEnd()) {
        file.readLine();
        ++lines;
    }
    // The three header lines are not records, so a file of 99 lines holds 96. A final line without
    // a line end still counts, and a file shorter than its header gives 0.
    return std::max(0, lines - 3);
}

}  // namespace

void RecordWriter::commitTrendFile(conv::TextFileWriter &file, const QString &name, int recordCount, int damagedLines)
{
    // Leaving `file` uncommitted drops its temporary file.
    const bool saved = QFileInfo::exists(unitFile(name));
    // A damaged day is listed whether or not it is written; savedFileKept tells which of the two
    // happened.
    if (damagedLines > 0) m_damaged.append({name, damagedLines, saved});
    // When a damaged day already has a saved file, that file stays and the new one is dropped
    // before any count is compared.
    if (damagedLines > 0 && saved) return;
    // Against a saved file of 96 records, a day that sent 40 is kept as saved, while equal counts
    // replace it. A missing file counts as 0, so a new day goes on to commit.
    if (recordLinesIn(unitFile(name)) > recordCount) {
        m_kept << name;
        return;
    }
    commit(file, name);
}

void RecordWriter::addSummaryEntry(const QString &name)
{
    // The name is kept even when no summary is open, and it is added before the file is committed.
    // The summary therefore also lists a day whose saved file was kept or whose write failed.
    m_summaryEntries << name;
    if (m_summary) m_summary->writeLine(name);
}

void RecordWriter::zStuffHist(const QStringList &lines, int count)
{
    // Worked out once from the firmware version and passed to the decode of every record in the
    // block.
    const int offset = wordOffset(m_values.firmwareVersion);
    std::unique_ptr<conv::TextFileWriter> trend;
    QString trendName;
    int recordCount = 0;
    int damagedLines = 0;
    for (int i = 0; i < count && i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.startsWith(QLatin1Char('@'))) {
            // A new date line closes the previous day's file first, so each day is judged by its
            // own counts.
            if (trend) commitTrendFile(*trend, trendName, recordCount, damagedLines);
            trend.reset();
            recordCount = 0;
            damagedLines = 0;
            // The name comes from the unit: only a date makes one.
            const auto day = records::dateOfRecordFileName(QLatin1Char('H') + line.mid(1) + QLatin1String(".dat"));
            // A date line is taken only when "H" + its text + ".dat" both parses to a day and is
            // exactly the name trendFileName gives that day, so any other spelling of the same
            // date is refused.
            if (!day || records::trendFileName(*day) != QLatin1Char('H') + line.mid(1) + QLatin1String(".dat")) {
                m_unnamed << line.mid(1);
                // `trend` is already reset here, so the record lines up to the next date line fail
                // the check below and are dropped.
                continue;
            }
            trendName = records::trendFileName(*day);
            addSummaryEntry(trendName);
            trend = std::make_unique<conv::TextFileWriter>(unitFile(trendName));
            trend->writeLine(m_location);
            trend->writeLine(records::headerTripleLine(m_values.configCode, m_values.intervalMinutes));
            trend->writeLine();
        } else if (line.size() > 2 && trend) {
            trend->writeLine(records::trendRecordLine(decodeTrendRecord(line, m_values.recordBytes, offset)));
            ++recordCount;
            // A damaged line still counts toward recordCount as well as damagedLines, so it weighs
            // in the comparison with a saved file.
            if (!isWholeRecord(line, m_values.recordBytes)) ++damagedLines;
        }
    }
    // The last day has no date line after it, so it is closed here.
    if (trend) commitTrendFile(*trend, trendName, recordCount, damagedLines);
}

void RecordWriter::writeDownloadTable(const QString &name, const QStringList &lines, int count, bool withCount)
{
    addSummaryEntry(name);
    // Layout: location, configuration code, download date, the count line only when withCount is
    // set (the interruption table), then at most `count` of the lines, fewer when `lines` is
    // shorter.
    conv::TextFileWriter file(unitFile(name));
    file.writeLine(m_location);
    file.writeLine(conv::printedInteger(m_values.configCode));
    file.writeLine(records::fDate(m_downloadDate, false));
    if (withCount) file.writeLine(conv::printedInteger(count));
    for (int i = 0; i < count && i < lines.size(); ++i) file.writeLine(lines[i]);
    commit(file, name);
}

void RecordWriter::zStuffMinMax(const QStringList &lines, int count)
{
    writeDownloadTable(records::minMaxFileName(m_downloadDate), lines, count, false);
}

void RecordWriter::zStuffBlinks(const QStringList &lines, int count)
{
    writeDownloadTable(records::interruptionFileName(m_downloadDate), lines, count, true);
}

void RecordWriter::zStuffSetup(const records::UnitSetup &setup)
{
    const QString name = records::setupFileName(m_downloadDate);
    // Only a set-up without a note looks at the saved file; a saved file that cannot be read, or
    // that has no note, is replaced.
    if (!setup.note) {
        const auto saved = records::readSetupFile(unitFile(name));
        // This early return records nothing: the name appears in none of written, problems or
        // kept.
        if (saved && saved->note) return;
    }
    conv::TextFileWriter file(unitFile(name));
    for (const QString &line : records::setupFileLines(setup)) file.writeLine(line);
    commit(file, name);
}

QStringList RecordWriter::keptTables() const
{
    QStringList kept;
    for (const QString &name :
         {records::minMaxFileName(m_downloadDate), records::interruptionFileName(m_downloadDate)})
        if (!m_written.contains(name) && QFileInfo::exists(unitFile(name))) kept << name;
    return kept;
}

bool RecordWriter::finishSummary()
{
    // Without an open summary (never begun, already finished or discarded), nothing is written and
    // false is returned.
    if (!m_summary) return false;
    const QString name = records::summaryFileName(m_location, m_downloadDate);
    commit(*m_summary, name);
    m_summary.reset();
    // m_problems covers every file of this writer, so one failed day makes the result false even
    // when the summary itself was put in place.
    return m_problems.isEmpty();
}

namespace {

// Where a file name stands in a summary: the days (in date order), then the
// min/max file, then the interruption file. Readers take the days up to the
// first name that is not one.
std::pair<int, QDate> summaryPlace(const QString &name)
{
    // The first letter is compared without regard to case. Days are ordered by their parsed date,
    // and a name whose date cannot be parsed gets an invalid QDate.
    switch (name.front().toUpper().unicode()) {
    case 'H': return {0, records::dateOfRecordFileName(name).value_or(QDate())};
    case 'M': return {1, {}};
    case 'I': return {2, {}};
    default: return {3, {}};
    }
}

}  // namespace

bool RecordWriter::finishPartialSummary()
{
    if (!m_summary) return false;
    const QString name = records::summaryFileName(m_location, m_downloadDate);
    // The summary read here is the one already on disk, since the new one has not been committed
    // yet.
    const auto saved = records::readDownloadSummary(QDir(m_svdataPath).filePath(name));
    // A summary of another unit, or one that cannot be read, is not merged, and only this
    // download's names are written.
    if (saved && saved->unitId == m_unitId) {
        QStringList entries = m_summaryEntries;
        // This download's names come first, then the saved names not already present. For example,
        // saved H261208.dat, H261209.dat and the min/max file, merged with this run's H261209.dat,
        // end as H261208.dat, H261209.dat, then the min/max file.
        for (const QString &entry : saved->files)
            if (!entry.isEmpty() && !entries.contains(entry)) entries << entry;
        // stable_sort keeps names of equal place, such as two names that are not days, in their
        // merged order.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const QString &a, const QString &b) { return summaryPlace(a) < summaryPlace(b); });
        m_summaryEntries.clear();
        // Restarting rewrites the three header lines and drops the partial writer. The entries
        // were cleared first, so addSummaryEntry rebuilds the list without duplicates.
        zStartSummary();
        for (const QString &entry : entries) addSummaryEntry(entry);
    }
    return finishSummary();
}

void RecordWriter::discardSummary()
{
    // Only the writer is dropped, uncommitted; files already committed and the lists collected so
    // far stay as they are.
    m_summary.reset();
}

}  // namespace download
