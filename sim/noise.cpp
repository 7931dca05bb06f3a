/*
 * Stateless hashing that turns a seed, a stream and an index into reproducible pseudo-random
 * values. mix is applied three times, folding in the seed, then the stream, then the index. The
 * other functions shape those bits into uniform and smoothly varying values.
 */
#include "noise.h"

#include <cmath>
#include <numbers>

namespace sim {

namespace {

quint64 mix(quint64 x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

}  // namespace

quint64 noiseBits(quint64 seed, quint64 stream, qint64 index)
{
    // The stream is XORed in only after the seed is mixed, and the index only after that, so each
    // of the three inputs changes every output bit.
    return mix(mix(mix(seed) ^ stream) ^ static_cast<quint64>(index));
}

double noise01(quint64 seed, quint64 stream, qint64 index)
{
    // The top 53 bits scaled by 2^-53 fill a double's mantissa, giving values from 0 up to, but
    // not including, 1.
    return static_cast<double>(noiseBits(seed, stream, index) >> 11) * 0x1.0p-53;
}

double noiseSigned(quint64 seed, quint64 stream, qint64 index)
{
    return 2.0 * noise01(seed, stream, index) - 1.0;
}

double smoothNoise(quint64 seed, quint64 stream, double x)
{
    const double base = std::floor(x);
    // A cosine ease from 0 to 1, so at each whole x the result equals that point's noiseSigned
    // value, with zero slope there.
    const double t = (1.0 - std::cos((x - base) * std::numbers::pi)) / 2.0;
    const auto i = static_cast<qint64>(base);
    return noiseSigned(seed, stream, i) * (1.0 - t) + noiseSigned(seed, stream, i + 1) * t;
}

}  // namespace sim
