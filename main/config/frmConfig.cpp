/*
 * Builds the configuration window and drives its exchanges with the unit through the config
 * exchange functions. Each exchange lambda captures only m_link and copies of the values it sends,
 * and a callback shows its result in the widgets. A field the user changes is painted red and kept
 * in m_marked. Send then sends only the groups with a marked field, and a full read clears every
 * mark. Changing a recording choice re-figures the estimated days. Sending a new recording first
 * asks the unit how many days it holds and offers to download them.
 */
#include "frmConfig.h"

#include "config/choicelists.h"
#include "config/configcommands.h"
#include "config/configexchange.h"
#include "config/configreading.h"
#include "config/recordingdays.h"
#include "config/unitclock.h"
#include "link/ComHandler.h"
#include "workspace/linkmessages.h"

#include "clock.h"
#include "dialogs.h"
#include "numbertext.h"
#include "safepath.h"
#include "textfile.h"
#include "typednumber.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace ComHandler;

namespace {

// The text colour of a field changed since the last full read; zMark sets it on three palette
// roles so lists, boxes and line edits all show it.
const QColor kChangedColour(255, 0, 0);

// The buddy takes the focus when the caption's access key is pressed, so the & letter in each
// caption reaches its field.
QLabel *captionFor(QWidget *field, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setBuddy(field);
    return label;
}

}  // namespace

// The order matters: the combos are filled before the changes are connected, so filling them and
// clearing their choice neither marks a list red nor re-figures the days.
frmConfig::frmConfig(ComHandler::Link &link, QWidget *parent) : UnitWindow(link, parent)
{
    setWindowTitle(QStringLiteral("Configuration"));
    setObjectName(QStringLiteral("frmConfig"));
    zBuildControls();
    zLayOut();
    zFillCombos();
    zConnectChanges();
    zGreyWhileExchanging({cmdRead, cmdSend, cmdSendID, cmdDate});
}

void frmConfig::zBuildControls()
{
    // The menu bar of the main window owns Alt+C, M, R, H and X; the access
    // keys here use other letters.
    frmID = new QGroupBox(QStringLiteral("Unit ID"), this);
    txtID = new QLineEdit(frmID);
    lblID = captionFor(txtID, QStringLiteral("I&D"), frmID);
    cmdSendID = new QPushButton(QStringLiteral("Send &ID"), frmID);

    fraRecording = new QGroupBox(QStringLiteral("Recording"), this);
    cboType = new QComboBox(fraRecording);
    lblType = captionFor(cboType, QStringLiteral("T&ype"), fraRecording);
    cboPeriod = new QComboBox(fraRecording);
    lblPeriod = captionFor(cboPeriod, QStringLiteral("&Period"), fraRecording);
    chkPerMM = new QCheckBox(QStringLiteral("Peri&odic Min-Max"), fraRecording);
    chkVHarm = new QCheckBox(QStringLiteral("Voltage Harmonics"), fraRecording);
    chkIHarm = new QCheckBox(QStringLiteral("Current Harmonics"), fraRecording);
    // They show what the unit records and are never sent; the estimate
    // enables the current box for an overview with voltage harmonics.
    chkVHarm->setEnabled(false);
    chkIHarm->setEnabled(false);
    lblDaysCaption = new QLabel(QStringLiteral("Days"), fraRecording);
    lblDays = new QLabel(fraRecording);
    lblDays->setAccessibleDescription(QStringLiteral("Days of recording"));

    fraVoltage = new QGroupBox(QStringLiteral("Voltage"), this);
    cboConfig = new QComboBox(fraVoltage);
    lblConfig = captionFor(cboConfig, QStringLiteral("Ser&vice"), fraVoltage);
    cboFreq = new QComboBox(fraVoltage);
    lblFreq = captionFor(cboFreq, QStringLiteral("Fre&quency"), fraVoltage);

    fraCurrent = new QGroupBox(QStringLiteral("Current"), this);
    cboRange = new QComboBox(fraCurrent);
    lblRange = captionFor(cboRange, QStringLiteral("Ran&ge"), fraCurrent);
    txtRatio = new QLineEdit(fraCurrent);
    lblRatio = captionFor(txtRatio, QStringLiteral("CT R&atio"), fraCurrent);
    txtOffset = new QLineEdit(fraCurrent);
    lblOffset = captionFor(txtOffset, QStringLiteral("Phase O&ffset"), fraCurrent);
    lblDegrees = new QLabel(QStringLiteral("Degrees"), fraCurrent);

    fraNote = new QGroupBox(QStringLiteral("Internal Note"), this);
    txtNote = new QLineEdit(fraNote);
    lblNote = captionFor(txtNote, QStringLiteral("&Note"), fraNote);

    fraDate = new QGroupBox(QStringLiteral("Date - Time"), this);
    lblDate = new QLabel(fraDate);
    lblDate->setAccessibleDescription(QStringLiteral("Unit clock"));
    cmdDate = new QPushButton(QStringLiteral("Set from Comp&uter"), fraDate);

    cmdRead = new QPushButton(QStringLiteral("R&ead"), this);
    cmdSend = new QPushButton(QStringLiteral("&Send"), this);
    cmdExit = new QPushButton(QStringLiteral("Exi&t"), this);
    // Takes the focus after a choice, so the changed list shows its red text
    // unselected. It has no size, and Tab passes it by.
    cmdDummy = new QPushButton(this);
    cmdDummy->setObjectName(QStringLiteral("cmdDummy"));
    cmdDummy->setFixedSize(0, 0);
    cmdDummy->setFlat(true);
    cmdDummy->setFocusPolicy(Qt::NoFocus);
    cmdDummy->setAccessibleName(QStringLiteral("Choice taken"));

    // Every widget in this table gets an object name; the captions, frames other than frmID and
    // lblDaysCaption get none.
    const std::pair<QWidget *, const char *> names[] = {
        {frmID, "frmID"},       {txtID, "txtID"},         {cmdSendID, "cmdSendID"},   {cboType, "cboType"},
        {cboPeriod, "cboPeriod"}, {chkPerMM, "chkPerMM"}, {chkVHarm, "chkVHarm"},     {chkIHarm, "chkIHarm"},
        {lblDays, "lblDays"},   {cboConfig, "cboConfig"}, {cboFreq, "cboFreq"},       {cboRange, "cboRange"},
        {txtRatio, "txtRatio"}, {txtOffset, "txtOffset"}, {txtNote, "txtNote"},       {lblDate, "lblDate"},
        {cmdDate, "cmdDate"},   {cmdRead, "cmdRead"},     {cmdSend, "cmdSend"},       {cmdExit, "cmdExit"},
    };
    for (const auto &[widget, name] : names) widget->setObjectName(QString::fromLatin1(name));
}

