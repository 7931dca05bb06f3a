// Prints how long the chart program takes to write its largest load (10 days
// of 1-minute data: 14,400 samples, six strips) as a workbook (.xlsx) and as
// the tabular trend report, beside a plain CSV write of the same rows and
// values. Medians of several runs.
//
// report_export [folder]: with a folder, the download, the workbook, the CSV
// and the report are left there to be looked at (it must be empty or new).

#include "downloadfixture.h"
#include "reports/tabularreport.h"
#include "reports/workbook.h"
#include "settingsstore.h"
#include "strip/frmSVStrip.h"
#include "strip/stripchart.h"
#include "trend/modSVChart.h"
#include "trend/parmvalue.h"

#include "timing.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

using namespace modSVChart;

namespace {

// Nine timed runs after the three warm-up runs in medianMs; with an odd count the median is a
// single run, the fifth fastest.
constexpr int kRuns = 9;
// The same day count goes to the download fixture, to the window's load and to the printed line,
// so the three always agree.
constexpr int kDays = 10;

// Date and time as day serials, then one value per strip with one decimal.
bool writeCsv(const QString &path, std::span<const TrendSample> rows, std::span<const StripFormat> strips)
{
    // Keys are built once per strip outside the row loop; fParmKey reads trendFormat.ConfigCode,
    // so this runs only after the window has loaded the download.
    std::vector<ParmKey> keys;
    for (const StripFormat &s : strips) keys.push_back(fParmKey(s.parameter, s.phase, trendFormat.ConfigCode));
    QByteArray text;
    // About 80 bytes per row is reserved up front, so the buffer seldom grows while the rows are
    // appended.
    text.reserve(static_cast<qsizetype>(rows.size()) * 80);
    char field[64];
    for (const TrendSample &s : rows) {
        // snprintf returns the count it wrote, and only that many bytes of the field are appended;
        // the day is printed whole and the time of day to eight decimals.
        text.append(field, std::snprintf(field, sizeof field, "%.0f,%.8f", s.day, s.timeOfDay));
        for (const ParmKey &key : keys) text.append(field, std::snprintf(field, sizeof field, ",%.1f", fParmValue(key, s)));
        text.append("\r\n", 2);
    }
    // The write fails when the open fails, when fewer bytes are written than the buffer holds, or
    // when commit fails.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

}  // namespace

int main(int argc, char **argv)
{
    // Settings go to a temporary config folder, set before QApplication exists, so the run leaves
    // the user's own settings untouched; without a kept folder, every file is made here and
    // removed at exit.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    // A platform the caller already set is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString kept = argc > 1 ? QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath() : QString();
    // A kept folder that cannot be made ends the run with 1 before anything is written.
    if (!kept.isEmpty() && !QDir().mkpath(kept)) return 1;
    const QString root = kept.isEmpty() ? home.path() : kept;

    const QString data = root + QStringLiteral("/data/");
    // The data path is stored before the window starts, because zStartUp reads it from the
    // settings.
    settings::write(QStringLiteral("Data"), QStringLiteral("Path"), data);
    settings::write(QStringLiteral("Data"), QStringLiteral("Utility"), QStringLiteral("Tri-County Electric"));
    downloadfixture::Download download = downloadfixture::benchmarkDownload(data + QStringLiteral("svdata/"), kDays);
    download.blinks << QStringLiteral("0,0,0,3,4,5,-1,10,3,8,1,2,3");
    if (!downloadfixture::write(download)) {
        std::fprintf(stderr, "could not write the download\n");
        return 1;
    }
    ChartFormat format;
    format.title = QStringLiteral("Six strips");
    format.stripCount = 6;
    const char *parameters[] = {"Voltage", "Current", "kW", "kVAr", "Power Factor", "V Ph-Ph"};
    const double maxima[] = {130, 40, 30, 15, 100, 220};
    const double minima[] = {110, 0, 0, 0, 0, 200};
    for (int i = 0; i < 6; ++i)
        format.strips[i] = {QString::fromLatin1(parameters[i]), QStringLiteral("3"), maxima[i], minima[i], (i + 1) / 6.0};
    // The format is saved into the data folder before the window starts, so startup finds six
    // strips.
    zSaveFormat(data + QStringLiteral("SCFormat.fmt"), format);

    frmSVStrip window;
    window.resize(1600, 1000);
    // On a failed startup the benchmark exits with 1.
    if (!window.zStartUp(QString())) return 1;
    window.zShowChart();
    window.zLoad(kDays);

    // The row count comes from samples per day and the loaded days; the sample span below is cut
    // to it.
    const int rows = reports::fReportRows(trendFormat.samplesPerDay, window.chartState().loadedDays());
    const auto strips = static_cast<std::size_t>(chartFormat.stripCount);
    const std::span<const TrendSample> samples(trendSamples.data(), static_cast<std::size_t>(rows));
    const std::span<const StripFormat> columns(chartFormat.strips.data(), strips);
    const QStringList captions = window.fTrackCaptions();
    // The input is built the same way as zBuildExcel builds it, so the timing covers the program's
    // own workbook path.
    const reports::WorkbookInput input{window.windowTitle(), window.cboScap->currentText(),
                                       std::span<const QString>(captions.begin(), captions.end()), columns, samples,
                                       recordedSamples, trendFormat.ConfigCode};

    const QString workbook = root + QStringLiteral("/load.xlsx");
    const QString csv = root + QStringLiteral("/load.csv");
    bool ok = true;
    // The write always runs, and a failure in any run keeps ok false: "ok = write && ok" never
    // skips the call.
    const double xlsx = medianMs<kRuns>([&] { ok = reports::zWriteWorkbook(workbook, input, nullptr) && ok; });
    const double plain = medianMs<kRuns>([&] { ok = writeCsv(csv, samples, columns) && ok; });
    std::optional<QString> report;
    // Only the last run's report path is kept; its file size is printed below.
    const double tabular = medianMs<kRuns>([&] { report = window.zPrintTabular(); });
    if (!ok || !report) {
        std::fprintf(stderr, "a file could not be written\n");
        return 1;
    }
    // 1440 divided by samples per day gives the minutes per sample; for example, 1440 / 1440 gives
    // 1.
    std::printf("%d rows x %zu strips (%d days of %d-minute samples)\n", rows, strips, kDays, 1440 / trendFormat.samplesPerDay);
    std::printf("plain CSV write:            median %8.1f ms  %8lld bytes\n", plain, QFileInfo(csv).size());
    std::printf("workbook (.xlsx) write:     median %8.1f ms  %8lld bytes  = %5.1f x the CSV (goal: at most 10 x)\n", xlsx,
                QFileInfo(workbook).size(), xlsx / plain);
    std::printf("tabular trend report:       median %8.1f ms  %8lld bytes  = %5.1f x the CSV\n", tabular,
                QFileInfo(*report).size(), tabular / plain);
    if (!kept.isEmpty()) std::printf("files kept in %s\n", qPrintable(kept));
    return 0;
}
