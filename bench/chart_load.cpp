// Prints how long the chart program takes to load and chart its largest load
// (10 days of 1-minute data: 14,400 samples, six strips) from the trend files
// on disk, beside how long merely reading the same files' bytes takes in the
// same process. Medians of many runs, and the memory allocations one load
// makes (none may be per sample).

#include "downloadfixture.h"
#include "settingsstore.h"
#include "strip/frmSVStrip.h"
#include "strip/stripchart.h"
#include "trend/modSVChart.h"
#include "trend/trendload.h"
#include "vectorstate.h"

#include "timing.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

namespace {

std::atomic<long> allocations{0};

constexpr int kRuns = 41;
constexpr int kDays = 10;

long allocationsDuring(const std::function<void()> &run)
{
    const long before = allocations.load();
    run();
    return allocations.load() - before;
}

}  // namespace

void *operator new(std::size_t size)
{
    ++allocations;
    if (void *p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QString data = home.filePath(QStringLiteral("data")) + QLatin1Char('/');
    settings::write(QStringLiteral("Data"), QStringLiteral("Path"), data);
    const downloadfixture::Download download = downloadfixture::benchmarkDownload(data + QStringLiteral("svdata/"), kDays);
    if (!downloadfixture::write(download)) {
        std::fprintf(stderr, "could not write the download\n");
        return 1;
    }
    modSVChart::ChartFormat format;
    format.title = QStringLiteral("Six strips");
    format.stripCount = 6;
    const char *parameters[] = {"Voltage", "Current", "kW", "kVAr", "Power Factor", "V Ph-Ph"};
    for (int i = 0; i < 6; ++i)
        format.strips[i] = {QString::fromLatin1(parameters[i]), QStringLiteral("3"), 150, 0, (i + 1) / 6.0};
    modSVChart::zSaveFormat(data + QStringLiteral("SCFormat.fmt"), format);

    frmSVStrip window;
    window.resize(1600, 1000);
    if (!window.zStartUp(QString())) return 1;
    window.zShowChart();

    QStringList files;
    for (int d = 0; d < kDays; ++d)
        files << download.svdata + download.unitId + QLatin1Char('/') + records::trendFileName(download.firstDay.addDays(d));
    qint64 bytes = 0;
    const double read = medianMs<kRuns>([&] {
        bytes = 0;
        for (const QString &path : files) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) bytes += file.readAll().size();
        }
    });
    // The drawing the screen shows, made whole each time (the screen keeps
    // it between cursor moves), onto an image of the chart's size. Loads
    // follow drawing in the program, so they are timed after one.
    QImage image(window.stpSV->size(), QImage::Format_ARGB32_Premultiplied);
    const auto draw = [&] {
        QPainter painter(&image);
        window.stpSV->drawChart(painter, QRectF(image.rect()));
    };
    const double total = medianMs<kRuns>([&] {
        window.zLoad(kDays);
        draw();
    });
    const double loadAndChart = medianMs<kRuns>([&] { window.zLoad(kDays); });
    const QString unitFolder = download.svdata + download.unitId + QLatin1Char('/');
    const double firstDay = window.chartState().chartStartTime();
    const double loadOnly = medianMs<kRuns>([&] {
        platform::clearWideVectorState();
        using namespace modSVChart;
        fLoadDays(unitFolder, firstDay, kDays, kTrendSampleCount, loadedInterruptions(), programTrend());
    });
    const long loadAllocations = allocationsDuring([&] { window.zLoad(kDays); });

    const int samples = kDays * modSVChart::trendFormat.samplesPerDay;
    std::printf("%lld trend files, %lld bytes; %d samples, %d strips, %d interruption points\n",
                static_cast<long long>(files.size()), static_cast<long long>(bytes), samples,
                modSVChart::chartFormat.stripCount, modSVChart::eventPointCount);
    std::printf("read the files' bytes:                median %7.3f ms\n", read);
    std::printf("load the days into the samples:       median %7.3f ms  = %5.1f x the bare read\n", loadOnly, loadOnly / read);
    std::printf("load and chart (zLoad):               median %7.3f ms  = %5.1f x the bare read\n", loadAndChart,
                loadAndChart / read);
    std::printf("load, chart and draw the chart:       median %7.3f ms  = %5.1f x the bare read\n", total, total / read);
    std::printf("goal: at most 10 x the bare read and under 60 ms\n");
    std::printf("memory allocations during one zLoad of %d samples: %ld\n", samples, loadAllocations);
    return 0;
}