void frmConfig::zLayOut()
{
    auto *id = new QHBoxLayout(frmID);
    id->addWidget(lblID);
    id->addWidget(txtID, 1);
    id->addWidget(cmdSendID);

    auto *recording = new QGridLayout(fraRecording);
    recording->addWidget(lblType, 0, 0);
    recording->addWidget(cboType, 0, 1);
    recording->addWidget(lblPeriod, 1, 0);
    recording->addWidget(cboPeriod, 1, 1);
    recording->addWidget(chkPerMM, 2, 0, 1, 2);
    recording->addWidget(chkVHarm, 3, 0, 1, 2);
    recording->addWidget(chkIHarm, 4, 0, 1, 2);
    recording->addWidget(lblDaysCaption, 5, 0);
    recording->addWidget(lblDays, 5, 1);
    // Only the field column stretches, so the captions keep their width.
    recording->setColumnStretch(1, 1);

    auto *voltage = new QGridLayout(fraVoltage);
    voltage->addWidget(lblConfig, 0, 0);
    voltage->addWidget(cboConfig, 0, 1);
    voltage->addWidget(lblFreq, 1, 0);
    voltage->addWidget(cboFreq, 1, 1);
    voltage->setColumnStretch(1, 1);

    auto *current = new QGridLayout(fraCurrent);
    current->addWidget(lblRange, 0, 0);
    current->addWidget(cboRange, 0, 1, 1, 2);
    current->addWidget(lblRatio, 1, 0);
    current->addWidget(txtRatio, 1, 1);
    current->addWidget(lblOffset, 2, 0);
    current->addWidget(txtOffset, 2, 1);
    current->addWidget(lblDegrees, 2, 2);
    current->setColumnStretch(1, 1);
    // The clamp ranges line up their scale factors with blanks.
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    cboRange->setFont(fixed);

    auto *note = new QHBoxLayout(fraNote);
    note->addWidget(lblNote);
    note->addWidget(txtNote, 1);

    auto *date = new QHBoxLayout(fraDate);
    date->addWidget(lblDate, 1);
    date->addWidget(cmdDate);

    // cmdDummy sits in the button row at zero size, so it can take the focus without being seen.
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdDummy);
    buttons->addStretch(1);
    buttons->addWidget(cmdRead);
    buttons->addWidget(cmdSend);
    buttons->addWidget(cmdExit);

    // Recording spans two rows on the left, beside Voltage above Current; ID, Note, Date and the
    // buttons span both columns.
    auto *layout = new QGridLayout(this);
    layout->addWidget(frmID, 0, 0, 1, 2);
    layout->addWidget(fraRecording, 1, 0, 2, 1);
    layout->addWidget(fraVoltage, 1, 1);
    layout->addWidget(fraCurrent, 2, 1);
    layout->addWidget(fraNote, 3, 0, 1, 2);
    layout->addWidget(fraDate, 4, 0, 1, 2);
    layout->addLayout(buttons, 5, 0, 1, 2);

    QWidget *const order[] = {txtID,    cmdSendID, cboType,  cboPeriod, chkPerMM, chkVHarm, chkIHarm, cboConfig, cboFreq,
                              cboRange, txtRatio,  txtOffset, txtNote,  cmdDate,  cmdRead,  cmdSend,  cmdExit};
    // Tab moves from each widget in the list to the next; cmdDummy is not in the list and takes no
    // focus.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmConfig::zConnectChanges()
{
    // A choice that changes what the unit records also changes the estimate;
    // a choice from a list hands the focus on, so the list shows its red text.
    const auto onChoice = [this](QComboBox *list, bool estimate) {
        // This also fires when zShowConfiguration sets a value it read, which marks that list too;
        // only a read that completes clears the marks again.
        connect(list, &QComboBox::currentIndexChanged, this, [this, list, estimate] {
            zMark(list, true);
            if (estimate) zFiggerDays();
            zFocusDummy();
        });
    };
    onChoice(cboType, true);
    onChoice(cboPeriod, true);
    onChoice(cboConfig, true);
    // Frequency and range do not change the estimate, so they pass false.
    onChoice(cboFreq, false);
    onChoice(cboRange, false);
    // A toggle from a read also re-figures the days, and that may enable or disable the boxes in
    // turn.
    for (QCheckBox *box : {chkPerMM, chkVHarm, chkIHarm})
        connect(box, &QCheckBox::toggled, this, [this, box] {
            zMark(box, true);
            zFiggerDays();
        });
    // Typing in a text field only marks it; none of them changes the estimate.
    for (QLineEdit *text : {txtRatio, txtOffset, txtNote, txtID})
        connect(text, &QLineEdit::textChanged, this, [this, text] { zMark(text, true); });

    connect(cmdRead, &QPushButton::clicked, this, [this] { zWhenLinkFree(QStringLiteral("read"), [this] { zGetParms(); }); });
    connect(cmdSend, &QPushButton::clicked, this, [this] { zWhenLinkFree(QStringLiteral("send"), [this] { zSend(); }); });
    // Send ID checks the identity in cmdSendID_Click before it waits for the link; the other
    // buttons wait for it first.
    connect(cmdSendID, &QPushButton::clicked, this, &frmConfig::cmdSendID_Click);
    connect(cmdDate, &QPushButton::clicked, this, [this] { zWhenLinkFree(QStringLiteral("clock"), [this] { zSetDate(); }); });
    connect(cmdExit, &QPushButton::clicked, this, &frmConfig::zCloseWindow);
}

