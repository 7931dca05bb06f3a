#pragma once

// Reproducible randomness: every value is a hash of the seed, a stream number
// and an index, so any minute of any day can be computed on its own, in any
// order, and gives the same value each time.

#include <QtGlobal>

namespace sim {

quint64 noiseBits(quint64 seed, quint64 stream, qint64 index);
// Uniform in [0, 1).
double noise01(quint64 seed, quint64 stream, qint64 index);
// Uniform in [-1, 1).
double noiseSigned(quint64 seed, quint64 stream, qint64 index);
// Smooth in x: the signed noise of the neighbouring whole numbers, blended.
double smoothNoise(quint64 seed, quint64 stream, double x);

}  // namespace sim
