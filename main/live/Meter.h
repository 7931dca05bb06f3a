#pragma once

// The meter window: twelve displays of what the unit measures now, polled
// every two seconds. A reply that fails its checks is dropped without a
// message box; the displays keep the last good values, greyed, and the window
// says when that reading came. A line that is not a number shows as not
// available on its own display.

#include "livewindow.h"
#include "livereadings.h"

#include <array>

class QLabel;
class QTimer;

class Meter : public LiveWindow {
    Q_OBJECT
public:
    // `link` is the main window's link. The window polls from now on.
    explicit Meter(ComHandler::Link &link, QWidget *parent = nullptr);

    std::array<QLabel *, live::kMeterDisplays> segMeter;
    std::array<QLabel *, live::kMeterDisplays> lblMeter;  // the caption beside each display
    QLabel *segLag;
    QLabel *lblStatus;  // empty while the displays are up to date
    QTimer *tmrMeter;

private:
    void zStuffValues();
    void zShowMeter(const QStringList &lines);
    void zShowReading(const live::MeterReading &reading);
    // Greys the displays and says since when, or shows them live again.
    void zShowStale(bool stale);

    std::array<bool, live::kMeterDisplays> m_available{};
    std::optional<QTime> m_lastGoodReading;
};
