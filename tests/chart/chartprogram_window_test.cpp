// The chart program's main window on data folders written by the main
// program's record writer: start-up, the lists, loading with its messages,
// day navigation, and the state kept from one run to the next.

#include "chartmodulefixture.h"
#include "dayserial.h"
#include "downloadfixture.h"
#include "eventwait.h"
#include "programundertest.h"
#include "scripteddialogs.h"
#include "settingsstore.h"
#include "strip/frmSVStrip.h"
#include "strip/frmSetup.h"
#include "strip/stripchart.h"
#include "strip/stripgeometry.h"
#include "testfolder.h"
#include "trend/chartsettings.h"
#include "trend/modSVChart.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace modSVChart;

namespace {

QStringList items(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    return texts;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// What is written on standard error while it lives.
class StandardErrorCapture {
public:
    StandardErrorCapture() : m_saved(::dup(STDERR_FILENO))
    {
        EXPECT_TRUE(m_file.open());
        std::fflush(stderr);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StandardErrorCapture() { restore(); }
    QString text()
    {
        restore();
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll());
    }

private:
    void restore()
    {
        if (m_saved < 0) return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved;
};

class ChartProgram : public ChartModuleTest {
protected:
    void SetUp() override
    {
        ChartModuleTest::SetUp();
        settings::write("Data", "Path", data);
        QDir().mkpath(svdata);
        downloadfixture::Download plant;
        plant.svdata = svdata;
        plant.blinks = {"60,61,62,70,71,72,30,10,3,5,6,7,30"};  // 06:07:30 on the first day
        ASSERT_TRUE(downloadfixture::write(plant));
        downloadfixture::Download later;
        later.svdata = svdata;
        later.location = "North-East";
        later.firstDay = QDate(2010, 3, 8);
        later.days = 1;
        ASSERT_TRUE(downloadfixture::write(later));
    }

    // A window through its start-up, with the chart shown by its timer;
    // `argument` is the command line.
    std::unique_ptr<frmSVStrip> start(const QString &argument = QString())
    {
        auto window = std::make_unique<frmSVStrip>();
        EXPECT_TRUE(window->zStartUp(argument));
        EXPECT_FALSE(window->stpSV->isVisible());  // until the window has its final size
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->stpSV->isVisible(); }, 2000));
        return window;
    }

    void threeStripFormat()
    {
        ChartFormat f;
        f.title = "Feeder, 4";
        f.stripCount = 3;
        f.strips[0] = {"Voltage", "A", 130, 100, 0.3};
        f.strips[1] = {"Current", "3", 50, 0, 0.62};
        f.strips[2] = {"Power Factor", "3", 100, -100, 1.02};
        ASSERT_TRUE(zSaveFormat(data + "SCFormat.fmt", f));
    }

    static double day(int y, int m, int d) { return *conv::daySerial(y, m, d); }

    TestFolder folder;
    QString data = folder.file("data") + "/";
    QString svdata = data + "svdata/";
    ScriptedDialogs dialogs;
};

}  // namespace

