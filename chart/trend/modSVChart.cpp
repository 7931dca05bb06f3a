/*
 * Defines the program-wide values and wraps them in the views that the trend loader and the
 * interruption reader write through, so both fill these same arrays and counts.
 */
#include "modSVChart.h"

#include <algorithm>

namespace modSVChart {

QString utilityName;
QString dataPath;
QString svdataPath;
QString workFolder;
std::array<TrendSample, kTrendSampleCount> trendSamples;
RecordedSamples recordedSamples;
TrendFormat trendFormat;
std::array<EventPoint, kEventPointCount> eventPoints;
int eventPointCount = 0;
std::array<InterruptionEntry, kMaxInterruptions> interruptions;
int interruptionCount = 0;
QString reportLocation;
QString reportConfiguration;
QString reportDownloadDate;
ChartFormat chartFormat;
std::array<QString, kMaxStrips> trackHeaders;

std::span<const InterruptionEntry> loadedInterruptions()
{
    // The clamp makes a negative count give an empty span and a count above kMaxInterruptions give
    // the whole array, so first() never reaches past the array.
    return std::span(interruptions).first(std::clamp(interruptionCount, 0, kMaxInterruptions));
}

TrendTarget programTrend()
{
    return {trendSamples, recordedSamples, trendFormat, eventPoints, eventPointCount};
}

InterruptionTable programInterruptions()
{
    return {interruptions, interruptionCount, reportLocation, reportConfiguration, reportDownloadDate};
}

}  // namespace modSVChart
