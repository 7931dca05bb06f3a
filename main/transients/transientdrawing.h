#pragma once

// The transient viewer's picture, one routine for the screen and any other
// painter: the voltage and current waveforms of phases A, B and C cycle by
// cycle over the span shown, and beneath them the RMS of each cycle as a
// trend, with the cycle under the cursor marked.

#include "transients/cycleview.h"
#include "transients/transientfile.h"

class QPainter;
class QRectF;

namespace transients {

void zDrawTransient(QPainter &painter, const QRectF &rect, const TransientFile &capture, const CycleSpan &span,
                    int cursorCycle);

}  // namespace transients
