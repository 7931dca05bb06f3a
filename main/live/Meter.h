#pragma once

// The meter window: twelve displays of what the unit measures now, polled
// every two seconds. A reply that fails its checks is dropped without a word
// and the displays keep the last good values.

#include "livewindow.h"
#include "livereadings.h"

#include <array>

class QLabel;
class QTimer;

class Meter : public LiveWindow {
    Q_OBJECT
public:
    // `port` is the main window's line. The window polls from now on.
    explicit Meter(platform::SerialLine &port, QWidget *parent = nullptr);

    std::array<QLabel *, live::kMeterDisplays> segMeter;
    std::array<QLabel *, live::kMeterDisplays> lblMeter;  // the caption beside each display
    QLabel *segLag;
    QTimer *tmrMeter;

private:
    void zStuffValues();
};
