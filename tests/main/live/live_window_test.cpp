// The live windows against a scripted unit: the meter, the real-time page and
// the viewer; their polls' turns on the link, closing and Exit in the middle
// of a poll, and replies that fail their checks.

#include "live/Meter.h"
#include "live/frmRealTime.h"
#include "live/frmViewer.h"
#include "workspace/mdiZozizeroza.h"

#include "clock.h"
#include "eventwait.h"
#include "offsetclock.h"
#include "scripteddialogs.h"
#include "windowfixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>
#include <functional>
#include <memory>

using namespace ComHandler;
using S = ScriptedLine;

namespace {

const QByteArray kPrompt = "Enter Command>";

QByteArray reply(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &l : lines) bytes += l + "\r";
    return bytes + kPrompt;
}

const QList<QByteArray> kThreePhase = {"120.1", "119.8", "12.5", "11.0", "2.80", "2.75",
                                       "1234.5", "0.40", "2.83", " 98.9 ", "121.0", "10.2"};

QStringList texts(const Meter &m)
{
    QStringList shown;
    for (QLabel *display : m.segMeter) shown << display->text();
    return shown;
}

// The lit segments are green; greyed ones have no colour.
bool greyed(const QLabel *display)
{
    return display->palette().color(QPalette::WindowText).hsvSaturation() == 0;
}

// The status line of a live window, found by its name.
QString status(const QWidget &window)
{
    const auto *label = window.findChild<QLabel *>("lblStatus");
    return label ? label->text() : QStringLiteral("(no status line)");
}

const QString kNoUnit = QStringLiteral("No unit answered on Com1; trying again\u2026");
const QString kBadReply = QStringLiteral("The unit on Com1 sent an incomplete reply; trying again\u2026");

// Runs an action once from inside the window's next exchange, as a click
// served by the exchange's wait would run.
class DuringExchange {
public:
    DuringExchange(const LiveWindow *window, std::function<void()> action)
    {
        m_probe.setInterval(5);
        QObject::connect(&m_probe, &QTimer::timeout, [this, window, action] {
            if (!window->isExchangeRunning() || ran) return;
            ran = true;
            m_probe.stop();
            action();
        });
        m_probe.start();
    }
    bool ran = false;

private:
    QTimer m_probe;
};

class LiveWindows : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(zOpenPort(link, "Com1:"));
    }

    // Serves events until the window has run `count` more polls, after the
    // one on its way, if any (it may have asked by the script before).
    static bool polled(const UnitWindow &window, int count)
    {
        const int polls = window.isExchangeRunning() ? count + 1 : count;
        int ended = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&window, &UnitWindow::exchangeEnded, [&ended] { ++ended; });
        const bool done = platform::serveEventsUntil([&] { return ended >= polls; }, 5000);
        QObject::disconnect(counting);
        return done;
    }
};

}  // namespace

TEST_F(LiveWindows, MeterShowsEachGoodReplyAndDropsTheOthersSilently)
{
    Meter m(link);
    m.show();
    EXPECT_EQ(m.windowTitle(), "Zozizeroza Meter");
    EXPECT_EQ(texts(m), (QStringList{"120.0", "120.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "100.0",
                                     "0.0", "0.0"}));
    const QStringList captions = {"A Voltage", "B Voltage", "A Current", "B Current", "kW",        "Demand",
                                  "kWH",       "kVAr",      "kVA",       "Pwr Fac",   "C Voltage", "C Current"};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(m.lblMeter[i]->text(), captions[i]);
        EXPECT_EQ(m.segMeter[i]->accessibleDescription(), captions[i]);
    }
    EXPECT_EQ(m.segLag->text(), "lag");
    ASSERT_TRUE(m.tmrMeter->isActive());
    EXPECT_EQ(m.tmrMeter->interval(), 2000);
    m.tmrMeter->setInterval(20);

    line.on("mt", {S::bytes(reply(kThreePhase))});
    ASSERT_TRUE(polled(m, 1));
    EXPECT_EQ(texts(m), (QStringList{"120.1", "119.8", "12.5", "11.0", "2.80", "2.75", "1234.5", "0.40", "2.83",
                                     "98.9", "121.0", "10.2"}));
    for (int i : {10, 11}) EXPECT_TRUE(m.segMeter[i]->isVisible() && m.lblMeter[i]->isVisible());

    QList<QByteArray> twoWire = kThreePhase.mid(0, 10);
    twoWire[9] = "-87.5";
    line.on("mt", {S::bytes(reply(twoWire))});
    ASSERT_TRUE(polled(m, 1));
    EXPECT_EQ(m.segMeter[9]->text(), "87.5");
    EXPECT_EQ(m.segLag->text(), "lead");
    for (int i : {10, 11}) EXPECT_FALSE(m.segMeter[i]->isVisible() || m.lblMeter[i]->isVisible());

    // Short or silent: the last good values stay, and no message box comes.
    const QStringList before = texts(m);
    for (const QList<S::Step> &bad : {QList<S::Step>{S::bytes(reply(kThreePhase.mid(0, 9)))}, QList<S::Step>{}}) {
        line.on("mt", bad);
        ASSERT_TRUE(polled(m, 1));
        EXPECT_EQ(texts(m), before);
        EXPECT_EQ(m.segLag->text(), "lead");
    }
}

