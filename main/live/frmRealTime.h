#pragma once

// The real-time parameters window: the unit's own page of 35 lines, in a
// fixed-pitch font, read 100 ms after the window opens and every two seconds
// after that. The page changes only when a whole page has arrived.

#include "livewindow.h"

class QLabel;
class QTimer;

class frmRealTime : public LiveWindow {
    Q_OBJECT
public:
    // `link` is the main window's link. The window polls from now on.
    explicit frmRealTime(ComHandler::Link &link, QWidget *parent = nullptr);

    QLabel *lblPage;
    QTimer *tmrReal;

private:
    void zGetValues();
};
