#pragma once

// The realtime parameter viewer, the program's start-up window: the unit's
// phases, recording period and reset times, and its voltages, temperature
// and interruption count read every second. It opens once, at launch.

#include "livewindow.h"

class QLabel;
class QTableWidget;
class QTimer;

class frmViewer : public LiveWindow {
    Q_OBJECT
public:
    // `port` is the main window's line.
    explicit frmViewer(platform::SerialLine &port, QWidget *parent = nullptr);

    // Fills both grids once, then reads the real-time grid every second; run
    // once the window is shown.
    void zStart();

    // The text of a grid's value cell, by its row caption.
    QString settingValue(const QString &caption) const;
    QString realtimeValue(const QString &caption) const;

    QLabel *lblSettings;
    QTableWidget *fxgSettings;
    QLabel *lblRealtime;
    QTableWidget *fxgRealtime;
    QTimer *tmrUpdate;

private:
    void zMakeSettingsGrid();
    void zMakeRealTimeGrid();
    void zFillSettingsGrid();
    void zFillRealTimeGrid();
    void zSetValue(QTableWidget *grid, int row, const QString &text);
};
