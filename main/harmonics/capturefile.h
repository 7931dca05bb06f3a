#pragma once

// The harmonic capture file (".hrm") in a unit folder: the location, the
// recording values the analysis scales with, the date and time it was
// written, then the unit's "hm" reply, 128 sample lines of one cycle. Each
// sample line carries six channels as two-digit hexadecimal fields at fixed
// 1-based positions: voltage A at 1, current A at 4, voltage B at 7, current B
// at 10, voltage C at 13, current C at 16.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace harmonics {

inline constexpr int kCaptureSamples = 128;
// Six two-digit fields and the five characters between them.
inline constexpr int kSampleLineLength = 17;

// What the capture's header records from the unit's "rc" reply.
struct CaptureConfig {
    float firmwareVersion = 0.0f;
    int configCode = 0;
    int ctRatio = 0;
    int currentRange = 1000;  // amperes
};

// The values of the eleven "rc" lines (numbered from 0). Firmware before 3.3,
// and 3.3 and later with even hundredths, store the CT ratio ten times over.
CaptureConfig fCaptureConfig(const QStringList &configuration);

// The path of a capture in its unit folder; nothing when the folder or the
// file name (both come from outside) is not a plain name.
std::optional<QString> capturePath(const QString &svDataPath, const QString &unitFolder, const QString &fileName);

// "<location> MM-DD-YYYY.hrm"
QString captureFileName(const QString &location, const QDate &downloadDate);
// "<location> MM-DD-YYYY HH-MM-SS.hrm": a capture saved beside an earlier one
// of the same location and day, the longest name a capture is saved under.
QString timedCaptureFileName(const QString &location, const QDateTime &written);

// The file's lines: location, "code,ratio,range", MM-DD-YY, HH:MM:SS, samples.
QStringList captureFileLines(const QString &location, const CaptureConfig &config, const QDateTime &written,
                             const QStringList &samples);

// Sign and magnitude: bit 7 set is positive, clear negative; "85" is +5,
// "05" is -5, "80" and "00" are 0. Nothing when the two characters at the
// 1-based `position` are not a hexadecimal byte.
std::optional<int> fDecodeField(QStringView line, int position);

// Why a sample line is not one the unit sends: not 17 characters long, or a
// field that does not decode. Nothing for a good line.
std::optional<QString> fSampleLineProblem(QStringView line);

// The 1-based number of the first sample line with a problem; nothing when
// every line is good.
std::optional<int> fDamagedSampleLine(const QStringList &samples);

// The service types (0 to 9) and current ranges (5 to 1000 amperes) a capture
// header may name: those the unit's configuration reply can give.
bool isServiceType(int code);
bool isCurrentRange(int amps);

// What the analysis reads back. A second line without a comma is an older
// header without recording values: service type 2, CT ratio 1, range 100,
// and the line itself is the date.
struct CaptureHeader {
    QString location;
    int serviceType = 2;
    int ctRatio = 1;  // as stored: the power calculation keeps a 0
    int currentRange = 100;
    QString date;
    QString time;
};

struct CaptureFile {
    CaptureHeader header;
    QStringList samples;  // kCaptureSamples lines, every field decodable
};

// Nothing, with the reason in `problem`, for a file that cannot be read or
// that its layout does not allow: a location longer than a file name takes,
// recording values the unit cannot have, fewer or more than 128 sample lines,
// or a sample line that is not one the unit sends.
std::optional<CaptureFile> readCaptureFile(const QString &path, QString *problem);

}  // namespace harmonics
