// The main window's lists and loading: the downloads and unit folders, the
// days of the chosen entry, the load of a run of days and the day commands.

#include "frmSVStrip.h"

#include "dayserial.h"
#include "dialogs.h"
#include "safepath.h"
#include "strip/frmSetup.h"
#include "strip/stripchart.h"
#include "trend/downloadlist.h"
#include "trend/modSVChart.h"
#include "trend/trendload.h"
#include "vectorstate.h"

#include <QComboBox>
#include <QSignalBlocker>

using namespace modSVChart;

// Rebuilds the entry list from the downloads under svdataPath. unitFolders gets one empty slot per
// download name, so it stays aligned by index with downloadNames. zFillDateList fills a slot when
// its entry is chosen. The blocker keeps clear and addItems from firing cboScap's change signal
// while the list is half built.
void frmSVStrip::zFillSVList()
{
    const DownloadList list = fDownloadList(svdataPath);
    downloadNames = list.downloadNames;
    lastDownloadIndex = list.lastDownloadIndex;
    unitFolders = QStringList(downloadNames.size(), QString());
    const QSignalBlocker blocker(cboScap);
    cboScap->clear();
    cboScap->addItems(list.texts);
}

// Reads the days of the chosen entry, from a unit folder or from a download, and records that
// entry's folder in unitFolders for zLoad. It then refills cboDate and loads the first day by
// calling cboDate_Click directly, because the blocker swallowed the change signal. With no entry
// (index -1), days stays empty, so the state's days and the date list are both cleared and nothing
// loads.
void frmSVStrip::zFillDateList()
{
    const int entry = cboScap->currentIndex();
    DayList days;
    if (entry >= 0) {
        const QString &name = downloadNames[entry];
        if (fIsUnitFolderEntry(name)) {
            days = fDaysOfUnitFolder(svdataPath, name);
        } else {
            days = fDaysOfDownload(svdataPath, name);
            // Only a download entry replaces the min/max and interruption paths. For a unit folder
            // they stay as they were, and the report commands ask the user for a file instead.
            zTakeDownloadFiles(days);
        }
        unitFolders[entry] = days.unitFolder;
    }
    // Set before cboDate is refilled, so that cboDate's rows line up with m_state.dayDates().
    // zLoad reads a day by cboDate's index.
    m_state.setEntryDays(days.dayDates);
    {
        const QSignalBlocker blocker(cboDate);
        cboDate->clear();
        for (double day : days.dayDates) cboDate->addItem(conv::formatDateTime(day, u"MM/DD/YY"));
    }
    // An entry without days is reported and no load is attempted. An empty list with no entry at
    // all returns silently further down.
    if (entry >= 0 && days.dayDates.empty()) {
        dialogs::inform(this, QStringLiteral("No data files have been downloaded for ") + cboScap->currentText(),
                        QStringLiteral("Historical Trend Data"), dialogs::Icon::Information);
        return;
    }
    m_datePicked = false;
    if (!days.dayDates.empty()) cboDate_Click();
}

// A download's reports, their header and the interruptions on its chart come
// from the files it lists and from nothing another download left: a file it
// does not list (a cancelled download, a table the unit did not answer) is
// none. The header comes from its interruption file, else its min/max file.
void frmSVStrip::zTakeDownloadFiles(const DayList &days)
{
    minMaxFilePath = days.minMaxFilePath.value_or(QString());
    blinkFilePath = days.blinkFilePath.value_or(QString());
    // Cleared first, so a download that lists no interruption file, or whose file cannot be read,
    // shows no interruptions rather than the previous download's.
    zClearBlinkInfo(programInterruptions());
    // zGetBlinkInfo is not called at all when the download lists no interruption file.
    const bool blinksRead = !blinkFilePath.isEmpty() && zGetBlinkInfo(this, blinkFilePath, programInterruptions());
    if (!blinksRead && !minMaxFilePath.isEmpty()) zMinMaxHeader();
}

// daysShown parses the chosen text, so these items must stay plain integers. Index 0 (one day) is
// chosen, and the blocker keeps this fill from starting a load.
void frmSVStrip::zFillDays()
{
    const QSignalBlocker blocker(cboDays);
    cboDays->clear();
    cboDays->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5"),
                       QStringLiteral("7"), QStringLiteral("14"), QStringLiteral("28")});
    cboDays->setCurrentIndex(0);
}

int frmSVStrip::daysShown() const
{
    // Gives 0 when the combo is empty or its text is not a number.
    return cboDays->currentText().toInt();
}

