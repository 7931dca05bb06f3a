/*
 * Paints four full-width bands: voltage and current waveforms above, their per-cycle RMS trends
 * below, then cycle gridlines and the cursor line. Each band draws only the cycles the span
 * touches, placed at (n - first) · width / count, and is clipped to itself. Waveforms are sines
 * rebuilt from each cycle's RMS while 400 cycles or fewer are shown, and envelopes beyond that.
 * Every band scales to the capture's largest RMS of its kind, so zoom and pan keep the vertical
 * scale.
 */
#include "transients/transientdrawing.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace transients {

namespace {

// These are phases A, B and C in that order, matching the captions.
const QColor kPhaseColours[3] = {QColor(200, 0, 0), QColor(0, 0, 200), QColor(0, 140, 0)};
const QColor kEnvelopeFill(228, 232, 244);
constexpr int kSamplesPerCycle = 32;
// Beyond this many cycles across the plot a sine per cycle is a blur: the
// waveform bands show the envelope, the peaks of each cycle.
constexpr double kMostDrawnCycles = 400;

double largest(const TransientFile &capture, bool voltage)
{
    // When every value is zero, or there are no cycles, the result is 1, so the bands never divide
    // by zero.
    double top = 0;
    for (const TransientCycle &cycle : capture.cycles)
        for (int c = 0; c < kChannels; ++c)
            if (isVoltageChannel(c) == voltage) top = std::max(top, cycle.rms[c]);
    return top > 0 ? top : 1;
}

void zFrame(QPainter &p, const QRectF &band, const QString &caption)
{
    p.setPen(Qt::gray);
    p.setBrush(Qt::NoBrush);
    p.drawRect(band);
    p.setPen(Qt::black);
    p.drawText(band.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, caption);
}

void zWaveBand(QPainter &p, const QRectF &band, const TransientFile &capture, const CycleSpan &span, bool voltage,
               const QString &caption)
{
    zFrame(p, band, caption);
    // The peak of a sine is its RMS times √2, so the largest cycle's wave just fills the band's
    // half height less a 4-pixel margin.
    const double peak = largest(capture, voltage) * std::sqrt(2.0);
    const double mid = band.center().y();
    const double half = band.height() / 2 - 4;
    const int firstCycle = std::max(0, int(std::floor(span.first)));
    // Ceil keeps the cycle cut by the right edge: span {2.5, 10} draws cycles 2 to 13, or fewer
    // when the capture ends sooner, and the clip trims the overhang.
    const int lastCycle = std::min(int(capture.cycles.size()) - 1, int(std::ceil(span.first + span.count)));
    const double perCycle = band.width() / span.count;
    const bool sines = span.count <= kMostDrawnCycles;
    p.save();
    p.setClipRect(band);
    QPainterPath uppers[3];
    QPainterPath lowers[3];
    for (int phase = 0; phase < 3; ++phase) {
        // Voltage channels are even and currents odd: phase B is channel 2 for voltage and 3 for
        // current.
        const int channel = 2 * phase + (voltage ? 0 : 1);
        QPainterPath &path = uppers[phase];
        QPainterPath &lower = lowers[phase];
        for (int n = firstCycle; n <= lastCycle; ++n) {
            const double left = band.left() + (n - span.first) * perCycle;
            const double rms = capture.cycles[n].rms[channel];
            if (sines) {
                // B lags by a third and C by two thirds of a cycle, which gives three-phase waves.
                const QVector<double> wave = sineOfRms(rms, kSamplesPerCycle, phase / 3.0);
                for (int i = 0; i < kSamplesPerCycle; ++i) {
                    const QPointF at(left + perCycle * i / kSamplesPerCycle, mid - wave[i] / peak * half);
                    // One path per phase joins all the cycles, so consecutive cycles meet without
                    // gaps.
                    if (path.elementCount() == 0) path.moveTo(at); else path.lineTo(at);
                }
            } else {
                // Beyond the drawing limit, each cycle adds only its ±peak points, giving one
                // upper and one lower line per phase.
                const double y = rms * std::sqrt(2.0) / peak * half;
                if (path.elementCount() == 0) { path.moveTo(left, mid - y); lower.moveTo(left, mid + y); }
                else { path.lineTo(left, mid - y); lower.lineTo(left, mid + y); }
            }
        }
    }
    if (!sines) {
        // One pale fill between the envelopes of all phases, so that the
        // waveforms read as filled rather than as thin lines round nothing.
        for (int phase = 0; phase < 3; ++phase) {
            if (uppers[phase].elementCount() == 0) continue;
            QPainterPath filled = uppers[phase];
            // Reversing the lower edge lets the path run out along the top and back along the
            // bottom, forming one closed outline.
            filled.connectPath(lowers[phase].toReversed());
            filled.closeSubpath();
            p.fillPath(filled, kEnvelopeFill);
        }
    }
    for (int phase = 0; phase < 3; ++phase) {
        p.setPen(QPen(kPhaseColours[phase], 1.2));
        p.drawPath(uppers[phase]);
        // In sine mode the lower paths stay empty and draw nothing.
        p.drawPath(lowers[phase]);
    }
    p.setPen(Qt::black);
    // Again over the fill, which covers the frame's caption.
    p.drawText(band.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, caption);
    p.drawText(band.adjusted(4, 2, -4, -2), Qt::AlignRight | Qt::AlignTop,
               QStringLiteral("peak %1 %2").arg(peak, 0, 'f', 1).arg(voltage ? QStringLiteral("V") : QStringLiteral("A")));
    p.restore();
}

void zTrendBand(QPainter &p, const QRectF &band, const TransientFile &capture, const CycleSpan &span, bool voltage,
                const QString &caption)
{
    zFrame(p, band, caption);
    // A quarter of headroom above the largest RMS keeps the top trace off the frame and caption.
    const double top = largest(capture, voltage) * 1.25;
    const int firstCycle = std::max(0, int(std::floor(span.first)));
    const int lastCycle = std::min(int(capture.cycles.size()) - 1, int(std::ceil(span.first + span.count)));
    const double perCycle = band.width() / span.count;
    p.save();
    p.setClipRect(band);
    for (int phase = 0; phase < 3; ++phase) {
        const int channel = 2 * phase + (voltage ? 0 : 1);
        QPolygonF steps;
        for (int n = firstCycle; n <= lastCycle; ++n) {
            const double y = band.bottom() - capture.cycles[n].rms[channel] / top * (band.height() - 4);
            const double left = band.left() + (n - span.first) * perCycle;
            // Two points per cycle make a staircase that is flat across the cycle's width and
            // steps to the next cycle's level.
            steps << QPointF(left, y) << QPointF(left + perCycle, y);
        }
        p.setPen(QPen(kPhaseColours[phase], 1.2));
        p.drawPolyline(steps);
    }
    p.setPen(Qt::black);
    p.drawText(band.adjusted(4, 2, -4, -2), Qt::AlignRight | Qt::AlignTop,
               QStringLiteral("0 to %1 %2").arg(top, 0, 'f', 1).arg(voltage ? QStringLiteral("V") : QStringLiteral("A")));
    p.restore();
}

}  // namespace

