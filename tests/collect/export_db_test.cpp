// zozi-collect export against a real PostgreSQL server of this program's own:
// what the tables hold against what the record files hold (counts, sums of
// every field, first and last times, interruptions, min/max), a download
// exported again and one that overlaps another, days and files that are
// missing, local times the time zone skips, and a database that refuses the
// connection or the export, which must leave it as it was.

#include "collectorrun.h"
#include "downloadfixture.h"
#include "export.h"
#include "fullminmax.h"
#include "pgserver.h"
#include "recordfiles.h"
#include "recordingoutput.h"
#include "schema.h"
#include "textfile.h"
#include "unitsetup.h"

#include <QDateTime>
#include <QFile>
#include <array>
#include <ctime>
#include <gtest/gtest.h>
#include <memory>

using namespace collect;
using namespace std::chrono_literals;

namespace {

// Shared by every test. It is created in the environment's SetUp, deleted in its TearDown, and
// null before then.
PgServer *server = nullptr;

// One server for every case; the records are read in a zone with summer time.
class ServerEnvironment final : public ::testing::Environment {
public:
    // TZ is set before the server starts and any test runs. tzset makes the C library read it
    // again, so QDateTime's local times and localSeconds use Chicago, including its summer time.
    void SetUp() override
    {
        qputenv("TZ", "America/Chicago");
        tzset();
        server = new PgServer;
        ASSERT_TRUE(server->started()) << server->problem().toStdString();
    }
    void TearDown() override { delete server; }
};
// Registering at static initialisation makes gtest own the environment and call it around all
// tests; the pointer exists only so the call is made.
[[maybe_unused]] const auto *const environment = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

// The epoch seconds of a wall-clock time in the process's zone. Tests compare these with the
// database's extract(epoch ...), so the check does not depend on the server's own zone.
qint64 localSeconds(QDate date, QTime time) { return QDateTime(date, time, Qt::LocalTime).toSecsSinceEpoch(); }

// Every record line of some trend files, summed per field, read here with no
// code of the programs.
struct FileSums {
    // The number of record lines counted and, per field, the sum of their values.
    int records = 0;
    std::array<double, records::kTrendValues> sums{};
};

FileSums sumsOf(const QStringList &paths)
{
    FileSums total;
    for (const QString &path : paths) {
        QFile file(path);
        // EXPECT rather than ASSERT: a missing file is reported as a failure but adds nothing to
        // the sums.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (qsizetype i = 3; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines[i].trimmed().split(',');
            if (fields.size() != records::kTrendValues) continue;
            for (int k = 0; k < records::kTrendValues; ++k) total.sums[k] += fields[k].toDouble();
            ++total.records;
        }
    }
    return total;
}

