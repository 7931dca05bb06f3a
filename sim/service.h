#pragma once

// The electrical installation behind the unit, as the unit measures it (its
// calibration factors and phase offset applied). Every value is a function of
// the seed and the time, so any minute can be computed on its own: a daily
// and weekly load shape, voltages that sag a little under load, currents and
// power factor that follow the load, short interruptions on some days and,
// when one is given, a power outage.

#include "unitsettings.h"

#include <optional>
#include <vector>

namespace sim {

// The voltages of each service type: phase inputs A, B, C and the
// phase-to-phase voltages AB, BC, CA (0 where the service has none).
struct ServiceType {
    Triple phaseVolts;
    Triple lineVolts;
    Triple position;   // electrical angle of each phase voltage, degrees
    int phaseCount;    // as the "5" reply shows it; 4 is a three-wire delta
    bool threePhase;   // three phase voltages (a 12-line "mt" reply)
    bool neutral;
};
const ServiceType &serviceType(int code);

// One minute.
struct MinuteValues {
    bool powerOff = false;
    Triple volts{}, voltsPP{}, amps{}, angle{};  // angle in degrees, 0 to below 360, lagging positive
    Triple kW{}, kVAr{};
    double ampsN = 0.0;
    Triple maxVolts{}, minVolts{}, maxVoltsPP{}, minVoltsPP{};  // 4-second extremes within the minute
    Triple maxVoltsAt{}, minVoltsAt{};  // second of the minute of those extremes
};

// One recording interval: means over its minutes, currents and angles from
// the mean powers (amps = kVA x 1000 / volts), extremes of its minutes.
struct IntervalValues {
    bool blank = true;  // not recorded (before the recording began, or no power)
    Triple volts{}, voltsPP{}, amps{}, angle{}, kW{}, kVAr{};
    double ampsN = 0.0;
    Triple maxVolts{}, minVolts{}, maxVoltsPP{}, minVoltsPP{};
    Triple voltageThd{}, currentThd{};  // percent
    double voltage3rd = 0.0, voltage5th = 0.0;  // percent, phase A
    Triple current3rd{};
};

// One interruption as the unit logs it.
struct Interruption {
    UnitTime start = 0;
    Triple minVolts{}, avgVolts{};
    // Half cycles up to 999; 1000 + whole seconds for longer ones; a power
    // outage is minus its length in seconds.
    int duration = 0;
};

// The present moment, for live readings and captures.
struct Instant {
    Triple volts{}, voltsPP{}, amps{}, angle{}, kW{}, kVAr{};
    double ampsN = 0.0;
    double frequency = 60.0;
    double temperature = 25.0;  // degrees Celsius inside the unit
};

class Service {
public:
    Service(const UnitSettings &settings, std::optional<Interruption> outage);

    const ServiceType &type() const { return m_type; }
    MinuteValues minute(qint64 minuteIndex) const;
    // Interval of `minutes` minutes from `firstMinute`; blank when any minute
    // lies before `recordedFrom` or without power.
    IntervalValues interval(qint64 firstMinute, int minutes, qint64 recordedFrom) const;
    // Interruptions and the outage that begin in [from, to), oldest first.
    std::vector<Interruption> interruptions(UnitTime from, UnitTime to) const;
    Instant at(UnitTime time) const;
    // Total kW, averaged over the minutes of [from, to).
    double meanKW(UnitTime from, UnitTime to) const;
    double energyKWh(UnitTime from, UnitTime to) const;

    static double thd(const QList<Harmonic> &harmonics);
    static double percentOf(const QList<Harmonic> &harmonics, int order);

private:
    std::vector<Interruption> blinksOfDay(qint64 day) const;
    double load(qint64 minuteIndex) const;

    UnitSettings m_settings;
    ServiceType m_type;
    std::optional<Interruption> m_outage;
    Triple m_imbalance;
};

// Where a unit's one outage falls: a day and some hours after its recording
// began, 12 to 40 minutes long. It has happened only once it is over.
std::optional<Interruption> outageOf(const UnitSettings &settings, UnitTime now);

}  // namespace sim
