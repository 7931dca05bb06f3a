// Loading runs of days from small trend files: where every number goes,
// missing and short days, the run's format and its conflicts, the array and
// memory limits, and the interruptions drawn between samples.

#include "dayserial.h"
#include "testfolder.h"
#include "trend/trendload.h"
#include "trendfixture.h"

#include <QFile>
#include <array>
#include <cstring>
#include <memory>
#include <gtest/gtest.h>

using namespace modSVChart;
using trendfixture::writeDay;

namespace {

const QDate kDay0(2010, 3, 5);
const double kSerial0 = *conv::daySerial(2010, 3, 5);

// The load's targets are the test's own: loading needs nothing of the
// program's.
class TrendLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        // What an earlier load left behind must never show through.
        for (TrendSample &s : samples) {
            s = TrendSample{};
            std::fill(std::begin(s.maxVolts), std::end(s.maxVolts), 999.0);
            std::fill(std::begin(s.volts), std::end(s.volts), 999.0);
        }
        format = {};
        recorded.set();
        tableCount = 0;
        eventCount = 99;
    }
    LoadResult load(int days, int capacity = kTrendSampleCount)
    {
        return fLoadDays(unit, kSerial0, days, capacity, std::span(table).first(tableCount),
                         {samples, recorded, format, events, eventCount});
    }
    static bool isEmptySample(const TrendSample &s, double day, int k, int perDay)
    {
        TrendSample expected{day + static_cast<double>(k) / perDay, day, static_cast<double>(k) / perDay};
        return std::memcmp(&s, &expected, sizeof s) == 0;
    }

    struct Model {
        std::array<TrendSample, kTrendSampleCount> samples;
        RecordedSamples recorded;
        TrendFormat format;
        std::array<EventPoint, kEventPointCount> events;
        int eventCount = 0;
        std::array<InterruptionEntry, kMaxInterruptions> table;
        int tableCount = 0;
    };
    std::unique_ptr<Model> model = std::make_unique<Model>();
    std::array<TrendSample, kTrendSampleCount> &samples = model->samples;
    RecordedSamples &recorded = model->recorded;
    TrendFormat &format = model->format;
    std::array<EventPoint, kEventPointCount> &events = model->events;
    int &eventCount = model->eventCount;
    std::array<InterruptionEntry, kMaxInterruptions> &table = model->table;
    int &tableCount = model->tableCount;
    TestFolder folder;
    QString unit = folder.path() + "/";
};

}  // namespace

TEST_F(TrendLoad, EveryNumberOfARecordLineGoesToItsField)
{
    writeDay(unit, kDay0, 15, 96, [](int k) {
        records::TrendValues v{};
        for (int i = 0; i < records::kTrendValues; ++i) v[i] = 10.0 * (i + 1) + k;
        return v;
    });
    const LoadResult r = load(1);
    EXPECT_EQ(r.stop, LoadStop::None);
    EXPECT_EQ(r.daysToDraw, 1);
    EXPECT_TRUE(r.missingDays.empty());
    EXPECT_EQ(r.intervalMinutes, 15);
    EXPECT_EQ(format.ConfigCode, 2);
    EXPECT_EQ(format.recordWidth, 50);
    EXPECT_EQ(format.samplesPerDay, 96);
    EXPECT_EQ(eventCount, 0);

    const TrendSample &s = samples[0];
    const double expected[28] = {kSerial0, kSerial0, 0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 13, 8, 10, 12,
                                 14, 16, 18, 15, 17, 19, 20, 22, 24, 21, 23, 25};
    const double *fields = &s.time;
    for (int f = 0; f < 28; ++f) EXPECT_DOUBLE_EQ(fields[f], expected[f]) << "field " << f;
    EXPECT_DOUBLE_EQ(samples[95].time, kSerial0 + 95.0 / 96);
    EXPECT_DOUBLE_EQ(samples[95].timeOfDay, 95.0 / 96);
    EXPECT_DOUBLE_EQ(samples[95].volts[0], 4 + 9.5);
    EXPECT_EQ(samples[96].volts[0], 999.0);  // beyond the load: untouched
}

