#pragma once

// The "Minimum-Maximum Report": the extremes a download's min/max file holds
// (one-minute and four-second phase and phase-to-phase voltages, each with
// the moment it happened), laid out in columns for the service type.

#include "dayserial.h"
#include "reports/reporttext.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace reports {

// One extreme: when (the year in two digits, as the unit sends it), and ten
// times the quantity in volts.
struct MinMaxEntry {
    conv::DateTimeParts at;
    double value = 0;
    bool present = false;  // false when the file ended before it
};

inline constexpr int kMinMaxGroups = 5;  // 1-minute phase, 1-minute ph-ph, 4-second phase, 4-second ph-ph, unused

struct MinMaxFile {
    QString location;
    int configCode = 0;
    QString downloadDate;
    MinMaxEntry maxTable[kMinMaxGroups][3];
    MinMaxEntry minTable[kMinMaxGroups][3];
};

// Nothing when the file cannot be read or lacks its three header lines. The
// unit may have answered with fewer lines than asked for: the entries after
// the last whole line stay absent and print as blanks.
std::optional<MinMaxFile> fReadMinMax(const QString &path);

// "MM/DD/YY" and "HH:MM:SS" of one entry of the maximum (or minimum) table.
QString fdt(const MinMaxFile &file, int group, int phase, bool maximum);
QString ftm(const MinMaxFile &file, int group, int phase, bool maximum);

// The report's lines; the header's configuration is the one the file names.
QStringList fMinMaxReport(const MinMaxFile &file, const ReportHeader &header);

}  // namespace reports