// A unit that cannot tell its power factor sends "----"; a noisy line garbles
// one value. Each shows as not available on its own display, the others
// update. When the polls fail the displays keep their values greyed, and the
// window and the displays' descriptions say when the last good reading came.
TEST_F(LiveWindows, MeterReadsEachLineOnItsOwnAndGreysItsDisplaysWhileThePollsFail)
{
    OffsetClock clock(0, 14 * 3600 + 3 * 60 + 20);
    Meter m(link);
    m.show();
    m.tmrMeter->setInterval(20);
    EXPECT_EQ(status(m), "");

    line.onRaw("mt", {});
    ASSERT_TRUE(polled(m, 1));
    EXPECT_EQ(status(m), "No reading from the unit yet");
    EXPECT_TRUE(greyed(m.segMeter[0]));

    QList<QByteArray> undefined = kThreePhase;
    undefined[9] = "----";
    undefined[2] = "12#5";
    line.on("mt", {S::bytes(reply(undefined))});
    const QTime before = QTime::fromMSecsSinceStartOfDay(platform::now().time().msecsSinceStartOfDay() / 1000 * 1000);
    ASSERT_TRUE(polled(m, 1));
    const QTime after = platform::now().time();
    const QStringList good = {"120.1", "119.8", "N/A", "11.0", "2.80", "2.75", "1234.5", "0.40", "2.83",
                              "N/A",   "121.0", "10.2"};
    EXPECT_EQ(texts(m), good);
    EXPECT_EQ(m.segLag->text(), "");
    EXPECT_EQ(status(m), "");
    for (QLabel *display : m.segMeter) EXPECT_FALSE(greyed(display)) << display->objectName().toStdString();
    EXPECT_EQ(m.segMeter[9]->accessibleDescription(), "Pwr Fac, not available");
    EXPECT_EQ(m.segMeter[0]->accessibleDescription(), "A Voltage");

    // Unplugged, then a reply cut short.
    for (const QList<S::Step> &bad : {QList<S::Step>{}, QList<S::Step>{S::bytes(reply(kThreePhase.mid(0, 7)))}}) {
        line.onRaw("mt", bad);
        ASSERT_TRUE(polled(m, 1));
        EXPECT_EQ(texts(m), good);
        const QRegularExpressionMatch shown =
            QRegularExpression("^Last good reading at (\\d\\d:\\d\\d:\\d\\d)$").match(status(m));
        ASSERT_TRUE(shown.hasMatch()) << status(m).toStdString();
        const QTime at = QTime::fromString(shown.captured(1), "HH:mm:ss");
        EXPECT_TRUE(at >= before && at <= after) << shown.captured(1).toStdString();
        for (QLabel *display : m.segMeter) EXPECT_TRUE(greyed(display)) << display->objectName().toStdString();
        EXPECT_FALSE(m.segLag->isEnabled());
        // Assistive tools read the value as before; the description tells the rest.
        EXPECT_EQ(m.segMeter[0]->accessibleName(), "");
        EXPECT_EQ(m.segMeter[0]->accessibleDescription(), "A Voltage, not updating. " + status(m));
        EXPECT_EQ(m.segMeter[9]->accessibleDescription(), "Pwr Fac, not available, not updating. " + status(m));
    }

    line.on("mt", {S::bytes(reply(kThreePhase))});
    ASSERT_TRUE(polled(m, 1));
    EXPECT_EQ(status(m), "");
    EXPECT_EQ(m.segMeter[9]->text(), "98.9");
    EXPECT_EQ(m.segLag->text(), "lag");
    EXPECT_TRUE(m.segLag->isEnabled());
    for (int i = 0; i < 12; ++i) {
        EXPECT_FALSE(greyed(m.segMeter[i])) << i;
        EXPECT_EQ(m.segMeter[i]->accessibleDescription(), m.lblMeter[i]->text()) << i;
    }
}

