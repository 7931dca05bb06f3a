// The configuration window against a scripted unit: the read and each of its
// failures, the change markers and what "Send" sends, the identity and the
// clock, and the window's turns on the link.

#include "config/choicelists.h"
#include "config/frmConfig.h"
#include "workspace/mdiZozizeroza.h"

#include "eventwait.h"
#include "offsetclock.h"
#include "scripteddialogs.h"
#include "windowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>

using namespace ComHandler;
using S = ScriptedLine;

namespace {

// Each full scripted reply ends with this prompt after its lines, each line ended by a carriage
// return. Replies that leave it out stand for answers cut short on the line.
const QByteArray kPrompt = "Enter Command>";
// The colour of a changed field. Tests compare a field's Text colour (boxes) or ButtonText colour
// (lists) with it, alongside isMarked.
const QColor kRed(255, 0, 0);

// What the scripted unit holds. Its clock shows the computer's time of the
// fixture, 7 March 2010 at 14:05:09.
struct Unit {
    // Type, record bytes, period, -, -, service, ratio, range, frequency, offset, firmware.
    QList<QByteArray> config = {"0", "50", "15", "3", "0", "2", "20", "3", "0", "0", "3.35"};
    // Read back by nt and shown in txtNote. Tests change it to tell a kept value from a freshly
    // read one.
    QByteArray note = "Feeder 3";
    // Date and time come without leading zeros, as the unit sends them. The window pads them,
    // showing "03/07/10 at 14:05:09".
    QByteArray date = "3/7/10";
    QByteArray time = "14:5:9";
    QByteArray identity = "A12";
    // The answer to ld. "0" lets a Send of the recording group go straight on, while "1" or "5"
    // make the window ask kNewRecording before rp goes.
    QByteArray daysHeld = "0";

    // Registers one reply for each command the window uses. Tests call on() after this to swap in
    // a single damaged or empty reply for one step.
    void answerOn(ScriptedLine &line) const
    {
        QByteArray rc;
        // The rc reply carries the config lines in order, so removing or changing an entry of
        // config shifts or damages exactly that line of the reply.
        for (const QByteArray &l : config) rc += l + "\r";
        line.on("rc", {S::bytes(rc + kPrompt)});
        line.on("nt", {S::bytes(note + "\r" + kPrompt)});
        // The clock comes as two lines, date and then time, before the prompt.
        line.on("cr", {S::bytes(date + "\r" + time + "\r" + kPrompt)});
        line.on("id", {S::bytes(identity + "\r" + kPrompt)});
        line.on("ld", {S::bytes(daysHeld + "\r" + kPrompt)});
    }
};

// The configuration and the note are each read twice: a reply is taken only
// when both agree.
const QStringList kRead = {"rc", "rc", "nt", "nt", "cr", "id"};
// Shown as a warning when the two reads of rc or nt disagree, or when both hold a value the unit
// cannot hold.
const QString kDamaged = "The unit's reply was damaged on the line.  The window keeps the values it showed before; "
                         "press Read to read the unit again.";
// Asked before rp goes whenever ld reports days held, with Download, Send anyway and Cancel as its
// buttons.
const QString kNewRecording = "The unit will start a new recording and its recorded days will no longer be "
                              "available. Download them first?";

class ConfigWindow : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Cleared so that a read visibly sets link.firmwareVersion from the firmware line of the
        // reply.
        link.firmwareVersion = 0.0;
        // Every window exchange needs the port open. If it cannot be opened, the test stops here.
        ASSERT_TRUE(zOpenPort(link, "Com1:"));
    }

    // The window, read once from `unit`; the commands of that read forgotten.
    std::unique_ptr<frmConfig> open(const Unit &unit = {})
    {
        // The unit's replies go on the line before the window exists, because zLoad below starts
        // the read at once.
        unit.answerOn(line);
        // Commands left over from earlier cases of a loop are dropped, so the check below sees
        // only this read.
        line.commands.clear();
        auto window = std::make_unique<frmConfig>(link);
        window->show();
        window->zLoad();
        waitForExchange(window);
        // A full read is rc and nt twice each, then cr and id. No ld is sent on a read.
        EXPECT_EQ(line.commands, kRead);
        // Cleared again so that each test sees only the commands caused by what it does next.
        line.commands.clear();
        return window;
    }

    // The twelve editable fields whose marker and colour the tests check; cmdDummy and the labels
    // are left out.
    static QList<QWidget *> fields(const frmConfig &w)
    {
        return {w.cboFreq,  w.cboPeriod, w.cboRange, w.cboConfig, w.cboType,  w.txtRatio,
                w.txtOffset, w.txtNote,  w.txtID,    w.chkPerMM,  w.chkVHarm, w.chkIHarm};
    }
    static QStringList marked(const frmConfig &w)
    {
        // Names are collected in the order of fields(), and tests compare whole lists with an
        // expected order, so reordering fields() changes those expectations.
        QStringList names;
        for (QWidget *f : fields(w))
            if (w.isMarked(f)) names << f->objectName();
        return names;
    }
    static QStringList items(const QComboBox *list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
        return texts;
    }

    // The computer's clock for the whole fixture is 14:05:09 on 7 March 2010, the second argument
    // being that time in seconds (50709). It is the moment Unit's date and time show, so a default
    // read raises no clock warning.
    OffsetClock clock{0, 14 * 3600 + 5 * 60 + 9, QDate(2010, 3, 7)};
};

}  // namespace

