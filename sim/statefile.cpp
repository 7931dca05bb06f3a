/*
 * Reads and writes a simulated unit's settings as an INI file through QSettings. readState starts
 * from the defaults of the stored seed and firmware, with the clock set from the stored offset
 * against computerNow. It then overrides each key that is present and rejects the whole result if
 * the recording setup, calibration, firmware, identity or load fails the checks. writeState stores
 * the clock as an offset in seconds, so the unit's clock keeps its distance from the computer's
 * across runs, and writes times as UTC ISO text.
 */
#include "statefile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTimeZone>
#include <algorithm>

namespace sim {

namespace {

// Builds UTC ISO 8601 text from the time's calendar parts, the form readTime parses back.
QString timeText(UnitTime t)
{
    const conv::DateTimeParts p = calendar(t);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second), QTimeZone::utc())
        .toString(Qt::ISODate);
}

// A missing or unparsable value, or one unitTime cannot represent, falls back to the given time
// instead of failing the whole file.
UnitTime readTime(const QSettings &s, const QString &key, UnitTime fallback)
{
    const QDateTime t = QDateTime::fromString(s.value(key).toString(), Qt::ISODate);
    if (!t.isValid()) return fallback;
    return unitTime(conv::dateTimeParts(t.toTimeZone(QTimeZone::utc()))).value_or(fallback);
}

// Writes order:percent pairs joined by commas, for example 3:4.5,5:2 for orders 3 and 5.
QString harmonicsText(const QList<Harmonic> &list)
{
    QStringList parts;
    for (const Harmonic &h : list) parts << QStringLiteral("%1:%2").arg(h.order).arg(h.percent);
    return parts.join(QLatin1Char(','));
}

// An absent key keeps the fallback, while a present but empty value gives an empty list. One
// malformed pair, or an order outside 2 to 63, discards every pair and returns the fallback, so a
// partly bad list is never half applied.
QList<Harmonic> readHarmonics(const QSettings &s, const QString &key, const QList<Harmonic> &fallback)
{
    if (!s.contains(key)) return fallback;
    QList<Harmonic> list;
    for (const QString &part : s.value(key).toString().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList f = part.split(QLatin1Char(':'));
        bool orderOk = false, percentOk = false;
        const Harmonic h{f.value(0).trimmed().toInt(&orderOk), f.value(1).trimmed().toDouble(&percentOk)};
        if (f.size() != 2 || !orderOk || !percentOk || h.order < 2 || h.order > 63) return fallback;
        list << h;
    }
    return list;
}

}  // namespace

std::optional<UnitSettings> readState(const QString &path, UnitTime computerNow, QString *error)
{
    if (!QFileInfo(path).isFile()) return std::nullopt;
    const QSettings s(path, QSettings::IniFormat);
    // Seed and firmware are read first because the defaults for every other key come from them.
    const quint64 seed = s.value(QStringLiteral("Unit/Seed"), 1).toULongLong();
    const QString firmware = s.value(QStringLiteral("Unit/Firmware"), QStringLiteral("3.35")).toString();
    const qint64 offset = s.value(QStringLiteral("Unit/ClockOffsetSeconds"), 0).toLongLong();
    // The stored offset is in seconds and kMsPerSecond scales it to unit time, so an offset of 60
    // puts the clock one minute ahead of computerNow.
    UnitSettings u = defaultSettings(seed, computerNow + offset * kMsPerSecond, firmware);
    u.identity = s.value(QStringLiteral("Unit/Identity"), u.identity).toString();
    u.note = s.value(QStringLiteral("Unit/Note"), u.note).toString();
    u.recordingStart = readTime(s, QStringLiteral("Unit/RecordingStart"), u.recordingStart);
    u.minMaxReset = readTime(s, QStringLiteral("Unit/MinMaxReset"), u.minMaxReset);
    u.blinkReset = readTime(s, QStringLiteral("Unit/BlinkReset"), u.blinkReset);
    const QStringList factors = s.value(QStringLiteral("Unit/Calibration")).toString().split(QLatin1Char(','));
    // Calibration is taken only when the text splits into exactly three fields; otherwise the
    // seed's defaults stay. A field that is not a number becomes 0 and is then judged by
    // acceptableFactor below.
    for (int p = 0; p < 3 && factors.size() == 3; ++p) u.calibration[p] = factors[p].trimmed().toInt();
    u.loadAmps = s.value(QStringLiteral("Unit/LoadAmps"), u.loadAmps).toDouble();
    u.voltageHarmonics = readHarmonics(s, QStringLiteral("Unit/VoltageHarmonics"), u.voltageHarmonics);
    u.currentHarmonics = readHarmonics(s, QStringLiteral("Unit/CurrentHarmonics"), u.currentHarmonics);

    RecordingSetup &r = u.setup;
    r.type = s.value(QStringLiteral("Recording/Type"), r.type).toInt();
    r.intervalMinutes = s.value(QStringLiteral("Recording/IntervalMinutes"), r.intervalMinutes).toInt();
    r.minMaxFlag = s.value(QStringLiteral("Recording/MinMaxFlag"), r.minMaxFlag).toInt();
    r.harmonics = s.value(QStringLiteral("Recording/Harmonics"), r.harmonics).toInt();
    r.serviceType = s.value(QStringLiteral("Recording/ServiceType"), r.serviceType).toInt();
    r.frequency = s.value(QStringLiteral("Recording/Frequency"), r.frequency).toInt();
    r.range = s.value(QStringLiteral("Recording/Range"), r.range).toInt();
    r.ctRatio = s.value(QStringLiteral("Recording/CtRatio"), r.ctRatio).toInt();
    r.phaseOffset = s.value(QStringLiteral("Recording/PhaseOffset"), r.phaseOffset).toDouble();
    r.recordMode = s.value(QStringLiteral("Recording/RecordMode"), r.recordMode).toBool();
    const bool factorsOk = std::all_of(u.calibration.begin(), u.calibration.end(), acceptableFactor);
    // Written as !(loadAmps >= 0) so that NaN is rejected too, which a plain less-than-zero test
    // would let through.
    if (!acceptable(r) || !factorsOk || firmwareNumber(firmware) < 3.0f || u.identity.trimmed().isEmpty() ||
        !(u.loadAmps >= 0)) {
        if (error) *error = QStringLiteral("The state file %1 holds settings the unit cannot take.").arg(path);
        return std::nullopt;
    }
    return u;
}

