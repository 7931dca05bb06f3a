/*
 * Checks the simulated unit model by talking to it the way a terminal would. Each test builds a
 * fresh UnitModel from testSettings() and sends commands through receive() or the ask() helper.
 * splitAnswer() separates what comes back into the echo, the answer lines and the prompt. Setting
 * commands (rp, vc, cc, dt, id, nt, cl) change state that later queries such as rc, cr, ld, hi,
 * mm, bk, mt, cp and P must then reflect. advance() moves the unit's clock, so that records,
 * extremes and time stamps can be checked against the model's own accessors.
 */
#include "exchange.h"
#include "numbertext.h"
#include "replies.h"
#include "trendrecord.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <cmath>

using namespace sim;

namespace {

// Every line must match the whole pattern. An empty list passes, which is how the cases that
// expect no lines, with an empty pattern, succeed.
bool allMatch(const QStringList &lines, const char *pattern)
{
    // anchoredPattern wraps the pattern as one group between start and end anchors, so an
    // alternation such as "1,\d+|[0-9A-F]{52}" applies to the whole line rather than to a prefix
    // or a suffix.
    const QRegularExpression re(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)));
    return std::all_of(lines.begin(), lines.end(), [&](const QString &l) { return re.match(l).hasMatch(); });
}

}  // namespace

TEST(UnitModel, EchoesEachCharacterAsItArrivesAndPromptsWithoutCarriageReturn)
{
    UnitModel unit(testSettings());
    // Each character is echoed at once with nothing else, so a client that sends slowly sees its
    // own keystrokes come back one by one.
    EXPECT_EQ(unit.receive("i").bytes(), "i");
    EXPECT_EQ(unit.receive("d").bytes(), "d");
    // The echoes of "i" and "d" were already consumed, so they are put back in front to give
    // splitAnswer the whole exchange.
    const Answer a = splitAnswer("id" + unit.receive("\r").bytes());
    EXPECT_EQ(a.echo, "id");
    EXPECT_EQ(a.lines, QStringList{testSettings().identity});
    EXPECT_EQ(a.tail, kPrompt);
    // Lines end in a carriage return alone, so a line feed anywhere in the raw bytes fails here.
    EXPECT_FALSE(a.raw.contains('\n'));

    // A bare carriage return and an unknown command: the echo and the prompt.
    EXPECT_EQ(unit.receive("\r").bytes(), QByteArray("\r") + kPrompt);
    // An unknown command gets its echo and the prompt with no answer lines, the same shape as an
    // empty line.
    EXPECT_EQ(unit.receive("zz 1\r").bytes(), QByteArray("zz 1\r") + kPrompt);
    // Line feeds from a terminal are ignored.
    EXPECT_EQ(ask(unit, "i\nd").echo, "id");
    // The bare carriage return is not recorded, but an unknown command is. "i\nd" is recorded as
    // "id" once the line feed is dropped, so "id" counts twice.
    EXPECT_EQ(unit.commands(), (QStringList{"id", "zz 1", "id"}));
    EXPECT_EQ(unit.commandCount("id"), 2);
}

TEST(UnitModel, EveryCommandAnswersItsShape)
{
    struct Case {
        const char *command;
        int lines;  // -1: 1 to 40
        const char *pattern;
    };
    const Case cases[] = {
        {"id", 1, R"(\d{5})"},
        {"rc", 12, R"(-?\d+(\.\d+)?)"},
        {"cr", 2, R"(\d{1,2}([/:])\d{1,2}\1\d{1,2})"},
        {"nt", 1, "Main service panel"},
        {"ld", 1, R"([1-9]\d*)"},
        {"hi 1", 97, R"(1,\d+|[0-9A-F]{52})"},
        {"hi 40", 1, "40,-1"},
        {"mm", 30, R"(\d+(,\d{1,2}){6})"},
        {"bk", -1, R"(\d+(,\d+){5},-?\d+(,\d{1,2}){6})"},
        {"hm", 128, R"([0-9A-F]{2}( [0-9A-F]{2}){5})"},
        {"mt", 12, R"(-?\d+\.\d\d?)"},
        {"cp", 35, R"(Phase [ABC]|Totals|[A-Za-z %]{11}:[ \d.-]{8})"},
        {"cl", 3, R"(Phase [ABC]: [01]\.\d{3})"},
        {"5", 2, R"(Phs Period|  3    15)"},
        {"S", 3, R"(\d{3,4},\d{1,4})"},
        {"P", 5, R"(\d+)"},
        {"os", 0, ""},
        {"id 20417", 0, ""},
        {"nonsense", 0, ""},
    };
    // Each case gets its own unit, so that no command's effect carries over into the next case.
    for (const Case &c : cases) {
        UnitModel unit(testSettings());
        const Answer a = ask(unit, QString::fromLatin1(c.command));
        SCOPED_TRACE(c.command);
        EXPECT_EQ(a.echo, c.command);
        if (c.lines < 0)
            EXPECT_TRUE(a.lines.size() >= 1 && a.lines.size() <= 40) << a.lines.size();
        else
            EXPECT_EQ(a.lines.size(), c.lines);
        // On failure only the first 300 characters of the joined answer are printed, which keeps
        // the long history pages readable.
        EXPECT_TRUE(allMatch(a.lines, c.pattern)) << a.lines.join(QLatin1Char('|')).left(300).toStdString();
        // "os" is the one case that answers without the prompt. Every other command, even an
        // unknown one, ends with it.
        EXPECT_EQ(a.tail, QString::fromLatin1(c.command == std::string_view("os") ? "" : kPrompt));
    }
}