TEST_F(ChartProgram, StartsOnTheNewestDownloadWithTheDefaultFormat)
{
    auto window = start();
    EXPECT_EQ(svdataPath, svdata);
    EXPECT_EQ(workFolder, data);
    EXPECT_EQ(items(window->cboScap),
              QStringList({"North-East download on 03-09-2010", "Plant 2 download on 03-07-2010", "20417"}));
    EXPECT_EQ(window->cboScap->currentIndex(), 0);
    EXPECT_EQ(window->lastDownloadIndex, 1);
    EXPECT_EQ(items(window->cboDate), QStringList{"03/08/10"});
    EXPECT_EQ(items(window->cboDays), QStringList({"1", "2", "3", "5", "7", "14", "28"}));
    EXPECT_EQ(window->cboDays->currentText(), "1");
    EXPECT_TRUE(window->listsReady);
    EXPECT_EQ(window->minMaxFilePath, svdata + "20417/M100309.dat");
    EXPECT_EQ(window->blinkFilePath, svdata + "20417/I100309.dat");

    // No format file: "New", one strip of phase A voltages.
    EXPECT_EQ(window->windowTitle(), "Dezezerezi  --  Format:  New");
    EXPECT_EQ(chartFormat.stripCount, 1);
    EXPECT_EQ(chartFormat.strips[0].parameter, "Voltage");
    EXPECT_EQ(chartFormat.strips[0].phase, "A");
    EXPECT_EQ(chartFormat.strips[0].maximum, 300.0);
    EXPECT_EQ(chartFormat.strips[0].minimum, 0.0);
    EXPECT_EQ(window->stpSV->TrackCount(), 1);

    EXPECT_EQ(window->chartState().loadedDays(), 1);
    EXPECT_EQ(window->chartState().chartStartTime(), day(2010, 3, 8));
    EXPECT_EQ(trendFormat.samplesPerDay, 96);
    EXPECT_DOUBLE_EQ(trendSamples[24].volts[0], 123.0);  // 06:00, the top of the swing
    EXPECT_EQ(window->panelText(3), "Dadozoru");
    ASSERT_NE(window->setupWindow(), nullptr);
    EXPECT_FALSE(window->setupWindow()->isVisible());
    EXPECT_FALSE(window->tmrStart->isActive());

    // The window sees the arrow keys first: the cursor appears on the first
    // sample, then moves within the loaded day.
    QTest::keyClick(window.get(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(window->stpSV->CursorTime(), trendSamples[0].time);
    QTest::keyClick(window.get(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(window->stpSV->CursorTime(), trendSamples[95].time);
}

TEST_F(ChartProgram, ChoosingEntriesAndDaysLoadsThemWithTheirInterruptions)
{
    threeStripFormat();
    auto window = start();
    EXPECT_EQ(window->windowTitle(), "Dezezerezi  --  Format:  Feeder, 4");

    window->cboScap->setCurrentIndex(1);
    EXPECT_EQ(items(window->cboDate), QStringList({"03/05/10", "03/06/10"}));
    EXPECT_EQ(window->chartState().chartStartTime(), day(2010, 3, 5));
    EXPECT_EQ(interruptionCount, 1);
    EXPECT_EQ(reportLocation, "Plant 2");
    EXPECT_EQ(eventPointCount, 3);  // the interruption dips the first day's voltage
    window->stpSV->setCursorTime(interruptions[0].start + 0.5 / 86400);
    EXPECT_DOUBLE_EQ(window->stpSV->TrackValue(0), 60 * 1.789);

    QTest::mouseClick(window->cmdNext, Qt::LeftButton);
    EXPECT_EQ(window->cboDate->currentText(), "03/06/10");
    EXPECT_EQ(window->chartState().chartStartTime(), day(2010, 3, 6));
    EXPECT_EQ(eventPointCount, 0);
    QTest::mouseClick(window->cmdNext, Qt::LeftButton);  // already the last day
    EXPECT_EQ(window->cboDate->currentText(), "03/06/10");
    QTest::mouseClick(window->cmdPrev, Qt::LeftButton);
    EXPECT_EQ(window->chartState().chartStartTime(), day(2010, 3, 5));
    QTest::mouseClick(window->cmdPrev, Qt::LeftButton);
    EXPECT_EQ(window->cboDate->currentText(), "03/05/10");

    // Runs past the download: each day without a file is counted and named.
    dialogs.expectMessage("One of the data files was missing.\nNo data for 03/07/10.");
    window->cboDays->setCurrentText("3");
    QTest::mouseClick(window->cmdDay, Qt::LeftButton);
    dialogs.verify();
    EXPECT_EQ(window->chartState().loadedDays(), 3);
    EXPECT_EQ(window->stpSV->SpanDays(), 3);
    dialogs.expectMessage("3 data files were missing.\nNo data for 03/07/10, 03/09/10, 03/10/10.");
    window->cboDays->setCurrentText("5");
    QTest::mouseClick(window->cmdNext, Qt::LeftButton);  // 03-06 to 03-10; 03-08 is in the unit folder
    dialogs.verify();

    // The unit folder lists every day in it and keeps the download's interruptions.
    window->cboDays->setCurrentText("1");
    window->cboScap->setCurrentIndex(2);
    EXPECT_EQ(items(window->cboDate), QStringList({"03/05/10", "03/06/10", "03/08/10"}));
    EXPECT_EQ(window->blinkFilePath, svdata + "20417/I100307.dat");
    EXPECT_EQ(eventPointCount, 3);
}

TEST_F(ChartProgram, DownloadsWithoutDaysOrWithoutTheirFilesAreReported)
{
    auto window = start();
    ASSERT_TRUE(conv::writeTextFile(svdata + "Empty 03-10-2010.dnl", {"Empty", "2/50/15", "20417", "I100310.dat"}));
    window->zFillSVList();
    ASSERT_EQ(window->cboScap->itemText(0), "Empty download on 03-10-2010");
    dialogs.expectMessage("Blink file: " + svdata + "20417/I100310.dat was not found.");
    dialogs.expectMessage("No data files have been downloaded for Empty download on 03-10-2010");
    window->cboScap->setCurrentIndex(1);
    window->cboScap->setCurrentIndex(0);
    dialogs.verify();
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages()[1].title, "Historical Trend Data");
    EXPECT_EQ(dialogs.messages()[1].icon, dialogs::Icon::Information);
    EXPECT_EQ(window->cboDate->count(), 0);
    const double before = window->chartState().chartStartTime();
    QTest::mouseClick(window->cmdDay, Qt::LeftButton);  // no day: nothing loads
    EXPECT_EQ(window->chartState().chartStartTime(), before);
}

TEST_F(ChartProgram, ArrayLimitAndFormatConflictStopTheLoadWithTheirMessages)
{
    downloadfixture::Download minute;
    minute.svdata = svdata;
    minute.location = "Minute";
    minute.firstDay = QDate(2010, 4, 1);
    minute.days = 1;
    minute.intervalMinutes = 1;
    ASSERT_TRUE(downloadfixture::write(minute));
    auto window = start();
    ASSERT_EQ(window->cboScap->itemText(0), "Minute download on 04-02-2010");
    EXPECT_EQ(trendFormat.samplesPerDay, 1440);

    // 14 days: the eleventh fills the array.
    dialogs.expectMessage("Too many days specified for 1 minute periods.");
    dialogs.expectMessage("10 data files were missing.\nNo data for 04/02/10, 04/03/10, 04/04/10, 04/05/10, "
                          "04/06/10, 04/07/10, 04/08/10, 04/09/10, 04/10/10, 04/11/10.");
    window->cboDays->setCurrentText("14");
    QTest::mouseClick(window->cmdDay, Qt::LeftButton);
    dialogs.verify();
    EXPECT_EQ(window->panelText(3), "Dadozoru");

    // A second day of 5-minute data after a day of 1-minute data.
    downloadfixture::Download other = minute;
    other.firstDay = QDate(2010, 4, 2);
    other.intervalMinutes = 5;
    ASSERT_TRUE(downloadfixture::write(other));
    dialogs.expectMessage("\\H100402.dat format differs from previous file(s)");
    window->cboDays->setCurrentText("2");
    QTest::mouseClick(window->cmdDay, Qt::LeftButton);
    dialogs.verify();
    ASSERT_EQ(dialogs.messages().size(), 3);
    EXPECT_EQ(dialogs.messages()[2].title, "Format Conflict");
    EXPECT_EQ(dialogs.messages()[2].icon, dialogs::Icon::Warning);
    EXPECT_EQ(window->panelText(3), "Doduziro Vodidav, Inc.");
}

TEST_F(ChartProgram, ClosingAndRestartingRestoresTheEntryTheFormatAndTheTracks)
{
    threeStripFormat();
    std::vector<double> positions;
    {
        auto window = start();
        window->cboScap->setCurrentIndex(1);
        // The user drags the first handle down.
        StripChart *chart = window->stpSV;
        window->sbrScap_PanelClick(4);
        const QRectF plot = strip::fPlotRect(chart->rect(), chart->plotEdges());
        const QPoint grip(chart->width() / 2, static_cast<int>(strip::fPlotY(plot, 0.3)));
        const QPoint lower(chart->width() / 2, static_cast<int>(strip::fPlotY(plot, 0.4)));
        QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, grip);
        QTest::mouseMove(chart, lower);
        QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, lower);
        ASSERT_NEAR(chartFormat.strips[0].position, 0.4, 0.01);
        for (int i = 0; i < 3; ++i) {
            chart->setCurrentTrack(i);
            positions.push_back(strip::fHandleCentre(chart->TrackBottom(), chart->HandleHeight()));
        }
        chartFormat.title = "Feeder 5";  // as the setup window would store it
        window->close();
    }
    const QByteArray view = contents(data + "SVStrp.dat");
    EXPECT_TRUE(view.startsWith("Plant 2 download on 03-07-2010\r\n 3 \r\n")) << view.toStdString();
    EXPECT_EQ(view.count("\r\n"), 5);
    EXPECT_TRUE(contents(data + "SCFormat.fmt").startsWith("Feeder 5\r\n 3 \r\n\"Voltage\",\"A\",130,100,0.39"));

    resetChartModule();
    auto window = start();
    EXPECT_EQ(window->cboScap->currentText(), "Plant 2 download on 03-07-2010");
    EXPECT_EQ(window->cboDate->currentText(), "03/05/10");
    EXPECT_EQ(window->windowTitle(), "Dezezerezi  --  Format:  Feeder 5");
    ASSERT_EQ(window->stpSV->TrackCount(), 3);
    for (int i = 0; i < 3; ++i) {
        window->stpSV->setCurrentTrack(i);
        // Kept as decimal text of 15 digits.
        EXPECT_NEAR(strip::fHandleCentre(window->stpSV->TrackBottom(), window->stpSV->HandleHeight()), positions[i], 1e-13) << i;
    }
    window.reset();

    // A saved entry that is gone selects the first one.
    ASSERT_TRUE(conv::writeTextFile(data + "SVStrp.dat", {"Removed download on 01-01-2010", " 1 ", "0.5"}));
    window = start();
    EXPECT_EQ(window->cboScap->currentIndex(), 0);
    EXPECT_EQ(chartFormat.strips[0].position, 0.5);
}

// The day chosen and the number of days come back at the next start, kept
// in the settings store; the view file keeps the layout older copies read.
TEST_F(ChartProgram, RestartingRestoresTheChosenDayAndTheDays)
{
    {
        auto window = start();
        window->cboScap->setCurrentIndex(1);  // Plant 2: 03/05/10 and 03/06/10
        window->cboDays->setCurrentText("2");
        dialogs.expectMessage("One of the data files was missing.\nNo data for 03/07/10.");
        window->cboDate->setCurrentIndex(1);
        dialogs.verify();
        window->close();
    }
    EXPECT_EQ(settings::read("Chart", "Date"), "03/06/10");
    EXPECT_EQ(settings::read("Chart", "Days"), "2");
    const QList<QByteArray> view = contents(data + "SVStrp.dat").split('\n');
    ASSERT_EQ(view.size(), 4) << "the entry, one track and its place, each line ended";
    EXPECT_EQ(view[0], "Plant 2 download on 03-07-2010\r");
    EXPECT_EQ(view[1], " 1 \r");

    resetChartModule();
    dialogs.expectMessage("One of the data files was missing.\nNo data for 03/07/10.");
    auto window = start();
    dialogs.verify();
    EXPECT_EQ(window->cboScap->currentText(), "Plant 2 download on 03-07-2010");
    EXPECT_EQ(window->cboDate->currentText(), "03/06/10");
    EXPECT_EQ(window->cboDays->currentText(), "2");
    EXPECT_EQ(window->chartState().loadedDays(), 2);
    EXPECT_EQ(window->chartState().chartStartTime(), day(2010, 3, 6));
    window.reset();

    // A day the entry no longer lists, and a number of days not offered:
    // the first day, one day.
    settings::write("Chart", "Date", "01/01/99");
    settings::write("Chart", "Days", "4");
    resetChartModule();
    window = start();
    EXPECT_EQ(window->cboDate->currentText(), "03/05/10");
    EXPECT_EQ(window->cboDays->currentText(), "1");
    EXPECT_EQ(window->chartState().loadedDays(), 1);
}

// A default format saved with scales the chart cannot draw starts (and
// draws) on the parameters' designed scales instead of hanging every start.
// After a reload the read-outs show the values at the cursor's time and sit
// at its new place; a cursor the new days do not show goes with its
// read-outs and the time in the status bar.
TEST_F(ChartProgram, ReadOutsFollowTheCursorAfterEveryLoad)
{
    threeStripFormat();
    auto window = start();
    StripChart *chart = window->stpSV;
    window->cboScap->setCurrentIndex(1);  // Plant 2: 03/05/10 and 03/06/10
    window->cboDays->setCurrentText("2");
    QTest::mouseClick(window->cmdDay, Qt::LeftButton);
    const double sixAm = day(2010, 3, 6) + 0.25;
    chart->setCursorTime(sixAm);
    window->zUpdateValues(sixAm);
    auto readOut = [&](int track) {
        chart->setCurrentLabel(3 + track);
        return std::pair(chart->LabelCaption(), chart->LabelX());
    };
    const auto before = readOut(0);
    EXPECT_EQ(before.first, "123.0");  // phase A at the top of the swing

    dialogs.expectMessage("One of the data files was missing.\nNo data for 03/07/10.");
    QTest::mouseClick(window->cmdNext, Qt::LeftButton);  // 03/06 and 03/07
    dialogs.verify();
    const auto after = readOut(0);
    EXPECT_EQ(after.first, "123.0");
    EXPECT_LT(after.second, before.second - 0.3);  // from three quarters of the plot to one eighth
    EXPECT_EQ(window->panelText(1), "Mar 6,  06:00 AM");

    window->cboDays->setCurrentText("1");
    QTest::mouseClick(window->cmdPrev, Qt::LeftButton);  // 03/05 only: the cursor is out of view
    EXPECT_EQ(chart->CursorTime(), 0);
    EXPECT_EQ(chart->LabelCount(), 3);
    EXPECT_EQ(window->panelText(1), "");
}

// The window comes back at the size and place it was left at, kept in the
// settings store; a place off every screen comes back onto one.
TEST_F(ChartProgram, TheWindowComesBackWhereItWasLeftOnAScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect left(area.topLeft() + QPoint(40, 30), QSize(area.width() / 2, area.height() / 2));
    {
        auto window = start();
        window->setGeometry(left);
        ASSERT_EQ(window->geometry(), left);
        window->close();
    }
    EXPECT_FALSE(settings::read("Chart", "Window").isEmpty());
    resetChartModule();
    {
        auto window = start();
        EXPECT_EQ(window->geometry(), left);
        window->move(area.right() + 4000, area.bottom() + 4000);
        window->close();
    }
    resetChartModule();
    auto window = start();
    EXPECT_EQ(window->size(), left.size());
    EXPECT_TRUE(area.intersects(window->frameGeometry())) << "on the screen";
}

// Before anything is loaded the time axis shows no dates: day 0 of the day
// serials is no time of the user's.
TEST_F(ChartProgram, AnEmptyDataFolderShowsNoDatesOnTheTimeAxis)
{
    const QString empty = folder.file("empty") + "/";
    QDir().mkpath(empty + "svdata");
    settings::write("Data", "Path", empty);
    auto window = start();
    ASSERT_EQ(window->cboScap->count(), 0);
    const QImage image = window->stpSV->grab().toImage();
    const QRectF plot = strip::fPlotRect(image.rect(), window->stpSV->plotEdges());
    const QColor back = window->stpSV->BackColor();
    // A line under the plot: below the lowest scale's last number.
    int marked = 0;
    for (int y = static_cast<int>(plot.bottom() + window->stpSV->fontMetrics().height()); y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) marked += image.pixelColor(x, y) != back;
    EXPECT_EQ(marked, 0) << "nothing under the plot";
}

// With nothing loaded there is no service to take Range A from.
TEST_F(ChartProgram, NoRangeABandWithoutLoadedDays)
{
    threeStripFormat();
    zKeepShowRangeABand(true);
    const QString empty = folder.file("empty") + "/";
    QDir().mkpath(empty + "svdata");
    ASSERT_TRUE(QFile::copy(data + "SCFormat.fmt", empty + "SCFormat.fmt"));
    settings::write("Data", "Path", empty);
    auto window = start();
    ASSERT_EQ(window->cboScap->count(), 0);
    ASSERT_EQ(chartFormat.strips[0].parameter, "Voltage");
    window->stpSV->setCurrentTrack(0);
    EXPECT_FALSE(window->stpSV->TrackShade().has_value());
}

// A FIFO or a folder under a day's trend file name is never opened: its day
// is empty, and the message names it rather than calling it missing.
TEST_F(ChartProgram, AFifoOrFolderUnderADaysNameIsNamedAndItsDayLeftEmpty)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(svdata + "20417/H100307.dat").constData(), 0600), 0);
    QDir().mkpath(svdata + "20417/H100309.dat");
    auto window = start();
    window->cboScap->setCurrentIndex(1);  // Plant 2 from 03/05/10
    dialogs.expectMessage("Something other than a file carries the name of these trend files, so their days are "
                          "shown empty:\n" +
                          svdata + "20417/H100307.dat\n" + svdata + "20417/H100309.dat");
    window->cboDays->setCurrentText("5");
    QTest::mouseClick(window->cmdDay, Qt::LeftButton);
    dialogs.verify();
    EXPECT_EQ(window->chartState().loadedDays(), 5);
    EXPECT_FALSE(recordedSamples[2 * 96]);  // 03/07/10, the FIFO's day
    EXPECT_TRUE(recordedSamples[3 * 96]);   // 03/08/10
}

