#pragma once

// What a printed chart looks like on paper: its size by orientation and
// paper, and the lines printed above it.

#include <QString>
#include <QStringList>

namespace reports {

// The program's print settings, for its run; not saved.
struct PrintSettings {
    int copies = 0;       // nothing confirmed yet
    int orientation = 2;  // 1 portrait, 2 landscape
    int paperSize = 1;    // the system's paper codes: 1 letter, 3 and 17 tabloid (11 x 17 in)
};

inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;

// Inches.
struct ChartSize {
    double width = 0;
    double height = 0;
};

// Landscape: 13 x 8 on tabloid, 8 x 5 on any other paper; portrait: 8 x 5
// on tabloid, 6 x 3.7 on any other.
ChartSize fChartSize(int orientation, int paperSize);

// An empty line, the utility, "Location: " and the entry, and with a cursor
// on the chart its time and, per track, its caption and its value there.
QStringList fPrintHeaderLines(const QString &utilityName, const QString &entry, const QString &cursorTime,
                              const QStringList &trackCaptions, const QStringList &readOuts);

}  // namespace reports
