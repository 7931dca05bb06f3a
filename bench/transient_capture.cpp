// Whether the transient capture keeps up with the unit at 9600 baud: frames
// the unit sent against frames written, and the share of a core the program
// uses while the frames stream in. The simulated unit runs as its own program
// on a pseudo-terminal at the real pace; this process is the download window.
//
//   transient_capture [seconds] [build/bin folder]

#include "benchline.h"
#include "download/frmDownload.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

int main(int argc, char **argv)
{
    QTemporaryDir work;
    useBenchSurroundings(work);
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20;
    const QString bin = benchBinFolder(argc, argv, 2);

    BenchUnit unit;
    CountingLine &line = unit.line;
    if (unit.start(bin, work).isEmpty()) return 1;

    frmDownload window(unit.link);
    window.show();
    window.txtLoc->setText("Bench");

    // From the moment the button reads "Stop" (the unit took "os") for `seconds`.
    QElapsedTimer capturing;
    qint64 receivedAtStart = 0;
    double cpuAtStart = 0;
    double cpuCapture = 0;
    qint64 capturedBytes = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const bool stopShown = window.cmdTransient->text().remove('&') == "Stop";
        if (!capturing.isValid() && stopShown) {
            capturing.start();
            receivedAtStart = line.received;
            cpuAtStart = cpuSeconds();
        }
        if (capturing.isValid() && capturing.elapsed() >= seconds * 1000 && stopShown) {
            cpuCapture = cpuSeconds() - cpuAtStart;
            capturedBytes = line.received - receivedAtStart;
            window.cmdTransient->click();
        }
    });
    watch.start(50);
    window.cmdTransient->click();
    waitForExchange(window, 3600 * 1000);
    const double captureSeconds = capturing.elapsed() / 1000.0;

    const QStringList files = QDir(ComHandler::gSvDataPath).entryList({"*.csv"}, QDir::Files);
    QFile csv(ComHandler::gSvDataPath + files.value(0));
    if (!csv.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no capture file\n");
        return 1;
    }
    // Seven header lines, a line per written cycle, the next cycle number.
    const qsizetype written = QString::fromLatin1(csv.readAll()).split("\r\n").size() - 8;
    std::printf("capture     %7.2f s at 60 Hz: about %.0f cycles\n", captureSeconds, captureSeconds * 60);
    std::printf("received    %7lld frames while capturing (%lld bytes)\n", capturedBytes / 12, capturedBytes);
    std::printf("written     %7lld cycles (+1 that calibrates)\n", static_cast<long long>(written));
    std::printf("received, not written: %lld frames (goal 0; the count of bytes holds the command echo too)\n",
                static_cast<long long>(capturedBytes / 12 - (written + 1)));
    std::printf("cpu         %7.3f s   = %.2f %% of one core while capturing (goal under 5 %%)\n", cpuCapture,
                100.0 * cpuCapture / seconds);
    return 0;
}
