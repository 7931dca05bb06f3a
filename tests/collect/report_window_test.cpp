// zozi-collect report against the chart window it stands in for: for each
// report, the chart window (offscreen, dialogs scripted) writes it, then the
// collector writes it for the same entry, days and format, where the window
// put it unless told otherwise; the bytes are the same (a workbook, which
// carries the time it was made, reads back the same).

#include "collectorrun.h"
#include "commands.h"
#include "recordingoutput.h"
#include "reports/reportinputs.h"
#include "recordfiles.h"
#include "reportwindow.h"
#include "textfile.h"
#include "unitsetup.h"
#include "strip/frmSetup.h"

#include <QAction>
#include <QPushButton>

using namespace modSVChart;

namespace {

// The workbook as openpyxl reads it back, as JSON.
QByteArray readBack(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ZZ_READBACK_WORKBOOK), path});
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return python.readAllStandardOutput();
}

// The chart program's format in use, in its folder before it starts.
class CollectReport : public ReportWindow {
protected:
    void SetUp() override
    {
        ChartFormat format;
        format.title = "Feeder 4";
        format.stripCount = 3;
        format.strips[0] = {"Voltage", "A", 130, 100, 0.33};
        format.strips[1] = {"kW", "3", 20, 0, 0.66};
        format.strips[2] = {"Power Factor", "B", 100, -100, 1};
        ASSERT_TRUE(QDir().mkpath(svdata));
        ASSERT_TRUE(zSaveFormat(data + "SCFormat.fmt", format));
        ReportWindow::SetUp();
    }

    collect::ExitStatus collectorWrites(const QStringList &arguments, RecordingOutput &output)
    {
        return collect::zRun(collect::fParseArguments(arguments), output, collect::kLockWait);
    }

    const QString entry = QStringLiteral("Plant 2 download on 03-07-2010");
};

}  // namespace

TEST_F(CollectReport, EachReportHasTheBytesTheChartWindowWrites)
{
    // Another format, given to both: two strips, one a phase-to-phase total.
    ChartFormat other;
    other.title = "Pairs";
    other.stripCount = 2;
    other.strips[0] = {"Voltage Ph-Ph", "3", 250, 150, 0.5};
    other.strips[1] = {"Current", "N", 50, 0, 1};
    const QString otherFile = folder.file("pairs.fmt");
    ASSERT_TRUE(zSaveFormat(otherFile, other));
    const ChartFormat started = chartFormat;  // as the window read it at its start
    ASSERT_EQ(started.title, "Feeder 4");

    enum class Kind { MinMax, Blinks, Tabular, Workbook };
    struct Case {
        Kind kind;
        const char *name;
        const char *start;  // as the Date list shows it; null: not given, the first day
        const char *days;   // as the Days list shows it
        bool otherFormat;
        const char *missing;  // what the window says of a missing day
        collect::ExitStatus status;
    };
    const Case cases[] = {
        {Kind::MinMax, "minmax", nullptr, "1", false, nullptr, collect::ExitStatus::Complete},
        {Kind::Blinks, "blinks", nullptr, "1", false, nullptr, collect::ExitStatus::Complete},
        {Kind::Tabular, "tabular", nullptr, "1", false, nullptr, collect::ExitStatus::Complete},
        {Kind::Tabular, "tabular", "03/05/10", "2", true, nullptr, collect::ExitStatus::Complete},
        {Kind::Tabular, "tabular", "03/06/10", "3", false, "No data for 03/07/10, 03/08/10.",
         collect::ExitStatus::SomethingMissing},
        {Kind::Workbook, "xlsx", nullptr, "1", false, nullptr, collect::ExitStatus::Complete},
        {Kind::Workbook, "xlsx", "03/05/10", "2", true, nullptr, collect::ExitStatus::Complete},
    };
    const QString windowBook = svdata + "window.xlsx";
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from " + (c.start ? c.start : "the first day") + ", " + c.days + " day(s)" +
                     (c.otherFormat ? " in another format" : ""));
        launcher.documents.clear();
        chartFormat = c.otherFormat ? other : started;
        window->zSetTracks();
        window->zSetCaption();
        window->cboDays->setCurrentText(QString::fromLatin1(c.days));
        if (c.missing) dialogs.expectMessage(QStringLiteral("2 data files were missing.\n") + c.missing);
        const QString start = c.start ? QString::fromLatin1(c.start) : window->cboDate->itemText(0);
        if (window->cboDate->currentText() != start)
            window->cboDate->setCurrentText(start);
        else
            window->cmdDay->click();

        QString written;
        switch (c.kind) {
        case Kind::MinMax:
            window->cmdMinMax->click();
            written = unitFolder + "M100307.txt";
            break;
        case Kind::Blinks:
            window->cmdBlinks->click();
            written = unitFolder + "I100307.txt";
            break;
        case Kind::Tabular:
            window->cmdTabular->click();
            written = svdata + entry + ".txt";
            break;
        case Kind::Workbook:
            dialogs.expectFile(dialogs::FileKind::Save, windowBook)
                .expectMessage("The workbook was written to " + windowBook + ".");
            window->setupWindow()->mnuTablular->trigger();
            written = svdata + entry + ".xlsx";
            break;
        }
        dialogs.verify();
        const QString fromWindow = c.kind == Kind::Workbook ? windowBook : written;
        const QByteArray windowBytes = contents(fromWindow);
        ASSERT_NE(windowBytes, "<missing>");
        if (c.kind != Kind::Workbook) {
            ASSERT_TRUE(QFile::remove(written));
        }

        QStringList arguments{"report", c.name, "--entry", entry, "--data", data, "--days", c.days};
        if (c.start) arguments << "--start" << c.start;
        if (c.otherFormat) arguments << "--format" << otherFile;
        RecordingOutput output;
        EXPECT_EQ(collectorWrites(arguments, output), c.status) << output.messages.join('\n').toStdString();
        EXPECT_EQ(output.results.size(), 1);
        EXPECT_TRUE(output.results.value(0).endsWith(" written to " + written)) << output.results.value(0).toStdString();
        const QStringList said = c.missing ? QStringList{QStringLiteral("2 data files were missing. ") + c.missing} : QStringList();
        EXPECT_EQ(output.messages, said);
        const QByteArray collected = c.kind == Kind::Workbook ? readBack(written) : contents(written);
        EXPECT_EQ(collected, c.kind == Kind::Workbook ? readBack(windowBook) : windowBytes);
        QFile::remove(written);
        QFile::remove(windowBook);
    }
}

