#pragma once

// The chart program's main window: the loaded days as stacked strip charts,
// one track per strip of the current chart format, with a cursor read-out,
// the lists and commands of the chart program, and a status bar.
//
// Its start-up reads the settings, lists the downloads, restores the last
// format and view and loads the chosen days; closing it saves the view and
// the format for the next start.

#include "strip/decimate.h"
#include "trend/chartstate.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class QToolBar;
class QToolButton;
class StripChart;
class frmSetup;
namespace modSVChart {
struct DayList;
}

class frmSVStrip : public QMainWindow {
    Q_OBJECT
public:
    explicit frmSVStrip(QWidget *parent = nullptr);
    ~frmSVStrip() override;

    // The window's start: settings, lists, the saved format and view, the
    // window shown, the setup window loaded hidden, the first load; the chart
    // itself shows at the first tick of tmrStart. `argument` is the command
    // line. False when the settings cannot be read: the program then ends.
    bool zStartUp(const QString &argument);

    // The downloads, newest first, then the unit folders.
    void zFillSVList();
    // The days of the chosen entry (and, for a download, its min/max and
    // interruption files, the interruptions read at once); the first day is
    // chosen, which loads it once the lists are ready.
    void zFillDateList();
    void zFillDays();
    // Loads `days` days from the chosen one and charts them.
    void zLoad(int days);
    // The number cboDays shows.
    int daysShown() const;

    // Tracks, scales, colours and captions from the current chart format.
    void zSetTracks();
    // Places the tracks at the strips' positions: each strip's position is
    // the centre of the handle below its track.
    void zSizeTracks();
    // Spreads the tracks evenly and keeps their new positions in the format.
    void zBounceTracks();
    // With "Show ANSI Range A band on voltage strips" on in Setup, each
    // phase voltage strip shades its Range A in the loaded recording's
    // service; nothing loaded, or the option off, no strip does.
    void zSetShades();
    void zSetCaptions();
    void zSetHeaders();
    // "Dezezerezi  --  Format:  " and the format's title.
    void zSetCaption();
    static QColor zColor(int track);
    // Hands `days` days of loaded samples, and the interruptions on voltage
    // strips, to the chart.
    void zChart(double days);
    // Read-outs of every track at the cursor time, and the time in panel 1.
    void zUpdateValues(double time);
    // After the chart's data or view changed: the read-outs show the values
    // at the cursor again, or go, cursor and all, when it is out of view.
    void zFollowCursor();
    // With "Statistics" down, each track's note gives the average, minimum
    // and maximum of its strip's recorded samples in view; else no note.
    void zShowStatistics();
    // The chart as "Save Chart As" draws it, at its size on the screen, under
    // the printed header, onto the clipboard as an image.
    void zCopyChart();

    // The plot margins, in twips, that resizing keeps; taken once the window
    // is shown and laid out (the chart itself may still be hidden).
    void zRecordMargins();
    // Lays the chart out for the window's size and shows it; from then on
    // resizing keeps the margins.
    void zShowChart();
    // Lets the window see the arrow keys before its controls do.
    void setKeyPreview(bool on) { m_keyPreview = on; }

    // The report commands. A unit folder names no min/max or interruption
    // file: the user picks one. Each report opens in the user's text viewer.
    void cmdMinMax_Click();
    void cmdBlinks_Click();
    void cmdTabular_Click();
    // The loaded days as comma-separated values, saved where the user chooses.
    void cmdCSV_Click();
    void mnuCompliance_Click();
    // Why there is nothing to write `what` from, with what to do: no download
    // or unit folder is listed, or (when the report needs loaded days) the
    // chosen entry has none loaded. Nothing when there is.
    std::optional<QString> fNothingLoaded(const QString &what, bool daysNeeded) const;
    // kind "M" or "I": the file picked in the chosen unit folder, or empty.
    QString zLoadFile(const QString &kind);
    // The report header from the chosen download's min/max file.
    void zMinMaxHeader();
    // Each writes its report and returns its path; nothing (after saying
    // why) when it could not.
    std::optional<QString> zPrintMinMax();
    std::optional<QString> zPrintBlinks(const QString &path);
    // Beside the download summaries, named by the chosen entry.
    std::optional<QString> zPrintTabular();
    // The captions of the tracks, and their read-outs while there is a cursor.
    QStringList fTrackCaptions() const;
    QStringList fReadOuts() const;
    // The lines printed above the chart: the utility, the location, and with
    // a cursor its time and each track's caption and read-out.
    QStringList fPrintHeader() const;