// A tick that finds the link held skips its turn: nothing queues up and a
// timer never says the link is busy. A user's action that meets a poll waits
// for it, as it waits for the identity check.
TEST_F(LiveWindows, APollTakesItsTurnOnlyWhenTheLinkIsFree)
{
    line.on("mt", {S::bytes(reply(kThreePhase))});
    Meter m(link);
    m.tmrMeter->setInterval(20);
    for (const auto holder : {LinkHold::Holder::IdentityCheck, LinkHold::Holder::Window}) {
        {
            LinkHold other(link, holder);
            platform::serveEventsFor(200);
            EXPECT_FALSE(line.commands.contains("mt"));
        }
        ASSERT_TRUE(polled(m, 1));
        // One poll at a time, not the ticks missed meanwhile.
        m.tmrMeter->stop();
        const qsizetype polls = line.commandCount("mt");
        platform::serveEventsFor(100);
        EXPECT_LE(line.commandCount("mt") - polls, 1);
        ASSERT_TRUE(waitUntilLinkFree(link));
        line.commands.clear();
        m.tmrMeter->start();
    }

    // An action in another window meets the poll and runs after it.
    line.on("mt", {S::pause(150), S::bytes(reply(kThreePhase))});
    QObject other;
    bool accepted = false, ran = false;
    DuringExchange click(&m, [&] { accepted = zWhenLinkFree(link, &other, [&] { ran = !link.busy; }); });
    ASSERT_TRUE(platform::serveEventsUntil([&] { return ran; }, 3000));
    EXPECT_TRUE(accepted);
}

TEST_F(LiveWindows, RealTimePageFirstAfter100MsThenEveryTwoSecondsAndOneMessagePerRunOfFailures)
{
    QList<QByteArray> page;
    for (int i = 0; i < 35; ++i) page << "Line " + QByteArray::number(i) + "   :   1.0";
    line.on("cp", {S::bytes(reply(page))});
    frmRealTime w(link);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Real Time Parameters");
    EXPECT_EQ(w.tmrReal->interval(), 100);
    EXPECT_TRUE(QFontInfo(w.lblPage->font()).fixedPitch());
    ASSERT_TRUE(polled(w, 1));
    EXPECT_EQ(w.tmrReal->interval(), 2000);
    EXPECT_EQ(w.lblPage->text().split('\n').size(), 35);
    EXPECT_TRUE(w.lblPage->text().startsWith("Line 0   :   1.0\nLine 1"));
    const QString good = w.lblPage->text();

    w.tmrReal->setInterval(20);
    w.tmrReal->start();
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Communications Error");
        line.on("cp", {S::bytes(reply(page.mid(0, 34)))});
        ASSERT_TRUE(polled(w, 3));  // the same failure again says nothing
        EXPECT_EQ(w.lblPage->text(), good);
        dialogs.verify();
    }
    page[0] = "Line 0   :   2.0";
    line.on("cp", {S::bytes(reply(page))});
    ASSERT_TRUE(polled(w, 1));
    EXPECT_TRUE(w.lblPage->text().startsWith("Line 0   :   2.0"));
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Communications Error");
        line.on("cp", {});
        ASSERT_TRUE(polled(w, 1));
    }
}

