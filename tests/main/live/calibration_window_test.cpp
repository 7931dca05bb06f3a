// The calibration window against a scripted unit: the read on opening, Read,
// the red factor boxes, "Cal" by the reference rule or by a typed factor with
// the limits, the read-back, and the window's hold on the Communication menu.

#include "live/frmCalibration.h"
#include "workspace/mdiZozizeroza.h"

#include "eventwait.h"
#include "scripteddialogs.h"
#include "windowfixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace ComHandler;
using S = ScriptedLine;

namespace {

// Ends every scripted reply, as the unit's prompt does.
const QByteArray kPrompt = "Enter Command>";
// The text colour of a factor box that has been typed in.
const QColor kRed(255, 0, 0);

// The unit's page (35 lines, voltages on lines 2, 11, 20 from character 13)
// and its factors.
void answer(ScriptedLine &line, const QList<QByteArray> &volts, const QList<QByteArray> &factors)
{
    QByteArray page;
    for (int p = 0; p < 3; ++p) {
        page += "Phase " + QByteArray(1, char('A' + p)) + "\rVolts AB   :   208.0\rVolts      :" + volts[p] + "\r";
        for (int i = 0; i < 6; ++i) page += "kW         :    1.00\r";
    }
    for (int i = 27; i < 35; ++i) page += "Totals\r";
    // Calling answer again re-scripts both commands. The tests use this to change what the unit
    // reports.
    line.on("cp", {S::bytes(page + kPrompt)});
    QByteArray cl;
    for (int p = 0; p < 3; ++p) cl += "Phase " + QByteArray(1, char('A' + p)) + ": " + factors[p] + "\r";
    line.on("cl", {S::bytes(cl + kPrompt)});
}

class CalibrationWindow : public WindowTest {
protected:
    // Every test starts with the port open and the unit reporting 118.0 / 120.0 / 119.5 V and
    // factors 1.000 / 1.000 / 0.990.
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(zOpenPort(link, "Com1:"));
        answer(line, {"   118.0", "   120.0", "   119.5"}, {"1.000", "1.000", "0.990"});
    }

    // Voltage then factor for each phase, so one list compare covers all six boxes.
    static QStringList shown(const frmCalibration &w)
    {
        QStringList texts;
        for (int i = 0; i < 3; ++i) texts << w.lblCal[i]->text() << w.txtFudge[i]->text();
        return texts;
    }
};

}  // namespace

TEST_F(CalibrationWindow, OpensFromTheMenuReadsTheFactorsAndHoldsTheCommunicationMenu)
{
    mdiZozizeroza main(line, {});
    main.show();
    QAction *communication = main.findChild<QAction *>("mnuUnit");
    // Opening from the menu puts the form into the main window's MDI area.
    main.findChild<QAction *>("mnuCal")->trigger();
    auto *form = main.findChild<frmCalibration *>();
    ASSERT_NE(form, nullptr);
    waitForExchange(form);
    EXPECT_EQ(form->windowTitle(), "Calibration");
    EXPECT_EQ(main.mdiArea()->subWindowList()[0]->pos(), QPoint(0, 0));
    EXPECT_FALSE(communication->isEnabled());
    // Opening asks only for the factors, yet the boxes stay empty, as checked on the next line.
    EXPECT_EQ(line.commands, QStringList{"cl"});
    EXPECT_EQ(shown(*form), QStringList(6, QString()));  // nothing until the first read
    // The buddies let each label's shortcut move focus to its box.
    EXPECT_EQ(form->lblPhase[0]->buddy(), form->txtFudge[0]);
    EXPECT_EQ(form->lblReference->buddy(), form->txtCal);

    // Closing the window gives back the Communication menu and leaves the link free.
    form->cmdExit->click();
    EXPECT_TRUE(communication->isEnabled());
    EXPECT_FALSE(main.link().busy);
}