TEST_F(ConfigWindow, ReadShowsEverythingTheUnitHoldsInBlack)
{
    Unit unit;
    unit.answerOn(line);
    frmConfig w(link);
    QList<bool> meter;
    // Collects every meterAvailable emission. One read must emit exactly once, with true for
    // firmware 3.35.
    QObject::connect(&w, &frmConfig::meterAvailable, [&](bool shown) { meter << shown; });
    w.show();
    w.zLoad();
    waitForExchange(w);

    EXPECT_EQ(line.commands, kRead);
    EXPECT_EQ(w.cboType->currentText(), "Overview");
    EXPECT_EQ(w.cboPeriod->currentText(), "15 Minute");
    EXPECT_EQ(w.cboConfig->currentText(), "120 / 208 Y");
    EXPECT_EQ(w.cboFreq->currentText(), "60 Hz");
    EXPECT_EQ(w.cboRange->currentText(), "0-150A    10mV/A");  // 3.35 takes clamps
    EXPECT_EQ(w.txtRatio->text(), "20");
    EXPECT_EQ(w.txtOffset->text(), "0");
    EXPECT_TRUE(w.chkPerMM->isChecked());
    EXPECT_FALSE(w.chkVHarm->isChecked());
    EXPECT_FALSE(w.chkIHarm->isChecked());
    EXPECT_EQ(w.lblDays->text(), "40");  // 50-byte records every 15 minutes
    EXPECT_EQ(w.txtNote->text(), "Feeder 3");
    EXPECT_EQ(w.lblDate->text(), "03/07/10 at 14:05:09");
    EXPECT_EQ(w.txtID->text(), "A12");
    EXPECT_EQ(w.frmID->title(), "Unit ID - V 3.35");
    // The read copies the firmware line into the shared link, so windows opened later see it.
    EXPECT_FLOAT_EQ(link.firmwareVersion, 3.35f);
    EXPECT_EQ(meter, QList<bool>{true});
    // A read is not an edit: no field may be marked or red once the unit's values are shown.
    EXPECT_TRUE(marked(w).isEmpty());
    for (QWidget *f : fields(w)) EXPECT_NE(f->palette().color(QPalette::Text), kRed) << f->objectName().toStdString();
    // The focus is parked on cmdDummy, the zero-size button that takes no focus, as checked at the
    // end.
    EXPECT_EQ(w.focusWidget(), w.cmdDummy);
    EXPECT_FALSE(link.busy);

    // Every caption and list as the unit's users know them.
    EXPECT_EQ(w.windowTitle(), "Configuration");
    const std::pair<QString, QString> captions[] = {
        {w.fraRecording->title(), "Recording"}, {w.fraVoltage->title(), "Voltage"},
        {w.fraCurrent->title(), "Current"},     {w.fraNote->title(), "Internal Note"},
        {w.fraDate->title(), "Date - Time"},    {w.cmdSendID->text(), "Send ID"},
        {w.chkPerMM->text(), "Periodic Min-Max"}, {w.chkVHarm->text(), "Voltage Harmonics"},
        {w.chkIHarm->text(), "Current Harmonics"}, {w.lblDaysCaption->text(), "Days"},
        {w.lblRatio->text(), "CT Ratio"},       {w.lblOffset->text(), "Phase Offset"},
        {w.lblDegrees->text(), "Degrees"},      {w.cmdDate->text(), "Set from Computer"},
        {w.cmdRead->text(), "Read"},            {w.cmdSend->text(), "Send"},
        {w.cmdExit->text(), "Exit"},
    };
    // Ampersands are removed before comparing, so mnemonic markers may sit anywhere in a caption.
    for (const auto &[shown, caption] : captions) EXPECT_EQ(QString(shown).remove('&'), caption);
    EXPECT_EQ(items(w.cboType), config::typeTexts());
    EXPECT_EQ(items(w.cboPeriod), config::periodTexts());
    EXPECT_EQ(items(w.cboConfig), config::serviceTexts());
    EXPECT_EQ(items(w.cboFreq), config::frequencyTexts());
    EXPECT_EQ(items(w.cboRange), config::rangeTexts(false));
    // With these 50-byte records, only the min/max box can be changed after the read.
    EXPECT_FALSE(w.chkVHarm->isEnabled());
    EXPECT_FALSE(w.chkIHarm->isEnabled());
    EXPECT_TRUE(w.chkPerMM->isEnabled());
    // Each box and list is announced by its caption; the focus sink is not seen.
    for (QWidget *f : QList<QWidget *>{w.txtID, w.cboType, w.cboPeriod, w.cboConfig, w.cboFreq, w.cboRange,
                                       w.txtRatio, w.txtOffset, w.txtNote}) {
        bool hasCaption = false;
        // A field counts as captioned when any label in the window has it as its buddy.
        for (QLabel *label : w.findChildren<QLabel *>()) hasCaption |= label->buddy() == f;
        EXPECT_TRUE(hasCaption) << f->objectName().toStdString();
    }
    EXPECT_EQ(w.cmdDummy->size(), QSize(0, 0));
    EXPECT_EQ(w.cmdDummy->focusPolicy(), Qt::NoFocus);
}

