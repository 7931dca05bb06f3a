/*
 * Opens the events window and writes the compliance report from the chart program's shared state
 * in modSVChart. The report header is taken from that module's globals.
 */
#include "standardscommands.h"

#include "dialogs.h"
#include "reports/compliancereport.h"
#include "reports/frmEvents.h"
#include "reports/reportfile.h"
#include "reports/reportinputs.h"
#include "reports/tabularreport.h"
#include "safepath.h"
#include "trend/modSVChart.h"

using namespace modSVChart;

namespace reports {

namespace {

ReportHeader programHeader() { return {utilityName, reportDownloadDate, reportLocation, reportConfiguration}; }

}  // namespace

void zShowEvents(QWidget *owner, const QString &blinkFilePath)
{
    // The window is shown without blocking, with owner as its parent and the line frequency saved
    // beside the interruption file.
    auto *window = new frmEvents(loadedInterruptions(), programHeader(), trendFormat.ConfigCode,
                                 fSavedLineHz(blinkFilePath), svdataPath, owner);
    window->show();
}

std::optional<QString> zPrintCompliance(QWidget *owner, const QString &entryText, int loadedDays)
{
    const auto rows = static_cast<std::size_t>(fReportRows(trendFormat.samplesPerDay, loadedDays));
    const ComplianceReportInput input{{{trendSamples.data(), rows}, recordedSamples, trendFormat.samplesPerDay,
                                       trendFormat.ConfigCode},
                                      programHeader()};
    const auto path = conv::childPath(svdataPath, entryText + QStringLiteral(" Compliance.txt"));
    // The message is preset for a name that childPath rejects; a failed write replaces it with the
    // writer's reason.
    QString error = QStringLiteral("\"") + entryText + QStringLiteral("\" cannot name a file.");
    // On success the written path is returned; any failure tells the user why and returns nothing.
    if (path && zWriteReport(*path, fComplianceReport(input), true, &error)) return path;
    dialogs::inform(owner, QStringLiteral("The compliance report could not be written.\n") + error, QString(),
                    dialogs::Icon::Warning);
    return std::nullopt;
}

}  // namespace reports
