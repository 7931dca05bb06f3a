// The download window against a scripted unit: the days-available query, the
// buttons, every message of the historical download, and what it leaves on disk.

#include "download/frmDownload.h"
#include "scripteddialogs.h"
#include "windowfixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace ComHandler;
using S = ScriptedLine;

namespace {

const QByteArray kPrompt = "Enter Command>";
const QByteArray kRecord = "04B004B004B0006400000064000000640000";  // 9 words, 18 bytes

QByteArray configReply(int recordBytes, int interval)
{
    // Eleven configuration lines; 1 is the record size, 2 the interval,
    // 5 the service type, 10 the firmware.
    return "1\r" + QByteArray::number(recordBytes) + "\r" + QByteArray::number(interval) +
           "\r0\r0\r2\r50\r3\r0\r0\r3.0\r" + kPrompt;
}

// A day block: its date line, then `records` records.
QByteArray dayReply(int dateWord, int records)
{
    QByteArray reply = "1," + QByteArray::number(dateWord) + "\r";
    for (int i = 0; i < records; ++i) reply += kRecord + "\r";
    return reply + kPrompt;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class DownloadWindow : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        gSvDataPath = dataPath + "svdata/";
        gUnitID = "20417";
        unitFolder = gSvDataPath + "20417";
        ASSERT_TRUE(zOpenPort(line, "Com1:", true));
    }

    // The window as the menu opens it, with the days the unit reports.
    std::unique_ptr<frmDownload> open(const QByteArray &days)
    {
        line.on("ld", {S::bytes(days + "\r" + kPrompt)});
        auto window = std::make_unique<frmDownload>(line);
        window->show();
        window->zQueryDaysAvailable();
        return window;
    }

    QStringList svdataFiles() const { return QDir(gSvDataPath).entryList(QDir::Files); }

    QString unitFolder;
};

}  // namespace

TEST_F(DownloadWindow, DaysAvailableAndTheButtons)
{
    const struct {
        QByteArray answer;
        QString label;
        int days;
    } cases[] = {{"0", "No Historical Records", 0}, {"1", "1 Day Available", 1}, {"12", "12 Days Available", 12}};
    for (const auto &c : cases) {
        auto w = open(c.answer);
        EXPECT_EQ(w->lblDate->text(), c.label);
        EXPECT_EQ(w->daysAvailable(), c.days);
        EXPECT_FALSE(gLinkBusy);  // the identity checks may go on
    }

    auto w = open("3");
    EXPECT_EQ(w->windowTitle(), "Historical Memory");
    EXPECT_EQ(w->txtLoc->selectedText(), "Enter Location");
    EXPECT_FALSE(w->cmdDownload->isEnabled());
    EXPECT_FALSE(w->cmdAll->isEnabled());
    EXPECT_TRUE(w->cmdTransient->isEnabled());
    QTest::keyClicks(w->txtLoc, "Plant 2");
    EXPECT_TRUE(w->cmdDownload->isEnabled());
    EXPECT_TRUE(w->cmdHarmonics->isEnabled());
    w->txtLoc->clear();
    EXPECT_FALSE(w->cmdDownload->isEnabled());
    EXPECT_TRUE(w->cmdTransient->isEnabled());
}

TEST_F(DownloadWindow, SilentUnitWhenOpeningMeansNoRecords)
{
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Communications Error");
    line.on("ld", {});
    frmDownload w(line);
    w.zQueryDaysAvailable();
    EXPECT_EQ(w.lblDate->text(), "No Historical Records");
    EXPECT_FALSE(gLinkBusy);
}

TEST_F(DownloadWindow, RefusalsWriteNothing)
{
    auto w = open("2");
    w->txtLoc->setText("Plant 2");
    {
        ScriptedDialogs dialogs;
        gUnitID.clear();
        dialogs.expectMessage("No connected unit.  Download cancelled.");
        w->cmdDownload->click();
        gUnitID = "20417";
    }
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Folder for Unit 20417 does not exist.\nWant to add it?", dialogs::Answer::No)
            .expectMessage("Download cancelled by user.");
        w->cmdDownload->click();
        EXPECT_EQ(dialogs.messages()[0].title, "Missing Folder");
        EXPECT_FALSE(QDir(unitFolder).exists());
    }
    QDir().mkpath(unitFolder);
    {
        ScriptedDialogs dialogs;
        w->txtLoc->setText("../../elsewhere");
        dialogs.expectMessage("The location cannot be part of a file name: \"../../elsewhere\" contains the path "
                              "separator \"/\".  Download cancelled.");
        w->cmdDownload->click();
    }
    {
        ScriptedDialogs dialogs;
        w->txtLoc->setText("Plant 2");
        line.on("rc", {S::bytes("1\r18\r15\r" + kPrompt)});
        dialogs.expectMessage("Communications Error");
        w->cmdDownload->click();
        EXPECT_FALSE(gLinkBusy);
    }
    EXPECT_TRUE(svdataFiles().isEmpty());
    EXPECT_TRUE(QDir(unitFolder).entryList(QDir::Files).isEmpty());
}

