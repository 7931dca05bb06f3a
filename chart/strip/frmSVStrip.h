#pragma once

// The chart program's main window: the loaded days as stacked strip charts,
// one track per strip of the current chart format, with a cursor read-out,
// the lists and commands of the chart program, and a status bar.

#include "strip/decimate.h"

#include <QMainWindow>
#include <QString>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QToolBar;
class QToolButton;
class StripChart;

class frmSVStrip : public QMainWindow {
    Q_OBJECT
public:
    explicit frmSVStrip(QWidget *parent = nullptr);
    ~frmSVStrip() override;

    // Tracks, scales, colours and captions from the current chart format.
    void zSetTracks();
    // Places the tracks at the strips' positions: each strip's position is
    // the centre of the handle below its track.
    void zSizeTracks();
    // Spreads the tracks evenly and keeps their new positions in the format.
    void zBounceTracks();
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

    // The plot margins, in twips, that resizing keeps; taken once the window
    // is shown and laid out (the chart itself may still be hidden).
    void zRecordMargins();
    // Lays the chart out for the window's size and shows it; from then on
    // resizing keeps the margins.
    void zShowChart();
    // Lets the window see the arrow keys before its controls do.
    void setKeyPreview(bool on) { m_keyPreview = on; }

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
    QPushButton *cmdTabular = nullptr;
    QPushButton *cmdMinMax = nullptr;
    QPushButton *cmdBlinks = nullptr;
    QPushButton *cmdOK = nullptr;

    // Set by each load.
    double chartStartTime = 0;
    int loadedDays = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stepCursor(int step, bool right);
    void zResize();
    void stpSV_HandlesMoved();
    void stpSV_ButtonEvent(int code);

    QLabel *m_panelCursor = nullptr;
    QToolButton *m_panelHelp = nullptr;
    QLabel *m_panelStatus = nullptr;
    QToolButton *m_panelHandles = nullptr;

    // Plot margins and handle height in twips, kept when the window is resized.
    double plotLeft = 0;
    double plotRight = 0;
    double plotTop = 0;
    double plotBottom = 0;
    double trackPitch = 0;
    bool m_chartShown = false;
    bool m_keyPreview = false;
    std::vector<strip::ChartPoint> m_block;  // one strip's samples, reused by every load
};
