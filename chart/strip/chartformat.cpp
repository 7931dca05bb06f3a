/*
 * Keeps the chartable parameters with their starting scales, fits and repairs strip scales, words
 * the reason a scale cannot be drawn, lists each parameter's phases, and saves and loads chart
 * formats as text. Saving and loading mirror each other: the title line, the strip count, then per
 * strip the parameter, phase, maximum, minimum and position in that order, so a change to one
 * needs the same change to the other. Every scale check rests on strip::fDrawableScale, which
 * decides what is drawable before any message or repair is chosen.
 */
#include "chartformat.h"

#include "itemreader.h"
#include "numbertext.h"
#include "rounding.h"
#include "safepath.h"
#include "strip/stripscale.h"
#include "textfile.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace modSVChart {

namespace {

// The parameters in the order the setup window offers them, each with the
// scale a new strip of it starts with: wide enough for every service type.
struct Parameter {
    const char16_t *name;
    ScaleBounds designed;
};
// Signed parameters (kW, kVAr, Power Factor) start at -100 so negative readings stay on the strip;
// the phase-to-phase voltages get 600 where phase voltages get 300.
constexpr Parameter kParameters[] = {
    {u"Voltage", {300, 0}},    {u"V Ph-Ph", {600, 0}},      {u"Current", {100, 0}},
    {u"kW", {100, -100}},      {u"kVAr", {100, -100}},      {u"kVA", {100, 0}},
    {u"Power Factor", {100, -100}},
    {u"Max V", {300, 0}},      {u"Min V", {300, 0}},        {u"Max Ph-Ph", {600, 0}}, {u"Min Ph-Ph", {600, 0}},
};
constexpr ScaleBounds kOtherScale{100, 0};

}  // namespace

QStringList fParameterNames()
{
    QStringList names;
    for (const Parameter &p : kParameters) names << QString::fromUtf16(p.name);
    return names;
}

ScaleBounds fDesignedScale(QStringView parameter)
{
    // The first name equal ignoring case wins; e.g. "kw" gets kW's 100 to -100.
    for (const Parameter &p : kParameters)
        if (parameter.compare(QStringView(p.name), Qt::CaseInsensitive) == 0) return p.designed;
    return kOtherScale;
}

ScaleBounds fFittedScale(ScaleBounds data)
{
    const double high = data.maximum;
    const double low = data.minimum;
    // A flat trace has no range, so a tenth of its size, at least 1, is used instead: 50 to 50
    // sizes the step from 5.
    const double range = high > low ? high - low : std::max(std::fabs(high) / 10, 1.0);
    const double step = strip::fNiceStep(range, 5);
    // The step as m x 10^e (m 1, 2 or 5), so that a bound is k x m scaled by
    // a power of ten: 3 x 0.2 gives 0.6, not 0.6000000000000001.
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    // The 1e-9 in the exponent keeps a step that is exactly a power of ten in its own decade when
    // log10 comes out just below a whole number; rounding m removes the division's error.
    const double m = std::round(step / power);
    auto multiple = [&](double k) { return power < 1 ? k * m / std::round(1 / power) : k * m * power; };
    // Data a rounding error past a multiple stays on it.
    double above = std::ceil(high / step - 1e-9);
    double below = std::floor(low / step + 1e-9);
    // 117.2 to 124.9 with a step of 2 gives ceil(62.45) = 63 and floor(58.6) = 58, so 126 and 116.
    // When both land on one multiple, as a flat trace on a multiple does, a step is added on each
    // side.
    if (above <= below) {
        above += 1;
        below -= 1;
    }
    return {multiple(above), multiple(below)};
}

