// From the simulated unit to the chart: the main program's download window
// downloads the unit's memory into record files, and the chart program,
// started on the same data folder, lists the download and the unit folder,
// loads and charts what the unit measured with its interruptions, takes a
// format made in its setup window, and after closing and starting again
// comes back with the same entry, format and track positions.

#include "downloadrun.h"
#include "linkfixture.h"
#include "recordfiles.h"
#include "replies.h"
#include "scripteddialogs.h"
#include "settingsstore.h"
#include "simulatedline.h"
#include "strip/frmSVStrip.h"
#include "strip/frmSetup.h"
#include "strip/stripchart.h"
#include "testfolder.h"
#include "trend/modSVChart.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace ComHandler;
using namespace modSVChart;

namespace {

double serialOf(sim::UnitTime time) { return *conv::daySerial(sim::calendar(time)); }

QStringList items(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    return texts;
}

// The download runs with the link's short test timing.
class ChartFromSimulatedUnit : public LinkTest {};

std::unique_ptr<frmSVStrip> startChartProgram()
{
    auto window = std::make_unique<frmSVStrip>();
    EXPECT_TRUE(window->zStartUp(QString()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->stpSV->isVisible(); }, 2000));
    return window;
}

}  // namespace

TEST_F(ChartFromSimulatedUnit, DownloadedFilesAreListedLoadedChartedAndTheViewComesBack)
{
    TestFolder folder;
    const QString data = folder.file("data/");
    settings::write("Data", "Path", data);
    gSvDataPath = data + "svdata/";
    QDir().mkpath(gSvDataPath);

    // The main program downloads the unit's memory.
    const sim::UnitSettings unitSettings =
        sim::defaultSettings(7, sim::unitTime(QDateTime(QDate(2010, 3, 7), QTime(14, 5, 1))), "3.35");
    sim::SimulatedLine line(unitSettings);
    ComHandler::Link link(line);
    const sim::UnitModel &unit = line.unit();
    link.unitId = unitSettings.identity;
    ASSERT_TRUE(zOpenPort(link, "Com1:"));
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Folder for Unit " + link.unitId + " does not exist.\nWant to add it?", dialogs::Answer::Yes);
    ASSERT_EQ(runHistoricalDownload(link, "Plant 2").finalState, "Download Complete");
    zClosePort(link);
    dialogs.verify();
    const int days = unit.daysAvailable();
    ASSERT_GE(days, 3);

    // The chart program lists the download and the unit folder, and charts the
    // first day of the download.
    auto chart = startChartProgram();
    const QString downloadText = "Plant 2 download on " + records::fDate(QDate::currentDate(), false);
    EXPECT_EQ(items(chart->cboScap), QStringList({downloadText, link.unitId}));
    QStringList dayTexts;
    for (int n = 0; n < days; ++n) dayTexts << conv::formatDateTime(serialOf(unit.day(n)->day), u"MM/DD/YY");
    EXPECT_EQ(items(chart->cboDate), dayTexts);
    EXPECT_EQ(trendFormat.ConfigCode, unitSettings.setup.serviceType);
    EXPECT_EQ(trendFormat.samplesPerDay, 96);
    EXPECT_EQ(chart->chartState().chartStartTime(), serialOf(unit.day(0)->day));
    const auto first = unit.day(0);
    for (std::size_t k = 0; k < first->records.size(); ++k) {
        const sim::IntervalValues &t = first->records[k];
        for (int p = 0; p < 3; ++p) {
            ASSERT_NEAR(trendSamples[k].volts[p], t.blank ? 0.0 : t.volts[p], 0.051) << k;
            ASSERT_NEAR(trendSamples[k].voltsPP[p], t.blank ? 0.0 : t.voltsPP[p], 0.051) << k;
        }
    }
    const int blinkLines = static_cast<int>(std::min<std::size_t>(unit.interruptionLog().size(), 40));
    EXPECT_EQ(interruptionCount, std::min(blinkLines, kInterruptionsPerFile));
    EXPECT_EQ(reportLocation, "Plant 2");

    // A format made in the setup window: voltage, current of phase A, power factor.
    frmSetup *setup = chart->setupWindow();
    QTest::mouseClick(chart->cmdSetup, Qt::LeftButton);
    setup->cmdFormatEdit->click();
    setup->txtTitle->setText("Service check");
    setup->cboStrips->setCurrentText("3");
    const char *parameters[] = {"Voltage", "Current", "Power Factor"};
    const char *phases[] = {"3", "A", "3"};
    const char *bounds[][2] = {{"130", "100"}, {"300", "0"}, {"100", "-100"}};
    for (int i = 0; i < 3; ++i) {
        setup->cboParm[i]->setCurrentText(parameters[i]);
        setup->cboPhase[i]->setCurrentText(phases[i]);
        setup->txtMax[i]->setText(bounds[i][0]);
        setup->txtMin[i]->setText(bounds[i][1]);
    }
    setup->cmdFormatOK->click();
    setup->cmdSet->click();
    setup->close();
    EXPECT_FALSE(setup->isVisible());
    EXPECT_EQ(chart->windowTitle(), "Dezezerezi  --  Format:  Service check");
    StripChart *stp = chart->stpSV;
    ASSERT_EQ(stp->TrackCount(), 3);

    // The cursor reads what the unit measured at noon of the first day.
    const sim::IntervalValues &noon = first->records[48];
    ASSERT_FALSE(noon.blank);
    stp->setCursorTime(trendSamples[48].time);
    EXPECT_NEAR(stp->TrackValue(0), (noon.volts[0] + noon.volts[1] + noon.volts[2]) / 3, 0.051);
    EXPECT_NEAR(stp->TrackValue(1), noon.amps[0], 0.2 + noon.amps[0] * 0.01);

    // Every day of the download: days past it are counted, and each
    // interruption (power outages aside) dips the voltage to its minimum.
    int shown = 0;
    for (const QString &n : items(chart->cboDays))
        if (!shown && n.toInt() >= days) shown = n.toInt();
    QStringList missingDates;
    for (int k = 0; k < shown - days; ++k)
        missingDates << conv::formatDateTime(serialOf(unit.day(days - 1)->day) + 1 + k, u"MM/DD/YY");
    const QString noData = "\nNo data for " + missingDates.join(", ") + ".";
    if (shown - days == 1) dialogs.expectMessage("One of the data files was missing." + noData);
    if (shown - days > 1) dialogs.expectMessage(QString::number(shown - days) + " data files were missing." + noData);
    chart->cboDays->setCurrentText(QString::number(shown));
    QTest::mouseClick(chart->cmdDay, Qt::LeftButton);
    dialogs.verify();
    EXPECT_EQ(chart->chartState().loadedDays(), shown);
    const double loadedFrom = trendSamples[0].time;
    const double loadedTo = trendSamples[days * 96 - 1].time;
    int blinks = 0;
    const std::vector<sim::Interruption> log = unit.interruptionLog();
    for (int i = 0; i < blinkLines; ++i) {
        const double start = serialOf(log[i].start);
        if (log[i].duration <= 0 || start <= loadedFrom || start >= loadedTo) continue;
        const double step = sim::interruptionScale(unitSettings.setup.serviceType);
        ASSERT_LT(3 * blinks + 1, eventPointCount);
        EXPECT_NEAR(eventPoints[3 * blinks].time, start, 0.5 / 86400) << i;
        EXPECT_NEAR(eventPoints[3 * blinks + 1].volts[0], log[i].minVolts[0], step) << i;
        ++blinks;
    }
    EXPECT_GT(blinks, 0);
    EXPECT_EQ(eventPointCount, 3 * blinks);

    // The unit folder lists the same days.
    chart->cboDays->setCurrentText("1");
    chart->cboScap->setCurrentText(link.unitId);
    EXPECT_EQ(items(chart->cboDate), dayTexts);
    QTest::mouseClick(chart->cmdNext, Qt::LeftButton);
    EXPECT_EQ(chart->chartState().chartStartTime(), serialOf(unit.day(1)->day));

    // The user moves the first handle, then closes the program.
    chart->sbrScap_PanelClick(4);
    const double plotTop = stp->PlotTop() * stp->height();
    const double plotHeight = (stp->PlotBottom() - stp->PlotTop()) * stp->height();
    stp->setCurrentTrack(0);
    const QPoint grip(stp->width() / 2, static_cast<int>(plotTop + (stp->TrackBottom() + stp->HandleHeight() / 2) * plotHeight));
    const QPoint lower(grip.x(), grip.y() + static_cast<int>(0.1 * plotHeight));
    QTest::mousePress(stp, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(stp, lower);
    QTest::mouseRelease(stp, Qt::LeftButton, Qt::NoModifier, lower);
    std::vector<double> positions;
    for (int i = 0; i < 3; ++i) {
        stp->setCurrentTrack(i);
        positions.push_back(stp->TrackBottom() + stp->HandleHeight() / 2);
    }
    ASSERT_GT(positions[0], 0.4);  // moved from a third of the plot
    const ChartFormat used = chartFormat;
    chart->close();
    chart.reset();

    // Started again: the same entry, format and track positions.
    chartFormat = ChartFormat{};
    chart = startChartProgram();
    EXPECT_EQ(chart->cboScap->currentText(), link.unitId);
    EXPECT_EQ(chart->windowTitle(), "Dezezerezi  --  Format:  Service check");
    ASSERT_EQ(chartFormat.stripCount, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(chartFormat.strips[i].parameter, used.strips[i].parameter);
        EXPECT_EQ(chartFormat.strips[i].phase, used.strips[i].phase);
        EXPECT_EQ(chartFormat.strips[i].maximum, used.strips[i].maximum);
        EXPECT_EQ(chartFormat.strips[i].minimum, used.strips[i].minimum);
        chart->stpSV->setCurrentTrack(i);
        EXPECT_NEAR(chart->stpSV->TrackBottom() + chart->stpSV->HandleHeight() / 2, positions[i], 1e-13) << i;
    }
    EXPECT_EQ(chart->stpSV->TrackCount(), 3);
    EXPECT_EQ(chart->setupWindow()->txtTitle->text(), "Service check");
}