// Picking the entry already shown loads it again (the user changed Days and
// wants them); picking another entry loads it once; the program's own
// changes of the lists load as before.
TEST_F(ChartProgram, PickingTheShownEntryLoadsItPickingAnotherLoadsOnce)
{
    auto window = start();
    // As a user's pick in the list: the entry changes, then it is activated.
    auto pick = [](QComboBox *list, int index) {
        list->setCurrentIndex(index);
        emit list->activated(index);
    };
    pick(window->cboScap, 1);  // Plant 2: 03/05/10 and 03/06/10
    EXPECT_EQ(window->chartState().loadedDays(), 1);
    window->cboDays->setCurrentText("3");
    dialogs.expectMessage("One of the data files was missing.\nNo data for 03/07/10.");
    emit window->cboDate->activated(0);  // the user re-picks 03/05/10
    dialogs.verify();
    EXPECT_EQ(window->chartState().loadedDays(), 3);

    // Another day: currentIndexChanged, then activated, and one load.
    dialogs.expectMessage("3 data files were missing.\nNo data for 03/07/10, 03/09/10, 03/10/10.");
    window->cboDays->setCurrentText("5");
    pick(window->cboDate, 1);
    dialogs.verify();
    EXPECT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(window->chartState().chartStartTime(), day(2010, 3, 6));

    // Re-picking the shown entry of the location list lists its days again
    // and loads the first.
    window->cboDays->setCurrentText("1");
    pick(window->cboScap, 1);
    EXPECT_EQ(window->cboDate->currentIndex(), 0);
    EXPECT_EQ(window->chartState().chartStartTime(), day(2010, 3, 5));
    EXPECT_EQ(window->chartState().loadedDays(), 1);
}