TEST_F(ConfigWindow, MenuOpensItAtTheTopLeftAndEachReadShowsOrHidesMeter)
{
    // The main window's menu opens the configuration window in its own area, and the test reads
    // the actions by object name as spelled.
    mdiZozizeroza main(line, {});
    main.show();
    auto *meter = main.findChild<QAction *>("mnuMeter");
    EXPECT_TRUE(meter->isVisible());
    Unit unit;
    // Firmware 3.3 with a stored ratio of 20: the window must show 2000 and the milliamp range
    // texts.
    unit.config[10] = "3.3";
    unit.config[6] = "20";
    unit.answerOn(line);
    main.findChild<QAction *>("mnuConficuration")->trigger();
    ASSERT_EQ(main.mdiArea()->subWindowList().size(), 1);
    QMdiSubWindow *frame = main.mdiArea()->subWindowList()[0];
    auto *form = qobject_cast<frmConfig *>(frame->widget());
    ASSERT_NE(form, nullptr);
    waitForExchange(form);
    // The subwindow is placed at the area's top-left corner.
    EXPECT_EQ(frame->pos(), QPoint(0, 0));
    // Hidden after a milliamp-firmware read, visible again after the 3.35 read below: each read
    // decides afresh.
    EXPECT_FALSE(meter->isVisible());
    EXPECT_TRUE(form->milliampRanges());
    EXPECT_EQ(form->txtRatio->text(), "2000");
    EXPECT_EQ(items(form->cboRange), config::rangeTexts(true));

    unit.config[10] = "3.35";
    unit.answerOn(line);
    form->cmdRead->click();
    waitForExchange(form);
    EXPECT_TRUE(meter->isVisible());
    EXPECT_EQ(form->txtRatio->text(), "20");
    EXPECT_EQ(items(form->cboRange), config::rangeTexts(false));

    main.findChild<QAction *>("mnuConficuration")->trigger();  // brought forward, not opened twice
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 1);
}

TEST_F(ConfigWindow, AFailingStepOfTheReadIsSkippedAsTheUnitUsersExpect)
{
    auto w = open();
    {
        // An incomplete configuration changes nothing.
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Communications Error");
        // An rc reply of only three lines, which is too few to read.
        line.on("rc", {S::bytes("1\r18\r15\r" + kPrompt)});
        w->cmdRead->click();
        waitForExchange(w);
        // The incomplete first rc stops the read at once: no second rc, no nt, and nothing shown
        // changes.
        EXPECT_EQ(line.commands, QStringList{"rc"});
        EXPECT_EQ(w->cboType->currentText(), "Overview");
        EXPECT_TRUE(marked(*w).isEmpty());
        EXPECT_FALSE(link.busy);
    }
    {
        // No note: the configuration read so far stays, red where it changed;
        // neither the clock nor the identity is asked for.
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Communications Error");
        Unit unit;
        // Only the frequency differs from what the window shows, so it is the field expected to
        // turn red.
        unit.config[8] = "1";
        unit.answerOn(line);
        // nt gets no reply at all, so the read ends after one nt and neither cr nor id is sent.
        line.on("nt", {});
        line.commands.clear();
        w->cmdRead->click();
        waitForExchange(w);
        EXPECT_EQ(line.commands, (QStringList{"rc", "rc", "nt"}));
        EXPECT_EQ(w->cboFreq->currentText(), "50 Hz");
        // The range list is filled afresh by every read.
        EXPECT_EQ(marked(*w), (QStringList{"cboFreq", "cboRange"}));
        // A list shows its marker in the ButtonText colour rather than Text.
        EXPECT_EQ(w->cboFreq->palette().color(QPalette::ButtonText), kRed);
    }
    {
        // A clock reply cut short: the label empties and the read goes on.
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Communications Error");
        Unit unit;
        unit.identity = "B7";
        unit.answerOn(line);
        // The clock reply holds the date line only, with no time line and no prompt.
        line.on("cr", {S::bytes("3/7/10\r")});
        w->cmdRead->click();
        waitForExchange(w);
        EXPECT_EQ(w->lblDate->text(), "");
        // The read goes on past the failed clock to the identity, which shows the new value.
        EXPECT_EQ(w->txtID->text(), "B7");
        EXPECT_TRUE(marked(*w).isEmpty());
    }
    {
        // A clock without its separators, and no identity: no message.
        Unit unit;
        unit.date = "3-7-10";
        unit.answerOn(line);
        // id answers with the prompt alone: the box shows "No Unit" and the frame title loses its
        // version.
        line.on("id", {S::bytes(kPrompt)});
        w->cmdRead->click();
        waitForExchange(w);
        EXPECT_EQ(w->lblDate->text(), "");
        EXPECT_EQ(w->txtID->text(), "No Unit");
        EXPECT_EQ(w->frmID->title(), "Unit ID");
    }
}

