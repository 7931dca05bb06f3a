/*
 * Reads a unit's interruption file into an InterruptionTable and converts each raw record into
 * volts and durations. fReadBlinkFile checks the path and clears the table, then reads the
 * location, service code, download date and record count. It then reads up to
 * kInterruptionsPerFile records through readRecord and entryOf, stopping at the first bad one. The
 * service table supplies captions and voltage scales. The length helpers turn an entry's counts
 * into seconds or cycles at a given line frequency, handling outages apart.
 */
#include "interruptions.h"

#include "dayserial.h"
#include "itemreader.h"
#include "rounding.h"

#include <QFileInfo>

namespace modSVChart {

namespace {

struct Service {
    const char *blinkCaption;
    double scale;
    const char *minMaxCaption;
};

// The table is indexed by the file's configuration code. The blink caption and the min/max caption
// differ only at code 7.
constexpr Service kServices[] = {
    {"120 Volt Single Phase", 1.789, "120 Volt Single Phase"},
    {"240 Volt Split Phase", 1.789, "240 Volt Split Phase"},
    {"120 / 208  Y", 1.789, "120 / 208  Y"},
    {"139 / 240  Y", 2.066, "139 / 240  Y"},
    {"240 3 Wire Delta", 3.578, "240 3 Wire Delta"},
    {"240 4 Wire Delta", 3.098, "240 4 Wire Delta"},
    {"277 / 480  Y", 4.13, "277 / 480  Y"},
    {"480 Delta", 7.155, "480 3 Wire Delta"},
    {"480 4 Wire Delta", 6.197, "480 4 Wire Delta"},
};
constexpr int kServiceCount = static_cast<int>(std::size(kServices));

const Service &service(int code)
{
    // Any code outside the table falls back to its last entry.
    return kServices[code >= 0 && code < kServiceCount ? code : kServiceCount - 1];
}

// One record as the unit sent it: minimum and average voltage per phase in
// the unit's steps, the duration, and the start as two-digit year, month,
// day, hour, minute, second.
struct RawRecord {
    int minVolts[3] = {};
    int avgVolts[3] = {};
    std::int32_t duration = 0;
    int date[6] = {};
};

std::optional<int> readInt16(conv::ItemReader &reader)
{
    const auto value = reader.readNumber();
    if (!value) return std::nullopt;
    // A number that conv::toInt16 rejects fails the read, just like a missing one.
    return conv::toInt16(*value);
}

std::optional<RawRecord> readRecord(conv::ItemReader &reader)
{
    RawRecord r;
    // Fields are read in file order: three minimums, three averages, the duration, then six date
    // parts. Any failure drops the whole record.
    for (int &v : r.minVolts)
        if (auto n = readInt16(reader)) v = *n; else return std::nullopt;
    for (int &v : r.avgVolts)
        if (auto n = readInt16(reader)) v = *n; else return std::nullopt;
    const auto duration = reader.readNumber();
    const auto duration32 = duration ? conv::toInt32(*duration) : std::nullopt;
    if (!duration32) return std::nullopt;
    r.duration = *duration32;
    for (int &v : r.date)
        if (auto n = readInt16(reader)) v = *n; else return std::nullopt;
    return r;
}

// Nothing when the record's start is not a real date and time.
std::optional<InterruptionEntry> entryOf(const RawRecord &r, int configCode)
{
    const auto [yy, month, day, hour, minute, second] = r.date;
    // conv::daySerial gives nothing for a date that does not exist, and the time parts are
    // range-checked here.
    const auto date = conv::daySerial(conv::fullYear(yy), month, day);
    if (!date || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;

    InterruptionEntry e;
    const double scale = fBlinkScale(configCode);
    for (int p = 0; p < 3; ++p) {
        // A single-phase service has no phase B or C, a split phase no C.
        const bool present = p == 0 || (p == 1 && configCode != 0) || (p == 2 && configCode >= 2);
        e.minVolts[p] = present ? r.minVolts[p] * scale : 0.0;
        e.avgVolts[p] = present ? r.avgVolts[p] * scale : 0.0;
    }
    e.startDate = *date;
    e.startTimeOfDay = (hour * 3600 + minute * 60 + second) / 86400.0;
    e.start = e.startDate + e.startTimeOfDay;
    // Durations from 1000 on are 1000 + whole seconds; the rest half cycles.
    const double halfCycles = r.duration > 999 ? (static_cast<double>(r.duration) - 1000) * 120 : r.duration;
    e.durationCycles = halfCycles / 2;
    // Below 120 half cycles, including negative outage counts, the drawing length is one second.
    e.durationSeconds = halfCycles > 119 ? halfCycles / 120 : 1.0;
    e.loggedInSeconds = r.duration > 999;
    return e;
}

}  // namespace

double fLengthSeconds(const InterruptionEntry &e, double lineHz)
{
    // Entries logged in seconds had their cycles counted at 60 Hz, so dividing by 60 returns the
    // logged seconds. Others divide by the real line frequency: 300 cycles at 50 Hz give 6 s.
    return e.durationCycles / (e.loggedInSeconds ? 60.0 : lineHz);
}

double fLengthCycles(const InterruptionEntry &e, double lineHz)
{
    // For an entry logged in seconds, 5 s at 50 Hz gives 250 cycles rather than the stored 300.
    return e.loggedInSeconds ? fLengthSeconds(e, lineHz) * lineHz : e.durationCycles;
}

bool fIsOutage(const InterruptionEntry &e)
{
    return e.durationCycles < 0;
}

double fDurationSeconds(const InterruptionEntry &e, double lineHz)
{
    // An outage's seconds are -2 times its cycles, so -10 gives 20 s.
    return fIsOutage(e) ? -2 * e.durationCycles : fLengthSeconds(e, lineHz);
}

double fDurationCycles(const InterruptionEntry &e, double lineHz)
{
    return fIsOutage(e) ? fDurationSeconds(e, lineHz) * lineHz : fLengthCycles(e, lineHz);
}

QString fBlinkCaption(int configCode) { return QString::fromLatin1(service(configCode).blinkCaption); }

double fBlinkScale(int configCode) { return service(configCode).scale; }

std::optional<QString> fMinMaxCaption(int configCode)
{
    // Unlike fBlinkCaption, there is no fallback here, so the caller keeps its old caption.
    if (configCode < 0 || configCode >= kServiceCount) return std::nullopt;
    return QString::fromLatin1(kServices[configCode].minMaxCaption);
}

BlinkFileRead fReadBlinkFile(const QString &path, const InterruptionTable &table)
{
    BlinkFileRead read;
    const QFileInfo file(path);
    auto reader = file.isFile() ? conv::ItemReader::fromFile(path) : std::nullopt;
    if (!reader) {
        // A path that exists but is not a regular file gives NotAFile. A regular file that cannot
        // be opened also reads as Missing.
        read.outcome = file.exists() && !file.isFile() ? BlinkFileRead::Outcome::NotAFile : BlinkFileRead::Outcome::Missing;
        return read;
    }
    read.outcome = BlinkFileRead::Outcome::Read;
    // Nothing of an earlier file stays beside what this one gives.
    zClearBlinkInfo(table);
    const auto location = reader->readLine();
    if (!location) return read;
    table.location = *location;
    const auto configCode = readInt16(*reader);
    if (!configCode) return read;
    table.configuration = fBlinkCaption(*configCode);
    const auto date = reader->readText();
    if (!date) return read;
    table.downloadDate = *date;
    const auto count = readInt16(*reader);
    if (!count) return read;
    // `listed` keeps the raw count even when it is negative or larger than what is read.
    read.listed = *count;
    // A negative count reads nothing, and a count of 50 reads at most 41.
    const int wanted = std::clamp(*count, 0, kInterruptionsPerFile);
    for (int k = 0; k < wanted; ++k) {
        const auto raw = readRecord(*reader);
        const auto entry = raw ? entryOf(*raw, *configCode) : std::nullopt;
        if (!entry) return read;
        table.entries[k] = *entry;
        // The count rises with each record, so a read that stops keeps the entries before the
        // failure.
        table.count = k + 1;
    }
    return read;
}

void zClearBlinkInfo(const InterruptionTable &table)
{
    // The table is passed const, but its members are a span and references, so these writes reach
    // the caller's data. The entries themselves stay, and count 0 marks them unused.
    table.count = 0;
    table.location.clear();
    table.configuration.clear();
    table.downloadDate.clear();
}

}  // namespace modSVChart