// A link under a state file's name (as one to a device would be): closing
// writes neither through it nor over it, and says so on standard error, as
// a closing program asks nothing more. The links point to files of the test.
TEST_F(ChartProgram, ClosingWritesNoStateFileThroughALinkAndSaysSo)
{
    threeStripFormat();
    const QString format = folder.file("format elsewhere.fmt");
    const QString view = folder.file("view elsewhere.dat");
    ASSERT_TRUE(QFile::rename(data + "SCFormat.fmt", format));
    ASSERT_TRUE(conv::writeTextFile(view, {"Plant 2 download on 03-07-2010", " 1 ", "0.5"}));
    ASSERT_TRUE(QFile::link(format, data + "SCFormat.fmt"));
    ASSERT_TRUE(QFile::link(view, data + "SVStrp.dat"));
    const QByteArray formatBefore = contents(format);
    const QByteArray viewBefore = contents(view);

    auto window = start();
    EXPECT_EQ(window->windowTitle(), "Dezezerezi  --  Format:  Feeder, 4") << "read through the link as before";
    chartFormat.title = "Feeder 5";
    window->cboScap->setCurrentIndex(0);
    QString said;
    {
        StandardErrorCapture standardError;
        window->close();
        said = standardError.text();
    }
    EXPECT_EQ(QString::fromLatin1(contents(format)), QString::fromLatin1(formatBefore));
    EXPECT_EQ(QString::fromLatin1(contents(view)), QString::fromLatin1(viewBefore));
    EXPECT_EQ(QFileInfo(data + "SCFormat.fmt").symLinkTarget(), format);
    EXPECT_EQ(QFileInfo(data + "SVStrp.dat").symLinkTarget(), view);
    EXPECT_EQ(said, "Dezezerezi: The view was not saved in " + data + "SVStrp.dat. It is a link to " + view + ".\n"
                    "Dezezerezi: The format in use was not saved in " + data + "SCFormat.fmt. It is a link to " + format + ".\n");
}