void frmConfig::zFillCombos()
{
    // Only cboConfig is cleared before it is filled; the other lists are filled here and nowhere
    // else.
    cboConfig->clear();
    cboConfig->addItems(config::serviceTexts());
    cboFreq->addItems(config::frequencyTexts());
    cboType->addItems(config::typeTexts());
    cboPeriod->addItems(config::periodTexts());
    // Nothing is chosen until the unit has said what it holds.
    for (QComboBox *list : {cboConfig, cboFreq, cboType, cboPeriod}) list->setCurrentIndex(-1);
}

// The range texts depend on the kind of input, so the list is rebuilt on every read and has no
// choice until the read's index is set.
void frmConfig::zFillRange()
{
    cboRange->clear();
    cboRange->addItems(config::rangeTexts(mMilliampRanges));
    cboRange->setCurrentIndex(-1);
}

// m_marked is what Send checks for changes, and the palette is only its visible sign. Unmarking
// sets a default palette, not the one the field had before.
void frmConfig::zMark(QWidget *field, bool changed)
{
    if (changed) {
        m_marked.insert(field);
        QPalette palette = field->palette();
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
            palette.setColor(role, kChangedColour);
        field->setPalette(palette);
    } else {
        m_marked.remove(field);
        field->setPalette(QPalette());
    }
}

