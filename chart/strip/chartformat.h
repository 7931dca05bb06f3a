#pragma once

// What the strip chart shows: a title and up to six strips, each a parameter
// of one phase between scale bounds, with the strip's vertical place. Kept in
// ".fmt" files: the title line, the strip count as a printed integer, then
// one written record per strip.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>
#include <vector>

namespace modSVChart {

struct StripFormat {
    QString parameter;  // a name of fParameterNames(); other texts chart as 0
    QString phase;      // "A", "B", "C", "AB", "BC", "CA", "N" or "3"
    double maximum = 0;
    double minimum = 0;
    // Centre of the handle below the strip, as a fraction of the plot height.
    double position = 0;
};

inline constexpr int kMaxStrips = 6;

struct ChartFormat {
    QString title;
    int stripCount = 1;  // 1 to 6; only that many strips are meaningful
    std::array<StripFormat, kMaxStrips> strips;
};

// The parameters a strip may chart, in the order the setup window offers them.
QStringList fParameterNames();

struct ScaleBounds {
    double maximum;
    double minimum;
};
// The scale a new strip of the parameter starts with (compared in lower
// case); a name outside the list gets 100 to 0.
ScaleBounds fDesignedScale(QStringView parameter);
// A scale that holds `data` (its highest and lowest value), its bounds whole
// multiples of a step of 1, 2 or 5 times a power of ten that divides it in
// at most five: 0.3 to 137.2 gives 0 to 150, 117.2 to 124.9 gives 116 to
// 126. A single value gets a step either side.
ScaleBounds fFittedScale(ScaleBounds data);
// Why the chart cannot draw strip `strip` (0-based) between these bounds, as
// the user is told; nothing when it can.
std::optional<QString> fScaleProblem(int strip, double maximum, double minimum);
// Gives every strip in use whose scale cannot be drawn (from a file written
// elsewhere or by an older version) its parameter's designed scale; returns
// those strips, 0-based.
std::vector<int> zRepairScales(ChartFormat &format);
// The phases offered for a parameter: "3" first, then "AB", "BC", "CA" when
// its name contains "Ph-Ph", else "A", "B", "C"; "Current" also has "N".
QStringList fPhasesFor(const QString &parameter);

// Replaces the file with the format; false (with the reason in `error`) when
// it could not be written: the previous file then stays as it was. Only a
// plain file is written: where a link or anything but a plain file has the
// name, nothing is written there.
bool zSaveFormat(const QString &path, const ChartFormat &format, QString *error = nullptr);

// Reads the file into `format`: true when it exists and was read completely.
// A missing or malformed item, or a strip count outside 1 to 6, gives false;
// what was read before the failure stays in `format` (with a count above 6
// the six strips are read first and the count itself is not kept).
bool fLoadFormat(const QString &path, ChartFormat &format);

}  // namespace modSVChart