TEST_F(CalibrationWindow, CalByTheReferenceSendsTheFactorInItsShortestTextAndShowsWhatTheUnitTook)
{
    frmCalibration w(link);
    w.show();
    w.zLoad();
    waitForExchange(w);
    // Before any read, with the box unedited: nothing is sent, the phase is read and shown.
    line.commands.clear();
    w.txtCal->setText("120.0");
    w.cmdCal[1]->click();
    waitForExchange(w);
    EXPECT_EQ(line.commands, (QStringList{"cp", "cl"}));
    EXPECT_EQ(w.lblCal[1]->text(), "120.0");
    EXPECT_EQ(w.txtFudge[1]->text(), "1.000");
    EXPECT_EQ(w.lblCal[0]->text(), "");

    line.commands.clear();
    w.cmdRead->click();
    waitForExchange(w);
    EXPECT_EQ(line.commands, (QStringList{"cp", "cl"}));
    EXPECT_EQ(shown(w), (QStringList{"118.0", "1.000", "120.0", "1.000", "119.5", "0.990"}));

    // The unit takes the new factor to the thousandth.
    answer(line, {"   120.0", "   120.0", "   119.5"}, {"1.017", "1.000", "0.990"});
    // The Cal command is answered with nothing after its echo.
    line.on("cl a 1016.94915254237", {});
    line.commands.clear();
    w.cmdCal[0]->click();
    waitForExchange(w);
    // After sending 120/118 scaled by 1000, the window asks for the factors, then reads the page
    // and factors again. The box then shows the 1.017 the unit reports.
    EXPECT_EQ(line.commands, (QStringList{"cl a 1016.94915254237", "cl", "cp", "cl"}));
    EXPECT_EQ(w.lblCal[0]->text(), "120.0");
    EXPECT_EQ(w.txtFudge[0]->text(), "1.017");
    EXPECT_FALSE(link.busy);

    // 140 V against 120 V with 1.000 would be 1.1667: limited to 1.1.
    answer(line, {"   120.0", "   120.0", "   119.5"}, {"1.000", "1.000", "0.990"});
    w.cmdRead->click();
    waitForExchange(w);
    w.txtCal->setText("140.0");
    line.on("cl a 1100", {});
    line.commands.clear();
    w.cmdCal[0]->click();
    waitForExchange(w);
    EXPECT_EQ(line.commands.value(0), "cl a 1100");
}

TEST_F(CalibrationWindow, ATypedFactorTurnsRedIsSentAsTypedThenBlack)
{
    frmCalibration w(link);
    w.show();
    w.zLoad();
    waitForExchange(w);
    w.cmdRead->click();
    waitForExchange(w);
    // End and five backspaces clear "1.000" before typing.
    QTest::keyClick(w.txtFudge[1], Qt::Key_End);
    for (int i = 0; i < 5; ++i) QTest::keyClick(w.txtFudge[1], Qt::Key_Backspace);
    QTest::keyClicks(w.txtFudge[1], "0.95");
    EXPECT_TRUE(w.isEdited(1));
    EXPECT_EQ(w.txtFudge[1]->palette().color(QPalette::Text), kRed);
    EXPECT_FALSE(w.isEdited(0));

    line.on("cl b 950", {});
    line.commands.clear();
    w.cmdCal[1]->click();
    waitForExchange(w);
    // The typed 0.95 goes out scaled by 1000 as 950.
    EXPECT_EQ(line.commands, (QStringList{"cl b 950", "cl", "cp", "cl"}));
    EXPECT_FALSE(w.isEdited(1));
    EXPECT_NE(w.txtFudge[1]->palette().color(QPalette::Text), kRed);
    EXPECT_EQ(w.txtFudge[1]->text(), "1.000");  // what the unit says it holds

    // A read overwrites an edit and turns it black.
    QTest::keyClicks(w.txtFudge[2], "5");
    EXPECT_TRUE(w.isEdited(2));
    w.cmdRead->click();
    waitForExchange(w);
    EXPECT_FALSE(w.isEdited(2));
    EXPECT_EQ(w.txtFudge[2]->text(), "0.990");
}

// A typed factor that is no number, or lies outside 0.9 .. 1.1, and a
// reference that is no number, are refused naming the box: nothing is sent
// or read, and a typed factor stays red for the user to put right.
TEST_F(CalibrationWindow, ATypedNumberThatIsNoNumberOrOutOfRangeSendsNothing)
{
    const struct {
        int phase;
        const char *factor;  // nothing typed: the reference rule
        const char *reference;
        QString message;
    } cases[] = {
        {0, "xyz", "", "Phase A Factor: \"xyz\" is not a number.  Type digits, with a point for decimals.  Nothing was "
                       "sent."},
        {2, "abc", "120", "Phase C Factor: \"abc\" is not a number.  Type digits, with a point for decimals.  Nothing "
                          "was sent."},
        {1, "0.8", "", "Phase B Factor: 0.8 is outside 0.9 to 1.1.  Nothing was sent."},
        {1, "1.15", "", "Phase B Factor: 1.15 is outside 0.9 to 1.1.  Nothing was sent."},
        {0, nullptr, "119,4", "Reference: \"119,4\" is not a number.  Type digits, with a point for decimals.  "
                              "Nothing was sent."},
    };
    frmCalibration w(link);
    w.show();
    w.zLoad();
    waitForExchange(w);
    w.cmdRead->click();
    waitForExchange(w);
    for (const auto &c : cases) {
        // Selecting all makes the typing replace the box rather than add to it.
        if (c.factor) {
            w.txtFudge[c.phase]->selectAll();
            QTest::keyClicks(w.txtFudge[c.phase], c.factor);
        }
        // An empty reference leaves the typed factor as the only number to check.
        w.txtCal->setText(c.reference);
        ScriptedDialogs dialogs;
        dialogs.expectMessage(c.message);
        line.commands.clear();
        w.cmdCal[c.phase]->click();
        // The refusal comes before any exchange, so there is nothing to wait for and nothing is
        // sent.
        EXPECT_TRUE(line.commands.isEmpty()) << c.message.toStdString();
        EXPECT_EQ(dialogs.messages().value(0).title, "Calibration");
        if (c.factor) {
            EXPECT_EQ(w.txtFudge[c.phase]->text(), c.factor);
            EXPECT_TRUE(w.isEdited(c.phase));
        }
        EXPECT_FALSE(link.busy);
        // A read between cases turns the edited box back to the unit's value, so the next case
        // starts clean.
        w.cmdRead->click();
        waitForExchange(w);
    }
}