// Each test exports into its own schema, so tables and rows never carry over between tests.
class CollectExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Named after the test in lower case, e.g. "t_exportingagainaddsnothingtwice", since
        // unquoted SQL names fold to lower case.
        schema = QStringLiteral("t_%1").arg(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()).toLower());
        PgClient admin(server->conninfo());
        ASSERT_TRUE(admin.exec("CREATE SCHEMA " + schema)) << admin.error().toStdString();
        // The connection whose queries the checks run, pointed at the test's own schema.
        db = std::make_unique<PgClient>(server->conninfo(schema));
        ASSERT_TRUE(db->connected()) << db->error().toStdString();
        // Downloads are written under data + "svdata/", one folder per unit.
        data = folder.makeDataFolder();
    }

    // A download as the main program writes it, with the whole min/max reply.
    downloadfixture::Download write(QDate first, int days, const QString &location = "Plant 2", int configCode = 2,
                                    const QStringList &blinks = {"60,61,62,70,71,72,30,10,3,6,6,7,30",
                                                                 "50,51,52,70,71,72,1005,10,3,6,18,0,5"})
    {
        downloadfixture::Download d;
        d.svdata = data + "svdata/";
        d.firstDay = first;
        d.days = days;
        d.location = location;
        d.configCode = configCode;
        d.blinks = blinks;
        // Both the record files and the min/max reply must be written, or the export has nothing
        // to compare against.
        EXPECT_TRUE(downloadfixture::write(d));
        EXPECT_TRUE(fullminmax::write(d));
        return d;
    }

    // The entry text the export is given, e.g. "Plant 2 download on 03-08-2010" for three days
    // from 03/05/10.
    static QString entryOf(const downloadfixture::Download &d)
    {
        return d.location + " download on " + records::fDate(d.downloadDate(), false);
    }

    static QString unitFile(const downloadfixture::Download &d, const QString &name) { return d.svdata + d.unitId + "/" + name; }

    // One path per day of the download, whether or not the file still exists.
    static QStringList trendFiles(const downloadfixture::Download &d)
    {
        QStringList paths;
        for (int day = 0; day < d.days; ++day) paths << unitFile(d, records::trendFileName(d.firstDay.addDays(day)));
        return paths;
    }

    // Runs the export in the test's own process with its messages and results recorded, unlike
    // runCollector, which runs the binary.
    ExitStatus exportDownload(const downloadfixture::Download &d, RecordingOutput &output)
    {
        return zExport({d.svdata, entryOf(d), server->conninfo(schema), 0ms}, output);
    }

    // count(*) and the sum of every record field of trend_samples.
    FileSums tableSums()
    {
        // One row: count(*), then sum(field) in kSampleFields order. Column k + 1 is compared with
        // field k of the record lines, so both orders must agree.
        QString sql = QStringLiteral("SELECT count(*)");
        for (const char *field : schema::kSampleFields) sql += QStringLiteral(", sum(%1)").arg(field);
        const auto rows = db->rows(sql + " FROM trend_samples");
        FileSums sums;
        if (!rows || rows->empty()) {
            ADD_FAILURE() << db->error().toStdString();
            return sums;
        }
        const PgClient::Row &row = rows->front();
        // The sums of an empty table are NULL, so a missing value is read as 0.
        sums.records = row[0].value_or("0").toInt();
        for (int k = 0; k < records::kTrendValues; ++k) sums.sums[k] = row[k + 1].value_or("0").toDouble();
        return sums;
    }

    // Allows a difference of 1e-6 of the files' sum, but never less than 1e-6: a sum of 5000 may
    // differ by 0.005.
    void expectSums(const FileSums &table, const FileSums &files)
    {
        EXPECT_EQ(table.records, files.records);
        for (int k = 0; k < records::kTrendValues; ++k)
            EXPECT_NEAR(table.sums[k], files.sums[k], 1e-6 * std::max(1.0, std::abs(files.sums[k]))) << schema::kSampleFields[k];
    }

    TestFolder folder;
    QString data;
    QString schema;
    std::unique_ptr<PgClient> db;
};

}  // namespace

