#pragma once

// The configuration window: reads the unit's recording set-up, note, clock
// and identity, lets the user edit them and sends back the groups that
// changed. A changed field shows red text until it is sent.

#include "config/configexchange.h"
#include "workspace/unitwindow.h"

#include <QSet>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmConfig : public UnitWindow {
    Q_OBJECT
public:
    // `link` is the main window's link; the window talks to the unit through it.
    explicit frmConfig(ComHandler::Link &link, QWidget *parent = nullptr);

    // The read of the window's opening; run once the window is shown. When
    // the identity check holds the link, the read waits for it.
    void zLoad();

    // The field shows its change marker: red text, the unit holds something else.
    bool isMarked(const QWidget *field) const { return m_marked.contains(field); }
    bool milliampRanges() const { return mMilliampRanges; }

    QGroupBox *frmID;
    QLabel *lblID;
    QLineEdit *txtID;
    QPushButton *cmdSendID;
    QGroupBox *fraRecording;
    QLabel *lblType;
    QComboBox *cboType;
    QLabel *lblPeriod;
    QComboBox *cboPeriod;
    QCheckBox *chkPerMM;
    QCheckBox *chkVHarm;
    QCheckBox *chkIHarm;
    QLabel *lblDaysCaption;
    QLabel *lblDays;
    QGroupBox *fraVoltage;
    QLabel *lblConfig;
    QComboBox *cboConfig;
    QLabel *lblFreq;
    QComboBox *cboFreq;
    QGroupBox *fraCurrent;
    QLabel *lblRange;
    QComboBox *cboRange;
    QLabel *lblRatio;
    QLineEdit *txtRatio;
    QLabel *lblOffset;
    QLineEdit *txtOffset;
    QLabel *lblDegrees;
    QGroupBox *fraNote;
    QLabel *lblNote;
    QLineEdit *txtNote;
    QGroupBox *fraDate;
    QLabel *lblDate;
    QPushButton *cmdDate;
    QPushButton *cmdRead;
    QPushButton *cmdSend;
    QPushButton *cmdExit;
    QPushButton *cmdDummy;

signals:
    // Each read of the firmware version: whether the Meter entry is shown.
    void meterAvailable(bool shown);
    // The user chose to download the unit's days before a new recording
    // starts; sent once this window's exchange has let go of the link.
    void downloadWanted();

protected:

private:
    void zBuildControls();
    void zLayOut();
    void zConnectChanges();
    void zFillCombos();
    void zFillRange();

    void zGetParms();
    void zShowSetup(const config::SetupRead &read);
    void zShowConfiguration(const config::ConfigReading &read);
    // Says "Communications Error" or that the reply was damaged.
    void zSayReplyFault(config::ReplyFault fault);
    void zReplyDamaged();
    // The clock's label; says when the unit did not answer or its time is off.
    QString zClockLabel(const config::ClockRead &read);
    void zFiggerDays();
    void zMark(QWidget *field, bool changed);
    void zMarkAllBlack();
    bool fGroupChanged(std::initializer_list<const QWidget *> fields) const;
    void zFocusDummy();

    void zSend();
    // The numbers typed in the Current frame are numbers; otherwise the user
    // is told which box holds what.
    bool fTypedNumbersFit();
    // A new recording set-up makes the unit start a new recording: when it
    // holds days (its reply to the days held) the user chooses to download them first, send anyway or
    // cancel. True to send.
    bool fNewRecordingAgreed(const std::optional<QString> &daysHeld);
    // Sends them in one exchange, then shows the unit's set-up read back.
    void zSendSettings(const QList<config::Setting> &settings, const QStringList &heldBack);
    void cmdSendID_Click();
    void zSendID(const QString &identity);
    void zSetDate();

    bool mMilliampRanges = true;
    QSet<const QWidget *> m_marked;
};
