/*
 * Picks the printed chart's size in inches from the orientation and paper code, and builds the
 * text lines printed above the chart.
 */
#include "printlayout.h"

namespace reports {

ChartSize fChartSize(int orientation, int paperSize)
{
    const bool large = paperSize == 3 || paperSize == 17;
    if (orientation == kLandscape) return large ? ChartSize{13, 8} : ChartSize{8, 5};
    return large ? ChartSize{8, 5} : ChartSize{6, 3.7};
}

QStringList fPrintHeaderLines(const QString &utilityName, const QString &entry, const QString &cursorTime,
                              const QStringList &trackCaptions, const QStringList &readOuts)
{
    QStringList lines{QString(), utilityName, QStringLiteral("Location: ") + entry};
    // Without a cursor time only the first three lines are printed. With one, a track that lacks a
    // read-out gets its caption alone.
    if (cursorTime.isEmpty()) return lines;
    lines << cursorTime;
    for (qsizetype i = 0; i < trackCaptions.size(); ++i)
        lines << (i < readOuts.size() ? trackCaptions[i] + QStringLiteral("   ") + readOuts[i] : trackCaptions[i]);
    return lines;
}

}  // namespace reports