TEST(UnitModel, ConfigurationFollowsTheFirmwareAndTheSettingCommands)
{
    struct Model {
        const char *firmware;
        int lines;
        const char *ratio;
    };
    // Firmware below 3.3 answers 11 configuration lines, and from 3.3 it answers 12. Index 6 reads
    // "10" up to 3.3 and "1" from 3.31. Index 10 always echoes the firmware string.
    for (const Model &m : {Model{"3.0", 11, "10"}, Model{"3.2", 11, "10"}, Model{"3.3", 12, "10"},
                           Model{"3.31", 12, "1"}, Model{"3.35", 12, "1"}}) {
        UnitModel unit(testSettings(QString::fromLatin1(m.firmware)));
        const QStringList rc = ask(unit, "rc").lines;
        ASSERT_EQ(rc.size(), m.lines) << m.firmware;
        EXPECT_EQ(rc[10], m.firmware);
        EXPECT_EQ(rc[6], m.ratio) << m.firmware;
        EXPECT_EQ(rc.mid(0, 3), (QStringList{"0", "26", "15"}));
    }

    UnitModel unit(testSettings());
    // A setting command answers no lines, only its echo and the prompt.
    EXPECT_EQ(ask(unit, "rp 1,5,0").lines, QStringList());
    ask(unit, "vc 6,1");
    ask(unit, "cc 4,600,2.5");
    QStringList rc = ask(unit, "rc").lines;
    // Trace: rp 1,5,0 puts type 1 at index 0, interval 5 at index 2, and the type-1 record size 10
    // at index 1. vc 6,1 puts 6 at index 5 and 1 at index 8. cc 4,600,2.5 puts 600, 4 and 2.5 at
    // indexes 6, 7 and 9. Index 10 stays the firmware.
    EXPECT_EQ(rc, (QStringList{"1", "10", "5", "0", "0", "6", "600", "4", "1", "2.5", "3.35", "0"}));
    // Three accepted setting commands count as three changes.
    EXPECT_EQ(unit.changeCount(), 3);

    // Refused: the unit keeps what it had.
    for (const char *bad : {"rp 3,15,0", "rp 0,10,0", "rp 0,15,2", "vc 12,0", "vc 2", "cc 8,1,0", "cc 2,0,0",
                            "cc 2,5,abc", "dt 10,2,30,1,1,1", "dt 10,3,7,24,0,0", "id ", "cl a 1200", "cl d 1000"}) {
        // The refused commands include a recording type of 3, an interval of 10, a min/max of 2, a
        // service of 12, a missing argument, a non-numeric factor, 30 February, hour 24, an
        // identity of a single space, a calibration of 1200 and a phase letter d.
        ask(unit, QString::fromLatin1(bad));
        EXPECT_EQ(unit.changeCount(), 3) << bad;
    }
    // None of the refused commands changed any configuration field.
    EXPECT_EQ(ask(unit, "rc").lines, rc);
}

