/*
 * Writes one report for a listed download or unit folder. It can be a min/max report, an
 * interruption report, or the loaded trend days as a tabular text file or an xlsx workbook.
 * zReport finds the entry, and ReportRun's constructor reads the Utility setting and, for a
 * download only, the interruption file into DownloadFiles. run picks the report by its kind. A
 * failure returns its status after one message, while problems that still let a report be written
 * set m_status, which each writer returns on success.
 */
#include "report.h"

#include "dayserial.h"
#include "downloads.h"
#include "reports/blinkreport.h"
#include "reports/minmaxreport.h"
#include "reports/reportfile.h"
#include "reports/reportinputs.h"
#include "safepath.h"
#include "settingsstore.h"
#include "trend/downloadlist.h"

#include <QTemporaryDir>
#include <algorithm>
#include <memory>

namespace collect {

namespace {

using namespace modSVChart;
using namespace reports;

// The download or unit folder the chart program lists as `text`: its days
// and, for a download, its files.
struct Entry {
    QString text;
    bool unitFolder = false;
    DayList days;
};

std::optional<Entry> findEntry(const QString &svdata, const QString &text)
{
    // A download's text is tried first, so it wins over a unit folder listed with the same text.
    if (const auto summary = fSummaryOfEntry(svdata, text)) return Entry{text, false, fDaysOfDownload(svdata, *summary)};
    const DownloadList list = fDownloadList(svdata);
    // Only the entries after lastDownloadIndex are tried here, and each is read as a unit folder
    // or a download by its name.
    for (qsizetype i = list.lastDownloadIndex + 1; i < list.texts.size(); ++i) {
        if (list.texts[i] != text) continue;
        const QString &name = list.downloadNames[i];
        return Entry{text, true, fIsUnitFolderEntry(name) ? fDaysOfUnitFolder(svdata, name) : fDaysOfDownload(svdata, name)};
    }
    return std::nullopt;
}

// What the reports read: the interruption table and the header it carries.
struct DownloadFiles {
    std::array<InterruptionEntry, kMaxInterruptions> entries{};
    int count = 0;
    QString location;
    QString configuration;
    QString downloadDate;
    // The table holds references to these members, so the reads fill them in place.
    InterruptionTable table() { return {entries, count, location, configuration, downloadDate}; }
    std::span<const InterruptionEntry> read() const
    {
        // The clamp keeps the span within the array: a count of -1 gives an empty span, and one
        // above kMaxInterruptions gives the whole array.
        return std::span(entries).first(static_cast<std::size_t>(std::clamp(count, 0, kMaxInterruptions)));
    }
    ReportHeader header(const QString &utility) const { return {utility, downloadDate, location, configuration}; }
};

class ReportRun {
public:
    ReportRun(const ReportRequest &request, Output &output, Entry entry)
        : m_request(request), m_output(output), m_entry(std::move(entry))
    {
        // When the settings cannot be read, the Utility name stays empty.
        if (settings::readable()) m_utility = settings::read(QString::fromLatin1(settings::kDataSection), QStringLiteral("Utility"));
        // A unit folder leaves m_blinkRead empty, so blinks() answers that there is no file.
        if (!m_entry.unitFolder) m_blinkRead = zTakeDownloadFiles(m_entry.days, m_files.table());
    }

    ExitStatus run()
    {
        // Any kind other than "minmax" or "blinks" loads the days. loadedDays writes a workbook
        // for "xlsx" and a tabular file otherwise.
        if (m_request.kind == QLatin1String("minmax")) return minMax();
        if (m_request.kind == QLatin1String("blinks")) return blinks();
        return loadedDays();
    }

private:
    ExitStatus say(const QString &message, ExitStatus status)
    {
        m_output.message(message);
        return status;
    }

    ExitStatus noFile(const QString &kind, const QString &report)
    {
        if (m_entry.unitFolder)
            return say(QStringLiteral("\"%1\" is a unit folder, which lists no %2 file, so there is no %3 to write; "
                                      "name a download (zozi-collect list shows them)")
                           .arg(m_entry.text, kind, report),
                       ExitStatus::SomethingMissing);
        return say(QStringLiteral("The download \"%1\" lists no %2 file, so there is no %3 to write.")
                       .arg(m_entry.text, kind, report),
                   ExitStatus::SomethingMissing);
    }

    // The report of a min/max or interruption file: --out, else beside it.
    ExitStatus writeBeside(const QString &dataFile, const QString &title, const QStringList &lines, bool lastLineEnded)
    {
        const auto path = m_request.out ? m_request.out : fReportPathBeside(dataFile);
        // The preset error explains the case where fReportPathBeside gives no path.
        QString error = QStringLiteral("It would replace the file it reports on.");
        if (!path || !zWriteReport(*path, lines, lastLineEnded, &error))
            return say(QStringLiteral("The report on ") + dataFile + QStringLiteral(" could not be written. ") + error,
                       ExitStatus::NotWritten);
        m_output.result(QStringLiteral("%1 written to %2").arg(title, *path));
        // m_status rather than Complete, so a warning given before writing still shows in the exit
        // status.
        return m_status;
    }