// A work folder the program cannot write in: the user who ends the program
// with Exit is told in a window that the format and the view were not kept,
// and why; standard error says it too.
class ChartProgramUnwritable : public ChartProgram {
protected:
    // Ends a program started on `work` with Exit; what it said on standard error.
    QString exitIn(const QString &work, const QString &reason)
    {
        auto window = start(work);
        EXPECT_EQ(workFolder, work + "/");
        const QString said = "The view was not saved in " + work + "/SVStrp.dat. " + reason + "\n" +
                             "The format in use was not saved in " + work + "/SCFormat.fmt. " + reason;
        dialogs.expectMessage("Dezezerezi could not keep its format and view for the next start:\n" + said +
                              "\nTo keep them, start it with a folder where it may write plain files (Dezezerezi /path/to/folder).");
        StandardErrorCapture standardError;
        QTest::mouseClick(window->cmdOK, Qt::LeftButton);
        dialogs.verify();
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(QFile::exists(work + "/SVStrp.dat"));
        EXPECT_FALSE(QFile::exists(work + "/SCFormat.fmt"));
        return standardError.text();
    }
};

TEST_F(ChartProgramUnwritable, AFolderThatDoesNotExist)
{
    const QString work = folder.file("no such folder");
    const QString reason = "Its folder " + work + " does not exist.";
    EXPECT_EQ(exitIn(work, reason), "Dezezerezi: The view was not saved in " + work + "/SVStrp.dat. " + reason + "\n" +
                                        "Dezezerezi: The format in use was not saved in " + work + "/SCFormat.fmt. " +
                                        reason + "\n");
}