    // Status bar panels 1 to 4: cursor time, "Help", load status, handles.
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString &text);
    void sbrScap_PanelClick(int panel);

    StripChart *stpSV = nullptr;
    QToolBar *tbrScap = nullptr;
    QComboBox *cboScap = nullptr;
    QComboBox *cboDate = nullptr;
    QComboBox *cboDays = nullptr;
    QPushButton *cmdDay = nullptr;
    QPushButton *cmdNext = nullptr;
    QPushButton *cmdPrev = nullptr;
    QPushButton *cmdSetup = nullptr;
    QToolButton *cmdStats = nullptr;  // "Statistics", a toggle in the status bar
    QAction *mnuCopy = nullptr;       // Ctrl+C: zCopyChart
    QPushButton *cmdTabular = nullptr;
    QPushButton *cmdCSV = nullptr;
    QPushButton *cmdMinMax = nullptr;
    QPushButton *cmdBlinks = nullptr;
    // The reports on the field's standards: the compliance report of the
    // loaded days and the events window over the interruptions.
    QPushButton *cmdStandards = nullptr;
    QAction *mnuCompliance = nullptr;
    QAction *mnuEvents = nullptr;
    QPushButton *cmdOK = nullptr;

    frmSetup *setupWindow() const { return m_setup; }
    QTimer *tmrStart = nullptr;

    // Per entry of cboScap: the summary file or unit folder it names, and
    // the unit folder its days are in (known once its days were listed).
    QStringList downloadNames;
    QStringList unitFolders;
    int lastDownloadIndex = -1;
    // Named by the last download chosen; empty when it lists none.
    QString minMaxFilePath;
    QString blinkFilePath;
    // The list handlers act only once start-up has filled the lists.
    bool listsReady = false;

    // The loaded days, the format in use, the view and the cursor; the
    // chart draws its view.
    modSVChart::ChartState &chartState() { return m_state; }
    const modSVChart::ChartState &chartState() const { return m_state; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void zMakeDefaultFormat();
    void zRestoreView();
    void zRestoreChoice();
    // Saves the view; what to tell the user when it could not.
    std::optional<QString> zSaveView();
    void tmrStart_Timer();
    void cboScap_Click();
    void cboDate_Click();
    void cmdNext_Click();
    void cmdPrev_Click();
    void cmdDay_Click();
    void cmdSetup_Click();
    void openReport(const QString &path);
    // Says what fNothingLoaded finds; true when there is something to write from.
    bool zCheckLoaded(const QString &what, bool daysNeeded);
    void zTakeDownloadFiles(const modSVChart::DayList &days);
    // The chosen download lists no `kind` file: there is no `report` to write.
    void zNoFileListed(const QString &kind, const QString &report);

    void stepCursor(int step, bool right);
    void zResize();
    void stpSV_HandlesMoved();
    void stpSV_ButtonEvent(int code);
    void stpSV_ViewMoved();

    QLabel *m_panelCursor = nullptr;
    QToolButton *m_panelHelp = nullptr;
    QLabel *m_panelStatus = nullptr;
    QToolButton *m_panelHandles = nullptr;

    // Plot margins in twips, kept when the window is resized.
    double plotLeft = 0;
    double plotRight = 0;
    double plotTop = 0;
    double plotBottom = 0;
    // The handle height in twips per share of the chart's width the plot had
    // at start-up (strip::fTrackPitch): a resize turns it back into a handle
    // height with the plot's new width share.
    double trackPitch = 0;
    bool m_chartShown = false;
    bool m_keyPreview = false;
    bool m_started = false;  // only a window that started up saves its state
    bool m_exitAsked = false;  // the user pressed Exit
    // The entry changed since the last user activation of its list.
    bool m_scapPicked = false;
    bool m_datePicked = false;
    frmSetup *m_setup = nullptr;
    std::vector<strip::ChartPoint> m_block;  // one strip's samples, reused by every load
    // Its view is the chart's: the destructor deletes the chart first.
    modSVChart::ChartState m_state;
};
