#pragma once

// The download window's one bar for a whole download. Each step (a day of
// records, a table, the harmonic capture) takes the share of the bar that its
// reply lines are of all the lines the download may bring, so the bar moves
// at the pace the lines come in. It never goes back: a step that ends early
// (today's day, which ends with the last interval the unit completed, or the
// day in progress when the unit stops) leaves the bar where it was until the
// next step moves it on.

#include <QList>

namespace download {

class DownloadProgress {
public:
    // A step of at most `lines` reply lines, after the steps added before.
    void addStep(int lines);
    int steps() const { return int(m_lines.size()); }

    // The bar once `fraction` (0 to 1) of step `step` (from 0) has come, in
    // whole percent rounded down, so that only the end of the last step
    // fills it; `step` equal to steps() is that end. Never less than a value
    // returned before.
    int percentAt(int step, double fraction);

private:
    QList<int> m_lines;
    int m_percent = 0;
};

}  // namespace download
