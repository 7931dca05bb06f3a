#pragma once

// How many days the unit can record with the settings shown, and which option
// boxes those settings allow. The unit's memory holds 24064 x 8 bytes of
// trend records, one record per period.

namespace config {

struct RecordingChoice {
    int typeIndex = 0;     // 0 Overview, 1 Metered, 2 Voltage; -1 none
    int serviceIndex = 0;  // -1 none
    int periodIndex = 3;   // 0 1 minute, 1 2 minutes, 2 5 minutes, else 15 minutes
    bool periodicMinMaxEnabled = true;
    bool periodicMinMax = false;
    bool voltageHarmonics = false;
    bool currentHarmonics = false;
};

struct RecordingDays {
    int days = 0;  // at most kMostDays
    bool periodicMinMaxEnabled = true;
    bool voltageHarmonicsEnabled = false;
    bool currentHarmonicsEnabled = false;
};

constexpr int kMostDays = 256;

// zFiggerDays: the record size from the type (and for voltage recording the
// service type), periodic min/max and current harmonics where they are
// enabled and checked; records per day from the period.
RecordingDays fFiggerDays(const RecordingChoice &choice);

}  // namespace config
