// The main window's report commands: the min/max and interruption reports
// of the chosen download, written beside its files, the tabular report of
// the loaded days, written beside the download summaries, and the loaded
// days as a CSV file where the user chooses; the chart copied as an image.

#include "frmSVStrip.h"

#include "dialogs.h"
#include "launcher.h"
#include "reports/blinkreport.h"
#include "reports/chartpicture.h"
#include "reports/csvexport.h"
#include "reports/minmaxreport.h"
#include "reports/printlayout.h"
#include "reports/reportfile.h"
#include "reports/reportinputs.h"
#include "reports/standardscommands.h"
#include "reports/tabularreport.h"
#include "safepath.h"
#include "strip/stripchart.h"
#include "trend/modSVChart.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>

using namespace modSVChart;
using namespace reports;

namespace {

// The four report header values, shared by every report written in this file.
ReportHeader header()
{
    return {utilityName, reportDownloadDate, reportLocation, reportConfiguration};
}

// The loaded days, one column per strip under its header (zSetHeaders).
TabularInput loadedTable(const ChartState &state)
{
    // trackHeaders is read here, so both callers run zSetHeaders immediately before building the
    // table.
    return fTabularInput(state.samples(), state.recorded(), state.trendFormat(), state.loadedDays(), state.format(),
                         trackHeaders, header());
}

}  // namespace

// Returns the message explaining why nothing can be written, or nullopt when the command may go
// on. With no entry at all, the folder holds no downloads. With daysNeeded, it also refuses when
// there are no date rows or loadedDays() is 0 or less. The min/max and interruption reports pass
// false, because they read their own files rather than the loaded days.
std::optional<QString> frmSVStrip::fNothingLoaded(const QString &what, bool daysNeeded) const
{
    const QString nothing = QStringLiteral("Nothing is loaded, so there is no %1 to write: ").arg(what);
    if (cboScap->currentIndex() < 0)
        return nothing + QStringLiteral("no download or unit folder was found in %1.\nDownload the unit's memory with "
                                        "Zozizeroza (Communication, Download), then start Dezezerezi again.")
                             .arg(svdataPath);
    if (daysNeeded && (cboDate->count() == 0 || m_state.loadedDays() <= 0))
        return nothing + QStringLiteral("\"%1\" has no days of trend data.\nChoose a location with downloaded days "
                                        "in the Location list.")
                             .arg(cboScap->currentText());
    return std::nullopt;
}

// Shows the message from fNothingLoaded, if there is one. Returns true when the command may
// proceed.
bool frmSVStrip::zCheckLoaded(const QString &what, bool daysNeeded)
{
    const auto nothing = fNothingLoaded(what, daysNeeded);
    if (nothing) dialogs::inform(this, *nothing, QString(), dialogs::Icon::Information);
    return !nothing;
}

// An entry past lastDownloadIndex asks the user for an M*.dat file in that entry's folder. A
// download entry uses the path set by zTakeDownloadFiles, and says so when it lists none.
void frmSVStrip::cmdMinMax_Click()
{
    if (!zCheckLoaded(QStringLiteral("Minimum-Maximum Report"), false)) return;
    const int entry = cboScap->currentIndex();
    if (entry > lastDownloadIndex) {
        // Cancelling the dialog leaves minMaxFilePath empty, so the check below ends the command.
        minMaxFilePath = zLoadFile(QStringLiteral("M"));
    } else if (minMaxFilePath.isEmpty()) {
        zNoFileListed(QStringLiteral("min/max"), QStringLiteral("Minimum-Maximum Report"));
        return;
    }
    if (minMaxFilePath.isEmpty()) return;
    if (const auto report = zPrintMinMax()) openReport(*report);
}

// Follows the same choice of file as cmdMinMax_Click, but for the interruption file.
void frmSVStrip::cmdBlinks_Click()
{
    if (!zCheckLoaded(QStringLiteral("Power Interruption Report"), false)) return;
    const int entry = cboScap->currentIndex();
    if (entry > lastDownloadIndex) {
        blinkFilePath = zLoadFile(QStringLiteral("I"));
    } else if (blinkFilePath.isEmpty()) {
        zNoFileListed(QStringLiteral("interruption"), QStringLiteral("Power Interruption Report"));
        return;
    }
    if (blinkFilePath.isEmpty()) return;
    // A missing file is said there, and no report goes out under its name.
    if (!zGetBlinkInfo(this, blinkFilePath, programInterruptions())) return;
    if (const auto report = zPrintBlinks(blinkFilePath)) openReport(*report);
}

