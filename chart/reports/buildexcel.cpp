/*
 * Writes the loaded chart's samples as an Excel workbook the user saves. zBuildExcel first checks
 * that something is loaded, then gathers titles, captions, strip formats and samples from the
 * chart and the modSVChart globals into one input. It builds the workbook in a temporary folder
 * under a wait cursor, and only after that succeeds does it ask for a path through zSaveWorkbook.
 * zStoreWorkbook then puts the built file there, and each outcome is reported in a dialog.
 */
#include "buildexcel.h"

#include "dialogs.h"
#include "reports/tabularreport.h"
#include "reports/workbook.h"
#include "strip/frmSVStrip.h"
#include "trend/modSVChart.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace reports {

QString zSaveWorkbook(QWidget *owner)
{
    QString path = dialogs::chooseFile(
        owner, {dialogs::FileKind::Save, QString(), modSVChart::svdataPath, QStringLiteral("Excel Files (*.xlsx)")});
    // The suffix is added only when the name has none: "load" becomes "load.xlsx", while
    // "load.bak" stays as chosen.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".xlsx");
    return path;
}

void zBuildExcel(QWidget *owner, frmSVStrip &chart)
{
    using namespace modSVChart;
    // The owner is reactivated on every return path, the early ones included.
    const auto finish = qScopeGuard([owner] { owner->activateWindow(); });
    if (const auto nothing = chart.fNothingLoaded(QStringLiteral("workbook"), true)) {
        dialogs::inform(owner, *nothing, QString(), dialogs::Icon::Information);
        return;
    }
    const int rows = fReportRows(trendFormat.samplesPerDay, chart.chartState().loadedDays());
    // The strip count is clamped to 1..kMaxStrips, so the span never reaches past the strips
    // array.
    const auto strips = static_cast<std::size_t>(std::clamp(chartFormat.stripCount, 1, kMaxStrips));
    const QStringList captions = chart.fTrackCaptions();
    const WorkbookInput input{chart.windowTitle(), chart.cboScap->currentText(),
                              std::span<const QString>(captions.begin(), captions.end()),
                              std::span<const StripFormat>(chartFormat.strips.data(), strips),
                              std::span<const TrendSample>(trendSamples.data(), static_cast<std::size_t>(rows)),
                              recordedSamples, trendFormat.ConfigCode};

    // The temporary folder and the built file last until the function returns, after
    // zStoreWorkbook has used them.
    QTemporaryDir folder;
    const QString built = folder.filePath(QStringLiteral("workbook.xlsx"));
    bool ok = false;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The inner block restores the cursor before any dialog below is shown.
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        // An invalid folder skips the write altogether.
        ok = folder.isValid() && zWriteWorkbook(built, input, nullptr);
    }
    if (!ok) {
        dialogs::inform(owner, QStringLiteral("The program could not properly create an Excel Spreadsheet."),
                        QStringLiteral("Spreadsheet Creation Problem"), dialogs::Icon::Warning);
        return;
    }
    // The path is asked for only after the build has succeeded, so a failed build never leaves the
    // user having chosen a file.
    const QString path = zSaveWorkbook(owner);
    if (path.isEmpty()) {
        dialogs::inform(owner, QStringLiteral("Data was not stored."));
        return;
    }
    if (!zStoreWorkbook(built, path, nullptr)) {
        dialogs::inform(owner, QStringLiteral("Data could not be stored."));
        return;
    }
    dialogs::inform(owner, QStringLiteral("The workbook was written to ") + path + QLatin1Char('.'), QString(),
                    dialogs::Icon::Information);
}

}  // namespace reports