TEST(UnitModel, RecordSizeFollowsTheSizeRule)
{
    struct Case {
        int type, minMax, harmonics, service, bytes;
    };
    // Traced from the table, a type-0 record is 26 bytes, 36 with harmonics 1 and 48 with
    // harmonics 2. With min/max 3 it is 50 bytes whatever the harmonics or the service. Type 1 is
    // 10 bytes. Type 2 takes 2 bytes per phase that has a nominal voltage, so service 0 gives 2,
    // services 1, 4, 7 and 9 give 4, and services 2 and 8 give 6.
    const Case cases[] = {
        {0, 0, 0, 2, 26}, {0, 0, 1, 2, 36}, {0, 0, 2, 2, 48}, {0, 3, 0, 2, 50}, {0, 3, 2, 6, 50},
        {1, 0, 0, 2, 10}, {1, 3, 0, 2, 10}, {2, 0, 0, 0, 2},  {2, 0, 0, 1, 4},  {2, 0, 0, 4, 4},
        {2, 0, 0, 7, 4},  {2, 0, 0, 9, 4},  {2, 0, 0, 2, 6},  {2, 3, 0, 8, 6},
    };
    for (const Case &c : cases) {
        UnitSettings s = testSettings();
        s.setup.harmonics = c.harmonics;
        UnitModel unit(s);
        // The service is set first, then the recording. rc's second line gives the size the unit
        // worked out.
        ask(unit, QStringLiteral("vc %1,0").arg(c.service));
        ask(unit, QStringLiteral("rp %1,15,%2").arg(c.type).arg(c.minMax));
        // value(1) yields an empty string rather than failing out of range if rc answers fewer
        // than two lines.
        EXPECT_EQ(ask(unit, "rc").lines.value(1), QString::number(c.bytes))
            << c.type << " " << c.minMax << " " << c.harmonics << " " << c.service;
    }
    // Overview, 15 minutes: 24064 / 26 x 8 records = 77 days.
    EXPECT_EQ(memoryRecords(26) / recordsPerDay(15), 77);
}

TEST(UnitModel, ClockRunsFromTheTimeItWasSet)
{
    UnitModel unit(testSettings());
    // The default clock reads 7 March 2010, 14:05:09. It prints as month/day/two-digit year and
    // time, without leading zeros.
    EXPECT_EQ(ask(unit, "cr").lines, (QStringList{"3/7/10", "14:5:9"}));
    // advance takes milliseconds: 61 seconds turn 14:05:09 into 14:06:10, and the date is
    // unchanged.
    unit.advance(61 * 1000);
    EXPECT_EQ(ask(unit, "cr").lines, (QStringList{"3/7/10", "14:6:10"}));
    // dt takes year, month, day, hour, minute and second, with the year as two digits.
    ask(unit, "dt 9,1,1,0,0,5");
    EXPECT_EQ(ask(unit, "cr").lines, (QStringList{"1/1/9", "0:0:5"}));
    // Setting the clock before the recording began starts the recording again.
    EXPECT_EQ(ask(unit, "ld").lines, QStringList{"1"});
    // After the restart, one hour moves 0:00:05 to 1:00:05, so the clock runs from the newly set
    // time.
    unit.advance(3600 * 1000);
    EXPECT_EQ(ask(unit, "cr").lines, (QStringList{"1/1/9", "1:0:5"}));
}

TEST(UnitModel, IdentityAndNote)
{
    UnitModel unit(testSettings());
    // Only the single space after the command is dropped. The other leading and trailing spaces
    // stay part of the identity.
    ask(unit, "id   A12 ");
    EXPECT_EQ(ask(unit, "id").lines, QStringList{"  A12 "});
    const QString long60 = QString(60, QLatin1Char('x'));
    // A note longer than 48 characters is cut to its first 48.
    ask(unit, "nt " + long60);
    EXPECT_EQ(ask(unit, "nt").lines, QStringList{long60.left(48)});
    // An empty note still answers a line, so a read of the note never times out.
    ask(unit, "nt ");
    EXPECT_EQ(ask(unit, "nt").lines, QStringList{" "});
}