// Each polling window, closed by the user in the middle of its poll: the
// poll ends, then the window goes and polls no more.
TEST_F(LiveWindows, ClosingInTheMiddleOfAPollWaitsForItThenEndsThePolling)
{
    QList<QByteArray> page;
    for (int i = 0; i < 35; ++i) page << "x";
    line.on("cp", {S::pause(200), S::bytes(reply(page))});
    line.on("mt", {S::pause(200), S::bytes(reply(kThreePhase))});
    line.on("5", {S::bytes(reply({"Phs Period", "  3    15"}))});
    line.on("S", {S::bytes(reply({"312,945", "1025,1530", "1231,5"}))});
    line.on("P", {S::pause(200), S::bytes(reply({"1200", "1201", "1199", "30", "0"}))});
    struct Window {
        const char *command;
        std::function<LiveWindow *()> open;
    };
    const Window windows[] = {
        {"mt", [&] { return new Meter(link); }},
        {"cp", [&] { return new frmRealTime(link); }},
        {"P", [&] {
             auto *w = new frmViewer(link);
             w->zStart();
             return w;
         }},
    };
    QMdiArea area;
    area.show();
    for (const Window &window : windows) {
        line.commands.clear();
        LiveWindow *form = window.open();
        QPointer<QMdiSubWindow> frame = area.addSubWindow(form);
        frame->show();
        for (QTimer *timer : form->findChildren<QTimer *>()) timer->setInterval(20);
        bool closedDuringThePoll = true;
        DuringExchange close(form, [&] {
            frame->close();
            closedDuringThePoll = frame->isHidden();
        });
        ASSERT_TRUE(platform::serveEventsUntil([&] { return close.ran && link.isFree(); }, 3000)) << window.command;
        EXPECT_FALSE(closedDuringThePoll) << window.command;
        EXPECT_TRUE(line.commands.contains(window.command)) << window.command;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(frame.isNull()) << window.command;
        const QStringList sent = line.commands;
        platform::serveEventsFor(200);
        EXPECT_EQ(line.commands, sent) << window.command;
    }
}

// After Exit a poll in progress finds the port closed: it ends at once,
// shows nothing and says nothing.
TEST_F(LiveWindows, ExitInTheMiddleOfAPollEndsItWithoutAWord)
{
    line.on("mt", {S::pause(300), S::bytes(reply(kThreePhase))});
    line.on("P", {S::pause(300), S::bytes(reply({"1200", "1201", "1199", "30", "0"}))});
    for (const bool viewer : {false, true}) {
        platform::setProgramEnding(false);
        ASSERT_TRUE(zOpenPort(link, "Com1:"));
        std::unique_ptr<LiveWindow> window;
        QTimer *timer;
        if (viewer) {
            auto *w = new frmViewer(link);
            timer = w->tmrUpdate;
            window.reset(w);
        } else {
            auto *w = new Meter(link);
            timer = w->tmrMeter;
            window.reset(w);
        }
        timer->setInterval(20);
        timer->start();
        DuringExchange exit(window.get(), [&] {
            platform::setProgramEnding(true);
            link.zAwaitJob();
            zClosePort(link);
        });
        ASSERT_TRUE(platform::serveEventsUntil([&] { return exit.ran; }, 3000));
        platform::serveEventsNow();
        EXPECT_FALSE(window->isExchangeRunning());
        EXPECT_FALSE(link.busy);
        if (viewer)
            EXPECT_EQ(static_cast<frmViewer *>(window.get())->realtimeValue("Voltage A"), "");
        else
            EXPECT_EQ(static_cast<Meter *>(window.get())->segMeter[0]->text(), "120.0");
    }
}