TEST_F(DownloadWindow, EmptyMemoryLeavesNoSummary)
{
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Folder for Unit 20417 does not exist.\nWant to add it?", dialogs::Answer::Yes)
        .expectMessage("Zozizeroza memory is empty.");
    auto w = open("2");
    w->txtLoc->setText("Plant 2");
    line.on("rc", {S::bytes(configReply(18, 15))});
    line.on("hi 0", {S::bytes("1,-1\r" + kPrompt)});
    line.on("hi 1", {S::bytes("1,-1\r" + kPrompt)});
    w->cmdDownload->click();
    EXPECT_TRUE(QDir(unitFolder).exists());  // Yes created the folder and the download went on
    EXPECT_TRUE(svdataFiles().isEmpty());
    EXPECT_TRUE(QDir(unitFolder).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(gLinkBusy);
}

TEST_F(DownloadWindow, UnitFallingSilentMidDayKeepsWhatCame)
{
    QDir().mkpath(unitFolder);
    auto w = open("2");
    w->txtLoc->setText("Plant 2");
    line.on("rc", {S::bytes(configReply(18, 15))});
    // Day 0 (03/05/10) stops after three records; day 1 (03/06/10) is whole.
    line.on("hi 0", {S::bytes(dayReply(5221, 3).chopped(kPrompt.size()))});
    line.on("hi 1", {S::bytes(dayReply(5222, 96))});
    line.on("mm", {S::bytes("1234,10,3,5,14,22,9\r" + kPrompt)});
    line.on("bk", {S::bytes("0,0,0,1180,1181,1179,12,10,3,5,14,22,9\r" + kPrompt)});
    w->cmdDownload->click();

    EXPECT_EQ(w->lblDate->text(), "Download Complete");
    EXPECT_EQ(w->pgbDownload->value(), 100);
    const QString summary = "Plant 2 " + QDate::currentDate().toString("MM-dd-yyyy") + ".dnl";
    ASSERT_EQ(svdataFiles(), QStringList{summary});
    const QString stamp = QDate::currentDate().toString("yyMMdd");
    EXPECT_EQ(contents(gSvDataPath + summary), "Plant 2\r\n2/50/15\r\n20417\r\nH100305.dat\r\nH100306.dat\r\nM" +
                                                   stamp.toLatin1() + ".dat\r\nI" + stamp.toLatin1() + ".dat\r\n");
    EXPECT_EQ(contents(unitFolder + "/H100305.dat").count("\r\n"), 3 + 3);
    EXPECT_EQ(contents(unitFolder + "/H100306.dat").count("\r\n"), 3 + 96);
    EXPECT_TRUE(contents(unitFolder + "/M" + stamp + ".dat").endsWith("1234,10,3,5,14,22,9\r\n"));
    EXPECT_FALSE(gLinkBusy);
    EXPECT_TRUE(line.commands.contains("hi 1"));
}

TEST_F(DownloadWindow, SecondStartWhileDownloadingIsRefused)
{
    QDir().mkpath(unitFolder);
    auto w = open("1");
    w->txtLoc->setText("Plant 2");
    line.on("rc", {S::bytes(configReply(18, 15))});
    line.on("hi 0", {S::bytes(dayReply(5221, 2))});
    line.on("mm", {S::bytes(kPrompt)});
    line.on("bk", {S::bytes(kPrompt)});
    ScriptedDialogs dialogs;
    dialogs.expectMessage("A download is already running.");
    QTimer::singleShot(50, w.get(), [&] { w->cmdAll->click(); });
    w->cmdDownload->click();
    EXPECT_EQ(w->lblDate->text(), "Download Complete");
    EXPECT_EQ(line.commands.count("rc"), 1);
}
