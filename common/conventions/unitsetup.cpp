/*
 * Writes and reads the set-up file in the layout the header gives. setupFileLines produces the
 * lines a text-file writer saves, and readSetupFile reads them back with an item reader, refusing
 * the file at the first missing or malformed item. fLineFrequencyHz reads one configuration line
 * of a set-up got either way.
 */
#include "unitsetup.h"

#include "itemreader.h"
#include "numbertext.h"
#include "recordfiles.h"

namespace records {

namespace {

// Index, counted from 0, of the configuration line that holds the frequency code.
constexpr int kFrequencyLine = 8;

}  // namespace

QStringList setupFileLines(const UnitSetup &setup)
{
    QStringList lines{setup.location, fDate(setup.downloadDate, false), setup.unitId,
                      conv::printedInteger(static_cast<int>(setup.configuration.size()))};
    // The note count written is only 1 or 0, so a note is always one line.
    lines << setup.configuration << conv::printedInteger(setup.note ? 1 : 0);
    if (setup.note) lines << *setup.note;
    return lines;
}

std::optional<UnitSetup> readSetupFile(const QString &path)
{
    auto reader = conv::ItemReader::fromFile(path);
    if (!reader) return std::nullopt;
    UnitSetup setup;
    const auto location = reader->readLine();
    const auto date = reader->readLine();
    const auto unitId = reader->readLine();
    const auto count = reader->readNumber();
    // A negative count is refused; a count of 0 gives an empty configuration.
    if (!location || !date || !unitId || !count || *count < 0) return std::nullopt;
    setup.location = *location;
    setup.downloadDate = QDate::fromString(*date, QStringLiteral("MM-dd-yyyy"));
    // Only a date as the download writes it: another is no download's.
    if (!setup.downloadDate.isValid() || fDate(setup.downloadDate, false) != *date) return std::nullopt;
    setup.unitId = *unitId;
    for (int i = 0; i < *count; ++i) {
        const auto line = reader->readLine();
        if (!line) return std::nullopt;
        setup.configuration << *line;
    }
    const auto noteLines = reader->readNumber();
    if (!noteLines) return std::nullopt;
    // Any positive count reads exactly one note line, and nothing after it is read.
    if (*noteLines > 0) {
        setup.note = reader->readLine();
        if (!setup.note) return std::nullopt;
    }
    return setup;
}

std::optional<int> fLineFrequencyHz(const UnitSetup &setup)
{
    // A configuration of 8 lines or fewer has no index 8.
    if (setup.configuration.size() <= kFrequencyLine) return std::nullopt;
    const QString index = setup.configuration[kFrequencyLine].trimmed();
    // Compared as text after trimming, so " 1 " gives 50 but "01" gives nothing.
    if (index == QLatin1String("0")) return 60;
    if (index == QLatin1String("1")) return 50;
    return std::nullopt;
}

}  // namespace records
