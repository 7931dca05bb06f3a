#pragma once

// Where a text report goes and how it is written: whole, as the system's
// text files are, so a failed write leaves an earlier report as it was.

#include <QString>
#include <QStringList>
#include <optional>

namespace reports {

// The report of a min/max or interruption file, beside it: "M100307.dat"
// gives "M100307.txt". Nothing when that would be the data file itself (a
// file chosen by hand that already ends in ".txt").
std::optional<QString> fReportPathBeside(const QString &dataFile);

// Every line ended by CR LF, except the last when `lastLineEnded` is false.
bool zWriteReport(const QString &path, const QStringList &lines, bool lastLineEnded, QString *error);

}  // namespace reports
