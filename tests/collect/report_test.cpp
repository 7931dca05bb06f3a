// zozi-collect report when something is not there or cannot be written:
// what it says, its status, and that it writes nothing then.

#include "commands.h"
#include "downloadfixture.h"
#include "recordingoutput.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace collect;

namespace {

// Two downloads: the fixture's default one, named `plant` below, and a one-day download of unit
// 20501 that lists neither a min/max file nor an interruption file.
class CollectReportRefusals : public ::testing::Test {
protected:
    void SetUp() override
    {
        downloadfixture::Download plant;
        plant.svdata = svdata;
        ASSERT_TRUE(downloadfixture::write(plant));
        downloadfixture::Download cancelled;
        cancelled.svdata = svdata;
        cancelled.location = "Cancelled";
        cancelled.unitId = "20501";
        cancelled.days = 1;
        cancelled.withMinMaxFile = false;
        cancelled.withBlinkFile = false;
        ASSERT_TRUE(downloadfixture::write(cancelled));
        // The snapshot taken after writing the downloads; each refusal must leave files() equal to
        // it.
        before = files();
    }

    ExitStatus report(const QStringList &arguments, RecordingOutput &output)
    {
        // --data is appended so the command never reads the shared settings.
        return zRun(fParseArguments(QStringList{"report"} + arguments + QStringList{"--data", data}), output, kLockWait);
    }

    // Every file under the data folder.
    QStringList files() const
    {
        // Looks only at the top of the data folder and at the files of the two unit folders.
        // Hidden entries are included, and the list is sorted so that listing order does not
        // matter.
        QStringList found;
        for (const QFileInfo &f : QDir(data).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) found << f.fileName();
        for (const QString &unit : {QStringLiteral("20417"), QStringLiteral("20501")})
            for (const QString &name : QDir(svdata + unit).entryList(QDir::Files)) found << unit + "/" + name;
        found.sort();
        return found;
    }

    // Members are initialised in declaration order, so the folder exists before makeDataFolder()
    // runs and `data` is set before `svdata` is built from it.
    TestFolder folder;
    QString data = folder.makeDataFolder();
    QString svdata = data + "svdata/";
    QString plant = QStringLiteral("Plant 2 download on 03-07-2010");
    QString cancelled = QStringLiteral("Cancelled download on 03-06-2010");
    QStringList before;
};

}  // namespace

TEST_F(CollectReportRefusals, WhatIsNotThereIsSaidAndNothingIsWritten)
{
    const struct {
        QStringList arguments;
        ExitStatus status;
        QString message;
    } cases[] = {
        {{"minmax", "--entry", "Plant 9 download on 03-07-2010"}, ExitStatus::BadArguments,
         "no download or unit folder is listed as \"Plant 9 download on 03-07-2010\" (zozi-collect list shows the downloads)"},
        {{"tabular", "--entry", "Plant 9"}, ExitStatus::BadArguments,
         "no download or unit folder is listed as \"Plant 9\" (zozi-collect list shows the downloads)"},
        {{"minmax", "--entry", cancelled}, ExitStatus::SomethingMissing,
         "The download \"" + cancelled + "\" lists no min/max file, so there is no Minimum-Maximum Report to write."},
        {{"blinks", "--entry", cancelled}, ExitStatus::SomethingMissing,
         "The download \"" + cancelled + "\" lists no interruption file, so there is no Power Interruption Report to write."},
        {{"minmax", "--entry", "20417"}, ExitStatus::SomethingMissing,
         "\"20417\" is a unit folder, which lists no min/max file, so there is no Minimum-Maximum Report to write; "
         "name a download (zozi-collect list shows them)"},
        {{"tabular", "--entry", plant, "--start", "03/07/10"}, ExitStatus::BadArguments,
         "\"" + plant + "\" has no day 03/07/10: --start takes one of its days as MM/DD/YY (zozi-collect list shows them)"},
        {{"xlsx", "--entry", plant, "--start", "3/5"}, ExitStatus::BadArguments,
         "\"" + plant + "\" has no day 3/5: --start takes one of its days as MM/DD/YY (zozi-collect list shows them)"},
        {{"tabular", "--entry", plant, "--days", "0"}, ExitStatus::BadArguments,
         "--days takes a whole number from 1 to 371, not \"0\""},
        {{"tabular", "--entry", plant, "--days", "2x"}, ExitStatus::BadArguments,
         "--days takes a whole number from 1 to 371, not \"2x\""},
        {{"xlsx", "--entry", plant, "--format", data + "none.fmt"}, ExitStatus::BadArguments,
         "the chart format " + data + "none.fmt cannot be read"},
    };
    // Every case must give exactly one message, no result line and an unchanged set of files.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        RecordingOutput output;
        EXPECT_EQ(report(c.arguments, output), c.status);
        EXPECT_EQ(output.messages, QStringList{c.message});
        EXPECT_TRUE(output.results.isEmpty());
        EXPECT_EQ(files(), before);
    }

    // The min/max file the download lists is gone.
    ASSERT_TRUE(QFile::remove(svdata + "20417/M100307.dat"));
    RecordingOutput output;
    EXPECT_EQ(report({"minmax", "--entry", plant}, output), ExitStatus::SomethingMissing);
    EXPECT_EQ(output.messages, QStringList{"Min/max file: " + svdata + "20417/M100307.dat could not be read."});
    // No text report is left beside the missing .dat file.
    EXPECT_FALSE(QFile::exists(svdata + "20417/M100307.txt"));
}

TEST_F(CollectReportRefusals, AnOutThatCannotBeWrittenEndsWithFourAndKeepsWhatWasThere)
{
    // A folder in the report's place, and a place in a folder that does not exist.
    const QString taken = folder.file("taken");
    ASSERT_TRUE(QDir().mkpath(taken));
    const QString nowhere = folder.file("no such folder/report");
    // Each of the four report kinds is tried against both unwritable places and must end with
    // NotWritten.
    for (const char *kind : {"minmax", "blinks", "tabular", "xlsx"}) {
        for (const QString &out : {taken, nowhere}) {
            SCOPED_TRACE(std::string(kind) + " to " + out.toStdString());
            RecordingOutput output;
            EXPECT_EQ(report({kind, "--entry", plant, "--out", out}, output), ExitStatus::NotWritten);
            ASSERT_EQ(output.messages.size(), 1);
            EXPECT_TRUE(output.results.isEmpty());
            // The folder in the way must survive, and the missing folder must not be created.
            EXPECT_TRUE(QFileInfo(taken).isDir());
            EXPECT_FALSE(QFileInfo::exists(nowhere));
            EXPECT_EQ(files(), before);
        }
    }
    // The chart program's own words, with the place.
    RecordingOutput output;
    // The same output is reused, so these three messages collect in order as value(0), value(1)
    // and value(2).
    report({"tabular", "--entry", plant, "--out", nowhere}, output);
    EXPECT_TRUE(output.messages.value(0).startsWith("The program could not properly create a tabular file.  Error "));
    report({"minmax", "--entry", plant, "--out", nowhere}, output);
    EXPECT_TRUE(output.messages.value(1).startsWith("The report on " + svdata + "20417/M100307.dat could not be written. "));
    report({"xlsx", "--entry", plant, "--out", nowhere}, output);
    EXPECT_TRUE(output.messages.value(2).startsWith("Data could not be stored. " + nowhere + ": "));
}
