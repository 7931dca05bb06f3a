#pragma once

// The calibration window: reads the unit's phase voltages and voltage
// factors, works out a phase's new factor from a reference meter's reading
// and keeps it within 0.9 to 1.1, or takes the factor typed in its box,
// which must lie within those limits, sends it and reads back what the unit
// took. A factor box shows red text from the
// user's first change until it is sent or read again.

#include "calibration.h"
#include "liveexchanges.h"
#include "livewindow.h"

#include <array>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmCalibration : public LiveWindow {
    Q_OBJECT
public:
    // `link` is the main window's link.
    explicit frmCalibration(ComHandler::Link &link, QWidget *parent = nullptr);

    // The read of the factors when the window opens; run once it is shown.
    void zLoad();

    bool isEdited(int phase) const { return m_edited[phase]; }

    QGroupBox *fraVoltages;
    std::array<QLabel *, 3> lblPhase;
    std::array<QLabel *, 3> lblCal;
    std::array<QLineEdit *, 3> txtFudge;
    std::array<QPushButton *, 3> cmdCal;
    QLabel *lblReference;
    QLineEdit *txtCal;
    QPushButton *cmdRead;
    QPushButton *cmdExit;

private:
    // The voltages and factors read, or "Communications Error" for each missing.
    void zShowReading(const live::CalibrationReading &reading);
    // The factors read, or "Communications Error" when the unit gave none.
    void zShowFactors(const std::optional<std::array<double, 3>> &factors);
    void zShow(int phase);
    void zCal(int phase);
    void zMarkEdited(int phase, bool edited);

    std::array<QString, 3> m_voltage;
    std::array<std::optional<double>, 3> m_factor;
    std::array<bool, 3> m_edited{};
};