TEST(UnitModel, HistoryListingsCoverTheDaysHeld)
{
    UnitModel unit(testSettings());
    const int days = ask(unit, "ld").lines.value(0).toInt();
    // ld answers the number of days held, and the same count is available from daysAvailable().
    ASSERT_EQ(days, unit.daysAvailable());
    ASSERT_GE(days, 4);

    // The last day is today: 7 March 2010 (10 x 512 + 3 x 32 + 7), records up
    // to the last completed quarter hour, 14:00.
    const Answer today = ask(unit, QStringLiteral("hi %1").arg(days - 1));
    EXPECT_EQ(today.lines.value(0), QStringLiteral("%1,5223").arg(days - 1));
    // 14:00 is 56 quarter hours after midnight, so 56 records follow the header. The quarter hour
    // running at 14:05:09 is not listed.
    EXPECT_EQ(today.lines.size(), 1 + 56);

    // The first day starts at midnight with blank records before recording began.
    const Answer first = ask(unit, "hi 0");
    ASSERT_EQ(first.lines.size(), 1 + 96);
    // A 26-byte record is listed as 52 hex digits, and a blank record is all F.
    EXPECT_EQ(first.lines[1], QString(52, QLatin1Char('F')));
    EXPECT_NE(first.lines[96], QString(52, QLatin1Char('F')));

    // After the recording began, only the power outage left blank records.
    int blank = 0;
    bool recording = false;
    // Days are walked in order. Once the first non-blank record has been seen, every later blank
    // record is counted.
    for (int d = 0; d < days; ++d) {
        for (const QString &l : ask(unit, QStringLiteral("hi %1").arg(d)).lines.mid(1)) {
            const bool isBlank = l == QString(52, QLatin1Char('F'));
            recording = recording || !isBlank;
            blank += recording && isBlank;
        }
    }
    const auto log = unit.interruptionLog();
    const auto outage = std::find_if(log.begin(), log.end(), [](const Interruption &i) { return i.duration < 0; });
    ASSERT_NE(outage, log.end());
    // Durations are in seconds and a record spans 900 of them. The outage must therefore blank at
    // least its length in whole records, and the upper bound allows two more.
    EXPECT_GE(blank, -outage->duration / 900);
    EXPECT_LE(blank, -outage->duration / 900 + 2);

    // A day index past the last one, or below zero, answers a single line of the index and -1.
    EXPECT_EQ(ask(unit, QStringLiteral("hi %1").arg(days)).lines, QStringList{QStringLiteral("%1,-1").arg(days)});
    EXPECT_EQ(ask(unit, "hi -1").lines, QStringList{"-1,-1"});
}

TEST(UnitModel, ChangingTheRecordingClearsTheMemory)
{
    UnitModel unit(testSettings());
    ask(unit, "rp 0,15,0");  // the same as before: nothing is cleared
    EXPECT_GE(unit.daysAvailable(), 4);
    // Interval 1 and min/max 3 give 50-byte records by the size table, listed as 100 hex digits.
    // The change leaves only the current day held.
    ask(unit, "rp 0,1,3");
    EXPECT_EQ(ask(unit, "ld").lines, QStringList{"1"});
    unit.advance(10 * 60 * 1000 + 500);
    // From 14:05:09: records of 1 minute from midnight, the first 846 blank,
    // then 14:06 to 14:14 (the minute of 14:05 had begun before recording).
    const QStringList today = ask(unit, "hi 0").lines;
    // The listing is 1 header line plus 855 one-minute records, 00:00 through 14:14, which is the
    // last minute completed before 14:15:09.5.
    ASSERT_EQ(today.size(), 1 + 14 * 60 + 15);
    // Index 1 + 845 is the 14:05 record, the last of the 846 blank ones.
    EXPECT_EQ(today[1 + 14 * 60 + 5], QString(100, QLatin1Char('F')));
    EXPECT_NE(today[1 + 14 * 60 + 6], QString(100, QLatin1Char('F')));
    EXPECT_EQ(today[1 + 14 * 60 + 6].size(), 100);
}

