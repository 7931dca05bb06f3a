// The main window's report buttons: each report written where it belongs and
// opened in the user's text viewer; a unit folder asks for the file; what
// cannot be read or written is said, and nothing is opened.

#include "recordfiles.h"
#include "reportwindow.h"
#include "textfile.h"
#include "unitsetup.h"
#include "strip/frmSetup.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSaveFile>
#include <utility>

using namespace modSVChart;

TEST_F(ReportWindow, MinMaxAndBlinksOfADownloadGoBesideItsFilesAndOpen)
{
    ASSERT_TRUE(window->cmdMinMax->isEnabled());
    window->cmdMinMax->click();
    ASSERT_EQ(launcher.documents, QStringList{unitFolder + "M100307.txt"});
    const QByteArray minMax = contents(unitFolder + "M100307.txt");
    EXPECT_TRUE(minMax.startsWith("Tri-County Electric\r\nMinimum-Maximum Report\r\n\r\nDownload Date: 03-07-2010\r\n"
                                  "Location:      Plant 2\r\nConfiguration: 120 / 208  Y\r\n"));
    // The fixture's one min/max line (123.4 V at 14:22:09 on 03/05/10) is phase A's one-minute maximum.
    EXPECT_TRUE(minMax.contains("1 Minute                                        123.4\r\n"
                                "Date                                         03/05/10\r\n"
                                "Time                                         14:22:09\r\n"));
    EXPECT_FALSE(minMax.endsWith('\n'));

    // No set-up was saved with this download: seconds at 60 Hz, said so.
    window->cmdBlinks->click();
    ASSERT_EQ(launcher.documents.size(), 2);
    EXPECT_EQ(launcher.documents[1], unitFolder + "I100307.txt");
    QList<QByteArray> lines = contents(unitFolder + "I100307.txt").split('\n');
    ASSERT_EQ(lines.size(), 14);  // 13 lines, each ended
    EXPECT_EQ(lines[1], "Power Interruption Report\r");
    EXPECT_EQ(lines[6], "Line Frequency: 60 Hz assumed (no set-up was saved with this download)\r");
    EXPECT_EQ(lines[11].left(18), "03-05-10  06:07:30");
    EXPECT_EQ(lines[11].mid(63), "   15.0    0.250\r");
    EXPECT_EQ(lines[12].mid(67), "Power Outage\r");

    // The set-up of a 50 Hz unit beside the interruption file.
    ASSERT_TRUE(conv::writeTextFile(unitFolder + "S100307.dat",
                                    records::setupFileLines({"Plant 2", QDate(2010, 3, 7), "20417",
                                                             {"0", "50", "15", "3", "0", "2", "50", "3", "1", "0", "3.35"},
                                                             std::nullopt})));
    window->cmdBlinks->click();
    lines = contents(unitFolder + "I100307.txt").split('\n');
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[6], "Line Frequency: 50 Hz (saved with this download)\r");
    EXPECT_EQ(lines[11].mid(63), "   15.0    0.300\r");
}

TEST_F(ReportWindow, AUnitFolderAsksForTheFileInItAndCancelWritesNothing)
{
    window->cboScap->setCurrentIndex(1);
    ASSERT_EQ(window->cboScap->currentText(), "20417");
    dialogs.expectFile(dialogs::FileKind::Open, QString());
    window->cmdMinMax->click();
    ASSERT_EQ(dialogs.fileRequests().size(), 1);
    EXPECT_EQ(dialogs.fileRequests()[0].directory, unitFolder.chopped(1));
    EXPECT_EQ(dialogs.fileRequests()[0].filter, "Min/Max Files (M*.dat)");
    EXPECT_TRUE(launcher.documents.isEmpty());
    EXPECT_FALSE(QFile::exists(unitFolder + "M100307.txt"));

    dialogs.expectFile(dialogs::FileKind::Open, unitFolder + "I100307.dat");
    window->cmdBlinks->click();
    EXPECT_EQ(dialogs.fileRequests()[1].filter, "Blink Files (I*.dat)");
    EXPECT_EQ(launcher.documents, QStringList{unitFolder + "I100307.txt"});
}

TEST_F(ReportWindow, MissingFilesAreSaidAndNoReportIsOpened)
{
    QFile::remove(unitFolder + "I100307.dat");
    QFile::remove(unitFolder + "M100307.dat");
    dialogs.expectMessage("Blink file: " + unitFolder + "I100307.dat was not found.");
    window->cmdBlinks->click();
    dialogs.expectMessage("Min/max file: " + unitFolder + "M100307.dat could not be read.");
    window->cmdMinMax->click();
    EXPECT_TRUE(launcher.documents.isEmpty());
    EXPECT_FALSE(QFile::exists(unitFolder + "I100307.txt"));
}