void zDrawTransient(QPainter &p, const QRectF &rect, const TransientFile &capture, const CycleSpan &span,
                    int cursorCycle)
{
    p.fillRect(rect, Qt::white);
    if (capture.cycles.isEmpty()) {
        p.setPen(Qt::black);
        p.drawText(rect, Qt::AlignCenter, QStringLiteral("No cycles in this capture"));
        return;
    }
    // Heights of 1.25, 1.25, 0.75 and 0.75 quarters add up to the whole height.
    const double h = rect.height() / 4;
    const QRectF voltage(rect.left(), rect.top(), rect.width(), h * 1.25);
    const QRectF current(rect.left(), voltage.bottom(), rect.width(), h * 1.25);
    const QRectF voltageRms(rect.left(), current.bottom(), rect.width(), h * 0.75);
    const QRectF currentRms(rect.left(), voltageRms.bottom(), rect.width(), h * 0.75);
    zWaveBand(p, voltage, capture, span, true,
              QStringLiteral("Voltage (each cycle drawn from its RMS; A red, B blue, C green)"));
    zWaveBand(p, current, capture, span, false, QStringLiteral("Current (each cycle drawn from its RMS)"));
    zTrendBand(p, voltageRms, capture, span, true, QStringLiteral("Voltage RMS per cycle"));
    zTrendBand(p, currentRms, capture, span, false, QStringLiteral("Current RMS per cycle"));
    const double perCycle = rect.width() / span.count;
    // Gridlines are drawn only when a cycle is at least 8 pixels wide: 100 cycles across 800
    // pixels qualify, 200 do not.
    if (perCycle >= 8) {
        p.setPen(QPen(QColor(220, 220, 220), 0, Qt::DotLine));
        for (int n = int(std::ceil(span.first)); n <= span.first + span.count; ++n) {
            const double x = rect.left() + (n - span.first) * perCycle;
            p.drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
        }
    }
    if (cursorCycle >= 0) {
        // The cursor line sits mid-cycle, the same point zZoom anchors on.
        const double x = rect.left() + (cursorCycle + 0.5 - span.first) * perCycle;
        p.setPen(QPen(Qt::black, 0, Qt::DashLine));
        p.drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
    }
}

}  // namespace transients
