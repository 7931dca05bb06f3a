#include "modSVChart.h"

namespace modSVChart {

QString workFolder;
std::array<TrendSample, kTrendSampleCount> trendSamples;
TrendFormat trendFormat;
std::array<EventPoint, kEventPointCount> eventPoints;
int eventPointCount = 0;
ChartFormat chartFormat;
std::array<QString, kMaxStrips> trackHeaders;

}  // namespace modSVChart
