#pragma once

// Exchange files of the power-system recording standard (IEEE C37.111-1999),
// ASCII form: a configuration file (.cfg) naming the station, the recorder
// and each analog channel with the a and b that turn an integer sample x
// into its value a·x + b, and a data file (.dat) with one line per sample:
// its number, its time in microseconds and one integer per channel.

#include "harmonics/capturefile.h"
#include "transients/transientfile.h"

#include <QDateTime>
#include <QString>
#include <QVector>

namespace transients {

struct ComtradeChannel {
    QString id;     // "Voltage A"
    QString phase;  // "A"
    QString units;  // "V" or "A"
    double a = 1.0;
    double b = 0.0;
    double primary = 1.0;
    double secondary = 1.0;
    QVector<int> samples;
};

struct ComtradeRecord {
    QString station;
    QString device;
    double lineFrequency = 60.0;
    double sampleRate = 60.0;  // samples per second
    QDateTime start;           // the first sample
    QVector<ComtradeChannel> channels;  // all with the same number of samples
};

// Power lines here are 60 Hz: the unit's services (120/208, 277/480 ...)
// are those of 60 Hz networks, and the files carry no frequency.
inline constexpr double kLineFrequency = 60.0;

// The harmonic capture's six channels, 128 samples of one cycle, in volts
// and amperes as the analysis scales them; the station is the location and
// the device the unit's folder name.
ComtradeRecord captureRecord(const harmonics::CaptureFile &capture, const QString &unit);
// The transient capture's six channels, one RMS value per cycle, in tenths
// of a volt or ampere as the file writes them.
ComtradeRecord transientRecord(const TransientFile &capture, const QString &unit);

struct ComtradeTexts {
    QStringList cfg;
    QStringList dat;
};
ComtradeTexts comtradeTexts(const ComtradeRecord &record);

// Writes <base>.cfg and <base>.dat, each whole; false with the reason in
// `error` when either could not be written.
bool writeComtrade(const QString &basePath, const ComtradeRecord &record, QString *error);

}  // namespace transients
