#pragma once

// Reading back a transient capture file (".csv" in the svdata folder): seven
// header lines, then one line per cycle with the RMS voltage and current of
// phases A, B and C, and the next cycle's number on a last line of its own.
// The unit sends one RMS value per phase and cycle, not the samples of the
// cycle, so that is all the file can give a viewer.

#include <QDateTime>
#include <QString>
#include <QVector>
#include <array>
#include <optional>

namespace transients {

// Voltage A, current A, voltage B, current B, voltage C, current C: the
// file's column order.
inline constexpr int kChannels = 6;
inline constexpr bool isVoltageChannel(int channel) { return channel % 2 == 0; }
inline constexpr int phaseOfChannel(int channel) { return channel / 2; }

struct TransientCycle {
    std::array<double, kChannels> rms{};
};

struct TransientFile {
    QString location;
    QString service;   // "120/208 Volt 3 Phase Y" ...
    int currentRange = 0;  // amperes
    int ctRatio = 0;   // as written: the ratio times 1000
    QDateTime start;
    QVector<TransientCycle> cycles;  // cycle 0 first
};

// A file larger than any capture a user lets run for hours.
inline constexpr qint64 kMaxTransientFileBytes = 64 * 1024 * 1024;

// Nothing, with the reason in `problem`, for a text the layout does not
// allow: a header line missing or altered, a service or current range the
// unit cannot have, a date or time that is not one, a cycle out of order or
// a value that is not "##0.0".
std::optional<TransientFile> parseTransientText(const QString &text, QString *problem);
std::optional<TransientFile> readTransientFile(const QString &path, QString *problem);

}  // namespace transients