TEST_F(ChartProgramUnwritable, AReadOnlyFolder)
{
    const QString work = folder.file("read-only");
    ASSERT_TRUE(QDir().mkpath(work));
    ASSERT_TRUE(QFile::setPermissions(work, QFile::ReadOwner | QFile::ExeOwner));
    if (QFileInfo(work).isWritable()) GTEST_SKIP() << "running with rights that ignore folder permissions";
    const QString reason = "Its folder " + work + " is read-only.";
    EXPECT_EQ(exitIn(work, reason), "Dezezerezi: The view was not saved in " + work + "/SVStrp.dat. " + reason + "\n" +
                                        "Dezezerezi: The format in use was not saved in " + work + "/SCFormat.fmt. " +
                                        reason + "\n");
    QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(ChartProgram, ASavedFormatWithUndrawableScalesStartsOnTheDesignedScales)
{
    ASSERT_TRUE(conv::writeTextFile(data + "SCFormat.fmt", {"Extreme", " 2 ", "\"Voltage\",\"A\",1E+17,99999999999999984,0.5",
                                                            "\"Current\",\"3\",-1E+308,1E+308,1"}));
    auto window = start();
    const double expected[][2] = {{300, 0}, {100, 0}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(chartFormat.strips[i].maximum, expected[i][0]) << i;
        EXPECT_EQ(chartFormat.strips[i].minimum, expected[i][1]) << i;
        window->stpSV->setCurrentTrack(i);
        EXPECT_EQ(window->stpSV->ScaleMax(), expected[i][0]) << i;
    }
    EXPECT_FALSE(window->stpSV->grab().isNull());
}

TEST_F(ChartProgram, SettingsThatCannotBeReadEndTheProgram)
{
    QFile file(folder.settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Data\nPath=/srv/data/\n");
    file.close();
    dialogs.expectMessage("Files are corrupt. Exiting program.");
    frmSVStrip window;
    EXPECT_FALSE(window.zStartUp(QString()));
    EXPECT_FALSE(window.isVisible());
}

namespace {

// The runtime folder the programs a test starts share, of the test's own:
// sockets left by copies that were killed stay out of the next test's count.
class OwnRuntimeFolder {
public:
    explicit OwnRuntimeFolder(const TestFolder &folder)
        : m_path(folder.file("runtime")), m_previous(qgetenv("XDG_RUNTIME_DIR"))
    {
        QDir().mkpath(m_path);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_path));
    }
    ~OwnRuntimeFolder() { qputenv("XDG_RUNTIME_DIR", m_previous); }

    // The sockets by which running chart programs answer later starts.
    QStringList chartSockets() const
    {
        QStringList sockets = QDir(m_path).entryList({"Dezezerezi-*"}, QDir::Files | QDir::System | QDir::Hidden);
        sockets.removeIf([](const QString &name) { return name.endsWith(".lock"); });
        return sockets;
    }

private:
    QString m_path;
    QByteArray m_previous;
};

}  // namespace

