#pragma once

// The harmonics window: every harmonic capture downloaded for any unit, one
// phase's voltage or current spectrum as a table, a bar chart and a waveform,
// the voltage spectrum beside the limits engineers check, or the phase's
// power; and the table as a text report beside the capture.

#include "capturelist.h"
#include "harmonicanalysis.h"
#include "workspace/subwindowform.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace harmonics {
class TwipPicture;
}

class frmHarmonics : public SubWindowForm {
    Q_OBJECT
public:
    explicit frmHarmonics(QWidget *parent = nullptr);

    // Opens the window in the main window's area that holds `within` (or on
    // its own when there is none), or brings the open one forward. With a
    // capture just downloaded, the window lists it and, 100 ms later,
    // analyses its phase A voltage.
    static frmHarmonics *zOpen(QWidget *within, const QString &handOverName = {}, const QString &handOverFolder = {});

    QChar modeLetter() const { return m_mode; }
    QChar phaseLetter() const { return m_phase; }

    QLabel *lblFiles;
    QComboBox *cboFiles;
    QGroupBox *fraPhase;
    QRadioButton *optA;
    QRadioButton *optB;
    QRadioButton *optC;
    QRadioButton *optN;
    QPushButton *cmdV;
    QPushButton *cmdI;
    QPushButton *cmdPower;
    QLabel *lblPhaseAngle;
    QComboBox *cboPhase;
    QLabel *lblPhaseOffset;
    QComboBox *cboPhOff;
    QPushButton *cmdPrint;
    QPushButton *cmdComtrade;
    QPushButton *cmdExit;
    QLabel *lblLocation;
    QLabel *lblConfig;
    QLabel *lblPhase;
    QLabel *lblDate;
    QLabel *lblTime;
    QLabel *lblTHD;
    QLabel *lblResults;
    QPlainTextEdit *rtbHarmonics;
    QLabel *lblLimits;
    QPlainTextEdit *txtLimits;
    harmonics::TwipPicture *picBar;
    harmonics::TwipPicture *picSine;
    QTimer *tmrNow;

private:
    void zStuffCombo();
    void tmrNow_Timer();
    // Voltage and power have no neutral: phase N becomes A and its option goes.
    void zLeaveNeutral();
    void cmdV_Click();
    void cmdI_Click();
    void cmdPower_Click();
    void zPhaseOption(QChar phase);
    void optN_Click();
    void cboFiles_Click();
    // The command of the current mode again: power, current, else voltage.
    void zRepeatCommand();
    // The selected list entry; false when the list is empty.
    bool fSelected(harmonics::CaptureEntry &entry) const;
    void zRunHarmonics(QChar mode, const harmonics::CaptureEntry &capture);
    void zRunPower(const harmonics::CaptureEntry &capture);
    // A capture that cannot be analysed: no result of another capture stays on show.
    void zCannotRead(const harmonics::CaptureEntry &capture, const QString &problem);
    void zShowSpectrum(const harmonics::HarmonicSpectrum &spectrum, bool voltage);
    void rtPrint(const QStringList &lines);
    void zPrint();

    QList<harmonics::CaptureEntry> m_entries;
    QChar m_phase = QLatin1Char('A');
    QChar m_mode;
    bool m_loaded = false;
    harmonics::CaptureEntry m_handOver;
    // The spectrum in the bars and the report: the last voltage or current analysis.
    harmonics::HarmonicSpectrum m_spectrum;
    harmonics::CaptureEntry m_analysed;
};
