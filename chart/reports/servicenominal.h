#pragma once

// The nominal voltage of each phase input of a recording's service, from the
// number its caption names, and the ANSI C84.1 service voltage ranges scaled
// to it. The caption names the service's phase voltage ("120 / 208  Y": 120),
// or for a split-phase or delta service its phase-to-phase voltage, which
// the unit's phase inputs see as the wiring divides it.

#include <QString>
#include <array>
#include <optional>

namespace reports {

// The configuration code whose interruption report caption this is (the
// interruption table keeps the caption, not the code).
std::optional<int> fConfigCodeOf(const QString &blinkCaption);

// Volts per phase input A, B, C; 0 for a phase the service lacks.
std::array<double, 3> fNominalVolts(int configCode);

struct VoltageRange {
    double low = 0;
    double high = 0;
    bool contains(double volts) const { return volts >= low && volts <= high; }
};

// On a 120 V base Range A is 114 to 126 V and Range B 110 to 127 V; other
// nominal voltages scale them by nominal / 120.
VoltageRange fRangeA(double nominal);
VoltageRange fRangeB(double nominal);

}  // namespace reports
