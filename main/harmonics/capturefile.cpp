/*
 * Builds, names and reads back harmonic capture files. fCaptureConfig takes the header values from
 * the "rc" lines, captureFileLines lays out header and samples, and the two name functions give
 * the dated and timed file names. readCaptureFile reads a file back, accepting both the header
 * with recording values and the older one without it. It then checks the sample count and every
 * line with fSampleLineProblem, which decodes each field with fDecodeField.
 */
#include "capturefile.h"

#include "config/choicelists.h"
#include "config/currentinputs.h"

#include "dayserial.h"
#include "itemreader.h"
#include "numbertext.h"
#include "recordfiles.h"
#include "rounding.h"
#include "safepath.h"

#include <array>
#include <charconv>

namespace harmonics {

namespace {

// The 1-based start of each two-digit field, every third character.
constexpr std::array<int, 6> kFieldPositions = {1, 4, 7, 10, 13, 16};

}  // namespace

CaptureConfig fCaptureConfig(const QStringList &configuration)
{
    CaptureConfig c;
    c.firmwareVersion = static_cast<float>(conv::numericValue(configuration.value(10)));
    c.configCode = conv::int16Value(configuration.value(5));
    c.ctRatio = config::fCaptureCtRatio(c.firmwareVersion, configuration.value(6));
    c.currentRange = config::fCurrentRangeAmps(configuration.value(7));
    return c;
}

std::optional<QString> capturePath(const QString &svDataPath, const QString &unitFolder, const QString &fileName)
{
    const auto folder = conv::childPath(svDataPath, unitFolder);
    // Both the folder and the file name must pass childPath; either failing gives nothing.
    return folder ? conv::childPath(*folder, fileName) : std::nullopt;
}

QString captureFileName(const QString &location, const QDate &downloadDate)
{
    return location + QLatin1Char(' ') + records::fDate(downloadDate, false) + QStringLiteral(".hrm");
}

QString timedCaptureFileName(const QString &location, const QDateTime &written)
{
    return location + QLatin1Char(' ') + records::fDate(written.date(), false) + QLatin1Char(' ') +
           records::fTime(written.time()) + QStringLiteral(".hrm");
}

QStringList captureFileLines(const QString &location, const CaptureConfig &config, const QDateTime &written,
                             const QStringList &samples)
{
    const conv::DateTimeParts parts = conv::dateTimeParts(written);
    // The date and the time are formatted from one set of parts, so both describe the same moment.
    return QStringList{location,
                       QStringLiteral("%1,%2,%3").arg(config.configCode).arg(config.ctRatio).arg(config.currentRange),
                       conv::formatDateTime(parts, u"MM-DD-YY"), conv::formatDateTime(parts, u"HH:MM:SS")} +
           samples;
}

std::optional<int> fDecodeField(QStringView line, int position)
{
    // Position p reads 0-based characters p - 1 and p, so the line must hold at least p + 1
    // characters; for example, position 16 needs 17.
    if (position < 1 || line.size() < position + 1) return std::nullopt;
    const QByteArray digits = line.mid(position - 1, 2).toLatin1();
    unsigned byte = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), byte, 16);
    // Both characters must be consumed: "8G" stops after one character and is rejected.
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    // For example, "FF" gives +127 and "7F" gives -127.
    const int magnitude = static_cast<int>(byte & 0x7F);
    return (byte & 0x80) ? magnitude : -magnitude;
}

std::optional<QString> fSampleLineProblem(QStringView line)
{
    // The length is checked first, so every field position below lies inside the line.
    if (line.size() != kSampleLineLength)
        return QStringLiteral("holds %1 characters, not the %2 of its six fields").arg(line.size()).arg(kSampleLineLength);
    for (int position : kFieldPositions)
        if (!fDecodeField(line, position))
            return QStringLiteral("has no hexadecimal field at character %1").arg(position);
    return std::nullopt;
}

std::optional<int> fDamagedSampleLine(const QStringList &samples)
{
    for (qsizetype i = 0; i < samples.size(); ++i)
        if (fSampleLineProblem(samples[i])) return static_cast<int>(i + 1);
    return std::nullopt;
}

bool isServiceType(int code)
{
    // Valid codes run from 0 to one less than the number of service texts.
    return code >= 0 && code < config::serviceTexts().size();
}

bool isCurrentRange(int amps)
{
    // The range codes 0 to 6 and any other, which is the largest.
    for (int code = 0; code <= 7; ++code)
        if (config::fCurrentRangeAmps(QString::number(code)) == amps) return true;
    return false;
}

std::optional<CaptureFile> readCaptureFile(const QString &path, QString *problem)
{
    // Sets the reason only when the caller asked for one.
    const auto fail = [problem](const QString &why) -> std::optional<CaptureFile> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    auto reader = conv::ItemReader::fromFile(path);
    if (!reader) return fail(QStringLiteral("the file cannot be opened"));
    CaptureFile capture;
    CaptureHeader &h = capture.header;
    const auto location = reader->readLine();
    const auto second = reader->readLine();
    if (!location || !second) return fail(QStringLiteral("its header is incomplete"));
    // The location is part of the capture's file name.
    if (location->size() > conv::kLongestName)
        return fail(QStringLiteral("its location line is longer than a location can be"));
    h.location = *location;
    // A comma marks the newer header. Without one, CaptureHeader's defaults stand and the line
    // itself is the date.
    if (second->contains(QLatin1Char(','))) {
        // The recording values, then the date, read as items.
        reader = conv::ItemReader::fromFile(path);
        reader->readLine();
        std::array<int, 3> values{};
        for (int &value : values) {
            const auto number = reader->readNumber();
            // Each value must read as a number and pass conv::toInt16, or the header is refused.
            const auto integer = number ? conv::toInt16(*number) : std::nullopt;
            if (!integer) return fail(QStringLiteral("its recording values cannot be read"));
            value = *integer;
        }
        h.serviceType = values[0];
        h.ctRatio = values[1];
        h.currentRange = values[2];
        if (!isServiceType(h.serviceType))
            return fail(QStringLiteral("its service type %1 is not one of the unit's (0 to 9)").arg(h.serviceType));
        if (!isCurrentRange(h.currentRange))
            return fail(QStringLiteral("its current range of %1 amperes is not one of the unit's").arg(h.currentRange));
        const auto date = reader->readText();
        if (!date) return fail(QStringLiteral("its header is incomplete"));
        h.date = *date;
    } else {
        h.date = *second;
    }
    // The time line follows either form of header.
    const auto time = reader->readLine();
    if (!time) return fail(QStringLiteral("its header is incomplete"));
    h.time = *time;
    // Reads at most kCaptureSamples lines; the atEnd check below catches any more.
    while (capture.samples.size() < kCaptureSamples) {
        const auto line = reader->readLine();
        if (!line) break;
        capture.samples << *line;
    }
    if (capture.samples.size() < kCaptureSamples)
        return fail(QStringLiteral("it holds %1 of the %2 sample lines").arg(capture.samples.size()).arg(kCaptureSamples));
    // Blank lines after the samples are no more than the end of the file.
    if (!reader->atEnd()) return fail(QStringLiteral("it holds more than the %1 sample lines").arg(kCaptureSamples));
    // Runs after the count checks, so a wrong count is reported before a bad line.
    for (qsizetype i = 0; i < capture.samples.size(); ++i)
        if (const auto why = fSampleLineProblem(capture.samples[i]))
            return fail(QStringLiteral("sample line %1 %2").arg(i + 1).arg(*why));
    return capture;
}

}  // namespace harmonics
