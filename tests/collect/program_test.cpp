// The zozi-collect program as scripts see it: help on standard output, one
// line a message on standard error, the exit statuses, the list of a data
// folder found through the shared settings, and no window library loaded.

#include "collectorrun.h"
#include "downloadfixture.h"

#include <QProcess>
#include <gtest/gtest.h>

TEST(CollectProgram, HelpRefusalsAndListWithoutADisplay)
{
    TestFolder folder;
    const QString data = folder.makeDataFolder();
    downloadfixture::Download download;
    download.svdata = data + "svdata/";
    download.days = 1;
    ASSERT_TRUE(downloadfixture::write(download));

    const CollectorRun help = runCollector(folder, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.value(0), "Usage: zozi-collect COMMAND [OPTIONS]");
    EXPECT_TRUE(help.err.isEmpty());

    const struct {
        QStringList arguments;
        const char *message;
    } refusals[] = {
        {{}, "zozi-collect: no command given (zozi-collect --help tells more)"},
        {{"export", "--entry", "x"}, "zozi-collect: export needs --db CONNINFO (zozi-collect --help tells more)"},
        {{"list", "--data", "Plant\n2"}, "zozi-collect: no svdata folder in the data folder Plant 2/"},
        {{"export", "--entry", "Plant 2\ndownload", "--db", "dbname=x", "--data", data},
         "zozi-collect: no download is listed as \"Plant 2 download\" (zozi-collect list shows them)"},
    };
    for (const auto &r : refusals) {
        const CollectorRun run = runCollector(folder, r.arguments);
        EXPECT_EQ(run.exitCode, 2) << r.message;
        EXPECT_EQ(run.err, QStringList{r.message});
        EXPECT_TRUE(run.out.isEmpty()) << r.message;
    }

    // The data folder as the windows programs find it: from the shared settings.
    TestFolder::configureInstallation(data);
    const CollectorRun list = runCollector(folder, {"list"});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out, QStringList({"unit\t20417", "download\t20417\tPlant 2 download on 03-06-2010",
                                     "day\t20417\tPlant 2 download on 03-06-2010\t03/05/2010"}));
    EXPECT_TRUE(list.err.isEmpty()) << list.err.join('\n').toStdString();
}

TEST(CollectProgram, LoadsNoWindowLibrary)
{
    QProcess readelf;
    readelf.start("readelf", {"-d", ProgramUnderTest::binaryPath("zozi-collect")});
    ASSERT_TRUE(readelf.waitForFinished(30000));
    const QString needed = QString::fromLocal8Bit(readelf.readAllStandardOutput());
    ASSERT_TRUE(needed.contains("libQt6Core")) << needed.toStdString();
    // The workbook library it needs for report xlsx draws no window; the
    // serial port library download needs draws none either.
    for (const char *library : {"libQt6Gui", "libQt6Widgets"})
        EXPECT_FALSE(needed.contains(library)) << library;
}