// Reports > Historical pressed twice: the second start brings the running
// chart program forward and ends, so no two copies save their state over each
// other. A copy on other settings runs beside it, and a copy that was killed
// does not stand in the way of the next start.
TEST(ChartProgramCopies, ASecondStartBringsTheRunningOneForwardAndEnds)
{
    TestFolder folder;
    TestFolder::configureInstallation(folder.makeDataFolder());
    const OwnRuntimeFolder runtime(folder);
    ProgramUnderTest first(folder, "Dezezerezi");
    ASSERT_TRUE(first.started());
    // Started, and ready to answer later starts.
    platform::serveEventsUntil([&] { return runtime.chartSockets().size() == 1; }, 10000);
    ASSERT_TRUE(first.running());

    ProgramUnderTest second(folder, "Dezezerezi");
    ASSERT_TRUE(second.started());
    ASSERT_TRUE(second.process().waitForFinished(15000)) << "a second chart program runs";
    EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(QString::fromLocal8Bit(second.process().readAllStandardError()), "");
    EXPECT_TRUE(first.running());

    TestFolder otherSettings;
    ProgramUnderTest beside(otherSettings, "Dezezerezi");
    ASSERT_TRUE(beside.started());
    EXPECT_TRUE(platform::serveEventsUntil([&] { return runtime.chartSockets().size() == 2; }, 10000));
    EXPECT_TRUE(beside.running());

    first.process().kill();
    ASSERT_TRUE(first.process().waitForFinished(5000));
    ProgramUnderTest again(folder, "Dezezerezi");
    ASSERT_TRUE(again.started());
    platform::serveEventsFor(1500);
    EXPECT_TRUE(again.running()) << again.process().readAllStandardError().toStdString();
}