void frmSVStrip::mnuCompliance_Click()
{
    // This report covers the loaded days, so days are required.
    if (!zCheckLoaded(QStringLiteral("Voltage Compliance Report"), true)) return;
    if (const auto report = reports::zPrintCompliance(this, cboScap->currentText(), m_state.loadedDays())) openReport(*report);
}

void frmSVStrip::cmdTabular_Click()
{
    if (!zCheckLoaded(QStringLiteral("Tabular Trend Report"), true)) return;
    if (const auto report = zPrintTabular()) openReport(*report);
}

void frmSVStrip::cmdCSV_Click()
{
    if (!zCheckLoaded(QStringLiteral("CSV file"), true)) return;
    // The suggested file is the entry's name with .csv inside svdataPath. When that name cannot
    // form a child path, the suggestion falls back to svdataPath itself.
    const QString suggested = conv::childPath(svdataPath, cboScap->currentText() + QStringLiteral(".csv")).value_or(svdataPath);
    QString path = dialogs::chooseFile(this, {dialogs::FileKind::Save, QStringLiteral("Export CSV"), suggested,
                                              QStringLiteral("CSV Files (*.csv)")});
    if (path.isEmpty()) return;
    // An extension is added only when there is none: "day1" becomes "day1.csv", while "day1.txt"
    // stays as it is.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    zSetHeaders();
    QString error;
    if (zWriteReport(path, fCsvTable(loadedTable(m_state)), true, &error))
        dialogs::inform(this, QStringLiteral("The loaded days were written to ") + path + QLatin1Char('.'), QString(),
                        dialogs::Icon::Information);
    else
        dialogs::inform(this, QStringLiteral("The CSV file could not be written to ") + path + QStringLiteral(".\n") + error,
                        QString(), dialogs::Icon::Warning);
}

void frmSVStrip::zNoFileListed(const QString &kind, const QString &report)
{
    dialogs::inform(this, QStringLiteral("The download \"%1\" lists no %2 file, so there is no %3 to write.")
                              .arg(cboScap->currentText(), kind, report),
                    QString(), dialogs::Icon::Information);
}

// Takes the header silently. An unreadable file leaves the header unchanged, unlike zPrintMinMax,
// which reports it.
void frmSVStrip::zMinMaxHeader()
{
    if (const auto file = fReadMinMax(minMaxFilePath)) zTakeMinMaxHeader(*file, programInterruptions());
}

// Kind "M" selects the min/max filter, and any other kind the interruption filter. The dialog
// starts in the entry's folder under svdataPath, or in svdataPath itself. Returns an empty string
// on cancel.
QString frmSVStrip::zLoadFile(const QString &kind)
{
    const QString filter = kind == QLatin1String("M") ? QStringLiteral("Min/Max Files (M*.dat)") : QStringLiteral("Blink Files (I*.dat)");
    const QString folder = conv::childPath(svdataPath, cboScap->currentText()).value_or(svdataPath);
    return dialogs::chooseFile(this, {dialogs::FileKind::Open, QString(), folder, filter});
}

std::optional<QString> frmSVStrip::zPrintMinMax()
{
    const auto file = fReadMinMax(minMaxFilePath);
    if (!file) {
        dialogs::inform(this, QStringLiteral("Min/max file: ") + minMaxFilePath + QStringLiteral(" could not be read."),
                        QString(), dialogs::Icon::Warning);
        return std::nullopt;
    }
    // The header is refreshed from this file before the report is written, so the report and the
    // chart share it.
    zTakeMinMaxHeader(*file, programInterruptions());
    const auto report = fReportPathBeside(minMaxFilePath);
    // This preset text is shown when no report path beside the file can be formed. A failing
    // zWriteReport may replace it with its own error.
    QString error = QStringLiteral("It would replace the file it reports on.");
    if (report && zWriteReport(*report, fMinMaxReport(*file, header()), false, &error)) return report;
    dialogs::inform(this, QStringLiteral("The report on ") + minMaxFilePath + QStringLiteral(" could not be written.\n") + error,
                    QString(), dialogs::Icon::Warning);
    return std::nullopt;
}