TEST_F(CollectExport, TheTablesHoldWhatTheRecordFilesHold)
{
    // Three days of 15-minute records: 3 × 96 = 288 samples.
    const auto d = write({2010, 3, 5}, 3);
    RecordingOutput output;
    ASSERT_EQ(exportDownload(d, output), ExitStatus::Complete) << output.messages.join('\n').toStdString();
    EXPECT_EQ(output.results, QStringList{"Plant 2 download on 03-08-2010 (unit 20417): 288 samples of 3 days, "
                                          "2 interruptions and 24 min/max values written"});
    EXPECT_TRUE(output.messages.isEmpty());

    expectSums(tableSums(), sumsOf(trendFiles(d)));
    // As many distinct times as rows, so no time is stored twice.
    EXPECT_EQ(db->value("SELECT count(DISTINCT time) FROM trend_samples"), "288");
    // The first sample is local midnight of 03/05 and the last is 23:45 of 03/07, the 96th of the
    // third day.
    EXPECT_EQ(db->value("SELECT extract(epoch FROM min(time))::bigint FROM trend_samples"),
              QString::number(localSeconds({2010, 3, 5}, {0, 0})));
    EXPECT_EQ(db->value("SELECT extract(epoch FROM max(time))::bigint FROM trend_samples"),
              QString::number(localSeconds({2010, 3, 7}, {23, 45})));
    EXPECT_EQ(db->value("SELECT string_agg(DISTINCT unit || '|' || location || '|' || config_code, ',') FROM trend_samples"),
              "20417|Plant 2|2");

    const auto interruptions = db->rows("SELECT extract(epoch FROM start)::bigint, min_volts_a, min_volts_c, avg_volts_b, "
                                        "duration_cycles, duration_seconds, location FROM interruptions ORDER BY start");
    ASSERT_TRUE(interruptions && interruptions->size() == 2) << db->error().toStdString();
    const struct {
        qint64 start;
        double minA, minC, avgB, cycles, seconds;
    } blinks[] = {{localSeconds({2010, 3, 6}, {6, 7, 30}), 60 * 1.789, 62 * 1.789, 71 * 1.789, 15, 0.25},
                  {localSeconds({2010, 3, 6}, {18, 0, 5}), 50 * 1.789, 52 * 1.789, 71 * 1.789, 300, 5}};
    for (int k = 0; k < 2; ++k) {
        const PgClient::Row &row = (*interruptions)[k];
        EXPECT_EQ(row[0], QString::number(blinks[k].start));
        EXPECT_DOUBLE_EQ(row[1]->toDouble(), blinks[k].minA);
        EXPECT_DOUBLE_EQ(row[2]->toDouble(), blinks[k].minC);
        EXPECT_DOUBLE_EQ(row[3]->toDouble(), blinks[k].avgB);
        EXPECT_DOUBLE_EQ(row[4]->toDouble(), blinks[k].cycles);
        EXPECT_DOUBLE_EQ(row[5]->toDouble(), blinks[k].seconds);
        EXPECT_EQ(row[6], "Plant 2");
    }

    // The 24 values of the four groups the unit fills (the fifth is unused).
    const auto minMax = db->rows("SELECT period, phase, extreme, extract(epoch FROM at)::bigint, volts, download_date FROM minmax "
                                 "ORDER BY at, extreme");
    // Four groups × three phases × a maximum and a minimum = 24 rows.
    ASSERT_TRUE(minMax && minMax->size() == 24) << db->error().toStdString();
    const char *periods[] = {"1 minute", "1 minute", "4 second", "4 second"};
    // Even groups are phase values (A, B, C) and odd groups are between phases, chosen by g % 2.
    const char *phases[2][3] = {{"A", "B", "C"}, {"AB", "BC", "CA"}};
    int row = 0;
    for (int g = 0; g < 4; ++g) {
        for (int p = 0; p < 3; ++p) {
            for (const bool maximum : {true, false}) {
                const PgClient::Row &r = (*minMax)[row++];
                SCOPED_TRACE(QStringLiteral("group %1 phase %2").arg(g).arg(p).toStdString());
                EXPECT_EQ(r[0], periods[g]);
                EXPECT_EQ(r[1], phases[g % 2][p]);
                EXPECT_EQ(r[2], maximum ? "maximum" : "minimum");
                // Each maximum falls at 03/07 g:p:00 and its minimum one second later, so ORDER BY
                // at already puts each maximum before its minimum.
                EXPECT_EQ(r[3], QString::number(localSeconds({2010, 3, 7}, QTime(g, p, maximum ? 0 : 1))));
                // E.g. group 2 phase 1: maximum 132.1 and minimum 112.1.
                EXPECT_DOUBLE_EQ(r[4]->toDouble(), (maximum ? 130.0 : 110.0) + g + p / 10.0);
                // The download date, the day after the last sampled day.
                EXPECT_EQ(r[5], "2010-03-08");
            }
        }
    }
}

// The lengths are those the interruption report gives: half cycles at the
// line frequency saved with the download, whole seconds as logged, and an
// outage's length, never the one-second floor the chart draws with.
TEST_F(CollectExport, InterruptionLengthsAreInSecondsAtTheSavedLineFrequency)
{
    // The third line is an outage with a negative count.
    const auto d = write({2010, 3, 5}, 1, "Plant 2", 2,
                         {"60,61,62,70,71,72,30,10,3,6,6,7,30", "50,51,52,70,71,72,1005,10,3,6,18,0,5",
                          "0,0,0,0,0,0,-2296,10,3,6,20,0,0"});
    // With this setup saved, the expected numbers work out at 50 cycles a second.
    records::UnitSetup setup{"Plant 2", d.downloadDate(), d.unitId,
                             {"1", "18", "15", "0", "0", "2", "50", "3", "1", "0", "3.0"}, QStringLiteral("Feeder 3")};
    // The setup file is named for the download date and lies in the unit's folder, beside the
    // record files.
    ASSERT_TRUE(conv::writeTextFile(unitFile(d, records::setupFileName(d.downloadDate())), records::setupFileLines(setup)));
    RecordingOutput output;
    ASSERT_EQ(exportDownload(d, output), ExitStatus::Complete) << output.messages.join('\n').toStdString();
    const auto rows = db->rows("SELECT duration_cycles, duration_seconds FROM interruptions ORDER BY start");
    ASSERT_TRUE(rows && rows->size() == 3) << db->error().toStdString();
    // At 50 per second, 15 cycles last 0.3 s. The 5-second interruption becomes 250 cycles where
    // the first test's 60 per second gave 300. The outage keeps -1148 cycles and 2296 seconds.
    const double expected[3][2] = {{15, 0.3}, {250, 5}, {-1148, 2296}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ((*rows)[k][0]->toDouble(), expected[k][0]) << k;
        EXPECT_DOUBLE_EQ((*rows)[k][1]->toDouble(), expected[k][1]) << k;
    }
}