TEST_F(TrendLoad, MissingAndShortDaysAreEmptyButKeepTheirPlaces)
{
    // Day 0 missing, day 1 whole, day 2 missing, day 3 cut short after 40
    // records, day 4 and 5 past the download.
    writeDay(unit, kDay0.addDays(1), 15, 96);
    writeDay(unit, kDay0.addDays(3), 15, 40);
    format.samplesPerDay = 1440;  // an earlier load of 1-minute data
    const LoadResult r = load(6);
    EXPECT_EQ(r.stop, LoadStop::None);
    EXPECT_EQ(r.daysToDraw, 6);
    EXPECT_EQ(r.missingDays, (std::vector<double>{kSerial0, kSerial0 + 2, kSerial0 + 4, kSerial0 + 5}));
    EXPECT_EQ(fDayListText(r.missingDays), "03/05/10, 03/07/10, 03/09/10, 03/10/10");
    // Only the samples a file gave count as recorded.
    for (int s = 0; s < 6 * 96; ++s)
        ASSERT_EQ(recorded[s], (s >= 96 && s < 2 * 96) || (s >= 3 * 96 && s < 3 * 96 + 40)) << s;
    // The run's format comes from its first existing file, also for day 0.
    EXPECT_EQ(format.samplesPerDay, 96);
    for (int d : {0, 2, 4, 5})
        for (int k = 0; k < 96; ++k)
            ASSERT_TRUE(isEmptySample(samples[96 * d + k], kSerial0 + d, k, 96)) << "day " << d << " sample " << k;
    for (int k = 40; k < 96; ++k) ASSERT_TRUE(isEmptySample(samples[3 * 96 + k], kSerial0 + 3, k, 96)) << k;
    EXPECT_DOUBLE_EQ(samples[96 + 5].volts[1], 121.5);
    EXPECT_DOUBLE_EQ(samples[3 * 96 + 39].volts[2], 125.9);
    EXPECT_EQ(samples[6 * 96].volts[0], 999.0);
}

TEST_F(TrendLoad, AFileOfAnotherFormatStopsTheLoadAndIsNamed)
{
    const struct {
        int interval, configCode;
        const char *location;
    } cases[] = {{5, 2, "Plant 2"}, {15, 6, "Plant 2"}, {15, 2, "Plant, with \"comma\""}};
    for (const auto &c : cases) {
        SetUp();
        writeDay(unit, kDay0, 15, 96, trendfixture::level, 2, c.location);
        writeDay(unit, kDay0.addDays(1), c.interval, 1440 / c.interval, trendfixture::level, c.configCode);
        const LoadResult r = load(2);
        const bool conflict = c.interval != 15 || c.configCode != 2;
        EXPECT_EQ(r.stop, conflict ? LoadStop::FormatConflict : LoadStop::None) << c.location;
        EXPECT_EQ(r.fileName, conflict ? "H100306.dat" : "");
        EXPECT_DOUBLE_EQ(samples[10].volts[0], 121.0);  // the samples already read stay
    }
}

TEST_F(TrendLoad, AFileThatCannotBeReadNamesItsDay)
{
    writeDay(unit, kDay0, 15, 96);
    const QString broken = unit + "H100306.dat";
    conv::writeTextFile(broken, {"Plant 2", "2/50/15", "", "1.0,2.0,x"});
    LoadResult r = load(2);
    EXPECT_EQ(r.stop, LoadStop::FileFailed);
    EXPECT_EQ(r.failedDay, kSerial0 + 1);
    conv::writeTextFile(broken, {"Plant 2", "2/50", ""});
    r = load(3);
    EXPECT_EQ(r.stop, LoadStop::FileFailed);
    EXPECT_EQ(r.failedDay, kSerial0 + 1);
}