TEST(UnitModel, MinMaxAndInterruptionTablesMatchTheService)
{
    UnitModel unit(testSettings());
    // The 30 lines are five groups of three phases. Each phase has a high line followed by a low
    // line, so group g, phase c sits at g*6 + c*2.
    const QStringList mm = ask(unit, "mm").lines;
    const MinMaxTable t = unit.minMax();
    ASSERT_EQ(mm.size(), 30);
    for (int g = 0; g < 5; ++g) {
        for (int c = 0; c < 3; ++c) {
            const QStringList high = mm[g * 6 + c * 2].split(QLatin1Char(','));
            const QStringList low = mm[g * 6 + c * 2 + 1].split(QLatin1Char(','));
            // Values come in tenths, so dividing by 10 must land within one rounding step of the
            // model's value.
            EXPECT_NEAR(high[0].toDouble() / 10, t.max[g][c].value, 0.051);
            EXPECT_NEAR(low[0].toDouble() / 10, t.min[g][c].value, 0.051);
            EXPECT_GT(t.max[g][c].value, t.min[g][c].value);
            const conv::DateTimeParts at = calendar(t.max[g][c].at);
            // The time of each extreme follows as two-digit year, month, day, hour, minute and
            // second, without leading zeros.
            EXPECT_EQ(high.mid(1).join(QLatin1Char(',')), QStringLiteral("%1,%2,%3,%4,%5,%6")
                                                             .arg(at.year % 100).arg(at.month).arg(at.day)
                                                             .arg(at.hour).arg(at.minute).arg(at.second));
        }
        // The four-second extremes are wider than the one-minute ones.
        if (g == 2) {
            EXPECT_GT(t.max[2][0].value, t.max[0][0].value);
            EXPECT_LT(t.min[2][0].value, t.min[0][0].value);
        }
    }
    EXPECT_NEAR(t.max[0][0].value, 120.0 * 1.01, 3.0);

    const QStringList bk = ask(unit, "bk").lines;
    const auto log = unit.interruptionLog();
    // bk answers one line per interruption in the log, in the same order, with 13 fields each.
    ASSERT_EQ(bk.size(), static_cast<qsizetype>(log.size()));
    ASSERT_GE(bk.size(), 2);
    for (std::size_t k = 0; k < log.size(); ++k) {
        const QStringList f = bk[static_cast<qsizetype>(k)].split(QLatin1Char(','));
        ASSERT_EQ(f.size(), 13);
        // Fields 0 and 3 are phase A's minimum and average volts, in units that
        // interruptionScale(2) turns back into volts.
        EXPECT_NEAR(f[0].toDouble() * interruptionScale(2), log[k].minVolts[0], 1.789 / 2 + 1e-9);
        EXPECT_NEAR(f[3].toDouble() * interruptionScale(2), log[k].avgVolts[0], 1.789 / 2 + 1e-9);
        // Field 6 is the duration itself. It is negative for the outage entry, whose minimum reads
        // 0.
        EXPECT_EQ(f[6].toInt(), log[k].duration);
        if (log[k].duration < 0) {
            EXPECT_EQ(f[0], "0");
        }
        EXPECT_EQ(f[7], "10");
        if (k > 0) {
            // Entries are ordered by start time.
            EXPECT_GE(log[k].start, log[k - 1].start);
        }
    }
    // The four-second minimum of a phase includes the deepest interruption dip.
    double deepest = 1e9;
    // The 1e9 starting value is above any voltage, so the first positive-duration entry replaces
    // it.
    for (const Interruption &i : log)
        if (i.duration > 0) deepest = std::min(deepest, i.minVolts[0]);
    EXPECT_NEAR(t.min[2][0].value, deepest, 1e-9);
}

TEST(UnitModel, LiveReadingsShowThePresentValues)
{
    UnitModel unit(testSettings());
    const Instant n = unit.present();
    const QStringList mt = ask(unit, "mt").lines;
    ASSERT_EQ(mt.size(), 12);
    // mt formats voltages and currents with one decimal, and the summed power of the three phases
    // with two.
    EXPECT_EQ(mt[0], conv::formatNumber(n.volts[0], u"##0.0"));
    EXPECT_EQ(mt[3], conv::formatNumber(n.amps[1], u"##0.0"));
    EXPECT_EQ(mt[4], conv::formatNumber(n.kW[0] + n.kW[1] + n.kW[2], u"##0.00"));
    EXPECT_EQ(mt[10], conv::formatNumber(n.volts[2], u"##0.0"));
    EXPECT_GT(mt[9].toDouble(), 80.0);  // lagging, so no "-"

    const QStringList cp = ask(unit, "cp").lines;
    // cp gives each phase nine lines from its heading. The line two below the heading holds the
    // voltage after an 11-character label and a colon, hence mid(12).
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(conv::numericValue(QStringView(cp[9 * p + 2]).mid(12)),
                  conv::numericValue(conv::formatNumber(n.volts[p], u"##0.0")));
    // P's first three lines are the phase voltages in tenths, rounded to the nearest.
    EXPECT_EQ(ask(unit, "P").lines.mid(0, 3),
              (QStringList{QString::number(std::lround(n.volts[0] * 10)), QString::number(std::lround(n.volts[1] * 10)),
                           QString::number(std::lround(n.volts[2] * 10))}));
    // Its fifth line counts the interruptions logged.
    EXPECT_EQ(ask(unit, "P").lines[4], QString::number(unit.interruptionLog().size()));

    // Calibration: the factor is stored in thousandths and scales the voltages.
    ask(unit, "cl a 1016.94915254237");
    ask(unit, "cl b 900");
    EXPECT_EQ(ask(unit, "cl").lines, (QStringList{"Phase A: 1.017", "Phase B: 0.900", "Phase C: 1.000"}));
    // A factor of 1016.949... thousandths is kept as 1017. Phase A's present voltage is therefore
    // exactly 1.017 times the old one, not 1.01695 times.
    EXPECT_NEAR(unit.present().volts[0] / n.volts[0], 1.017, 1e-9);

    // A single-phase service: ten meter lines; "5" shows 1 phase; a
    // three-wire delta shows 4 and "P" gives CA over root 3 for C.
    ask(unit, "vc 0,0");
    // A single-phase service drops two of the twelve meter lines.
    EXPECT_EQ(ask(unit, "mt").lines.size(), 10);
    EXPECT_EQ(ask(unit, "5").lines.value(1), "  1    15");
    ask(unit, "vc 4,0");
    ask(unit, "rp 0,5,0");
    EXPECT_EQ(ask(unit, "5").lines.value(1), "  4     5");
    EXPECT_NEAR(ask(unit, "P").lines[2].toDouble() * std::sqrt(3.0) / 10, unit.present().voltsPP[2], 0.1);
}