// A second export of the same download must report the same and leave every table's rows and sums
// as one export left them.
TEST_F(CollectExport, ExportingAgainAddsNothingTwice)
{
    const auto d = write({2010, 3, 5}, 2);
    RecordingOutput first, second;
    ASSERT_EQ(exportDownload(d, first), ExitStatus::Complete) << first.messages.join('\n').toStdString();
    ASSERT_EQ(exportDownload(d, second), ExitStatus::Complete) << second.messages.join('\n').toStdString();
    EXPECT_EQ(second.results, first.results);
    expectSums(tableSums(), sumsOf(trendFiles(d)));
    EXPECT_EQ(db->value("SELECT count(*) FROM interruptions"), "2");
    EXPECT_EQ(db->value("SELECT count(*) FROM minmax"), "24");
}

// a covers 03/05 to 03/07 and b covers 03/07 to 03/09. b's 96 samples of 03/07 replace a's,
// leaving a 192 and b 288, 480 in all for five days.
TEST_F(CollectExport, AnOverlappingDownloadReplacesTheTimesItHoldsAndAddsTheRest)
{
    const auto a = write({2010, 3, 5}, 3);
    RecordingOutput output;
    ASSERT_EQ(exportDownload(a, output), ExitStatus::Complete) << output.messages.join('\n').toStdString();
    // The next download, at another location and service, repeats 03/07.
    const auto b = write({2010, 3, 7}, 3, "Plant 2 East", 6);
    ASSERT_EQ(exportDownload(b, output), ExitStatus::Complete) << output.messages.join('\n').toStdString();

    EXPECT_EQ(db->value("SELECT count(*) FROM trend_samples"), "480");
    const auto byDownload = db->rows("SELECT location, config_code, count(*), extract(epoch FROM min(time))::bigint, "
                                     "extract(epoch FROM max(time))::bigint FROM trend_samples GROUP BY 1, 2 ORDER BY 1");
    ASSERT_TRUE(byDownload && byDownload->size() == 2) << db->error().toStdString();
    const std::vector<PgClient::Row> expected{
        {"Plant 2", "2", "192", QString::number(localSeconds({2010, 3, 5}, {0, 0})), QString::number(localSeconds({2010, 3, 6}, {23, 45}))},
        {"Plant 2 East", "6", "288", QString::number(localSeconds({2010, 3, 7}, {0, 0})), QString::number(localSeconds({2010, 3, 9}, {23, 45}))},
    };
    // a's 03/07 rows now carry b's location and config code, so a ends at 23:45 on 03/06.
    EXPECT_EQ(*byDownload, expected);
    // Both downloads hold the same two interruptions: the later one's location stays.
    EXPECT_EQ(db->value("SELECT count(*) || ' ' || min(location) || ' ' || max(location) FROM interruptions"),
              "2 Plant 2 East Plant 2 East");
    // Each download keeps its own min/max table.
    EXPECT_EQ(db->value("SELECT count(*) FROM minmax"), "48");
}

TEST_F(CollectExport, ARefusedConnectionEndsWithStatus4AndWritesNothing)
{
    const auto d = write({2010, 3, 5}, 1);
    // Run as the binary so that the exit status and the text on standard error can be checked.
    const CollectorRun run = runCollector(folder, {"export", "--data", data, "--entry", entryOf(d), "--db", server->refusedConninfo()});
    EXPECT_EQ(run.exitCode, 4);
    ASSERT_EQ(run.err.size(), 1) << run.err.join('\n').toStdString();
    EXPECT_TRUE(run.err[0].startsWith("zozi-collect: cannot connect to the database: ")) << run.err[0].toStdString();
    EXPECT_TRUE(run.err[0].endsWith("; nothing exported")) << run.err[0].toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    // Not even the tables were created in the test's schema.
    EXPECT_EQ(db->value("SELECT count(*) FROM pg_tables WHERE schemaname = '" + schema + "'"), "0");
}