void frmConfig::zMarkAllBlack()
{
    // Every field that a change can mark, so after this nothing is marked.
    for (QWidget *field : std::initializer_list<QWidget *>{cboFreq, cboPeriod, cboRange, cboConfig, cboType, txtRatio,
                                                          txtOffset, txtNote, txtID, chkPerMM, chkVHarm, chkIHarm})
        zMark(field, false);
}

// True when any field of the group is marked; an empty list gives false.
bool frmConfig::fGroupChanged(std::initializer_list<const QWidget *> fields) const
{
    for (const QWidget *field : fields)
        if (isMarked(field)) return true;
    return false;
}

void frmConfig::zFocusDummy()
{
    cmdDummy->setFocus();
}

void frmConfig::zFiggerDays()
{
    // The estimate takes the list indexes as they stand, -1 where nothing is chosen, and takes
    // whether the periodic box is enabled as well as whether it is checked.
    config::RecordingChoice choice;
    choice.typeIndex = cboType->currentIndex();
    choice.serviceIndex = cboConfig->currentIndex();
    choice.periodIndex = cboPeriod->currentIndex();
    choice.periodicMinMaxEnabled = chkPerMM->isEnabled();
    choice.periodicMinMax = chkPerMM->isChecked();
    choice.voltageHarmonics = chkVHarm->isChecked();
    choice.currentHarmonics = chkIHarm->isChecked();
    const config::RecordingDays days = config::fFiggerDays(choice);
    // The estimate decides which option boxes can be used; zSend sends a disabled periodic box as
    // off, even when it is checked.
    chkPerMM->setEnabled(days.periodicMinMaxEnabled);
    chkVHarm->setEnabled(days.voltageHarmonicsEnabled);
    chkIHarm->setEnabled(days.currentHarmonicsEnabled);
    lblDays->setText(QString::number(days.days));
}

void frmConfig::zLoad()
{
    // The window's first read takes the same path as Read.
    zWhenLinkFree(QStringLiteral("read"), [this] { zGetParms(); });
}

void frmConfig::zGetParms()
{
    zOnLink([&link = m_link] { return config::fReadSetup(link); },
            [this](const config::SetupRead &read) { zShowSetup(read); });
}

void frmConfig::zShowSetup(const config::SetupRead &read)
{
    // When the program is ending, nothing is shown or said.
    if (read.fault == config::ReplyFault::Ended) return;
    // No set-up means the "rc" read failed: the widgets keep their values and only the fault is
    // reported.
    if (!read.configuration) {
        zSayReplyFault(read.fault);
        return;
    }
    // A set-up that parsed is shown even when "nt" failed after it; the marks are then not
    // cleared, so lists the read changed stay red.
    zShowConfiguration(*read.configuration);
    if (read.fault != config::ReplyFault::None) {
        zSayReplyFault(read.fault);
        return;
    }
    // Here fault is None, so the note and the clock were both read.
    txtNote->setText(*read.note);
    lblDate->setText(zClockLabel(*read.clock));
    if (read.identity) {
        txtID->setText(*read.identity);
        // The firmware version joins the title only when the unit gave its identity.
        frmID->setTitle(QStringLiteral("Unit ID - V ") + read.configuration->versionText);
    } else {
        txtID->setText(QStringLiteral("No Unit"));
        frmID->setTitle(QStringLiteral("Unit ID"));
    }
    // The focus leaves the lists before the marks are cleared, because setting the values above
    // marked them red.
    zFocusDummy();
    zMarkAllBlack();
}

void frmConfig::zShowConfiguration(const config::ConfigReading &read)
{
    // This must be set before the range list is refilled, because zFillRange builds its texts from
    // it.
    mMilliampRanges = read.milliampRanges;
    emit meterAvailable(read.meterShown);
    zFillRange();
    cboType->setCurrentIndex(read.typeIndex);
    cboPeriod->setCurrentIndex(read.periodIndex);
    cboConfig->setCurrentIndex(read.serviceIndex);
    cboRange->setCurrentIndex(read.rangeIndex);
    cboFreq->setCurrentIndex(read.frequencyIndex);
    txtRatio->setText(read.ratioText);
    txtOffset->setText(read.offsetText);
    // fOptionBoxes keeps the given state of any box the record size does not name, so the boxes go
    // in as they are shown. For example, "50" checks periodic min/max and leaves both harmonics
    // boxes as they were, while "30" clears all three.
    const config::OptionBoxes boxes = config::fOptionBoxes(
        read.recordBytes, {chkPerMM->isChecked(), chkVHarm->isChecked(), chkIHarm->isChecked()});
    chkPerMM->setChecked(boxes.periodicMinMax);
    chkVHarm->setChecked(boxes.voltageHarmonics);
    chkIHarm->setChecked(boxes.currentHarmonics);
}

