#pragma once

// Writes the record files of one memory download: the download summary in the
// svdata folder, and in the unit folder a trend file per recorded day, the
// min/max file, the interruption file and the unit's set-up. Every file is
// written whole and put in place atomically; the summary is put in place when
// the download finishes, so an interrupted download never leaves a
// half-written file where a complete one was.

#include "textfile.h"
#include "unitsetup.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace download {

struct DownloadValues {
    int configCode = 0;
    int recordBytes = 0;
    int intervalMinutes = 0;
    float firmwareVersion = 0;
};

class RecordWriter {
public:
    // `unitFolder` is the unit's folder inside `svdataPath`; both exist.
    RecordWriter(const QString &svdataPath, const QString &unitFolder, const QString &unitId,
                 const QString &location, const DownloadValues &values, const QDate &downloadDate);
    ~RecordWriter();

    // Starts the summary: location, header triple, unit id. First removes
    // the temporary files an earlier download left in the unit folder and
    // the svdata folder when it was killed between writing a record file or
    // a summary and renaming it into place.
    void beginSummary();
    // One day block as the listing read left it: its date line rewritten to
    // "@" + YYMMDD, then hexadecimal records. A record line that does not fit
    // the recording's record size is damaged (a character lost, doubled or
    // changed on the line): it is still written in its place, so the records
    // after it keep their times, but a day with damaged lines never replaces
    // a saved file of that day.
    void zStuffHist(const QStringList &lines, int count);
    void zStuffMinMax(const QStringList &lines, int count);
    void zStuffBlinks(const QStringList &lines, int count);
    // The unit's set-up file of the download date. A set-up without the
    // note never replaces a saved one of the day that has it.
    void zStuffSetup(const records::UnitSetup &setup);
    // Puts the summary in place; false when it or any file before it could
    // not be written (see problems()).
    bool finishSummary();
    // The same for a download that stopped early: a summary the same unit
    // already has under this name keeps the files it lists, so that stopping
    // a second download of the day never hides the first one's files. The
    // days stay before the min/max and interruption files.
    bool finishPartialSummary();
    // Drops the summary (the memory was empty): no file stays behind.
    void discardSummary();

    // One sentence per file that could not be written.
    const QStringList &problems() const { return m_problems; }
    // Trend files kept as they were because the unit sent fewer records for
    // their day than they already hold (a day cut short, or memory the unit
    // has since overwritten): a download never replaces more data with less.
    const QStringList &keptFiles() const { return m_kept; }
    // The min/max and interruption files of the download date that an
    // earlier download saved and this one did not replace.
    QStringList keptTables() const;
    // Names of the files put in place, in order.
    const QStringList &writtenFiles() const { return m_written; }

    struct DamagedDay {
        QString fileName;
        int damagedLines = 0;
        bool savedFileKept = false;  // else the day was new and is written
    };
    const QList<DamagedDay> &damagedDays() const { return m_damaged; }
    // Date lines that name no day ("@" and something other than a date):
    // their records have nowhere to go and are dropped.
    const QStringList &unnamedDays() const { return m_unnamed; }

private:
    void zRemoveStrayTemporaries();
    // Opens the summary with its location, header triple and unit id.
    void zStartSummary();
    void writeDownloadTable(const QString &name, const QStringList &lines, int count, bool withCount);
    void commit(conv::TextFileWriter &file, const QString &name);
    void commitTrendFile(conv::TextFileWriter &file, const QString &name, int recordCount, int damagedLines);
    void addSummaryEntry(const QString &name);
    QString unitFile(const QString &name) const;

    QString m_svdataPath;
    QString m_unitFolder;
    QString m_unitId;
    QString m_location;
    DownloadValues m_values;
    QDate m_downloadDate;
    std::unique_ptr<conv::TextFileWriter> m_summary;
    QStringList m_problems;
    QStringList m_kept;
    QStringList m_written;
    QStringList m_summaryEntries;
    QList<DamagedDay> m_damaged;
    QStringList m_unnamed;
};

}  // namespace download