TEST_F(CollectExport, ADatabaseThatRefusesPartOfTheExportKeepsWhatItHadBefore)
{
    const auto a = write({2010, 3, 5}, 3);
    RecordingOutput output;
    ASSERT_EQ(exportDownload(a, output), ExitStatus::Complete) << output.messages.join('\n').toStdString();
    // The interruptions come after the samples: the upsert of the one of
    // 300 cycles fails once the samples of the next download are in.
    ASSERT_TRUE(db->exec("ALTER TABLE interruptions ADD CONSTRAINT short_only CHECK (duration_cycles < 100) NOT VALID"));
    // Taken after a's export and the new constraint, so any part of b that stayed in the tables
    // would show here.
    const FileSums before = tableSums();
    const auto b = write({2010, 3, 7}, 3, "Plant 2 East", 6);

    const CollectorRun run = runCollector(folder, {"export", "--data", data, "--entry", entryOf(b), "--db", server->conninfo(schema)});
    EXPECT_EQ(run.exitCode, 4);
    ASSERT_EQ(run.err.size(), 1) << run.err.join('\n').toStdString();
    // The reason must also name the constraint that refused the export.
    EXPECT_TRUE(run.err[0].startsWith("zozi-collect: the database refused the export, which wrote nothing: ")) << run.err[0].toStdString();
    EXPECT_TRUE(run.err[0].contains("short_only")) << run.err[0].toStdString();
    EXPECT_TRUE(run.out.isEmpty());

    // None of b is left: the sample sums, the locations of both tables and the min/max count are
    // all as a left them.
    expectSums(tableSums(), before);
    EXPECT_EQ(db->value("SELECT string_agg(DISTINCT location, ',') FROM trend_samples"), "Plant 2");
    EXPECT_EQ(db->value("SELECT string_agg(DISTINCT location, ',') FROM interruptions"), "Plant 2");
    EXPECT_EQ(db->value("SELECT count(*) FROM minmax"), "24");
}

TEST_F(CollectExport, MissingAndDamagedFilesAreNamedAndTheRestIsWritten)
{
    const auto d = write({2010, 3, 5}, 3);
    // The trend file of the second day, and the interruption file named for the download date,
    // 03/08.
    ASSERT_TRUE(QFile::remove(unitFile(d, "H100306.dat")));
    ASSERT_TRUE(QFile::remove(unitFile(d, "I100308.dat")));
    // 03/07 cut inside its eleventh record line.
    const QString cut = unitFile(d, "H100307.dat");
    QFile file(cut);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    QByteArray kept;
    // Keeps the three header lines and the first ten record lines.
    for (int i = 0; i < 3 + 10; ++i) kept += lines[i] + '\n';
    // Index 13 is the eleventh record line, since the records start at index 3; only its first 20
    // characters are kept.
    kept += lines[13].left(20);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(kept);
    file.close();

    RecordingOutput output;
    // The export still writes what it can, but reports that something is missing.
    EXPECT_EQ(exportDownload(d, output), ExitStatus::SomethingMissing);
    EXPECT_EQ(output.messages, QStringList({"H100306.dat is missing; its day has no samples",
                                            "H100307.dat could not be read past its sample 10; the 10 before are kept",
                                            "I100308.dat is missing; no interruptions written"}));
    // 96 samples from 03/05 plus 10 from 03/07 = 106, over two days. No interruptions are written
    // since their file is gone, and the min/max values are still there.
    EXPECT_EQ(output.results, QStringList{"Plant 2 download on 03-08-2010 (unit 20417): 106 samples of 2 days, "
                                          "0 interruptions and 24 min/max values written"});
    // The cut line has too few fields to be counted, so the file sums cover the same ten records
    // the export kept.
    expectSums(tableSums(), sumsOf({unitFile(d, "H100305.dat"), cut}));
}

