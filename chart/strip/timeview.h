#pragma once

// The strip chart's time axis and cursor, apart from any widget: the whole
// span of a load, the part of it in view (zoom and pan) and the cursor time.
// The chart widget draws from one and turns the mouse into its operations;
// the chart window keeps its own in its chart state and hands it to the
// widget. Times are day serials, spans and offsets days.

namespace strip {

class TimeView {
public:
    // The whole span lasts `days` (1 when not positive); all of it is shown.
    // False when the view stays as it was.
    double wholeSpan() const { return m_wholeSpan; }
    bool setWholeSpan(double days);

    // The view begins `offset` days into the whole span and lasts `span`
    // days; start() and end() are the times at its edges.
    double offset() const { return m_offset; }
    double span() const { return m_span; }
    double start() const { return m_dataStart + m_offset; }
    double end() const { return start() + m_span; }
    bool contains(double time) const { return time >= start() && time <= end(); }

    // Each keeps the view inside the whole span and no shorter than a minute
    // (or a two-thousandth of a long span); false when the view stays as it
    // was.
    bool moveTo(double offset, double span);
    bool setOffset(double offset) { return moveTo(offset, m_span); }
    // The part from `from` to `to`, fractions of the whole span; (0, 1) all
    // of it. Nothing changes when `to` is not after `from`.
    bool showPart(double from, double to);
    // The span times `factor`, with the time `fraction` across the view
    // staying where it is.
    bool zoomAbout(double fraction, double factor);

    // Where the whole span starts: at the earliest point charted since the
    // data was cleared, unless a start was set.
    void setStart(double time);
    void clearData();
    void noteData(double earliest);
    // Until a point is charted or the start is set, the axis shows no times.
    bool showsTimes() const { return m_haveData || !m_startFromData; }

    // 0: no cursor.
    double cursor() const { return m_cursor; }
    void setCursor(double time) { m_cursor = time; }
    void clearCursor() { m_cursor = 0; }
    bool cursorInView() const { return m_cursor != 0 && contains(m_cursor); }

private:
    double m_dataStart = 0;
    bool m_startFromData = true;
    bool m_haveData = false;
    double m_wholeSpan = 1;
    double m_offset = 0;
    double m_span = 1;
    double m_cursor = 0;
};

}  // namespace strip