TEST_F(LiveWindows, ViewerFillsBothGridsThenReadsEverySecond)
{
    link.portName = "Com1";
    line.on("5", {S::bytes(reply({"Phs Period", "  4    15"}))});
    line.on("S", {S::bytes(reply({"312,945", "1025,1530", "1231,5"}))});
    line.on("P", {S::bytes(reply({"1200", "1201", "1200", "31", "2"}))});
    frmViewer w(link);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Realtime Parameter Viewer");
    EXPECT_FALSE(w.tmrUpdate->isActive());
    w.zStart();
    waitForExchange(w);
    EXPECT_EQ(line.commands, (QStringList{"5", "S", "P"}));
    EXPECT_TRUE(w.tmrUpdate->isActive());
    EXPECT_EQ(w.tmrUpdate->interval(), 1000);
    const std::pair<QString, QString> settings[] = {{"Phases", "3-WL"}, {"Period", "15"}, {"Hist Reset", "03/12  09:45"},
                                                    {"Min/Max Reset", "10/25  15:30"}, {"Blink Reset", "12/31  00:05"}};
    for (const auto &[caption, value] : settings) EXPECT_EQ(w.settingValue(caption), value) << caption.toStdString();
    const std::pair<QString, QString> readings[] = {{"Voltage A", "120.0"}, {"Voltage B", "120.1"},
                                                    {"Voltage C", "207.8"}, {"Temperature", "31"}, {"Blinks", "2"}};
    for (const auto &[caption, value] : readings) EXPECT_EQ(w.realtimeValue(caption), value) << caption.toStdString();
    EXPECT_EQ(w.fxgSettings->horizontalHeaderItem(0)->text(), "Setting");
    EXPECT_EQ(w.fxgRealtime->horizontalHeaderItem(0)->text(), "Parameter");
    EXPECT_EQ(w.lblSettings->buddy(), w.fxgSettings);
    EXPECT_EQ(w.lblRealtime->buddy(), w.fxgRealtime);
    EXPECT_FALSE(link.busy);

    EXPECT_EQ(status(w), "");

    // A short reading keeps the values and says so in the window, without a
    // message box: the viewer reads on its own, not at the user's request.
    w.tmrUpdate->setInterval(20);
    line.on("P", {S::bytes(reply({"1300", "1301", "1300", "31"}))});
    ASSERT_TRUE(polled(w, 2));
    EXPECT_EQ(w.realtimeValue("Voltage A"), "120.0");
    EXPECT_EQ(status(w), kBadReply);
    line.on("P", {S::bytes(reply({"1300", "1301", "1300", "31", "2"}))});
    ASSERT_TRUE(polled(w, 1));
    EXPECT_EQ(w.realtimeValue("Voltage A"), "130.0");
    EXPECT_EQ(status(w), "");
    // The settings came at the start: the reads ask for them no more.
    EXPECT_EQ(line.commandCount("5"), 1);
    EXPECT_EQ(line.commandCount("S"), 1);
}

// The settings did not come at the start (no unit yet, a noisy reply): the
// next reads ask again until they come, so that a delta service's C voltage
// is shown times root 3 from then on.
TEST_F(LiveWindows, ViewerAsksForTheSettingsAgainUntilTheyCome)
{
    link.portName = "Com1";
    struct Case {
        const char *what;
        QList<S::Step> phases;  // the first answer to "5"
        bool echoed;
    };
    const Case cases[] = {
        {"no unit", {}, false},
        {"short", {S::bytes(reply({"Phs Period"}))}, true},
        {"noisy", {S::bytes(reply({"Phs Period", "  4#   15"}))}, true},
    };
    for (const Case &c : cases) {
        line.commands.clear();
        if (c.echoed)
            line.on("5", c.phases);
        else
            line.onRaw("5", c.phases);
        line.on("S", {S::bytes(reply({"312,945", "1025,1530", "1231,5"}))});
        line.on("P", {S::bytes(reply({"1200", "1201", "1200", "31", "2"}))});
        frmViewer w(link);
        w.zStart();
        waitForExchange(w);
        EXPECT_EQ(w.settingValue("Phases"), "") << c.what;
        EXPECT_EQ(status(w), c.echoed ? kBadReply : kNoUnit) << c.what;
        // With no unit there the reading is not asked for as well.
        const QStringList asked = c.echoed ? QStringList{"5", "P"} : QStringList{"5"};
        EXPECT_EQ(line.commands, asked) << c.what;

        line.on("5", {S::bytes(reply({"Phs Period", "  4    15"}))});
        w.tmrUpdate->setInterval(20);
        ASSERT_TRUE(platform::serveEventsUntil([&] { return w.realtimeValue("Voltage C") == "207.8"; }, 3000))
            << c.what << " " << w.settingValue("Phases").toStdString();
        EXPECT_EQ(w.settingValue("Phases"), "3-WL") << c.what;
        EXPECT_EQ(w.settingValue("Period"), "15") << c.what;
        EXPECT_EQ(w.settingValue("Hist Reset"), "03/12  09:45") << c.what;
        EXPECT_EQ(status(w), "") << c.what;
        w.tmrUpdate->setInterval(1000);  // polls 20 ms apart leave the link free only between them
        ASSERT_TRUE(waitUntilLinkFree(link, 3000));
    }

    // Reset times that did not come are asked for again too, alone.
    line.commands.clear();
    line.on("S", {S::bytes(reply({"312,945"}))});
    frmViewer w(link);
    w.zStart();
    waitForExchange(w);
    EXPECT_EQ(w.settingValue("Phases"), "3-WL");
    EXPECT_EQ(w.settingValue("Hist Reset"), "");
    EXPECT_EQ(w.realtimeValue("Voltage C"), "207.8");
    line.on("S", {S::bytes(reply({"312,945", "1025,1530", "1231,5"}))});
    w.tmrUpdate->setInterval(20);
    ASSERT_TRUE(platform::serveEventsUntil([&] { return w.settingValue("Blink Reset") == "12/31  00:05"; }, 3000));
    ASSERT_TRUE(polled(w, 2));
    EXPECT_EQ(line.commandCount("5"), 1);
    EXPECT_EQ(line.commandCount("S"), 2);
}