TEST_F(ConfigWindow, TheOptionBoxesAcrossReads)
{
    auto w = open();
    Unit unit;
    // fOptionBoxes keeps boxes the record size does not name, so the min/max box checked by the
    // earlier 50 read stays checked.
    unit.config[1] = "48";  // after a read of 50
    unit.answerOn(line);
    w->cmdRead->click();
    waitForExchange(w);
    EXPECT_TRUE(w->chkPerMM->isChecked());
    EXPECT_TRUE(w->chkVHarm->isChecked());
    EXPECT_TRUE(w->chkIHarm->isChecked());
    EXPECT_TRUE(w->chkIHarm->isEnabled());  // an overview with voltage harmonics
    EXPECT_EQ(w->lblDays->text(), "32");    // 26 + 24 + 12 bytes every 15 minutes
}

// A reply read over a damaged line is not shown: the two reads differ, or
// both hold a value the unit cannot hold. The window keeps what it showed,
// and a Send of another field of the group sends those values, not the
// damaged ones.
TEST_F(ConfigWindow, ADamagedReplyIsRefusedAndTheWindowKeepsItsValues)
{
    // Builds a full rc reply from config lines, each ended by a carriage return, then the prompt.
    const auto configReply = [](const QList<QByteArray> &lines) {
        QByteArray rc;
        for (const QByteArray &l : lines) rc += l + "\r";
        return QList<S::Step>{S::bytes(rc + kPrompt)};
    };
    const QList<QByteArray> good = Unit().config;
    QList<QByteArray> firmwareLostADigit = good;  // 3.3 takes milliamps: the stored 20 shows as 2000
    firmwareLostADigit[10] = "3.3";
    QList<QByteArray> ratioGainedADigit = good;
    ratioGainedADigit[6] = "200";
    QList<QByteArray> noSuchService = good;
    noSuchService[5] = "12";
    QList<QByteArray> shifted = good;  // the offset line lost: the firmware in its place
    shifted.removeAt(9);
    shifted << "0";
    const QList<S::Step> note = {S::bytes("Feeder 3\r" + kPrompt)};
    // rc and nt hold the replies given in turn to each read. A case with one entry answers both
    // reads with it, so both are damaged alike.
    const struct {
        const char *name;
        QList<QList<S::Step>> rc;
        QList<QList<S::Step>> nt;
        QStringList sent;
    } cases[] = {
        {"the firmware lost a digit in the first read", {configReply(firmwareLostADigit), configReply(good)}, {note},
         {"rc", "rc"}},
        {"the ratio gained a digit in the second read", {configReply(good), configReply(ratioGainedADigit)}, {note},
         {"rc", "rc"}},
        {"both reads name no such service", {configReply(noSuchService)}, {note}, {"rc", "rc"}},
        {"both reads shifted by a lost line", {configReply(shifted)}, {note}, {"rc", "rc"}},
        {"the note lost a letter", {configReply(good)}, {{S::bytes("Feder 3\r" + kPrompt)}, note},
         {"rc", "rc", "nt", "nt"}},
    };
    for (const auto &c : cases) {
        Unit unit;
        unit.note = "Feeder 4";  // the note the window shows before
        auto w = open(unit);
        // Installed after open(), so the first read of each case was clean and showed Feeder 4 and
        // the default configuration.
        line.onEach("rc", c.rc);
        line.onEach("nt", c.nt);
        {
            ScriptedDialogs dialogs;
            dialogs.expectMessage(kDamaged);
            w->cmdRead->click();
            waitForExchange(w);
            // The icon is checked outside the scope, once the dialog recorder has collected the
            // message.
            EXPECT_EQ(dialogs.messages().value(0).icon, dialogs::Icon::Warning) << c.name;
        }
        // The read stops after the pair that failed: no cr or id follows, and the note is asked
        // only when rc passed.
        EXPECT_EQ(line.commands, c.sent) << c.name;
        EXPECT_EQ(w->txtRatio->text(), "20") << c.name;
        EXPECT_EQ(w->txtOffset->text(), "0") << c.name;
        EXPECT_EQ(w->cboConfig->currentText(), "120 / 208 Y") << c.name;
        EXPECT_EQ(w->cboRange->currentText(), "0-150A    10mV/A") << c.name;
        EXPECT_EQ(w->txtNote->text(), "Feeder 4") << c.name;
        // The refused reply leaves no marker behind, since nothing was changed by the user.
        EXPECT_FALSE(w->isMarked(w->txtNote)) << c.name;
        EXPECT_FALSE(link.busy) << c.name;

        // The offset changed: the ratio goes as the window showed it.
        unit.answerOn(line);
        // 3 and 20 are the range index and stored ratio the window kept from its first read, so
        // nothing from the damaged reply reaches the command.
        line.on("cc 3,20,-1", {S::bytes(kPrompt)});
        line.commands.clear();
        w->txtOffset->setText("-1");
        w->cmdSend->click();
        waitForExchange(w);
        // Every Send is followed by a full read-back, hence kRead after the sent commands.
        EXPECT_EQ(line.commands, QStringList{"cc 3,20,-1"} + kRead) << c.name;
    }
}

