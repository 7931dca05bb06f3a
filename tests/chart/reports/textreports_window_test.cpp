// The main window's report buttons: each report written where it belongs and
// opened in the user's text viewer; a unit folder asks for the file; what
// cannot be read or written is said, and nothing is opened.

#include "reportwindow.h"

#include <QDir>
#include <QPushButton>
#include <QSaveFile>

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

    window->cmdBlinks->click();
    ASSERT_EQ(launcher.documents.size(), 2);
    EXPECT_EQ(launcher.documents[1], unitFolder + "I100307.txt");
    const QList<QByteArray> lines = contents(unitFolder + "I100307.txt").split('\n');
    ASSERT_EQ(lines.size(), 13);  // 12 lines, each ended
    EXPECT_EQ(lines[1], "Power Interruption Report\r");
    EXPECT_EQ(lines[10].left(18), "03-05-10  06:07:30");
    EXPECT_EQ(lines[10].mid(63), "   15.0    0.250\r");
    EXPECT_EQ(lines[11].mid(67), "Power Outage\r");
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