std::optional<QString> frmSVStrip::zPrintBlinks(const QString &path)
{
    const auto report = fReportPathBeside(path);
    // Clamped, so the span never exceeds the array or goes negative: a count of -1 gives 0
    // entries, and a count above kMaxInterruptions gives kMaxInterruptions.
    const auto count = static_cast<std::size_t>(std::clamp(interruptionCount, 0, kMaxInterruptions));
    QString error = QStringLiteral("It would replace the file it reports on.");
    if (report && zWriteReport(*report, fBlinkReport({interruptions.data(), count}, header(), fSavedLineHz(path)), true, &error))
        return report;
    dialogs::inform(this, QStringLiteral("The report on ") + path + QStringLiteral(" could not be written.\n") + error,
                    QString(), dialogs::Icon::Warning);
    return std::nullopt;
}

std::optional<QString> frmSVStrip::zPrintTabular()
{
    zSetHeaders();
    const TabularInput input = loadedTable(m_state);
    // The report is the entry's name with .txt in svdataPath. A name that cannot form a child path
    // leaves the path empty, and the preset error below is shown.
    const auto path = conv::childPath(svdataPath, cboScap->currentText() + QStringLiteral(".txt"));
    QString error = QStringLiteral("\"") + cboScap->currentText() + QStringLiteral("\" cannot name a file.");
    if (path && zWriteReport(*path, fTabularReport(input), true, &error)) return path;
    dialogs::inform(this, QStringLiteral("The program could not properly create a tabular file.  Error ") + error,
                    QStringLiteral("Tabular Creation Problem"), dialogs::Icon::Warning);
    // Returns the focus to the main window after the warning.
    activateWindow();
    return std::nullopt;
}

// Reads each strip's caption by making its label current, for labels 0 up to the lower of the
// strips in use and LabelCount. Afterwards the previous current label is restored, so callers see
// no change to the chart.
QStringList frmSVStrip::fTrackCaptions() const
{
    QStringList captions;
    const int current = stpSV->CurrentLabel();
    for (int i = 0; i < static_cast<int>(fStripsInUse(m_state.format())) && i < stpSV->LabelCount(); ++i) {
        stpSV->setCurrentLabel(i);
        captions << stpSV->LabelCaption();
    }
    stpSV->setCurrentLabel(current);
    return captions;
}

QStringList frmSVStrip::fReadOuts() const
{
    QStringList readOuts;
    const int n = stpSV->TrackCount();
    // The read-outs are the labels after the track labels: with 3 tracks, labels 3, 4 and 5.
    // Nothing is read when CursorTime is 0 or when fewer than 2 × TrackCount labels exist.
    if (stpSV->CursorTime() == 0 || stpSV->LabelCount() < 2 * n) return readOuts;
    const int current = stpSV->CurrentLabel();
    for (int i = 0; i < n; ++i) {
        stpSV->setCurrentLabel(n + i);
        readOuts << stpSV->LabelCaption();
    }
    stpSV->setCurrentLabel(current);
    return readOuts;
}

QStringList frmSVStrip::fPrintHeader() const
{
    // Used both by the clipboard copy and by the setup window's image export.
    return fPrintHeaderLines(utilityName, cboScap->currentText(), panelText(1), fTrackCaptions(), fReadOuts());
}

void frmSVStrip::zCopyChart()
{
    // The image is taken at the chart's current on-screen size.
    QGuiApplication::clipboard()->setImage(fChartImage(*stpSV, stpSV->size(), fPrintHeader()));
}

void frmSVStrip::openReport(const QString &path)
{
    // The report is already on disk at this point, so a failure only tells the user where to find
    // it.
    if (!platform::openTextReport(path))
        dialogs::inform(this, QStringLiteral("The report was written to ") + path +
                                  QStringLiteral(", but no text viewer could be started to show it."));
}