// A first read that failed leaves the lists without a choice; a group with
// such a list is then held back rather than sent as -1, the other groups go,
// and the user is told which was not sent.
TEST_F(ConfigWindow, SendHoldsBackAGroupWhoseListTheReplyLeftWithoutAChoice)
{
    Unit unit;
    unit.answerOn(line);
    // This rc reply is cut short, so the very first read fails and the lists are never filled with
    // a choice.
    line.on("rc", {S::bytes("1\r18\r15\r" + kPrompt)});
    frmConfig w(link);
    w.show();
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Communications Error");
        w.zLoad();
        waitForExchange(w);
    }
    // The service list has no choice (-1) after the failed read, and it belongs to the voltage
    // group.
    ASSERT_EQ(w.cboConfig->currentIndex(), -1);
    unit.answerOn(line);
    line.commands.clear();
    // Changing the frequency marks the voltage group, which cannot be sent without a service
    // choice.
    w.cboFreq->setCurrentIndex(1);
    w.txtNote->setText("N");
    line.on("nt N", {S::bytes(kPrompt)});
    ScriptedDialogs dialogs;
    dialogs.expectMessage("The Voltage settings were not sent: the unit's reply had left a list of them without a "
                          "choice. Choose a value and press Send again.");
    w.cmdSend->click();
    waitForExchange(w);
    // Only the note group goes, followed by the read-back; the voltage group is held back.
    EXPECT_EQ(line.commands, QStringList{"nt N"} + kRead);
    // Exactly one message, the one naming the held-back group.
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_FALSE(link.busy);
}

TEST_F(ConfigWindow, ClockMoreThanTwoMinutesOffIsReportedOnce)
{
    const struct {
        QByteArray time;
        bool warned;
    } cases[] = {{"14:6:39", false}, {"14:3:39", false}, {"14:8:9", true}, {"14:2:9", true}};
    for (const auto &c : cases) {
        Unit unit;
        unit.time = c.time;
        ScriptedDialogs dialogs;
        if (c.warned) dialogs.expectMessage("Time in Zozizeroza is not accurate");
        // Opening reads cr, which is where the clock is compared with the computer's.
        open(unit);
        if (c.warned) {
            EXPECT_EQ(dialogs.messages().value(0).icon, dialogs::Icon::Warning);
        }
    }
}

TEST_F(ConfigWindow, ChangesTurnRedAndSendSendsOnlyTheirGroupsThenReadsBack)
{
    struct Case {
        const char *name;
        QList<QByteArray> config;  // what the unit holds first
        std::function<void(frmConfig &)> edit;
        QStringList sent;
    };
    QList<QByteArray> milliamps = Unit().config;
    milliamps[10] = "3.3";
    milliamps[6] = "15";  // shown as 1500
    // A stored record size of 36 checks min/max and voltage harmonics, which makes the current
    // harmonics box usable for the case that ticks it.
    QList<QByteArray> voltageHarmonics = Unit().config;
    voltageHarmonics[1] = "36";
    // Longer than 48 characters, so the note sent is its first 48.
    const QString note60 = "Transformer T4 north side, panel B, breaker 17 - and the rest";
    // rp goes only after ld has reported the days held (0 here, so no question). Groups go in the
    // order rp, vc, cc, nt whatever the order of the edits, and a current harmonics tick marks the
    // window yet sends nothing.
    const Case cases[] = {
        {"frequency only", Unit().config, [](frmConfig &w) { w.cboFreq->setCurrentIndex(1); }, {"vc 2,1"}},
        {"period, the unit holding no days", Unit().config, [](frmConfig &w) { w.cboPeriod->setCurrentIndex(0); },
         {"ld", "rp 0,1,3"}},
        {"min/max", Unit().config, [](frmConfig &w) { w.chkPerMM->setChecked(false); }, {"ld", "rp 0,15,0"}},
        {"ratio with milliamp ranges", milliamps, [](frmConfig &w) { w.txtRatio->setText("2000"); }, {"cc 3,20,0"}},
        {"offset as typed", Unit().config, [](frmConfig &w) { w.txtOffset->setText("-2.5"); }, {"cc 3,20,-2.5"}},
        {"note cut to 48", Unit().config, [&](frmConfig &w) { w.txtNote->setText(note60); },
         {"nt " + note60.left(48)}},
        {"current harmonics are never sent", voltageHarmonics, [](frmConfig &w) { w.chkIHarm->setChecked(true); }, {}},
        {"several groups, in order", Unit().config,
         [](frmConfig &w) {
             w.txtNote->setText("N");
             w.cboRange->setCurrentIndex(5);
             w.cboConfig->setCurrentIndex(6);
             w.cboType->setCurrentIndex(2);
         },
         {"ld", "rp 2,15,3", "vc 6,0", "cc 5,20,0", "nt N"}},
    };
    for (const Case &c : cases) {
        Unit unit;
        unit.config = c.config;
        auto w = open(unit);
        c.edit(*w);
        // Each edit must mark something, or the Send below would prove nothing.
        EXPECT_FALSE(marked(*w).isEmpty()) << c.name;
        for (const QString &command : c.sent)
            if (command != "ld") line.on(command.toLatin1(), {S::bytes(kPrompt)});
        w->cmdSend->click();
        waitForExchange(w);
        EXPECT_EQ(line.commands, c.sent + kRead) << c.name;
        // After the read-back, the window shows the unit's values again, so every marker is
        // cleared.
        EXPECT_TRUE(marked(*w).isEmpty()) << c.name;
        EXPECT_FALSE(link.busy) << c.name;
    }
}