TEST_F(ReportWindow, TabularGoesBesideTheSummariesWhateverTheCurrentFolder)
{
    const QString elsewhere = folder.file("elsewhere");
    QDir().mkpath(elsewhere);
    const QString before = QDir::currentPath();
    QDir::setCurrent(elsewhere);
    window->cboDays->setCurrentIndex(1);  // two days
    window->cmdDay->click();
    window->cmdTabular->click();
    QDir::setCurrent(before);

    const QString report = svdata + "Plant 2 download on 03-07-2010.txt";
    ASSERT_EQ(launcher.documents, QStringList{report});
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
    const QList<QByteArray> lines = contents(report).split('\n');
    ASSERT_EQ(lines.size(), 11 + 192 + 4 + 1);
    EXPECT_EQ(lines[6], "From:          03/05/10\r");
    EXPECT_EQ(lines[7], "Through:       03/06/10\r");
    EXPECT_EQ(lines[9], "Date      Time      Voltage A\r");
    EXPECT_EQ(lines[11], "03/05/10  00:00         120.0\r");
    EXPECT_TRUE(lines[206].startsWith("Minimum                 117.0")) << lines[206].toStdString();
}

TEST_F(ReportWindow, ATabularReportThatCannotBeWrittenIsSaidAndKeepsNothingHalfWritten)
{
    // A folder in the report's place: no file can be made there.
    const QString report = svdata + "Plant 2 download on 03-07-2010.txt";
    QDir().mkpath(report);
    QSaveFile probe(report);
    ASSERT_FALSE(probe.open(QIODevice::WriteOnly));
    dialogs.expectMessage("The program could not properly create a tabular file.  Error " + probe.errorString());
    window->cmdTabular->click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].title, "Tabular Creation Problem");
    EXPECT_EQ(dialogs.messages()[0].icon, dialogs::Icon::Warning);
    EXPECT_TRUE(launcher.documents.isEmpty());
    EXPECT_TRUE(QFileInfo(report).isDir());
}

// A download whose summary lists no min/max or no interruption file (a
// cancelled download, a table the unit did not answer) reports, heads its
// tabular report and draws interruptions from its own files only, never
// from those of the download chosen before it.
TEST_F(ReportWindow, ADownloadWithoutItsOwnFilesNeverReportsAnothersAndSaysSo)
{
    struct Case {
        const char *location;
        const char *unitId;
        bool withMinMaxFile;
        bool withBlinkFile;
        const char *headerLocation;  // as the tabular report heads it
    };
    const Case cases[] = {
        {"Cancelled", "20501", false, false, ""},
        {"Unanswered bk", "20502", true, false, "Unanswered bk"},  // the header from the min/max file
        {"Unanswered mm", "20503", false, true, "Unanswered mm"},
    };
    for (const Case &c : cases) {
        downloadfixture::Download d;
        d.svdata = svdata;
        d.location = c.location;
        d.unitId = c.unitId;
        d.days = 1;  // 03/05/10, the day of the first download's interruption
        d.withMinMaxFile = c.withMinMaxFile;
        d.withBlinkFile = c.withBlinkFile;
        ASSERT_TRUE(downloadfixture::write(d));
    }
    window->zFillSVList();
    const QString plant = QStringLiteral("Plant 2 download on 03-07-2010");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.location);
        launcher.documents.clear();
        // The first download, with its interruptions, then this one.
        window->cboScap->setCurrentIndex(window->cboScap->findText(plant));
        ASSERT_EQ(interruptionCount, 2);
        ASSERT_EQ(eventPointCount, 3);
        const QString entry = QString::fromLatin1(c.location) + " download on 03-06-2010";
        window->cboScap->setCurrentIndex(window->cboScap->findText(entry));
        ASSERT_EQ(window->cboScap->currentText(), entry);
        EXPECT_EQ(interruptionCount, 0);
        EXPECT_EQ(eventPointCount, 0) << "no interruption of another download on this chart";

        const QString unit = svdata + c.unitId + "/";
        if (!c.withMinMaxFile)
            dialogs.expectMessage("The download \"" + entry +
                                  "\" lists no min/max file, so there is no Minimum-Maximum Report to write.");
        window->cmdMinMax->click();
        if (!c.withBlinkFile)
            dialogs.expectMessage("The download \"" + entry +
                                  "\" lists no interruption file, so there is no Power Interruption Report to write.");
        window->cmdBlinks->click();
        dialogs.verify();
        QStringList opened;
        if (c.withMinMaxFile) opened << unit + "M100306.txt";
        if (c.withBlinkFile) opened << unit + "I100306.txt";
        EXPECT_EQ(launcher.documents, opened);
        EXPECT_FALSE(QFile::exists(unitFolder + "M100307.txt"));
        EXPECT_FALSE(QFile::exists(unitFolder + "I100307.txt"));
        for (const QString &report : opened)
            EXPECT_TRUE(contents(report).contains("\r\nLocation:      " + QByteArray(c.location) + "\r\n")) << report.toStdString();

        window->cmdTabular->click();
        const QList<QByteArray> lines = contents(svdata + entry + ".txt").split('\n');
        ASSERT_GT(lines.size(), 6);
        EXPECT_EQ(lines[4], "Location:      " + QByteArray(c.headerLocation) + "\r");
        EXPECT_EQ(lines[3], *c.headerLocation ? QByteArray("Download Date: 03-06-2010\r") : QByteArray("Download Date: \r"));
    }
}

