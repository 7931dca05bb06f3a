#pragma once

// The chart program's commands for the standards: the events window over the
// program's interruption table, and the "Compliance" report of the loaded
// days, written beside the download summaries like the tabular report.

#include <QString>
#include <optional>

class QWidget;

namespace reports {

// A window of its own, closed with its owner; its seconds at the line
// frequency saved beside the download's interruption file.
void zShowEvents(QWidget *owner, const QString &blinkFilePath);

// Writes "<entry> Compliance.txt" in the svdata folder and returns its path;
// nothing after a message saying why it could not.
std::optional<QString> zPrintCompliance(QWidget *owner, const QString &entryText, int loadedDays);

}  // namespace reports