TEST_F(ConfigWindow, EachChangeHandlerMarksAndTheChoicesMoveTheFocusAndTheEstimate)
{
    Unit unit;
    // A record size of 36 checks min/max and voltage harmonics, which gives the starting estimate
    // of 77 days.
    unit.config[1] = "36";
    auto w = open(unit);
    ASSERT_EQ(w->lblDays->text(), "77");
    w->txtNote->setFocus();
    // Choosing a period from a list moves the focus to cmdDummy and recomputes the days at once.
    w->cboPeriod->setCurrentIndex(2);
    EXPECT_EQ(w->focusWidget(), w->cmdDummy);
    EXPECT_EQ(w->lblDays->text(), "25");
    EXPECT_EQ(w->cboPeriod->palette().color(QPalette::ButtonText), kRed);
    w->txtNote->setFocus();
    // A check box also recomputes the estimate but leaves the focus where it was.
    w->chkIHarm->setChecked(true);
    EXPECT_EQ(w->focusWidget(), w->txtNote);  // a box keeps the focus
    EXPECT_EQ(w->lblDays->text(), "17");
    // Changing the type disables the current harmonics box.
    w->cboType->setCurrentIndex(1);
    EXPECT_FALSE(w->chkIHarm->isEnabled());
    EXPECT_EQ(w->lblDays->text(), "66");  // 10-byte metered records every 5 minutes
    w->txtID->setText("B7");
    w->txtRatio->setText("5");
    // Order follows fields(), not the order of the edits; txtID is marked like the others even
    // though Send ID, not Send, sends it.
    EXPECT_EQ(marked(*w), (QStringList{"cboPeriod", "cboType", "txtRatio", "txtID", "chkIHarm"}));
    EXPECT_EQ(w->txtID->palette().color(QPalette::Text), kRed);
}

TEST_F(ConfigWindow, SendIDRefusesANameThatCannotNameAFolderAndReadsTheIdentityBack)
{
    auto w = open();
    const struct {
        QString typed;
        QString message;
    } refused[] = {
        {"North/7", "The identity cannot name the unit's data folder: \"North/7\" contains the path separator \"/\"."
                    "  The identity was not sent."},
        {" .. ", "The identity cannot name the unit's data folder: \"..\" cannot be used as a name.  The identity was "
                 "not sent."},
        {"   ", "The identity cannot name the unit's data folder: The name is empty.  The identity was not sent."},
        {"A\tB", "The identity cannot name the unit's data folder: \"A\tB\" contains a control character.  The "
                 "identity was not sent."},
        {"Ω7", "The identity holds characters the unit cannot store: Ω7  The identity was not sent."},
    };
    // Each refusal is shown before anything is sent, and the message names the reason for the
    // rejected text.
    for (const auto &r : refused) {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(r.message);
        w->txtID->setText(r.typed);
        w->cmdSendID->click();
        waitForExchange(w);
        EXPECT_TRUE(line.commands.isEmpty()) << r.typed.toStdString();
    }

    // The typed identity goes with its leading blanks removed. The unit's blank-padded read-back
    // is trimmed too before being shown.
    line.on("id North 7", {S::bytes(kPrompt)});
    line.on("id", {S::bytes(" North 7 \r" + kPrompt)});
    w->txtID->setText("  North 7");
    w->cmdSendID->click();
    waitForExchange(w);
    // The identity is read back straight after it is sent, and the shown value comes from that
    // read.
    EXPECT_EQ(line.commands, (QStringList{"id North 7", "id"}));
    EXPECT_EQ(w->txtID->text(), "North 7");
    EXPECT_FALSE(w->isMarked(w->txtID));
    EXPECT_FALSE(link.busy);

    // The read-back gets no reply, so the box shows "No Unit" instead of the sent B7.
    line.on("id", {});
    w->txtID->setText("B7");
    w->cmdSendID->click();
    waitForExchange(w);
    EXPECT_EQ(w->txtID->text(), "No Unit");
}

TEST_F(ConfigWindow, SetFromComputerSendsTheComputersClockAndReadsTheUnitsBack)
{
    auto w = open();
    // For this scope the computer's clock reads 00:00:05 on 1 January 2009, which the dt line
    // carries with the year 9 first and no leading zeros.
    OffsetClock newYear(0, 5.0, QDate(2009, 1, 1));
    line.on("dt 9,1,1,0,0,5", {S::bytes(kPrompt)});
    line.on("cr", {S::bytes("1/1/9\r0:0:5\r" + kPrompt)});
    w->cmdDate->click();
    waitForExchange(w);
    EXPECT_EQ(line.commands, (QStringList{"dt 9,1,1,0,0,5", "cr"}));
    EXPECT_EQ(w->lblDate->text(), "01/01/09 at 00:00:05");
    EXPECT_EQ(w->focusWidget(), w->cmdDummy);
    EXPECT_FALSE(link.busy);

    // The unit did not take it: the read-back says so.
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Time in Zozizeroza is not accurate");
    // The unit still reports the fixture's time, which now differs from the computer's by more
    // than two minutes, so the warning comes.
    line.on("cr", {S::bytes("3/7/10\r14:5:9\r" + kPrompt)});
    w->cmdDate->click();
    waitForExchange(w);
    EXPECT_EQ(w->lblDate->text(), "03/07/10 at 14:05:09");
}