TEST_F(TrendLoad, TenDaysOfOneMinuteDataFillTheArrayAndAnEleventhStops)
{
    for (int d = 0; d < 11; ++d) writeDay(unit, kDay0.addDays(d), 1, 1440);
    LoadResult r = load(10);
    EXPECT_EQ(r.stop, LoadStop::None);
    EXPECT_EQ(r.daysToDraw, 10);
    EXPECT_DOUBLE_EQ(samples[14399].time, kSerial0 + 9 + 1439.0 / 1440);
    EXPECT_DOUBLE_EQ(samples[14399].volts[0], 120 + 143.9);
    EXPECT_EQ(samples[14400].volts[0], 999.0);

    r = load(11);
    EXPECT_EQ(r.stop, LoadStop::ArrayFull);
    EXPECT_EQ(r.intervalMinutes, 1);
    // The last index of the array is filled from the eleventh day.
    EXPECT_DOUBLE_EQ(samples[14400].time, kSerial0 + 10);
    EXPECT_DOUBLE_EQ(samples[14400].volts[0], 120.0);
}

TEST_F(TrendLoad, MoreSamplesThanTheChartHoldsDrawTheDaysBefore)
{
    for (int d = 0; d < 3; ++d) writeDay(unit, kDay0.addDays(d), 15, 96);
    const LoadResult r = load(3, 150);
    EXPECT_EQ(r.stop, LoadStop::MemoryLimit);
    EXPECT_EQ(r.daysToDraw, 1);
}

TEST_F(TrendLoad, InterruptionsBetweenSamplesDipToTheirMinimumAndBack)
{
    writeDay(unit, kDay0, 15, 96);
    writeDay(unit, kDay0.addDays(1), 15, 96);
    const auto entry = [](double start, double cycles, double seconds) {
        InterruptionEntry e;
        e.start = start;
        e.minVolts[0] = 12;
        e.minVolts[1] = 11;
        e.minVolts[2] = 13;
        e.durationCycles = cycles;
        e.durationSeconds = seconds;
        return e;
    };
    const double between = kSerial0 + 10.25 / 96;  // a quarter of the way from sample 10 to 11
    table[0] = entry(between, 15, 1.0);
    table[1] = entry(kSerial0 + 20.0 / 96, 15, 1.0);    // exactly at a sample
    table[2] = entry(kSerial0 + 30.5 / 96, -60, 1.0);   // a power outage
    table[3] = entry(kSerial0 - 0.01, 15, 1.0);         // before the first sample
    table[4] = entry(kSerial0 + 1 - 0.5 / 96, 300, 5);  // from the last sample of day 0 to day 1
    tableCount = 5;
    const LoadResult r = load(2);
    ASSERT_EQ(r.stop, LoadStop::None);
    ASSERT_EQ(eventCount, 6);

    const EventPoint &first = events[0];
    EXPECT_EQ(first.time, between);
    for (int p = 0; p < 3; ++p) EXPECT_NEAR(first.volts[p], 120 + p + 1.025, 1e-6) << p;
    EXPECT_DOUBLE_EQ(events[1].time, between + 1.0 / 172800);
    EXPECT_EQ(events[1].volts[0], 12);
    EXPECT_EQ(events[1].volts[1], 11);
    EXPECT_EQ(events[1].volts[2], 13);
    EXPECT_DOUBLE_EQ(events[2].time, between + 1.0 / 86400);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(events[2].volts[p], first.volts[p]);

    EXPECT_EQ(events[3].time, kSerial0 + 1 - 0.5 / 96);
    EXPECT_NEAR(events[3].volts[0], (129.5 + 120.0) / 2, 1e-6);  // from day 0's last level to day 1's first
    EXPECT_DOUBLE_EQ(events[4].time, kSerial0 + 1 - 0.5 / 96 + 5 / 172800.0);
    EXPECT_DOUBLE_EQ(events[5].time, kSerial0 + 1 - 0.5 / 96 + 5 / 86400.0);
}

// After a missing day there is no level to dip from: an interruption between
// its last (unrecorded) sample and the next day's first is not drawn.
TEST_F(TrendLoad, NoInterruptionIsDrawnFromAnUnrecordedSample)
{
    writeDay(unit, kDay0.addDays(1), 15, 96);
    InterruptionEntry e;
    e.start = kSerial0 + 1 - 0.5 / 96;
    e.durationCycles = 15;
    e.durationSeconds = 1;
    table[0] = e;
    tableCount = 1;
    ASSERT_EQ(load(2).stop, LoadStop::None);
    EXPECT_EQ(eventCount, 0);
}
