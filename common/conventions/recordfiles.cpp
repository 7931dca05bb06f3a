/*
 * Builds and reads the names and lines of the record files. A record file name is a letter, a
 * YYMMDD date from fDate and ".dat"; a summary name is a location, a blank, an MM-DD-YYYY date and
 * ".dnl". The date readers undo exactly those layouts and give nothing for any other.
 * parseHeaderTriple and headerTripleLine read and write the second header line, and
 * trendRecordLine writes one trend record. readDownloadSummary reads a summary through ItemReader,
 * first as whole lines and then as items.
 */
#include "recordfiles.h"

#include "dayserial.h"
#include "itemreader.h"
#include "numbertext.h"

#include <charconv>

namespace records {

namespace {

// The date of six YYMMDD digits.
std::optional<QDate> dateFromYYMMDD(QStringView text)
{
    if (text.size() != 6) return std::nullopt;
    for (QChar c : text)
        if (!c.isDigit()) return std::nullopt;
    // The two-digit year is widened with fullYear, so 100231 becomes 31 February 2010, which fails
    // QDate's validity check.
    QDate date(conv::fullYear(text.left(2).toInt()), text.mid(2, 2).toInt(), text.mid(4, 2).toInt());
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

}  // namespace

QString fDate(const QDate &date, bool fileForm)
{
    // The year is taken modulo 100, so 2010 gives 10, which fullYear reads back as 2010.
    if (fileForm) return conv::twoDigits(date.year() % 100) + conv::twoDigits(date.month()) + conv::twoDigits(date.day());
    return conv::twoDigits(date.month()) + QLatin1Char('-') + conv::twoDigits(date.day()) + QLatin1Char('-') +
           QString::number(date.year());
}

QString fTime(const QTime &time)
{
    return conv::twoDigits(time.hour()) + QLatin1Char('-') + conv::twoDigits(time.minute()) + QLatin1Char('-') +
           conv::twoDigits(time.second());
}

QString trendFileName(const QDate &day) { return QLatin1Char('H') + fDate(day, true) + QLatin1String(".dat"); }
QString minMaxFileName(const QDate &date) { return QLatin1Char('M') + fDate(date, true) + QLatin1String(".dat"); }
QString interruptionFileName(const QDate &date) { return QLatin1Char('I') + fDate(date, true) + QLatin1String(".dat"); }
QString setupFileName(const QDate &date) { return QLatin1Char('S') + fDate(date, true) + QLatin1String(".dat"); }

std::optional<QString> setupFileNameBeside(const QString &tableFileName)
{
    // The prefix is matched in either case, but the result always starts with an upper-case S:
    // "m100307.DAT" gives "S100307.dat".
    if (!tableFileName.startsWith(QLatin1Char('M'), Qt::CaseInsensitive) &&
        !tableFileName.startsWith(QLatin1Char('I'), Qt::CaseInsensitive))
        return std::nullopt;
    const auto date = dateOfRecordFileName(tableFileName);
    if (!date) return std::nullopt;
    return setupFileName(*date);
}

QString summaryFileName(const QString &location, const QDate &downloadDate)
{
    return location + QLatin1Char(' ') + fDate(downloadDate, false) + QLatin1String(".dnl");
}

std::optional<QDate> dateOfRecordFileName(const QString &name)
{
    // Eleven characters are one letter, six digits and ".dat". The letter itself is not checked
    // here.
    if (name.size() != 11 || !name.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive)) return std::nullopt;
    return dateFromYYMMDD(QStringView(name).mid(1, 6));
}

std::optional<QDate> dateOfSummaryFileName(const QString &name)
{
    // The ten characters before ".dnl": MM-DD-YYYY.
    if (name.size() < 16 || !name.endsWith(QLatin1String(".dnl"), Qt::CaseInsensitive)) return std::nullopt;
    // Sixteen characters is the shortest name with a one-character location: 1, a blank, 10 and
    // ".dnl". The date is the ten characters that end four before the end.
    const QStringView date = QStringView(name).mid(name.size() - 14, 10);
    if (date[2] != QLatin1Char('-') || date[5] != QLatin1Char('-')) return std::nullopt;
    bool okMonth = false, okDay = false, okYear = false;
    // Each part must read as a number and the date must exist: "02-30-2010" fails QDate's check.
    QDate result(date.mid(6, 4).toInt(&okYear), date.left(2).toInt(&okMonth), date.mid(3, 2).toInt(&okDay));
    if (!okMonth || !okDay || !okYear || !result.isValid()) return std::nullopt;
    return result;
}

std::optional<QString> locationOfSummaryFileName(const QString &name)
{
    if (!dateOfSummaryFileName(name)) return std::nullopt;
    // The date check has already required at least 16 characters, so length is at least 1 and
    // name[length] exists. "Site North-2 03-07-2010.dnl" gives the location "Site North-2".
    const qsizetype length = name.size() - 15;  // " MM-DD-YYYY.dnl"
    if (name[length] != QLatin1Char(' ')) return std::nullopt;
    return name.left(length);
}

QString headerTripleLine(int configCode, int intervalMinutes)
{
    // The middle number is always kStoredRecordWidth: (2, 15) gives 2/50/15.
    return QString::number(configCode) + QLatin1Char('/') + QString::number(kStoredRecordWidth) + QLatin1Char('/') +
           QString::number(intervalMinutes);
}

std::optional<HeaderTriple> parseHeaderTriple(std::string_view line)
{
    int numbers[3] = {};
    std::size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        while (pos < line.size() && line[pos] == ' ') ++pos;
        // from_chars for int takes a minus sign but no plus and no blanks, so blanks around each
        // number are skipped by hand.
        auto res = std::from_chars(line.data() + pos, line.data() + line.size(), numbers[i]);
        if (res.ec != std::errc()) return std::nullopt;
        pos = static_cast<std::size_t>(res.ptr - line.data());
        while (pos < line.size() && line[pos] == ' ') ++pos;
        if (i < 2) {
            if (pos >= line.size() || line[pos] != '/') return std::nullopt;
            ++pos;
        }
    }
    // Only blanks may follow the third number; "2/50/15x" gives nothing.
    if (pos != line.size()) return std::nullopt;
    return HeaderTriple{numbers[0], numbers[1], numbers[2]};
}