TEST_F(CalibrationWindow, FailedRepliesKeepTheValuesAndCalWithoutAReferenceSendsNothing)
{
    frmCalibration w(link);
    w.show();
    w.zLoad();
    waitForExchange(w);
    w.cmdRead->click();
    waitForExchange(w);
    const QStringList before = shown(w);
    {
        ScriptedDialogs dialogs;
        // One error for the three-line page and one for the factor "1.0x0".
        dialogs.expectMessage("Communications Error").expectMessage("Communications Error");
        line.on("cp", {S::bytes("Phase A\rVolts AB   :   208.0\r" + kPrompt)});
        line.on("cl", {S::bytes("Phase A: 1.0x0\rPhase B: 1.000\rPhase C: 1.000\r" + kPrompt)});
        w.cmdRead->click();
        waitForExchange(w);
        EXPECT_EQ(shown(w), before);
    }
    {
        ScriptedDialogs dialogs;
        // txtCal was never filled in this test, so Cal by the reference rule has no reference and
        // only says so.
        dialogs.expectMessage("Type the reference meter's voltage in Reference, then press Cal.");
        line.commands.clear();
        w.cmdCal[0]->click();
        waitForExchange(w);
        EXPECT_TRUE(line.commands.isEmpty());
    }
}

TEST_F(CalibrationWindow, ExitDuringCalClosesTheWindowOnceTheExchangeHasReturned)
{
    QMdiArea area;
    area.show();
    // Made with new because the MDI area takes ownership. The QPointer shows when the frame has
    // been deleted.
    auto *form = new frmCalibration(link);
    QPointer<QMdiSubWindow> frame = area.addSubWindow(form);
    frame->show();
    form->zLoad();
    waitForExchange(form);
    form->cmdRead->click();
    waitForExchange(form);
    form->txtCal->setText("120.0");
    // The Cal reply is held back 100 ms, so the Exit click at 50 ms lands mid-exchange.
    line.on("cl a 1016.94915254237", {S::pause(100)});
    bool closedDuringCal = true;
    QTimer::singleShot(50, form, [&] {
        form->cmdExit->click();
        // Records whether the frame was already hidden right after Exit; it must not be.
        closedDuringCal = frame->isHidden();
    });
    line.commands.clear();
    form->cmdCal[0]->click();
    waitForExchange(form);
    EXPECT_FALSE(closedDuringCal);
    // The whole Cal sequence still runs after Exit was pressed.
    EXPECT_EQ(line.commands, (QStringList{"cl a 1016.94915254237", "cl", "cp", "cl"}));
    // Runs the pending deferred delete, so the closed frame is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_FALSE(link.busy);
}

// While the unit is asked, Read and the Cal buttons are grey, so a second
// press cannot slip in; Exit stays live. They come back with the answer.
TEST_F(CalibrationWindow, ReadAndCalAreGreyWhileTheUnitIsAsked)
{
    frmCalibration w(link);
    w.show();
    QByteArray cl;
    for (const char phase : {'A', 'B', 'C'}) cl += "Phase " + QByteArray(1, phase) + ": 1.000\r";
    // The 200 ms delay keeps the exchange open while the timer at 100 ms samples the buttons.
    line.on("cl", {S::pause(200), S::bytes(cl + kPrompt)});
    QList<bool> enabledDuring;
    QTimer::singleShot(100, &w, [&] {
        for (QPushButton *b : {w.cmdRead, w.cmdCal[0], w.cmdCal[1], w.cmdCal[2], w.cmdExit}) enabledDuring << b->isEnabled();
    });
    w.cmdRead->click();
    ASSERT_TRUE(waitForExchange(w));
    EXPECT_EQ(enabledDuring, (QList<bool>{false, false, false, false, true}));
    for (QPushButton *b : {w.cmdRead, w.cmdCal[0], w.cmdCal[1], w.cmdCal[2]}) EXPECT_TRUE(b->isEnabled());
    // 1.000 rather than SetUp's 0.990 shows that the delayed reply is the one read.
    EXPECT_EQ(w.txtFudge[2]->text(), "1.000");
}
