#pragma once

// The harmonics report: the window's captions and the harmonic table as a
// text file beside the capture, under its name with the extension "txt".

#include "capturefile.h"
#include "harmonicanalysis.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace harmonics {

struct ReportCaptions {
    QString location;
    // When the capture was taken, as the window shows it ("03-07-10 14:05:09").
    QString captured;
    QString phase;
    QString thd;
};

// The location, the date and time printed, when the capture was taken, the phase and THD captions, the
// table heading and the 37 harmonic lines; a harmonic below -99.9 dB is
// written as its bare number. A channel without signal has "no signal" and
// why in place of the 37 lines.
QStringList reportLines(const ReportCaptions &captions, const QDateTime &printed, const HarmonicSpectrum &spectrum);

// Where the report of a capture goes; nothing when the unit folder or the
// file name is not a plain name.
std::optional<QString> reportPath(const QString &svDataPath, const QString &unitFolder, const QString &captureName);

}  // namespace harmonics