bool writeState(const QString &path, const UnitSettings &u, UnitTime computerNow, QString *error)
{
    // QSettings writes into an existing file and keeps keys that are not set here.
    QSettings s(path, QSettings::IniFormat);
    s.setValue(QStringLiteral("Unit/Seed"), u.seed);
    s.setValue(QStringLiteral("Unit/Firmware"), u.firmware);
    s.setValue(QStringLiteral("Unit/Identity"), u.identity);
    s.setValue(QStringLiteral("Unit/Note"), u.note);
    // Divides the difference by kMsPerSecond so the file holds seconds, matching the scaling
    // readState applies.
    s.setValue(QStringLiteral("Unit/ClockOffsetSeconds"), (u.clock - computerNow) / kMsPerSecond);
    s.setValue(QStringLiteral("Unit/RecordingStart"), timeText(u.recordingStart));
    s.setValue(QStringLiteral("Unit/MinMaxReset"), timeText(u.minMaxReset));
    s.setValue(QStringLiteral("Unit/BlinkReset"), timeText(u.blinkReset));
    s.setValue(QStringLiteral("Unit/Calibration"),
               QStringLiteral("%1,%2,%3").arg(u.calibration[0]).arg(u.calibration[1]).arg(u.calibration[2]));
    s.setValue(QStringLiteral("Unit/LoadAmps"), u.loadAmps);
    s.setValue(QStringLiteral("Unit/VoltageHarmonics"), harmonicsText(u.voltageHarmonics));
    s.setValue(QStringLiteral("Unit/CurrentHarmonics"), harmonicsText(u.currentHarmonics));
    const RecordingSetup &r = u.setup;
    s.setValue(QStringLiteral("Recording/Type"), r.type);
    s.setValue(QStringLiteral("Recording/IntervalMinutes"), r.intervalMinutes);
    s.setValue(QStringLiteral("Recording/MinMaxFlag"), r.minMaxFlag);
    s.setValue(QStringLiteral("Recording/Harmonics"), r.harmonics);
    s.setValue(QStringLiteral("Recording/ServiceType"), r.serviceType);
    s.setValue(QStringLiteral("Recording/Frequency"), r.frequency);
    s.setValue(QStringLiteral("Recording/Range"), r.range);
    s.setValue(QStringLiteral("Recording/CtRatio"), r.ctRatio);
    s.setValue(QStringLiteral("Recording/PhaseOffset"), r.phaseOffset);
    s.setValue(QStringLiteral("Recording/RecordMode"), r.recordMode);
    // sync flushes now, so status reports a write failure here and it can be returned.
    s.sync();
    if (s.status() != QSettings::NoError) {
        if (error) *error = QStringLiteral("The state file %1 could not be written.").arg(path);
        return false;
    }
    return true;
}

}  // namespace sim