// A run with a missing day and a day cut short: the rows no file gave are
// blank in every column, whatever their value would compute to (a power
// factor of nothing is 100), while the rows the files gave keep their
// numbers and the closing rows keep their rules.
TEST_F(ReportWindow, TabularLeavesTheRowsNoFileGaveBlank)
{
    downloadfixture::Download feeder;
    feeder.svdata = svdata;
    feeder.location = "Feeder 9";
    feeder.unitId = "20601";
    feeder.days = 3;
    feeder.lastDayRecords = 40;  // the last day ends after 09:45
    ASSERT_TRUE(downloadfixture::write(feeder));
    ASSERT_TRUE(QFile::remove(svdata + "20601/H100306.dat"));
    window->zFillSVList();
    // The rebuilt list shows the new download first, its days not yet listed.
    window->cboScap->setCurrentIndex(window->cboScap->findText("Plant 2 download on 03-07-2010"));
    window->cboScap->setCurrentIndex(window->cboScap->findText("Feeder 9 download on 03-08-2010"));
    ASSERT_EQ(window->cboDate->currentText(), "03/05/10");

    chartFormat.title = "Feeder 9";
    chartFormat.stripCount = 3;
    chartFormat.strips[0] = {"Voltage", "A", 130, 100, 0.33};
    chartFormat.strips[1] = {"kW", "3", 20, 0, 0.66};
    chartFormat.strips[2] = {"Power Factor", "A", 100, -100, 1};
    window->cboDays->setCurrentText("3");
    dialogs.expectMessage("One of the data files was missing.\nNo data for 03/06/10.");
    window->cmdDay->click();
    dialogs.verify();
    window->cmdTabular->click();

    const QString report = svdata + "Feeder 9 download on 03-08-2010.txt";
    ASSERT_EQ(launcher.documents, QStringList{report});
    QStringList lines = QString::fromLatin1(contents(report)).split("\r\n");
    ASSERT_EQ(lines.takeLast(), "");
    ASSERT_EQ(lines.size(), 11 + 3 * 96 + 4);
    EXPECT_EQ(lines[9], "Date      Time      Voltage A      kW 3Ph        PF A");
    const QStringList rows = lines.mid(11, 3 * 96);
    const QString blank(36, QLatin1Char(' '));
    for (int t = 0; t < rows.size(); ++t) {
        const bool given = t < 96 || (t >= 192 && t < 192 + 40);
        EXPECT_EQ(rows[t].size(), 17 + 36) << rows[t].toStdString();
        EXPECT_EQ(rows[t].mid(17) == blank, !given) << rows[t].toStdString();
    }
    EXPECT_EQ(rows[95], "03/05/10  23:45         119.8         7.3        94.0");
    EXPECT_EQ(rows[96], "03/06/10  00:00" + QString(38, QLatin1Char(' ')));
    EXPECT_EQ(rows[192 + 39], "03/07/10  09:45         121.7         9.1        94.1");
    EXPECT_EQ(rows[192 + 40], "03/07/10  10:00" + QString(38, QLatin1Char(' ')));
    // The closing rows: energy over every row, extremes over the rows with a voltage.
    EXPECT_EQ(lines[lines.size() - 3], "Consumption      " + QString(12, QLatin1Char(' ')) + "       276.8" + QString(12, QLatin1Char(' ')));
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("Maximum                 123.0")) << lines[lines.size() - 2].toStdString();
    EXPECT_TRUE(lines.last().startsWith("Minimum                 117.0")) << lines.last().toStdString();
}

