#pragma once

// Harmonic captures made to measure: channels given as sample arrays, written
// as the unit sends them (six sign-and-magnitude fields to a line).

#include "harmonics/capturefile.h"
#include "textfile.h"

#include <QByteArray>
#include <QStringList>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace capturefixture {

// How the unit ends a reply, and its "rc" reply: service type 2, CT ratio
// 600 stored by firmware 3.2 (so 60), range index 4.
inline const QByteArray kPrompt = "Enter Command>";
inline const QByteArray kConfigurationReply = "1\r18\r15\r0\r0\r2\r600\r4\r0\r0\r3.2\r" + kPrompt;

// The "hm" reply of these sample lines.
inline QByteArray captureReply(const QStringList &lines)
{
    QByteArray reply;
    for (const QString &l : lines) reply += l.toLatin1() + "\r";
    return reply + kPrompt;
}

using Channel = std::array<int, harmonics::kCaptureSamples>;
// Voltage A, current A, voltage B, current B, voltage C, current C.
using Channels = std::array<Channel, 6>;

inline QString field(int sample)
{
    const int byte = sample >= 0 ? 0x80 | sample : -sample;
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

inline QStringList sampleLines(const Channels &channels)
{
    QStringList lines;
    for (int i = 0; i < harmonics::kCaptureSamples; ++i) {
        QStringList fields;
        for (const Channel &c : channels) fields << field(c[i]);
        lines << fields.join(QLatin1Char(' '));
    }
    return lines;
}

// One cycle of f(angle in radians), rounded to whole samples.
inline Channel wave(const std::function<double(double)> &f)
{
    Channel c{};
    for (int i = 0; i < harmonics::kCaptureSamples; ++i)
        c[i] = static_cast<int>(std::lround(f(2 * std::numbers::pi * i / harmonics::kCaptureSamples)));
    return c;
}

inline Channel constant(int value)
{
    Channel c;
    c.fill(value);
    return c;
}

// A fundamental of peak 110 with its 5th at 4.5 % and 7th at 3 %.
inline Channel knownHarmonics()
{
    return wave([](double x) { return 110 * (std::sin(x) + 0.045 * std::sin(5 * x + 0.7) + 0.03 * std::sin(7 * x + 2.1)); });
}

inline Channel sine(double peak, double degrees = 0)
{
    return wave([=](double x) { return peak * std::sin(x - degrees * std::numbers::pi / 180); });
}

// A three-phase capture's sample lines: phase A's voltage as given, its
// current, and the other two phases 120 and 240 degrees on.
inline QStringList threePhaseSamples(const Channel &voltageA)
{
    return sampleLines({voltageA, sine(40, 20), sine(100, 120), sine(30, 140), sine(100, 240), sine(20, 260)});
}

// A capture file with the header lines given (location first) and the samples.
inline bool writeCapture(const QString &path, const QStringList &header, const Channels &channels)
{
    return conv::writeTextFile(path, header + sampleLines(channels));
}

inline QStringList standardHeader(const QString &config = QStringLiteral("2,60,100"))
{
    return {QStringLiteral("Plant 2"), config, QStringLiteral("03-07-10"), QStringLiteral("14:05:09")};
}

}  // namespace capturefixture