// The window lives in the main window's area, which deletes it on closing.
TEST_F(ConfigWindow, ClosingDuringAnExchangeWaitsForItThenCloses)
{
    // The area deletes a closed subwindow itself; the frame is watched through a QPointer to see
    // that.
    QMdiArea area;
    area.show();
    for (const bool byExitButton : {false, true}) {
        Unit unit;
        unit.answerOn(line);
        // The 200 ms pause on nt makes the close at 100 ms fall in the middle of the read.
        line.on("nt", {S::pause(200), S::bytes(unit.note + "\r" + kPrompt)});
        line.commands.clear();
        auto *form = new frmConfig(link);
        QPointer<QMdiSubWindow> frame = area.addSubWindow(form);
        frame->show();
        bool closedDuringTheRead = true;
        bool buttonsEnabledDuringTheRead = true;
        // At 100 ms, while the read is paused, the test notes the buttons, closes by the chosen
        // route and notes whether the frame vanished.
        QTimer::singleShot(100, frame, [&] {
            buttonsEnabledDuringTheRead = form->cmdRead->isEnabled() || form->cmdSend->isEnabled();
            if (byExitButton)
                form->cmdExit->click();
            else
                frame->close();
            // Still shown: the close waits for the exchange to end.
            closedDuringTheRead = frame->isHidden();
        });
        form->zLoad();
        waitForExchange(form);
        EXPECT_FALSE(closedDuringTheRead);
        EXPECT_FALSE(buttonsEnabledDuringTheRead);
        EXPECT_EQ(line.commands, kRead);
        // Serves the deferred deletions, so the subwindow the area closed is really deleted before
        // the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(frame.isNull());
        EXPECT_FALSE(link.busy);
    }
}

TEST_F(ConfigWindow, ExitDuringTheReadStopsItWithoutAWord)
{
    Unit unit;
    unit.answerOn(line);
    line.on("nt", {S::pause(300), S::bytes(unit.note + "\r" + kPrompt)});
    frmConfig w(link);
    w.show();
    // The program-ending flag is raised at 100 ms, inside the 300 ms pause on nt.
    QTimer::singleShot(100, &w, [] { platform::setProgramEnding(true); });
    w.zLoad();
    waitForExchange(w);
    // Lets the link finish its ending steps so that busy can be checked.
    settleAfterExit(link);
    // The read stops after the first nt, with no message, no cr and no id.
    EXPECT_EQ(line.commands, (QStringList{"rc", "rc", "nt"}));
    EXPECT_EQ(w.txtNote->text(), "");
    EXPECT_FALSE(link.busy);
}

// A click served inside the identity check's wait runs once the check is
// over, and only once; another window's exchange refuses it.
TEST_F(ConfigWindow, ClicksDuringTheIdentityCheckRunWhenItEnds)
{
    Unit unit;
    unit.answerOn(line);
    frmConfig w(link);
    w.show();
    {
        // Held only for this scope. The load and both clicks made inside it wait, and run once it
        // ends.
        LinkHold identityCheck(link, LinkHold::Holder::IdentityCheck);
        w.zLoad();
        w.cmdRead->click();
        w.cmdRead->click();
        EXPECT_TRUE(line.commands.isEmpty());
    }
    // The deferred read has ended when the identity shows.
    ASSERT_TRUE(platform::serveEventsUntil([&] { return w.txtID->text() == "A12"; }, 5000));
    // A further 50 ms so that a second, duplicate read would have time to show up in the commands.
    platform::serveEventsFor(50);
    EXPECT_EQ(line.commands, kRead);

    line.commands.clear();
    // A hold by another holder refuses the Send instead of delaying it.
    LinkHold download(link);
    ScriptedDialogs dialogs;
    dialogs.expectMessage("The unit is busy with another window.  Try again in a moment.");
    w.cmdSend->click();
    waitForExchange(w);
    EXPECT_TRUE(line.commands.isEmpty());
}

// What is typed is what is sent: a ratio or offset that is not one number
// is refused, naming its box, and nothing goes to the unit.
TEST_F(ConfigWindow, ABoxThatHoldsNoNumberIsRefusedAndNothingIsSent)
{
    const struct {
        const char *ratio;
        const char *offset;
        QString message;
    } cases[] = {
        {"2,000", "0",
         "CT Ratio: \"2,000\" is not a number.  Type digits, with a point for decimals.  Nothing was sent."},
        {"abc", "0", "CT Ratio: \"abc\" is not a number.  Type digits, with a point for decimals.  Nothing was sent."},
        {"", "0", "CT Ratio: \"\" is not a number.  Type digits, with a point for decimals.  Nothing was sent."},
        {"20", "3 deg",
         "Phase Offset: \"3 deg\" is not a number.  Type digits, with a point for decimals.  Nothing was sent."},
    };
    auto w = open();
    for (const auto &c : cases) {
        w->txtRatio->setText(c.ratio);
        w->txtOffset->setText(c.offset);
        w->txtNote->setText("Feeder 9");  // another group changed: it waits too
        ScriptedDialogs dialogs;
        dialogs.expectMessage(c.message);
        w->cmdSend->click();
        waitForExchange(w);
        // A bad box stops the whole Send, including the note group that was fine.
        EXPECT_TRUE(line.commands.isEmpty()) << c.ratio << " " << c.offset;
        // The message is titled Send.
        EXPECT_EQ(dialogs.messages().value(0).title, "Send");
        EXPECT_EQ(w->txtRatio->text(), c.ratio);  // the edit stays, red, to be put right
        EXPECT_TRUE(w->isMarked(w->txtRatio));
        EXPECT_FALSE(link.busy);
    }
    // Put right, it goes as typed.
    w->txtRatio->setText(" 1000.75 ");
    w->txtOffset->setText("-2.5");
    line.on("cc 3,1000,-2.5", {S::bytes(kPrompt)});
    line.on("nt Feeder 9", {S::bytes(kPrompt)});
    w->cmdSend->click();
    waitForExchange(w);
    EXPECT_EQ(line.commands, QStringList({"cc 3,1000,-2.5", "nt Feeder 9"}) + kRead);
}