    ExitStatus minMax()
    {
        const QString title = QStringLiteral("Minimum-Maximum Report");
        if (!m_entry.days.minMaxFilePath) return noFile(QStringLiteral("min/max"), title);
        const QString &path = *m_entry.days.minMaxFilePath;
        const auto file = fReadMinMax(path);
        if (!file) return say(QStringLiteral("Min/max file: ") + path + QStringLiteral(" could not be read."), ExitStatus::SomethingMissing);
        // The min/max file's header goes into the same strings that header() reads.
        zTakeMinMaxHeader(*file, m_files.table());
        return writeBeside(path, title, fMinMaxReport(*file, m_files.header(m_utility)), false);
    }

    ExitStatus blinks()
    {
        const QString title = QStringLiteral("Power Interruption Report");
        if (!m_entry.days.blinkFilePath || !m_blinkRead) return noFile(QStringLiteral("interruption"), title);
        const QString &path = *m_entry.days.blinkFilePath;
        switch (m_blinkRead->outcome) {
        case BlinkFileRead::Outcome::Read: break;
        case BlinkFileRead::Outcome::Missing:
            return say(QStringLiteral("Blink file: ") + path + QStringLiteral(" was not found."), ExitStatus::SomethingMissing);
        case BlinkFileRead::Outcome::NotAFile:
            return say(QStringLiteral("Blink file: ") + path + QStringLiteral(" is not a file (a folder, FIFO or device has its name)."),
                       ExitStatus::SomethingMissing);
        }
        const int count = static_cast<int>(m_files.read().size());
        // The report is still written with the entries read; only the status and a message mark
        // the loss.
        if (!m_blinkRead->listed || *m_blinkRead->listed > count) {
            m_output.message(QStringLiteral("%1 lists %2 interruptions; the %3 that could be read are reported")
                                 .arg(path, m_blinkRead->listed ? QString::number(*m_blinkRead->listed) : QStringLiteral("no count of"))
                                 .arg(count));
            m_status = ExitStatus::SomethingMissing;
        }
        // The interruption report's last line ends with a line break; the min/max report's does
        // not.
        return writeBeside(path, title, fBlinkReport(m_files.read(), m_files.header(m_utility), fSavedLineHz(path)),
                           true);
    }

    std::optional<int> firstDay()
    {
        const std::vector<double> &dates = m_entry.days.dayDates;
        // Without --start, the first listed day (index 0) is used.
        if (!m_request.start) return 0;
        const auto day = conv::parseMonthFirstDate(*m_request.start);
        // Only an exact day serial in the list matches, and an unparsable date is treated as not
        // found.
        const auto found = day ? std::ranges::find(dates, *day) : dates.end();
        if (found == dates.end()) {
            m_output.message(QStringLiteral("\"%1\" has no day %2: --start takes one of its days as MM/DD/YY "
                                            "(zozi-collect list shows them)")
                                 .arg(m_entry.text, *m_request.start));
            return std::nullopt;
        }
        return static_cast<int>(found - dates.begin());
    }

    std::optional<int> dayCount()
    {
        if (!m_request.days) return 1;
        bool whole = false;
        const int days = m_request.days->toInt(&whole);
        // toInt must take the whole text, and the value must lie in 1..kMaxDays: "3" passes, while
        // "3.5" and "0" do not.
        if (whole && days >= 1 && days <= kMaxDays) return days;
        m_output.message(QStringLiteral("--days takes a whole number from 1 to %1, not \"%2\"").arg(kMaxDays).arg(*m_request.days));
        return std::nullopt;
    }

    std::optional<ChartFormat> chartFormat()
    {
        // Without --format, the trailing "svdata/" is cut off: "/data/svdata/" gives
        // "/data/SCFormat.fmt".
        if (!m_request.format) return fFormatInUse(m_request.svdata.chopped(QStringLiteral("svdata/").size()) + QStringLiteral("SCFormat.fmt"));
        bool read = false;
        ChartFormat format = fFormatInUse(*m_request.format, &read);
        if (read) return format;
        m_output.message(QStringLiteral("the chart format %1 cannot be read").arg(*m_request.format));
        return std::nullopt;
    }

    // What the chart window tells after a load, each a line.
    void tellLoad(const LoadResult &result)
    {
        QStringList said;
        switch (result.stop) {
        case LoadStop::None: break;
        case LoadStop::MemoryLimit: said << QStringLiteral("Maximum memory exceeded.  Partial data is shown"); break;
        case LoadStop::FormatConflict:
            said << QStringLiteral("\\") + result.fileName + QStringLiteral(" format differs from previous file(s)");
            break;
        case LoadStop::ArrayFull:
            said << QStringLiteral("Too many days specified for ") + QString::number(result.intervalMinutes) +
                        QStringLiteral(" minute periods.");
            break;
        case LoadStop::FileFailed:
            said << QStringLiteral("File for date: ") + conv::formatDateTime(result.failedDay, u"MM/DD/YY") +
                        QStringLiteral(" could not be loaded.");
            break;
        }
        const auto missing = static_cast<int>(result.missingDays.size());
        if (missing > 0)
            said << (missing == 1 ? QStringLiteral("One of the data files was missing.")
                                  : QString::number(missing) + QStringLiteral(" data files were missing.")) +
                        QStringLiteral(" No data for ") + fDayListText(result.missingDays) + QLatin1Char('.');
        if (!result.notFiles.isEmpty())
            said << QStringLiteral("Something other than a file carries the name of these trend files, so their days are "
                                   "shown empty: ") +
                        result.notFiles.join(QStringLiteral(", "));
        for (const QString &line : said) m_output.message(line);
        // Any line said marks the report as incomplete, though it is still written.
        if (!said.isEmpty()) m_status = ExitStatus::SomethingMissing;
    }

