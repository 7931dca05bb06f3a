#pragma once

// Drawing code of the window toolkit can leave the processor's wide vector
// registers marked as in use. Until they are cleared, ordinary floating-point
// code (and the maths library's sine and cosine) runs several times slower on
// many x86-64 processors: a load charted after the chart was drawn once took
// five times as long. Numeric loops that follow drawing call this first.

namespace platform {

// Clears the upper halves of the wide vector registers where the processor
// has them; does nothing elsewhere.
void clearWideVectorState();

}  // namespace platform