// A new recording set-up makes the unit start a new recording, and the days
// it holds are gone: before "rp" goes, the user chooses to download them
// first, to send anyway or to cancel.
TEST_F(ConfigWindow, ANewRecordingSetUpAsksFirstWhenTheUnitHoldsDays)
{
    const struct {
        const char *name;
        QByteArray daysHeld;
        std::optional<dialogs::Answer> answer;  // nothing: no question
        QStringList sent;
        bool downloadWanted;
    } cases[] = {
        {"Download", "5", dialogs::Answer::Yes, {"ld"}, true},
        {"Send anyway", "5", dialogs::Answer::No, QStringList{"ld", "rp 0,5,3", "vc 2,1"} + kRead, false},
        {"Cancel", "1", dialogs::Answer::Cancel, {"ld"}, false},
        {"no days held", "0", std::nullopt, QStringList{"ld", "rp 0,5,3", "vc 2,1"} + kRead, false},
    };
    for (const auto &c : cases) {
        Unit unit;
        unit.daysHeld = c.daysHeld;
        auto w = open(unit);
        int downloads = 0;
        // Counts downloadWanted emissions so the test can check when they happen against the end
        // of the exchange.
        QObject::connect(w.get(), &frmConfig::downloadWanted, [&] { ++downloads; });
        int downloadsWhileHolding = -1;
        // Records the count when the window releases the link; it must still be 0 then.
        QObject::connect(w.get(), &UnitWindow::exchangeEnded, [&] { downloadsWhileHolding = downloads; });
        line.on("rp 0,5,3", {S::bytes(kPrompt)});
        line.on("vc 2,1", {S::bytes(kPrompt)});
        // Period index 2 is 5 minutes, giving rp 0,5,3; the frequency change adds vc 2,1.
        w->cboPeriod->setCurrentIndex(2);
        w->cboFreq->setCurrentIndex(1);
        {
            ScriptedDialogs dialogs;
            if (c.answer) dialogs.expectMessage(kNewRecording, *c.answer);
            w->cmdSend->click();
            waitForExchange(w);
            if (c.answer) {
                ASSERT_EQ(dialogs.messages().size(), 1) << c.name;
                // The question offers three buttons, and the texts of all three are checked.
                EXPECT_EQ(dialogs.messages()[0].buttons, dialogs::Buttons::YesNoCancel) << c.name;
                EXPECT_EQ(dialogs.messages()[0].buttonTexts, (QStringList{"Download", "Send anyway", "Cancel"}))
                    << c.name;
            }
        }
        EXPECT_EQ(line.commands, c.sent) << c.name;
        EXPECT_EQ(w->isMarked(w->cboPeriod), c.sent.size() == 1) << c.name;  // nothing sent: the edits stay
        EXPECT_FALSE(link.busy) << c.name;
        EXPECT_EQ(downloadsWhileHolding, 0) << c.name;  // not while this window holds the link
        // The download is asked for only once events are served after the exchange, and only for
        // the Yes answer.
        platform::serveEventsFor(20);
        EXPECT_EQ(downloads, c.downloadWanted ? 1 : 0) << c.name;
    }
}

// From the configuration window's question to the download window, which
// then asks the unit for its days itself.
TEST_F(ConfigWindow, DownloadFirstOpensTheDownloadWindow)
{
    mdiZozizeroza main(line, {});
    main.show();
    Unit unit;
    unit.daysHeld = "5";
    unit.answerOn(line);
    main.findChild<QAction *>("mnuConficuration")->trigger();
    auto *form = main.findChild<frmConfig *>();
    ASSERT_NE(form, nullptr);
    waitForExchange(form);
    // Changing the type marks the recording group, so Send sends ld and asks the question.
    form->cboType->setCurrentIndex(1);
    line.commands.clear();
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(kNewRecording, dialogs::Answer::Yes);
        form->cmdSend->click();
        waitForExchange(form);
    }
    // The Yes answer opens a second subwindow, which then sends its own ld.
    ASSERT_TRUE(platform::serveEventsUntil([&] { return main.mdiArea()->subWindowList().size() == 2; }, 2000));
    ASSERT_TRUE(platform::serveEventsUntil([&] { return line.commands.size() == 2; }, 2000));
    EXPECT_EQ(line.commands, (QStringList{"ld", "ld"}));  // the question's, then the download window's
    // The download window is the active one.
    EXPECT_EQ(main.mdiArea()->activeSubWindow()->widget()->windowTitle(), "Historical Memory");
}
