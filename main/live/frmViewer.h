#pragma once

// The realtime parameter viewer, the program's start-up window: the unit's
// phases, recording period and reset times, and its voltages, temperature
// and interruption count read every second. It opens once, at launch.
// Nobody asked it to read, so a unit that does not answer is told in its own
// status line, not in a message box, and it keeps trying: the settings too,
// until they come, since the C voltage of a delta service depends on them.

#include "livewindow.h"
#include "liveexchanges.h"
#include "livereadings.h"

class QLabel;
class QTableWidget;
class QTimer;

class frmViewer : public LiveWindow {
    Q_OBJECT
public:
    // `link` is the main window's link.
    explicit frmViewer(ComHandler::Link &link, QWidget *parent = nullptr);

    // Fills both grids, then reads every second; run once the window is shown.
    void zStart();

    // The text of a grid's value cell, by its row caption.
    QString settingValue(const QString &caption) const;
    QString realtimeValue(const QString &caption) const;

    QLabel *lblSettings;
    QTableWidget *fxgSettings;
    QLabel *lblRealtime;
    QTableWidget *fxgRealtime;
    QLabel *lblStatus;  // empty while the unit answers
    QTimer *tmrUpdate;

private:
    void zMakeSettingsGrid();
    void zMakeRealTimeGrid();
    // One read: the settings not read yet, then the real-time grid.
    void zUpdate();
    // Fills what came and says how the unit answered.
    void zShowPoll(const live::ViewerPoll &poll);
    void zSetValue(QTableWidget *grid, int row, const QString &text);

    bool m_settingsRead = false;  // phases and period
    bool m_stampsRead = false;    // the three reset times
};