    ExitStatus loadedDays()
    {
        if (m_entry.days.dayDates.empty())
            return say(QStringLiteral("No data files have been downloaded for ") + m_entry.text, ExitStatus::SomethingMissing);
        const auto day = firstDay();
        const auto days = dayCount();
        const auto format = chartFormat();
        // All three are checked first, so each bad argument gets its message before the return.
        if (!day || !days || !format) return ExitStatus::BadArguments;
        const auto folder = conv::childPath(m_request.svdata, m_entry.days.unitFolder);
        if (!folder)
            return say(QStringLiteral("\"%1\" names no unit folder; nothing written").arg(m_entry.text), ExitStatus::SomethingMissing);
        auto loaded = std::make_unique<LoadedDays>();
        // The load starts at the chosen day serial and runs for the number of days asked. The
        // interruption entries read are passed along with it.
        tellLoad(fLoadDays(conv::folderPath(*folder), m_entry.days.dayDates[static_cast<std::size_t>(*day)], *days,
                           kTrendSampleCount, m_files.read(), loaded->target()));
        std::vector<QString> columns;
        const bool workbook = m_request.kind == QLatin1String("xlsx");
        // One column for each strip in use: the track caption in a workbook, the strip header in a
        // tabular file.
        for (std::size_t i = 0; i < fStripsInUse(*format); ++i)
            columns.push_back(workbook ? fTrackCaption(format->strips[i]) : fStripHeader(format->strips[i]));
        if (workbook)
            return writeWorkbook(fWorkbookInput(loaded->samples, loaded->recorded, loaded->format, *days, *format, columns, m_entry.text));
        return writeTabular(fTabularInput(loaded->samples, loaded->recorded, loaded->format, *days, *format, columns,
                                          m_files.header(m_utility)));
    }

    std::optional<QString> besideSummaries(const QString &extension) const
    {
        // Without --out, the file is named by the entry's text plus the extension, in the svdata
        // folder. childPath can refuse that text.
        return m_request.out ? m_request.out : conv::childPath(m_request.svdata, m_entry.text + extension);
    }

    ExitStatus writeTabular(const TabularInput &input)
    {
        const auto path = besideSummaries(QStringLiteral(".txt"));
        // The preset error covers the case where no path could be formed from the text.
        QString error = QStringLiteral("\"") + m_entry.text + QStringLiteral("\" cannot name a file.");
        if (!path || !zWriteReport(*path, fTabularReport(input), true, &error))
            return say(QStringLiteral("The program could not properly create a tabular file.  Error ") + error,
                       ExitStatus::NotWritten);
        m_output.result(QStringLiteral("Tabular Trend Report written to ") + *path);
        return m_status;
    }

    ExitStatus writeWorkbook(const WorkbookInput &input)
    {
        const auto path = besideSummaries(QStringLiteral(".xlsx"));
        if (!path) return say(QStringLiteral("\"%1\" cannot name a file; name one with --out FILE").arg(m_entry.text), ExitStatus::NotWritten);
        // The workbook is built in a temporary folder and then stored at the path. The folder is
        // removed when this function returns.
        QTemporaryDir folder;
        const QString built = folder.filePath(QStringLiteral("workbook.xlsx"));
        QString error;
        if (!folder.isValid() || !zWriteWorkbook(built, input, &error))
            return say(QStringLiteral("The program could not properly create an Excel Spreadsheet. ") + error, ExitStatus::NotWritten);
        if (!zStoreWorkbook(built, *path, &error))
            return say(QStringLiteral("Data could not be stored. %1: %2").arg(*path, error), ExitStatus::NotWritten);
        m_output.result(QStringLiteral("Workbook written to ") + *path);
        return m_status;
    }

    const ReportRequest &m_request;
    Output &m_output;
    Entry m_entry;
    QString m_utility;
    DownloadFiles m_files;
    std::optional<BlinkFileRead> m_blinkRead;
    ExitStatus m_status = ExitStatus::Complete;
};

}  // namespace

ExitStatus zReport(const ReportRequest &request, Output &output)
{
    auto entry = findEntry(request.svdata, request.entry);
    if (!entry) {
        output.message(QStringLiteral("no download or unit folder is listed as \"%1\" (zozi-collect list shows the downloads)")
                           .arg(request.entry));
        return ExitStatus::BadArguments;
    }
    return ReportRun(request, output, std::move(*entry)).run();
}

}  // namespace collect