// The program's start: the main window loads, then the viewer opens once and
// holds the Communication menu until it closes.
TEST_F(LiveWindows, StartUpOpensTheViewerAfterTheLoadAndItHoldsTheCommunicationMenu)
{
    configure();
    zClosePort(link);
    line.on("id", {S::bytes(reply({"A12"}))});
    line.on("5", {S::bytes(reply({"Phs Period", "  3    15"}))});
    line.on("S", {S::bytes(reply({"312,945", "1025,1530", "1231,5"}))});
    line.on("P", {S::bytes(reply({"1200", "1201", "1199", "30", "0"}))});
    mdiZozizeroza main(line, {});
    main.startUp();
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());  // after the load
    EXPECT_TRUE(line.isOpen());
    ASSERT_TRUE(platform::serveEventsUntil([&] { return main.findChild<frmViewer *>() != nullptr; }, 2000));
    auto *viewer = main.findChild<frmViewer *>();
    QAction *communication = main.findChild<QAction *>("mnuUnit");
    EXPECT_FALSE(communication->isEnabled());
    ASSERT_TRUE(platform::serveEventsUntil([&] { return viewer->realtimeValue("Voltage B") == "120.1"; }, 3000));
    const QStringList sent = line.commandsSoFar();
    EXPECT_EQ(sent.mid(sent.indexOf("5"), 3), (QStringList{"5", "S", "P"}));

    QPointer<QMdiSubWindow> frame = main.mdiArea()->subWindowList()[0];
    ASSERT_TRUE(waitUntilLinkFree(main.link(), 3000));
    frame->close();
    EXPECT_TRUE(communication->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    // "Realtime Viewer" opens the real-time page; the viewer never comes back.
    main.findChild<QAction *>("mnuViewer")->trigger();
    EXPECT_EQ(main.findChild<frmViewer *>(), nullptr);
    EXPECT_NE(main.findChild<frmRealTime *>(), nullptr);
    main.findChild<QAction *>("mnuMeter")->trigger();
    main.findChild<QAction *>("mnuMeter")->trigger();  // brought forward, not opened twice
    EXPECT_EQ(main.findChildren<Meter *>().size(), 1);
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 2);
    EXPECT_TRUE(communication->isEnabled());
}

// A start with no unit on the port: the viewer says so in its own window, no
// message box comes, and it keeps asking until a unit answers.
TEST_F(LiveWindows, StartUpWithoutAUnitSaysSoInTheViewerAndKeepsTrying)
{
    configure();
    zClosePort(link);
    mdiZozizeroza main(line, {});
    main.startUp();
    frmViewer *viewer = nullptr;
    ASSERT_TRUE(platform::serveEventsUntil([&] { return (viewer = main.findChild<frmViewer *>()) != nullptr; }, 2000));
    ASSERT_TRUE(platform::serveEventsUntil([&] { return status(*viewer) == kNoUnit; }, 3000)) << status(*viewer).toStdString();
    viewer->tmrUpdate->setInterval(20);
    ASSERT_TRUE(platform::serveEventsUntil([&] { return line.commandCount("5") >= 3; }, 5000));
    EXPECT_EQ(status(*viewer), kNoUnit);
    EXPECT_EQ(viewer->settingValue("Phases"), "");

    // The unit is plugged in.
    line.on("id", {S::bytes(reply({"A12"}))});
    line.on("5", {S::bytes(reply({"Phs Period", "  4    15"}))});
    line.on("S", {S::bytes(reply({"312,945", "1025,1530", "1231,5"}))});
    line.on("P", {S::bytes(reply({"1200", "1201", "1200", "30", "0"}))});
    ASSERT_TRUE(platform::serveEventsUntil([&] { return viewer->realtimeValue("Voltage C") == "207.8"; }, 5000));
    EXPECT_EQ(viewer->settingValue("Phases"), "3-WL");
    EXPECT_EQ(status(*viewer), "");
}
