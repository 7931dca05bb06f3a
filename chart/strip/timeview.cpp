/*
 * Keeps the visible part of a time axis inside its whole span. setWholeSpan, showPart, setOffset
 * and zoomAbout all end in moveTo, which clamps the span first and then the offset, and reports
 * whether anything changed. The data start follows noteData until setStart fixes it.
 */
#include "timeview.h"

#include <algorithm>

namespace strip {

bool TimeView::setWholeSpan(double days)
{
    m_wholeSpan = days > 0 ? days : 1;
    return moveTo(0, m_wholeSpan);
}

bool TimeView::moveTo(double offset, double span)
{
    // The shortest span is a two-thousandth of the whole, never under one minute (1/1440 day) and
    // never over the whole. For example, 30 days gives 0.015 day, and 0.25 day gives one minute.
    const double shortest = std::min(m_wholeSpan, std::max(m_wholeSpan / 2000.0, 1.0 / 1440.0));
    span = std::clamp(span, shortest, m_wholeSpan);
    // The offset is clamped after the span so that the view always ends inside the whole span.
    offset = std::clamp(offset, 0.0, m_wholeSpan - span);
    if (offset == m_offset && span == m_span) return false;
    m_offset = offset;
    m_span = span;
    return true;
}

bool TimeView::showPart(double from, double to)
{
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    if (to <= from) return false;
    return moveTo(from * m_wholeSpan, (to - from) * m_wholeSpan);
}

bool TimeView::zoomAbout(double fraction, double factor)
{
    // The anchor is the time under `fraction`. With offset 2, span 4, fraction 0.5 and factor 0.5:
    // anchor 4, new span 2, offset 3. Clamping in moveTo can still shift the anchor at the ends.
    const double anchor = m_offset + fraction * m_span;
    const double span = m_span * factor;
    return moveTo(anchor - fraction * span, span);
}

void TimeView::setStart(double time)
{
    m_dataStart = time;
    m_startFromData = false;
}

void TimeView::clearData()
{
    m_startFromData = true;
    m_haveData = false;
}

void TimeView::noteData(double earliest)
{
    // After clearData, the first noted point always sets the start; later ones can only move it
    // earlier.
    if (m_startFromData && (!m_haveData || earliest < m_dataStart)) m_dataStart = earliest;
    m_haveData = true;
}

}  // namespace strip