TEST(UnitModel, ResetStampsAndDateWords)
{
    UnitSettings s = testSettings();
    s.recordingStart = *unitTime(conv::DateTimeParts{2010, 3, 4, 9, 5, 0});
    s.minMaxReset = *unitTime(conv::DateTimeParts{2010, 2, 28, 0, 5, 0});
    s.blinkReset = *unitTime(conv::DateTimeParts{2010, 12, 31, 23, 59, 0});
    UnitModel unit(s);
    // Each stamp reads month*100+day, then hour*100+minute. For example, 4 March 09:05 gives
    // "304,905" and 28 February 00:05 gives "228,5".
    EXPECT_EQ(ask(unit, "S").lines, (QStringList{"304,905", "228,5", "1231,2359"}));
    // A date word packs the two-digit year times 512, plus the month times 32, plus the day. 31
    // December 2009 gives 4608 + 384 + 31 = 5023.
    EXPECT_EQ(dateWord(*unitTime(conv::DateTimeParts{2010, 3, 7, 0, 0, 0})), 5223);
    EXPECT_EQ(dateWord(*unitTime(conv::DateTimeParts{2009, 12, 31, 0, 0, 0})), 9 * 512 + 12 * 32 + 31);
}

TEST(UnitModel, EveryServiceTypeHasItsPhases)
{
    struct Case {
        int code;
        Triple nominal;  // phase voltages A, B, C
        int meterLines, phaseCount;
    };
    const Case cases[] = {
        {0, {120, 0, 0}, 10, 1},     {1, {120, 120, 0}, 10, 2},   {2, {120, 120, 120}, 12, 3},
        {3, {139, 139, 139}, 12, 3}, {4, {240, 240, 0}, 10, 4},   {5, {120, 120, 208}, 12, 3},
        {6, {277, 277, 277}, 12, 3}, {7, {480, 480, 0}, 10, 4},   {8, {240, 240, 416}, 12, 3},
        {9, {240, 240, 0}, 10, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        UnitModel unit(testSettings());
        ask(unit, QStringLiteral("vc %1,0").arg(c.code));
        EXPECT_EQ(ask(unit, "mt").lines.size(), c.meterLines);
        EXPECT_EQ(ask(unit, "5").lines.value(1).left(3).trimmed(), QString::number(c.phaseCount));
        const Instant n = unit.present();
        for (int p = 0; p < 3; ++p) {
            // Each voltage is within 4 % of nominal. A phase with no nominal voltage gets a
            // tolerance of zero, so it must read exactly 0.
            EXPECT_NEAR(n.volts[p], c.nominal[p], c.nominal[p] * 0.04);
            // Current flows on exactly the phases that have a nominal voltage.
            EXPECT_EQ(n.amps[p] > 0, c.nominal[p] > 0);
        }
        // Voltage records carry exactly the phases the service has.
        ask(unit, "rp 2,15,0");
        // rp 2 restarts the recording, so a full 15-minute interval has to pass before a record is
        // completed and listed.
        unit.advance(15 * 60 * 1000);
        const QStringList today = ask(unit, "hi 0").lines;
        const int phases = static_cast<int>(std::count_if(c.nominal.begin(), c.nominal.end(), [](double v) { return v > 0; }));
        ASSERT_GE(today.size(), 2);
        // A voltage record is 2 bytes, or 4 hex digits, per phase that has a nominal voltage.
        EXPECT_EQ(today.last().size(), 4 * phases);
    }
}