void frmConfig::zSayReplyFault(config::ReplyFault fault)
{
    // Ended and None say nothing here.
    if (fault == config::ReplyFault::Unanswered) workspace::zSayCommError(nullptr);
    if (fault == config::ReplyFault::Damaged) zReplyDamaged();
}

void frmConfig::zReplyDamaged()
{
    dialogs::inform(this,
                    QStringLiteral("The unit's reply was damaged on the line.  The window keeps the values it showed "
                                   "before; press Read to read the unit again."),
                    QStringLiteral("Configuration"), dialogs::Icon::Warning);
}

QString frmConfig::zClockLabel(const config::ClockRead &read)
{
    // answered is false when the clock reply was short; a reply that is not a date and time gives
    // an empty label with no message.
    if (!read.answered) {
        workspace::zSayCommError(nullptr);
        return {};
    }
    if (!read.clock) return {};
    // The clock is compared with the computer's time when the result is shown.
    if (!config::fClockAccurate(*read.clock, platform::now()))
        dialogs::inform(this, QStringLiteral("Time in Zozizeroza is not accurate"), QString(), dialogs::Icon::Warning);
    return read.clock->label;
}

void frmConfig::zSend()
{
    // A list the unit's reply left without a choice would go to the unit as
    // -1: its group is held back and the user told which.
    QStringList heldBack;
    // goes gives false for an unchanged group. It also gives false for a changed group that holds
    // a list with index -1, and then adds the group's title to heldBack. Only lists are checked
    // here; the typed numbers are checked by fTypedNumbersFit.
    const auto goes = [&](const QGroupBox *frame, std::initializer_list<const QWidget *> fields) {
        if (!fGroupChanged(fields)) return false;
        for (const QWidget *field : fields) {
            const auto *list = qobject_cast<const QComboBox *>(field);
            if (list && list->currentIndex() < 0) {
                heldBack << frame->title();
                return false;
            }
        }
        return true;
    };
    const bool recording = goes(fraRecording, {cboPeriod, cboType, chkPerMM});
    const bool voltage = goes(fraVoltage, {cboConfig, cboFreq});
    const bool current = goes(fraCurrent, {cboRange, txtOffset, txtRatio});
    // Only the current group's typed numbers are checked; one that does not fit stops the whole
    // Send before anything goes.
    if (current && !fTypedNumbersFit()) return;
    // The commands carry the values shown when Send was pressed.
    QList<config::Setting> settings;
    // The period goes as its list text and the type as its index.
    if (recording)
        settings.append({config::fRecordCommand(cboType->currentIndex(), cboPeriod->currentText(),
                                                chkPerMM->isEnabled() && chkPerMM->isChecked()),
                         config::kSettingsSettleMs});
    if (voltage)
        settings.append({config::fVoltageCommand(cboConfig->currentIndex(), cboFreq->currentIndex()),
                         config::kSettingsSettleMs});
    if (current)
        settings.append({config::fCurrentCommand(cboRange->currentIndex(), txtRatio->text(), txtOffset->text(),
                                                 mMilliampRanges),
                         config::kSettingsSettleMs});
    // The note belongs to no group and uses the shorter settle time.
    if (isMarked(txtNote)) settings.append({config::fNoteCommand(txtNote->text()), config::kNoteSettleMs});
    // Only a recording setting needs the days check. Other settings go at once, and even an empty
    // list still reads the set-up back.
    if (!recording) {
        zSendSettings(settings, heldBack);
        return;
    }
    // The settings and held-back titles are copied into the callback, which sends them only after
    // the days reply is judged.
    zOnLink([&link = m_link] { return config::fReadDaysHeld(link); },
            [this, settings, heldBack](const std::optional<QString> &days) {
                if (fNewRecordingAgreed(days)) zSendSettings(settings, heldBack);
            });
}

