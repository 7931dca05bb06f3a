#include "downloadprogress.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace download {

void DownloadProgress::addStep(int lines)
{
    m_lines.append(std::max(0, lines));
}

int DownloadProgress::percentAt(int step, double fraction)
{
    const qint64 total = std::accumulate(m_lines.begin(), m_lines.end(), qint64(0));
    const int before = std::clamp(step, 0, steps());
    double done = std::accumulate(m_lines.begin(), m_lines.begin() + before, qint64(0));
    if (before < steps()) done += std::clamp(fraction, 0.0, 1.0) * m_lines[before];
    // Rounded down, but not below a whole percent that the sum only misses by its last bit.
    const int percent =
        total > 0 ? int(std::floor(done * 100.0 / double(total) + 1e-9)) : (before == steps() ? 100 : 0);
    m_percent = std::max(m_percent, percent);
    return m_percent;
}

}  // namespace download
