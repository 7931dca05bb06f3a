#include "capturefile.h"

#include "download/currentinputs.h"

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

constexpr std::array<int, 6> kFieldPositions = {1, 4, 7, 10, 13, 16};

}  // namespace

CaptureConfig fCaptureConfig(const QStringList &configuration)
{
    CaptureConfig c;
    c.firmwareVersion = static_cast<float>(conv::numericValue(configuration.value(10)));
    c.configCode = conv::int16Value(configuration.value(5));
    c.ctRatio = download::fCaptureCtRatio(c.firmwareVersion, configuration.value(6));
    c.currentRange = download::fCurrentRangeAmps(configuration.value(7));
    return c;
}

std::optional<QString> capturePath(const QString &svDataPath, const QString &unitFolder, const QString &fileName)
{
    const auto folder = conv::childPath(svDataPath, unitFolder);
    return folder ? conv::childPath(*folder, fileName) : std::nullopt;
}

QString captureFileName(const QString &location, const QDate &downloadDate)
{
    return location + QLatin1Char(' ') + records::fDate(downloadDate, false) + QStringLiteral(".hrm");
}

QStringList captureFileLines(const QString &location, const CaptureConfig &config, const QDateTime &written,
                             const QStringList &samples)
{
    const conv::DateTimeParts parts = conv::dateTimeParts(written);
    return QStringList{location,
                       QStringLiteral("%1,%2,%3").arg(config.configCode).arg(config.ctRatio).arg(config.currentRange),
                       conv::formatDateTime(parts, u"MM-DD-YY"), conv::formatDateTime(parts, u"HH:MM:SS")} +
           samples;
}

std::optional<int> fDecodeField(QStringView line, int position)
{
    if (position < 1 || line.size() < position + 1) return std::nullopt;
    const QByteArray digits = line.mid(position - 1, 2).toLatin1();
    unsigned byte = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), byte, 16);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    const int magnitude = static_cast<int>(byte & 0x7F);
    return (byte & 0x80) ? magnitude : -magnitude;
}

std::optional<int> fDamagedSampleLine(const QStringList &samples)
{
    for (qsizetype i = 0; i < samples.size(); ++i)
        for (int position : kFieldPositions)
            if (!fDecodeField(samples[i], position)) return static_cast<int>(i + 1);
    return std::nullopt;
}

std::optional<CaptureFile> readCaptureFile(const QString &path, QString *problem)
{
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
    h.location = *location;
    if (second->contains(QLatin1Char(','))) {
        // The recording values, then the date, read as items.
        reader = conv::ItemReader::fromFile(path);
        reader->readLine();
        std::array<int, 3> values{};
        for (int &value : values) {
            const auto number = reader->readNumber();
            const auto integer = number ? conv::toInt16(*number) : std::nullopt;
            if (!integer) return fail(QStringLiteral("its recording values cannot be read"));
            value = *integer;
        }
        h.serviceType = values[0];
        h.ctRatio = values[1];
        h.currentRange = values[2];
        const auto date = reader->readText();
        if (!date) return fail(QStringLiteral("its header is incomplete"));
        h.date = *date;
    } else {
        h.date = *second;
    }
    const auto time = reader->readLine();
    if (!time) return fail(QStringLiteral("its header is incomplete"));
    h.time = *time;
    while (capture.samples.size() < kCaptureSamples) {
        const auto line = reader->readLine();
        if (!line) break;
        capture.samples << *line;
    }
    if (capture.samples.size() < kCaptureSamples)
        return fail(QStringLiteral("it holds %1 of the %2 sample lines").arg(capture.samples.size()).arg(kCaptureSamples));
    if (const auto damaged = fDamagedSampleLine(capture.samples))
        return fail(QStringLiteral("sample line %1 is damaged").arg(*damaged));
    return capture;
}

}  // namespace harmonics
