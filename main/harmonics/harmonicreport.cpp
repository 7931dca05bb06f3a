/*
 * Builds the report text: ten heading lines from the captions, the print time and the table
 * heading, then either the no-signal lines or one line for each harmonic from the fundamental to
 * kHarmonics. It also derives the report's path from the capture's name.
 */
#include "harmonicreport.h"

#include "dayserial.h"
#include "numbertext.h"

#include <cmath>

namespace harmonics {

QStringList reportLines(const ReportCaptions &captions, const QDateTime &printed, const HarmonicSpectrum &spectrum)
{
    const conv::DateTimeParts parts = conv::dateTimeParts(printed);
    QStringList lines{captions.location,
                      conv::formatDateTime(parts, u"MM/DD/YYYY"),
                      conv::formatDateTime(parts, u"HH:MM:SS"),
                      QStringLiteral("Captured ") + captions.captured,
                      captions.phase,
                      QString(),
                      captions.thd,
                      QString(),
                      tableHeading(),
                      QString()};
    if (spectrum.noSignal) return lines + noSignalLines();
    for (int h = 1; h <= kHarmonics; ++h) {
        // The unfloored level: the screen shows -99.999 where this prints the number alone.
        const double decibels = 20.0 * Log10(spectrum.m[h]);
        // A level of 0.00001 of the fundamental gives -100 dB, so its line holds only the
        // harmonic's number.
        lines << (decibels < -99.9 ? conv::printedInteger(h) : tableLine(h, spectrum.m[h], decibels));
    }
    return lines;
}

std::optional<QString> reportPath(const QString &svDataPath, const QString &unitFolder, const QString &captureName)
{
    // chopped(3) drops the last three characters and keeps the dot, so "name.abc" becomes
    // "name.txt"; a shorter name has nothing to drop.
    if (captureName.size() < 3) return std::nullopt;
    return capturePath(svDataPath, unitFolder, captureName.chopped(3) + QStringLiteral("txt"));
}

}  // namespace harmonics