QString trendRecordLine(const TrendValues &unitValues)
{
    QString line;
    line.reserve(kTrendValues * 6);
    for (int k = 0; k < kTrendValues; ++k) {
        if (k > 0) line += QLatin1Char(',');
        // The unit's values are in tenths: 1234 is written 123.4, -5 is written -0.5 and 0 is
        // written 0.0.
        line += conv::formatNumber(unitValues[k] / 10.0, u"######0.0");
    }
    return line;
}

std::optional<DownloadSummary> readDownloadSummary(const QString &path)
{
    auto reader = conv::ItemReader::fromFile(path);
    if (!reader) return std::nullopt;
    DownloadSummary summary;
    // The order matters. The first two lines are read whole, so commas in the location or header
    // are kept; the identity is then read as an item, which loses its quotes if it has them.
    const auto location = reader->readLine();
    const auto header = reader->readLine();
    const auto unitId = reader->readText();
    if (!location || !header || !unitId) return std::nullopt;
    summary.location = *location;
    summary.header = *header;
    summary.unitId = *unitId;
    // atEnd ignores trailing blanks and line ends, so a final line end does not add an empty name.
    while (!reader->atEnd()) {
        // An item that cannot be read (an unterminated quote) ends the list:
        // the reader stays where it was, so nothing after it can be read.
        const auto file = reader->readText();
        if (!file) break;
        summary.files << *file;
    }
    return summary;
}

}  // namespace records
