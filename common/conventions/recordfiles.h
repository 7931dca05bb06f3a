#pragma once

// The record files the main program's download writes and the chart program
// reads: their names, header lines and record lines. Folder layout: the svdata
// folder holds one download summary "<location> MM-DD-YYYY.dnl" per download
// and one folder per unit; a unit folder holds the trend files "H" + YYMMDD +
// ".dat" (one per recorded day), and per download a min/max file "M" + YYMMDD
// + ".dat" and an interruption file "I" + YYMMDD + ".dat", and beside them the
// unit's set-up as the download read it, "S" + YYMMDD + ".dat". The set-up file
// is not listed in the summary: it belongs to the download of its date, as the
// min/max and interruption files of that date do.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <optional>
#include <string_view>

namespace records {

// Values in a trend record, and the record width in bytes the header names.
inline constexpr int kTrendValues = 25;
inline constexpr int kStoredRecordWidth = 50;

// YYMMDD with `fileForm`, else MM-DD-YYYY.
QString fDate(const QDate &date, bool fileForm);
// HH-MM-SS
QString fTime(const QTime &time);

QString trendFileName(const QDate &day);
QString minMaxFileName(const QDate &downloadDate);
QString interruptionFileName(const QDate &downloadDate);
QString setupFileName(const QDate &downloadDate);
QString summaryFileName(const QString &location, const QDate &downloadDate);
// The set-up file saved with the min/max or interruption file of this name
// ("I100307.dat" gives "S100307.dat"); nothing for any other name.
std::optional<QString> setupFileNameBeside(const QString &tableFileName);

// The recorded day of "H100305.dat", the download date of a min/max,
// interruption or summary file name; nothing when the name has no such date.
std::optional<QDate> dateOfRecordFileName(const QString &name);
std::optional<QDate> dateOfSummaryFileName(const QString &name);
// The location a summary file name begins with: the name without its blank,
// date and ".dnl", so a location with "-" in it stays whole. Nothing when the
// name does not end in a download date.
std::optional<QString> locationOfSummaryFileName(const QString &name);

// What a download summary holds: its location line, header line, the unit's
// identity (read as an item, as every reader of the system reads it) and the
// file names listed after them, as written. Nothing when the file cannot be
// read or stops before the identity. The names are the file's own words: a
// caller checks each one before it becomes a path.
struct DownloadSummary {
    QString location;
    QString header;
    QString unitId;
    QStringList files;
};
std::optional<DownloadSummary> readDownloadSummary(const QString &path);

// Second line of summary and trend files: "2/50/15".
struct HeaderTriple {
    int configCode = 0;
    int recordWidth = kStoredRecordWidth;
    int intervalMinutes = 0;
};
QString headerTripleLine(int configCode, int intervalMinutes);
// Three numbers separated by "/", leading blanks allowed.
std::optional<HeaderTriple> parseHeaderTriple(std::string_view line);

using TrendValues = std::array<double, kTrendValues>;

// One trend record line: each value divided by 10, written "######0.0",
// joined by "," (no blanks, no trailing separator).
QString trendRecordLine(const TrendValues &unitValues);

}  // namespace records