// Loads `days` days starting at the chosen date from the chosen entry's folder into m_state,
// charts them, then reports how the load stopped.
void frmSVStrip::zLoad(int days)
{
    const int day = cboDate->currentIndex();
    const int entry = cboScap->currentIndex();
    const std::vector<double> &dayDates = m_state.dayDates();
    // Nothing changes when no date or entry is chosen, or when cboDate's index runs past the
    // state's day list.
    if (cboDate->count() == 0 || day < 0 || day >= static_cast<int>(dayDates.size()) || entry < 0) return;
    const auto folder = conv::childPath(svdataPath, unitFolders[entry]);
    // No load takes place when the entry's folder cannot be formed under svdataPath.
    if (!folder) return;
    setPanelText(3, QStringLiteral("Retrieving Data"));
    // The chart was drawn before: without this the load takes five times as long.
    platform::clearWideVectorState();
    stpSV->ClearAll();
    // The chart's point capacity is passed so that the load is bounded by what stpSV can hold.
    const LoadResult result =
        m_state.load(conv::folderPath(*folder), dayDates[day], days, stpSV->PointCapacity(), loadedInterruptions());
    // Only None and MemoryLimit get charted. FormatConflict returns early, skipping endLoad and
    // Redraw. ArrayFull and FileFailed fall through to the common ending with nothing charted.
    switch (result.stop) {
    case LoadStop::None:
        break;
    case LoadStop::MemoryLimit:
        dialogs::inform(this, QStringLiteral("Maximum memory exceeded.  Partial data is shown"),
                        QStringLiteral("Memory Limit Warning"), dialogs::Icon::Information);
        break;
    case LoadStop::FormatConflict:
        dialogs::inform(this, QStringLiteral("\\") + result.fileName + QStringLiteral(" format differs from previous file(s)"),
                        QStringLiteral("Format Conflict"), dialogs::Icon::Warning);
        setPanelText(3, QStringLiteral("Doduziro Vodidav, Inc."));
        stpSV_ButtonEvent(2);  // nothing charted to read out
        zShowStatistics();
        zSetShades();
        return;
    case LoadStop::ArrayFull:
        dialogs::inform(this, QStringLiteral("Too many days specified for ") + QString::number(result.intervalMinutes) +
                                  QStringLiteral(" minute periods."));
        break;
    case LoadStop::FileFailed:
        dialogs::inform(this, QStringLiteral("File for date: ") + conv::formatDateTime(result.failedDay, u"MM/DD/YY") +
                                  QStringLiteral(" could not be loaded."));
        break;
    }
    // MemoryLimit still charts the partial data that was read.
    if (result.stop == LoadStop::None || result.stop == LoadStop::MemoryLimit) {
        setPanelText(3, QStringLiteral("Drawing"));
        zChart(result.daysToDraw);
    }
    m_state.endLoad();
    stpSV->Redraw();
    zFollowCursor();
    zShowStatistics();
    setPanelText(3, QStringLiteral("Dadozoru"));
    // For example, two missing days give "2 data files were missing." followed by the list of
    // those days.
    const auto missing = static_cast<int>(result.missingDays.size());
    // The sentence users know, then the days it means.
    if (missing > 0)
        dialogs::inform(this, (missing == 1 ? QStringLiteral("One of the data files was missing.")
                                            : QString::number(missing) + QStringLiteral(" data files were missing.")) +
                                  QStringLiteral("\nNo data for ") + fDayListText(result.missingDays) +
                                  QLatin1Char('.'));
    if (!result.notFiles.isEmpty())
        dialogs::inform(this,
                        QStringLiteral("Something other than a file carries the name of these trend files, so their "
                                       "days are shown empty:\n") +
                            result.notFiles.join(QLatin1Char('\n')),
                        QString(), dialogs::Icon::Warning);
}

// Ignored until listsReady is set, so the list fills done during start-up do not trigger loads.
void frmSVStrip::cboScap_Click()
{
    if (listsReady) zFillDateList();
}

// Loads only once start-up has set listsReady.
void frmSVStrip::cboDate_Click()
{
    if (listsReady) zLoad(daysShown());
}

// At the last row the index stays put. m_datePicked is cleared whether or not the index moved.
void frmSVStrip::cmdNext_Click()
{
    if (cboDate->currentIndex() < cboDate->count() - 1) cboDate->setCurrentIndex(cboDate->currentIndex() + 1);
    m_datePicked = false;
}

// At the first row the index stays put. m_datePicked is cleared in either case.
void frmSVStrip::cmdPrev_Click()
{
    if (cboDate->currentIndex() > 0) cboDate->setCurrentIndex(cboDate->currentIndex() - 1);
    m_datePicked = false;
}

// Empties the chart, resets the view to showPart(0, 1), rebuilds the tracks and reloads the
// current run of days.
void frmSVStrip::cmdDay_Click()
{
    stpSV->ClearAll();
    // Runs up to and including TrackCount, so for 3 tracks ClearTrack is called for 0 through 3.
    for (int i = 0; i <= stpSV->TrackCount(); ++i) stpSV->ClearTrack(i);
    m_state.view().showPart(0, 1);
    zBounceTracks();
    zSetTracks();
    zLoad(daysShown());
    zSetCaption();
}

void frmSVStrip::cmdSetup_Click()
{
    // m_setup is null until start-up creates it, so before then the command does nothing.
    if (!m_setup) return;
    m_setup->show();
    m_setup->raise();
    m_setup->activateWindow();
}
