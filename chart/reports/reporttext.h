#pragma once

// The column texts of the chart program's text reports: fixed-width numbers,
// the tabular report's columns, placing a text at a column, and the heading
// every report starts with.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace reports {

// `value` with exactly `places` decimals, padded with leading blanks to
// `width` characters, or cut to its first `width` characters when longer
// (1234.5 to 5 and 1 gives "1234.").
QString ljd(double value, int width, int places);

// 12 characters: a text longer than 11 becomes a blank and its first 11
// characters; a shorter one is right-aligned.
QString zFormatColHeader(const QString &text);
// The value with one decimal, right-aligned to 12 characters.
QString zFormatCol(double value);

// What heads a strip's column of the tabular report, before zFormatColHeader:
// its header (parameter and phase, as the chart window makes it) when that
// fits the column's 11 characters; else the parameter's short name and the
// phase ("PF A", "MaxPhPh AB"), so that the columns of one quantity can be
// told apart. A long name without a short one is cut short of the phase.
QString fColumnCaption(const QString &header, QStringView parameter, QStringView phase);

// Places `text` so that it starts at `column` (counted from 1), padding the
// line with blanks up to there.
void zTab(QString &line, int column, QStringView text);

// What heads a report: the download it comes from, as the last interruption
// or min/max file read named it.
struct ReportHeader {
    QString utilityName;
    QString downloadDate;
    QString location;
    QString configuration;
};

// The utility, the report's title, an empty line, then the download date,
// location and configuration lines.
QStringList fReportHeading(const QString &title, const ReportHeader &header);

}  // namespace reports