TEST_F(CollectExport, SamplesAtLocalTimesTheZoneSkipsAreNamedAndTheRestIsWritten)
{
    // Clocks go from 02:00 to 03:00 on 03/14/2010 in Chicago, and back from
    // 02:00 to 01:00 on 11/07/2010.
    // Interruptions at 01:59:59, at 02:30 (skipped), and again at 01:59:59.
    const auto spring = write({2010, 3, 14}, 1, "Plant 2", 2,
                              {"60,61,62,70,71,72,30,10,3,14,1,59,59", "60,61,62,70,71,72,30,10,3,14,2,30,0",
                               "50,51,52,70,71,72,90,10,3,14,1,59,59"});
    RecordingOutput output;
    // The four 15-minute samples of the skipped hour (02:00 to 02:45) are not written: 96 − 4 =
    // 92.
    EXPECT_EQ(exportDownload(spring, output), ExitStatus::SomethingMissing);
    EXPECT_EQ(output.messages, QStringList({"H100314.dat: 4 samples fall at local times that this computer's time zone skips "
                                            "or repeats; not written",
                                            "I100315.dat: 2 interruption(s) not written, starting at a local time that this "
                                            "computer's time zone skips or when an earlier one starts"}));
    // The one interruption left is the first, of 15 cycles.
    EXPECT_EQ(db->value("SELECT count(*) || ' ' || min(duration_cycles) FROM interruptions"), "1 15");
    EXPECT_EQ(db->value("SELECT count(*) FROM trend_samples"), "92");
    // 01:45 and 03:00 follow each other.
    EXPECT_EQ(db->value("SELECT string_agg(to_char(time AT TIME ZONE 'America/Chicago', 'HH24:MI'), ',' ORDER BY time) "
                        "FROM trend_samples WHERE time BETWEEN '2010-03-14 01:30-06' AND '2010-03-14 03:15-05'"),
              "01:30,01:45,03:00,03:15");

    // On 11/07 the hour after 01:00 comes twice, and this export must still write the whole day.
    const auto autumn = write({2010, 11, 7}, 1);
    RecordingOutput again;
    EXPECT_EQ(exportDownload(autumn, again), ExitStatus::Complete) << again.messages.join('\n').toStdString();
    // The lower bound is midnight at -05, which excludes the spring rows already in the schema.
    // 23:45 of wall-clock time plus the repeated hour gives 24 h 45 min between the first and last
    // sample.
    EXPECT_EQ(db->value("SELECT count(*) || ' ' || extract(epoch FROM max(time) - min(time))::bigint FROM trend_samples "
                        "WHERE time >= '2010-11-07 00:00-05'"),
              QString("96 %1").arg(24 * 3600 + 45 * 60));
}

// The README's example queries, as printed there, answer from an export.
TEST_F(CollectExport, TheReadmeQueriesAnswer)
{
    QFile readme(QStringLiteral(ZZ_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype section = text.indexOf("## zozi-collect");
    ASSERT_GE(section, 0);
    QStringList queries;
    // Takes each block opened by "```sql\n" after the "## zozi-collect" heading and before the
    // next "\n## " heading; 7 is the length of that opening.
    for (qsizetype at = text.indexOf("```sql\n", section); at >= 0 && at < text.indexOf("\n## ", section + 1);
         at = text.indexOf("```sql\n", at + 1)) {
        const qsizetype start = at + 7;
        queries << text.mid(start, text.indexOf("```", start) - start);
    }
    // The section must hold exactly the two queries checked below.
    ASSERT_EQ(queries.size(), 2);

    const auto d = write({2010, 3, 5}, 3);
    RecordingOutput output;
    ASSERT_EQ(exportDownload(d, output), ExitStatus::Complete) << output.messages.join('\n').toStdString();
    // The session's zone makes the queries' day and month boundaries, and the offsets they print,
    // those of Chicago.
    ASSERT_TRUE(db->exec("SET TIME ZONE 'America/Chicago'"));

    // The highest of the three phases' maxima of each day, from the files.
    const auto daily = db->rows(queries[0]);
    ASSERT_TRUE(daily) << db->error().toStdString();
    ASSERT_EQ(daily->size(), 3u);
    for (int day = 0; day < 3; ++day) {
        double highest = 0;
        QFile file(unitFile(d, records::trendFileName(d.firstDay.addDays(day))));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (qsizetype i = 3; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines[i].trimmed().split(',');
            if (fields.size() == records::kTrendValues)
                for (int k : {13, 15, 17}) highest = std::max(highest, fields[k].toDouble());
        }
        const PgClient::Row &row = (*daily)[day];
        EXPECT_EQ(row[0], "20417");
        // Each day begins at local midnight, at -06, since these days come before the switch to
        // summer time on 03/14.
        EXPECT_EQ(row[1], d.firstDay.addDays(day).toString("yyyy-MM-dd") + " 00:00:00-06");
        EXPECT_DOUBLE_EQ(row[2]->toDouble(), highest);
    }

    const auto monthly = db->rows(queries[1]);
    ASSERT_TRUE(monthly) << db->error().toStdString();
    // The three days of this March download give one row, for March 2010 and unit 20417.
    const std::vector<PgClient::Row> expected{{"20417", "2010-03-01 00:00:00-06", "2", "0"}};
    EXPECT_EQ(*monthly, expected);
}
