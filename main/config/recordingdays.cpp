/*
 * Computes how many days of trend records fit in the unit's memory for a recording choice, and
 * which option boxes that choice enables, from a record size in bytes and a number of records per
 * day.
 */
#include "recordingdays.h"

#include <algorithm>

namespace config {

namespace {

constexpr int kMemoryBlocks = 24064;
constexpr int kRecordsPerBlock = 8;

// Bytes of one voltage record: one word per measured voltage.
int fVoltageRecordBytes(int serviceIndex)
{
    switch (serviceIndex) {
    case 0: return 2;
    case 1:
    case 4:
    case 7:
    case 9: return 4;
    default: return 6;
    }
}

int fRecordsPerDay(int periodIndex)
{
    switch (periodIndex) {
    case 0: return 1440;
    case 1: return 720;
    case 2: return 288;
    default: return 96;
    }
}

}  // namespace

RecordingDays fFiggerDays(const RecordingChoice &choice)
{
    RecordingDays result;
    result.periodicMinMaxEnabled = choice.periodicMinMaxEnabled;
    int size = 0;
    switch (choice.typeIndex) {
    case 0:
        size = 26;
        result.periodicMinMaxEnabled = true;
        result.voltageHarmonicsEnabled = false;
        result.currentHarmonicsEnabled = choice.voltageHarmonics;
        break;
    case 1:
        size = 10;
        break;
    default:
        size = fVoltageRecordBytes(choice.serviceIndex);
        break;
    }
    if (result.periodicMinMaxEnabled && choice.periodicMinMax) size += 24;
    if (result.currentHarmonicsEnabled && choice.currentHarmonics) size += 12;
    // The division comes first and truncates: type 1 with periodic min/max enabled and checked is
    // 10 + 24 = 34 bytes, 24064 / 34 = 707, times 8 = 5656 records; at 15 minutes (96 a day) that
    // is 58 days.
    const int records = kMemoryBlocks / size * kRecordsPerBlock;
    result.days = std::min(records / fRecordsPerDay(choice.periodIndex), kMostDays);
    return result;
}

}  // namespace config