void frmConfig::zSendSettings(const QList<config::Setting> &settings, const QStringList &heldBack)
{
    zOnLink(
        [&link = m_link, settings] { return config::fSendSettings(link, settings); },
        [this, heldBack](const config::SetupRead &read) {
            // The read-back shows what the unit now holds, and the held-back message follows it.
            zShowSetup(read);
            if (!heldBack.isEmpty())
                dialogs::inform(this,
                                QStringLiteral("The %1 settings were not sent: the unit's reply had left a list of "
                                               "them without a choice. Choose a value and press Send again.")
                                    .arg(heldBack.join(QStringLiteral(", "))),
                                QStringLiteral("Send"), dialogs::Icon::Warning);
        });
}

bool frmConfig::fTypedNumbersFit()
{
    // The caption, without its access-key &, names the field in the problem message.
    for (const auto &[box, caption] : {std::pair{txtRatio, lblRatio}, std::pair{txtOffset, lblOffset}}) {
        const conv::TypedNumber typed = conv::fTypedNumber(caption->text().remove(QLatin1Char('&')), box->text());
        if (!typed.value) {
            dialogs::inform(this, typed.problem, QStringLiteral("Send"), dialogs::Icon::Warning);
            return false;
        }
    }
    return true;
}

bool frmConfig::fNewRecordingAgreed(const std::optional<QString> &days)
{
    // A short reply stops the send with a link error.
    if (!days) {
        workspace::zSayCommError(nullptr);
        return false;
    }
    // A reply that is no number may hide days as well as none.
    const std::optional<double> held = conv::numberOnly(*days);
    // Only a reply that reads as the number 0 goes ahead without asking. For example, "0" sends at
    // once, while "3" or a reply that is not a number asks first.
    if (held && *held == 0) return true;
    const dialogs::Message question{
        QStringLiteral("The unit will start a new recording and its recorded days will no longer be available. "
                       "Download them first?"),
        QString(), dialogs::Icon::Warning, dialogs::Buttons::YesNoCancel,
        {QStringLiteral("Download"), QStringLiteral("Send anyway"), QStringLiteral("Cancel")}};
    // Yes, No and Cancel stand for Download, Send anyway and Cancel.
    switch (dialogs::show(this, question)) {
    case dialogs::Answer::No: return true;
    case dialogs::Answer::Yes:
        // The download window asks the unit for its days as it opens, once
        // this exchange has let go of the link.
        QTimer::singleShot(0, this, &frmConfig::downloadWanted);
        // Download cancels this send; nothing is sent until Send is pressed again.
        return false;
    // Cancel, or any other answer, sends nothing.
    default: return false;
    }
}

void frmConfig::cmdSendID_Click()
{
    // The identity names the unit's data folder from the next identity check on.
    const QString identity = txtID->text().trimmed();
    if (const auto problem = conv::nameProblem(identity)) {
        dialogs::inform(this,
                        QStringLiteral("The identity cannot name the unit's data folder: %1  The identity was not sent.")
                            .arg(*problem),
                        QStringLiteral("Send ID"), dialogs::Icon::Warning);
        return;
    }
    // This check comes after the folder-name rule, so when both apply, the name problem is the one
    // reported.
    if (!conv::isLatin1(identity)) {
        dialogs::inform(this,
                        QStringLiteral("The identity holds characters the unit cannot store: %1  The identity was not "
                                       "sent.")
                            .arg(identity),
                        QStringLiteral("Send ID"), dialogs::Icon::Warning);
        return;
    }
    // The checked identity is captured now, so typing after the click does not change what is
    // sent.
    zWhenLinkFree(QStringLiteral("identity"), [this, identity] { zSendID(identity); });
}

void frmConfig::zSendID(const QString &identity)
{
    zOnLink([&link = m_link, identity] { return config::fSendIdentity(link, identity); },
            [this](const std::optional<QString> &readBack) {
                // A unit that does not answer the read-back shows "No Unit"; either way the field
                // is unmarked.
                txtID->setText(readBack.value_or(QStringLiteral("No Unit")));
                zMark(txtID, false);
            });
}

void frmConfig::zSetDate()
{
    // The computer's time is captured when the exchange is set up, and that is the time the
    // command carries.
    zOnLink([&link = m_link, computer = platform::now()] { return config::fSetUnitClock(link, computer); },
            [this](const config::ClockRead &read) {
                // The label and any accuracy warning come from the clock as read back.
                lblDate->setText(zClockLabel(read));
                zFocusDummy();
            });
}