// The built program, found through the shared settings as the chart program
// finds its folder, writes the tabular report where --out says.
TEST_F(CollectReport, TheProgramWritesWhatTheWindowWrites)
{
    window->cboDays->setCurrentText("2");
    window->cmdDay->click();
    window->cmdTabular->click();
    const QByteArray windowBytes = contents(svdata + entry + ".txt");
    ASSERT_NE(windowBytes, "<missing>");

    const QString out = folder.file("tabular.txt");
    const CollectorRun run = runCollector(folder, {"report", "tabular", "--entry", entry, "--days", "2", "--out", out});
    EXPECT_EQ(run.exitCode, 0) << run.err.join('\n').toStdString();
    EXPECT_EQ(run.out, QStringList{"Tabular Trend Report written to " + out});
    EXPECT_TRUE(run.err.isEmpty()) << run.err.join('\n').toStdString();
    EXPECT_EQ(contents(out), windowBytes);
}

// A download without an interruption (or min/max) file: the window heads its
// reports from the file it has, and so does the collector.
TEST_F(CollectReport, ADownloadWithOneOfItsFilesIsHeadedAsTheWindowHeadsIt)
{
    struct Case {
        const char *location;
        const char *unitId;
        bool withMinMaxFile;
        const char *name;  // the report of the file it has
        QPushButton *frmSVStrip::*button;
        const char *reportFile;
    };
    const Case cases[] = {
        {"Unanswered bk", "20502", true, "minmax", &frmSVStrip::cmdMinMax, "M100306.txt"},
        {"Unanswered mm", "20503", false, "blinks", &frmSVStrip::cmdBlinks, "I100306.txt"},
    };
    for (const Case &c : cases) {
        downloadfixture::Download d;
        d.svdata = svdata;
        d.location = c.location;
        d.unitId = c.unitId;
        d.days = 1;
        d.withMinMaxFile = c.withMinMaxFile;
        d.withBlinkFile = !c.withMinMaxFile;
        ASSERT_TRUE(downloadfixture::write(d));
    }
    window->zFillSVList();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.location);
        const QString chosen = QString::fromLatin1(c.location) + " download on 03-06-2010";
        window->cboScap->setCurrentIndex(window->cboScap->findText(chosen));
        ASSERT_EQ(window->cboScap->currentText(), chosen);
        (window.get()->*c.button)->click();
        window->cmdTabular->click();
        const QStringList written{svdata + c.unitId + "/" + c.reportFile, svdata + chosen + ".txt"};
        ASSERT_EQ(launcher.documents, written);
        launcher.documents.clear();
        QList<QByteArray> fromWindow;
        for (const QString &path : written) {
            fromWindow << contents(path);
            ASSERT_TRUE(QFile::remove(path));
        }
        for (const char *kind : {c.name, "tabular"}) {
            RecordingOutput output;
            EXPECT_EQ(collectorWrites({"report", kind, "--entry", chosen, "--data", data}, output), collect::ExitStatus::Complete)
                << output.messages.join('\n').toStdString();
        }
        EXPECT_TRUE(fromWindow[1].contains("\r\nLocation:      " + QByteArray(c.location) + "\r\n"));
        for (int i = 0; i < written.size(); ++i) EXPECT_EQ(contents(written[i]), fromWindow[i]) << written[i].toStdString();
    }
}

// The line frequency saved with the download reaches the collector's
// interruption report as it reaches the window's.
TEST_F(CollectReport, TheInterruptionReportTakesTheSavedLineFrequencyAsTheWindowDoes)
{
    ASSERT_TRUE(conv::writeTextFile(unitFolder + "S100307.dat",
                                    records::setupFileLines({"Plant 2", QDate(2010, 3, 7), "20417",
                                                             {"0", "50", "15", "3", "0", "2", "50", "3", "1", "0", "3.35"},
                                                             std::nullopt})));
    window->cmdBlinks->click();
    const QString written = unitFolder + "I100307.txt";
    const QByteArray windowBytes = contents(written);
    ASSERT_TRUE(windowBytes.contains("\r\nLine Frequency: 50 Hz (saved with this download)\r\n"));
    ASSERT_TRUE(QFile::remove(written));
    RecordingOutput output;
    EXPECT_EQ(collectorWrites({"report", "blinks", "--entry", entry, "--data", data}, output), collect::ExitStatus::Complete);
    EXPECT_EQ(contents(written), windowBytes);
}