// CSV: the loaded days where the user chooses, beside the summaries unless
// told otherwise; the user is told where they went, or why they did not.
TEST_F(ReportWindow, CsvWritesTheLoadedDaysWhereChosenAndSaysWhere)
{
    window->cboDays->setCurrentIndex(1);  // two days
    window->cmdDay->click();
    ASSERT_EQ(window->cmdCSV->text(), "CSV");

    dialogs.expectFile(dialogs::FileKind::Save, svdata + "plant")
        .expectMessage("The loaded days were written to " + svdata + "plant.csv.");
    window->cmdCSV->click();
    dialogs.verify();
    ASSERT_EQ(dialogs.fileRequests().size(), 1);
    EXPECT_EQ(dialogs.fileRequests()[0].directory, svdata + "Plant 2 download on 03-07-2010.csv");
    EXPECT_EQ(dialogs.fileRequests()[0].filter, "CSV Files (*.csv)");
    QStringList lines = QString::fromLatin1(contents(svdata + "plant.csv")).split("\r\n");
    ASSERT_EQ(lines.takeLast(), "");
    ASSERT_EQ(lines.size(), 1 + 192);
    EXPECT_EQ(lines[0], "Date Time,Voltage A");
    EXPECT_EQ(lines[1], "2010-03-05 00:00,120.0");
    EXPECT_EQ(lines[192], "2010-03-06 23:45,119.8");
    EXPECT_TRUE(launcher.documents.isEmpty());

    // Cancelled: nothing written, nothing to say.
    dialogs.expectFile(dialogs::FileKind::Save, QString());
    window->cmdCSV->click();
    dialogs.verify();
    EXPECT_EQ(dialogs.messages().size(), 1);

    // A folder in the file's place.
    const QString taken = svdata + "taken.csv";
    QDir().mkpath(taken);
    QSaveFile probe(taken);
    ASSERT_FALSE(probe.open(QIODevice::WriteOnly));
    dialogs.expectFile(dialogs::FileKind::Save, taken)
        .expectMessage("The CSV file could not be written to " + taken + ".\n" + probe.errorString());
    window->cmdCSV->click();
    dialogs.verify();
    EXPECT_EQ(dialogs.messages().last().icon, dialogs::Icon::Warning);
    EXPECT_TRUE(QFileInfo(taken).isDir());
}

// An entry without days: the reports of loaded days say that nothing is
// loaded and what to do, and write nothing, not even the days another
// entry left on the chart.
TEST_F(ReportWindow, ReportsOfAnEntryWithoutDaysSayNothingIsLoaded)
{
    QDir().mkpath(svdata + "20999");
    window->zFillSVList();
    const int empty = window->cboScap->findText("20999");
    ASSERT_GE(empty, 0);
    dialogs.expectMessage("No data files have been downloaded for 20999");
    window->cboScap->setCurrentIndex(empty);
    const QString said = "Nothing is loaded, so there is no %1 to write: \"20999\" has no days of trend data.\n"
                         "Choose a location with downloaded days in the Location list.";
    dialogs.expectMessage(said.arg("Tabular Trend Report"));
    window->cmdTabular->click();
    dialogs.expectMessage(said.arg("CSV file"));
    window->cmdCSV->click();
    dialogs.expectMessage(said.arg("workbook"));
    window->setupWindow()->mnuTablular->trigger();
    dialogs.verify();
    EXPECT_TRUE(launcher.documents.isEmpty());
    EXPECT_FALSE(QFile::exists(svdata + "20999.txt"));
}

// A data folder without any download or unit folder: every report command
// says that nothing is loaded and how to get something.
TEST(ReportsWithNothingListed, EveryReportCommandSaysNothingIsLoadedAndWhatToDo)
{
    TestFolder folder;
    const QString data = folder.file("data") + "/";
    settings::write("Data", "Path", data);
    QDir().mkpath(data + "svdata");
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    frmSVStrip window;
    ASSERT_TRUE(window.zStartUp(QString()));
    ASSERT_EQ(window.cboScap->count(), 0);

    const std::pair<QPushButton *, const char *> commands[] = {
        {window.cmdMinMax, "Minimum-Maximum Report"},
        {window.cmdBlinks, "Power Interruption Report"},
        {window.cmdTabular, "Tabular Trend Report"},
        {window.cmdCSV, "CSV file"},
    };
    const QString said = "Nothing is loaded, so there is no %1 to write: no download or unit folder was found in " +
                         data + "svdata/.\nDownload the unit's memory with Zozizeroza (Communication, Download), then "
                         "start Dezezerezi again.";
    for (const auto &[command, report] : commands) {
        dialogs.expectMessage(said.arg(QLatin1String(report)));
        command->click();
        dialogs.verify();
        ASSERT_FALSE(dialogs.messages().isEmpty()) << report;
        EXPECT_EQ(dialogs.messages().last().icon, dialogs::Icon::Information) << report;
    }
    dialogs.expectMessage(said.arg("workbook"));
    window.setupWindow()->mnuTablular->trigger();
    dialogs.verify();
    EXPECT_TRUE(dialogs.fileRequests().isEmpty());
    EXPECT_TRUE(launcher.documents.isEmpty());
}
