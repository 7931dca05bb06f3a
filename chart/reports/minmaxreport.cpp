/*
 * Reads a download's min/max file into tables of extremes and lays them out as the Minimum-Maximum
 * Report's text lines. fReadMinMax takes the header lines first, then the entries in group and
 * phase order, each maximum before its minimum, and stops at the first entry it cannot read.
 * fMinMaxReport picks a column layout from the configuration code and calls block for each group
 * it prints. block places each present entry's value, date and time with zTab at fixed columns,
 * minimums on the left and maximums on the right, while fdt and ftm format an entry's moment.
 */
#include "minmaxreport.h"

#include "itemreader.h"
#include "numbertext.h"
#include "rounding.h"
#include "trend/servicephases.h"

namespace reports {

namespace {

// The entry from the maximum table or the minimum table. Group and phase are not range-checked, so
// callers keep them below kMinMaxGroups and 3.
const MinMaxEntry &entry(const MinMaxFile &file, int group, int phase, bool maximum)
{
    return maximum ? file.maxTable[group][phase] : file.minTable[group][phase];
}

// An entry is one line of seven numbers: the value, then year, month, day, hour, minute and
// second. Any time part that is not a whole 32-bit number fails the entry, which then stays not
// present, though parts before it may already be written.
bool readEntry(conv::ItemReader &reader, MinMaxEntry &e)
{
    double items[7] = {};
    if (!reader.readNumbers(items)) return false;
    int *fields[] = {&e.at.year, &e.at.month, &e.at.day, &e.at.hour, &e.at.minute, &e.at.second};
    for (int k = 0; k < 6; ++k) {
        const auto whole = conv::toInt32(items[k + 1]);
        if (!whole) return false;
        *fields[k] = *whole;
    }
    e.value = items[0];
    e.present = true;
    return true;
}

// Which entry stands in each of a block's three columns.
struct Column {
    int group;
    int phase;
};

// PhaseA has one column. PhasesABC has three phase columns plus separate phase-to-phase blocks.
// PhasesABAndAB puts phases A and B and the AB phase-to-phase value in one block.
enum class Layout { PhaseA, PhasesABC, PhasesABAndAB };

// One phase gives PhaseA, three give PhasesABC, and any other count gives the split layout.
Layout layoutOf(int configCode)
{
    const modSVChart::ServicePhases service = modSVChart::fServicePhases(configCode);
    if (service.phases == 1) return Layout::PhaseA;
    return service.phases == 3 ? Layout::PhasesABC : Layout::PhasesABAndAB;
}

const QString kPhaseHeading = QStringLiteral("                 A         B         C            A         B         C");
const QString kSplitHeading = QStringLiteral("                 A         B         AB           A         B         AB");
const QString kPhPhHeading = QStringLiteral("                 AB        BC        CA           AB        BC        CA");
const QString kDashes = QStringLiteral("               -----     -----     -----        -----     -----     -----");

// A values line, a date line and a time line for the block of `group`.
void block(QStringList &lines, const MinMaxFile &file, int group, Layout layout, const QString &label)
{
    QList<Column> columns;
    if (layout == Layout::PhaseA) {
        columns = {{group, 0}};
    } else if (layout == Layout::PhasesABC) {
        columns = {{group, 0}, {group, 1}, {group, 2}};
    } else {
        // The third column is the AB entry of the block's phase-to-phase group.
        columns = {{group, 0}, {group, 1}, {group + 1, 0}};
    }
    QString values = label;
    QString dates = QStringLiteral("Date");
    QString times = QStringLiteral("Time");
    // Minimums are placed first, so each line grows left to right. Values go at 16, 26 and 36 and
    // maximums at 49, 59 and 69, while dates and times start three columns earlier. An absent
    // entry is skipped and leaves its column blank.
    for (const bool maximum : {false, true}) {
        for (int c = 0; c < columns.size(); ++c) {
            const auto [g, p] = columns[c];
            if (!entry(file, g, p, maximum).present) continue;
            // The file holds tenths of volts: 1203 becomes 120.3, five characters with one
            // decimal.
            zTab(values, (maximum ? 49 : 16) + 10 * c, ljd(entry(file, g, p, maximum).value / 10, 5, 1));
            zTab(dates, (maximum ? 46 : 13) + 10 * c, fdt(file, g, p, maximum));
            zTab(times, (maximum ? 46 : 13) + 10 * c, ftm(file, g, p, maximum));
        }
    }
    lines << values << dates << times;
}

}  // namespace

std::optional<MinMaxFile> fReadMinMax(const QString &path)
{
    auto reader = conv::ItemReader::fromFile(path);
    if (!reader) return std::nullopt;
    MinMaxFile file;
    const auto location = reader->readLine();
    // Each step runs only if the one before it succeeded. A missing location, a code that is not a
    // number or does not fit 16 bits, or a missing date therefore all end at the single check
    // below.
    const auto code = location ? reader->readNumber() : std::nullopt;
    const auto codeInt = code ? conv::toInt16(*code) : std::nullopt;
    const auto date = codeInt ? reader->readText() : std::nullopt;
    if (!date) return std::nullopt;
    file.location = *location;
    file.configCode = *codeInt;
    file.downloadDate = *date;
    for (int g = 0; g < kMinMaxGroups; ++g) {
        for (int p = 0; p < 3; ++p) {
            // A short file returns what was read so far. Later entries keep present false and
            // print as blanks.
            if (!readEntry(*reader, file.maxTable[g][p]) || !readEntry(*reader, file.minTable[g][p])) return file;
        }
    }
    return file;
}

QString fdt(const MinMaxFile &file, int group, int phase, bool maximum)
{
    const conv::DateTimeParts &at = entry(file, group, phase, maximum).at;
    return conv::twoDigits(at.month) + QLatin1Char('/') + conv::twoDigits(at.day) + QLatin1Char('/') + conv::twoDigits(at.year);
}

QString ftm(const MinMaxFile &file, int group, int phase, bool maximum)
{
    const conv::DateTimeParts &at = entry(file, group, phase, maximum).at;
    return conv::twoDigits(at.hour) + QLatin1Char(':') + conv::twoDigits(at.minute) + QLatin1Char(':') + conv::twoDigits(at.second);
}

QStringList fMinMaxReport(const MinMaxFile &file, const ReportHeader &header)
{
    const Layout layout = layoutOf(file.configCode);
    const bool threePhase = layout == Layout::PhasesABC;
    QStringList lines = fReportHeading(QStringLiteral("Minimum-Maximum Report"), header);
    lines << QString() << QStringLiteral("                        Minimums                         Maximums")
          << (layout == Layout::PhasesABAndAB ? kSplitHeading : kPhaseHeading) << kDashes;
    block(lines, file, 0, layout, QStringLiteral("1 Minute"));
    // Only three-phase services get the phase-to-phase blocks of groups 1 and 3. The split layout
    // takes its AB column from those groups instead.
    if (threePhase) {
        lines << QString() << kPhPhHeading << kDashes;
        block(lines, file, 1, layout, QString());
    }
    lines << QString() << QString();
    if (threePhase) lines << kPhaseHeading << kDashes;
    block(lines, file, 2, layout, QStringLiteral("4 Second"));
    if (threePhase) {
        lines << QString() << kPhPhHeading << kDashes;
        block(lines, file, 3, layout, QString());
    }
    return lines;
}

}  // namespace reports