std::optional<QString> fScaleProblem(int strip, double maximum, double minimum)
{
    // The messages go from the plainest cause to the finest; the strip is shown 1-based.
    if (strip::fDrawableScale(maximum, minimum)) return std::nullopt;
    const QString which = QStringLiteral("Strip %1: ").arg(strip + 1);
    if (!std::isfinite(maximum) || !std::isfinite(minimum))
        return which + QStringLiteral("Max and Min must be numbers the chart can draw.");
    if (!(maximum > minimum))
        return which + QStringLiteral("Max (") + conv::plainNumber(maximum) + QStringLiteral(") must be above Min (") +
               conv::plainNumber(minimum) + QStringLiteral(").");
    // Both bounds are finite and ordered here, yet their difference overflows.
    if (!std::isfinite(maximum - minimum)) return which + QStringLiteral("Max and Min are too far apart to draw.");
    return which + QStringLiteral("Max and Min are too close together to draw.");
}

std::vector<int> zRepairScales(ChartFormat &format)
{
    std::vector<int> repaired;
    // A strip count outside 1 to 6 still checks the first strip and never more than six.
    for (int i = 0; i < std::clamp(format.stripCount, 1, kMaxStrips); ++i) {
        StripFormat &s = format.strips[i];
        if (strip::fDrawableScale(s.maximum, s.minimum)) continue;
        const ScaleBounds designed = fDesignedScale(s.parameter);
        s.maximum = designed.maximum;
        s.minimum = designed.minimum;
        repaired.push_back(i);
    }
    return repaired;
}

QStringList fPhasesFor(const QString &parameter)
{
    QStringList phases{QStringLiteral("3")};
    // "Ph-Ph" is matched anywhere in the name, while "Current" below must match exactly and in the
    // same case.
    if (parameter.contains(QLatin1String("Ph-Ph")))
        phases << QStringLiteral("AB") << QStringLiteral("BC") << QStringLiteral("CA");
    else
        phases << QStringLiteral("A") << QStringLiteral("B") << QStringLiteral("C");
    if (parameter == QLatin1String("Current")) phases << QStringLiteral("N");
    return phases;
}

bool zSaveFormat(const QString &path, const ChartFormat &format, QString *error)
{
    // A link or non-plain file at the path is refused before anything is written, with the reason
    // passed out.
    if (const auto problem = conv::plainFileProblem(path)) {
        if (error) *error = *problem;
        return false;
    }
    conv::TextFileWriter file(path);
    file.writeLine(format.title);
    file.writeLine(conv::printedInteger(format.stripCount));
    for (int i = 0; i < format.stripCount && i < kMaxStrips; ++i) {
        const StripFormat &s = format.strips[i];
        // The fields go out in the order fLoadFormat reads them back.
        file.writeLine(conv::writtenRecord({s.parameter, s.phase, s.maximum, s.minimum, s.position}));
    }
    // Nothing replaces the file unless the commit succeeds.
    const bool written = file.commit();
    if (!written && error) *error = file.error();
    return written;
}

bool fLoadFormat(const QString &path, ChartFormat &format)
{
    // A missing path or a directory is rejected before a reader is opened.
    if (!QFileInfo(path).isFile()) return false;
    auto reader = conv::ItemReader::fromFile(path);
    if (!reader) return false;

    // The title is its whole line, so a title with a comma reads back as it
    // was saved instead of losing the format at the next start.
    auto title = reader->readLine();
    if (!title) return false;
    format.title = *title;

    auto countValue = reader->readNumber();
    if (!countValue) return false;
    // The count must fit a 16-bit integer and be at least 1.
    auto count = conv::toInt16(*countValue);
    if (!count || *count < 1) return false;
    // A count above six is not stored, yet the loop below reads six strips before returning false
    // at the seventh.
    if (*count <= kMaxStrips) format.stripCount = *count;

    for (int i = 0; i < *count; ++i) {
        if (i >= kMaxStrips) return false;
        StripFormat &s = format.strips[i];
        auto parameter = reader->readText();
        if (!parameter) return false;
        s.parameter = *parameter;
        auto phase = reader->readText();
        if (!phase) return false;
        s.phase = *phase;
        // Read in the order zSaveFormat writes them: maximum, minimum, position.
        for (double *field : {&s.maximum, &s.minimum, &s.position}) {
            auto value = reader->readNumber();
            if (!value) return false;
            *field = *value;
        }
    }
    return true;
}

}  // namespace modSVChart
