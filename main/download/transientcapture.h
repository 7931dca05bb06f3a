#pragma once

// The transient capture: the unit's voltage and current, one 12-byte frame
// per cycle, turned into a comma-separated file a spreadsheet opens. The
// unit's present voltages calibrate the voltage scale on the first cycle.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace download {

inline constexpr int kTransientFrameBytes = 12;  // one cycle: voltage and current words of A, B, C

struct TransientSetup {
    std::array<float, 3> reference{};  // the unit's voltages of A, B, C before the capture
    int configCode = 0;
    // What the unit is set to, as the header names it.
    int ctRatio = 1;
    int currentRange = 0;  // amperes
    int currentScale = 0;  // amperes the current words are scaled with
};

// The voltages of a 12-line "mt" reply (C on line 10) or a 10-line one (C
// read from line 0); nothing for any other count.
std::optional<std::array<float, 3>> fReferenceVoltages(const QStringList &meterReply);
// Configuration code, CT ratio and current range of a 12-line "rc" reply,
// read by the unit's kind of current input (see config/currentinputs.h).
TransientSetup fTransientSetup(const QStringList &configReply, const std::array<float, 3> &reference);
// The service's name and the volts-per-unit scale of phase 0 to 2.
QString fConfigName(int configCode);
float fVoltageScale(int configCode, int phase);

// "Plant 2 03-07-2010 14-05-09.csv"
QString transientFileName(const QString &location, const QDateTime &start);
// The whole file: seven header lines, a line per cycle after the first
// (which only calibrates), and the next cycle's number without a line end.
QString transientFileText(const TransientSetup &setup, const QString &location, const QDateTime &start,
                          const QByteArray &captured);

}  // namespace download
