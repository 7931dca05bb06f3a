// The stages of the fault matrix: each opens the window a user would and
// runs the operation as the user does, by its buttons.

#include "faultmatrix.h"

#include "config/frmConfig.h"
#include "download/frmDownload.h"
#include "link/ComHandler.h"
#include "link/unitid.h"
#include "live/Meter.h"
#include "live/frmCalibration.h"

#include "dialogs.h"
#include "eventwait.h"
#include "exchangewait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <cmath>

using namespace ComHandler;

namespace faultmatrix {

namespace {

class IdentityCheck final : public Session {
public:
    explicit IdentityCheck(Link &link) : m_link(link) {}
    void act() override
    {
        LinkHold hold(m_link, LinkHold::Holder::IdentityCheck);
        m_status = fCheckID(m_link);
    }
    QString shown() const override { return m_status + " / " + m_link.unitId; }

private:
    Link &m_link;
    QString m_status;
};

// The user's answer to the question a new recording set-up asks while the
// unit holds days: "Send anyway". Every other dialog goes on to the run's
// own responder.
class SendAnyway final : public dialogs::Responder {
public:
    SendAnyway() : m_next(dialogs::setResponder(this)) {}
    ~SendAnyway() override { dialogs::setResponder(m_next); }
    SendAnyway(const SendAnyway &) = delete;
    SendAnyway &operator=(const SendAnyway &) = delete;

    dialogs::Answer message(QWidget *parent, const dialogs::Message &message) override
    {
        if (message.buttonTexts.value(1) == QLatin1String("Send anyway")) return dialogs::Answer::No;
        return m_next->message(parent, message);
    }
    QString file(QWidget *parent, const dialogs::FileRequest &request) override
    {
        return m_next->file(parent, request);
    }
    void beep() override { m_next->beep(); }

private:
    dialogs::Responder *m_next;
};

// Read, then the frequency and the period changed and sent, the unit's days
// given up.
class Configuration final : public Session {
public:
    explicit Configuration(Link &link) : m_window(link) { m_window.show(); }
    void act() override
    {
        m_window.zLoad();
        waitForExchange(m_window);
        m_window.cboFreq->setCurrentIndex(1);
        m_window.cboPeriod->setCurrentIndex(0);
        SendAnyway answer;
        m_window.cmdSend->click();
        waitForExchange(m_window);
    }
    QString shown() const override
    {
        const frmConfig &w = m_window;
        QStringList values;
        for (const QComboBox *c : {w.cboType, w.cboPeriod, w.cboConfig, w.cboFreq, w.cboRange})
            values << c->currentText();
        for (const QCheckBox *c : {w.chkPerMM, w.chkVHarm, w.chkIHarm}) values << QString::number(c->isChecked());
        for (const QLineEdit *t : {w.txtRatio, w.txtOffset, w.txtNote, w.txtID}) values << t->text();
        return values.join(" | ") + " | " + w.lblDays->text();
    }

private:
    frmConfig m_window;
};

// The download window open on "Plant 2"; the days asked for as it opens.
class Download : public Session {
public:
    explicit Download(Link &link, bool askDays) : m_window(link)
    {
        m_window.show();
        if (askDays) {
            m_window.zQueryDaysAvailable();
            waitForExchange(m_window);
        }
        m_window.txtLoc->setText("Plant 2");
    }
    QString shown() const override { return m_window.lblDate->text(); }

protected:
    frmDownload m_window;
};

// The days asked for, then "Historical".
class Historical final : public Download {
public:
    explicit Historical(Link &link) : Download(link, false) {}
    void act() override
    {
        m_window.zQueryDaysAvailable();
        waitForExchange(m_window);
        m_window.cmdDownload->click();
        waitForExchange(m_window);
    }
};

// Answers the question about the day's capture saved before: replace it, as
// the user may choose, so that every run writes under the same name (a name
// with the time in it would differ from run to run). Every other dialog goes
// to the responder installed before.
class ReplaceSavedCapture final : public dialogs::Responder {
public:
    ReplaceSavedCapture() : m_previous(dialogs::setResponder(this)) {}
    ~ReplaceSavedCapture() override { dialogs::setResponder(m_previous); }
    ReplaceSavedCapture(const ReplaceSavedCapture &) = delete;
    ReplaceSavedCapture &operator=(const ReplaceSavedCapture &) = delete;

    dialogs::Answer message(QWidget *parent, const dialogs::Message &message) override
    {
        if (message.buttons == dialogs::Buttons::YesNo && message.text.startsWith("A harmonic capture is already saved"))
            return dialogs::Answer::No;
        return m_previous->message(parent, message);
    }
    QString file(QWidget *parent, const dialogs::FileRequest &request) override
    {
        return m_previous->file(parent, request);
    }
    void beep() override { m_previous->beep(); }

private:
    dialogs::Responder *m_previous;
};

class Harmonics final : public Download {
public:
    explicit Harmonics(Link &link) : Download(link, true) {}
    void act() override
    {
        ReplaceSavedCapture replace;
        m_window.cmdHarmonics->click();
        waitForExchange(m_window);
    }
};

// "Transient", and "Stop" a moment after the capture began.
class Transient final : public Download {
public:
    explicit Transient(Link &link) : Download(link, true) {}
    void act() override
    {
        QElapsedTimer capturing;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const bool stop = m_window.cmdTransient->text().remove('&') == "Stop";
            if (!capturing.isValid() && stop) capturing.start();
            if (capturing.isValid() && capturing.elapsed() >= 300 && stop) m_window.cmdTransient->click();
        });
        watch.start(10);
        m_window.cmdTransient->click();
        waitForExchange(m_window);
    }
    // "Saved" and the file's name, whose time of day moves.
    QString shown() const override { return Download::shown().section(' ', 0, 3); }
};

// Three polls of the meter window.
class MeterPoll final : public Session {
public:
    explicit MeterPoll(Link &link) : m_window(link) { m_window.show(); }
    void act() override
    {
        int polls = 0;
        QObject::connect(&m_window, &UnitWindow::exchangeEnded, [&polls] { ++polls; });
        m_window.tmrMeter->setInterval(10);
        platform::serveEventsUntil([&] { return polls >= 3; }, 5000);
        m_window.tmrMeter->stop();
        waitForExchange(m_window);
    }
    QString shown() const override { return {}; }

private:
    Meter m_window;
};

// Read, then phase A calibrated against a reference of 120.0 volts.
class Calibration final : public Session {
public:
    explicit Calibration(Link &link) : m_window(link)
    {
        m_window.show();
        m_window.zLoad();
        waitForExchange(m_window);
    }
    void act() override
    {
        m_window.cmdRead->click();
        waitForExchange(m_window);
        m_window.txtCal->setText("120.0");
        m_window.cmdCal[0]->click();
        waitForExchange(m_window);
    }
    QString shown() const override
    {
        QStringList factors;
        for (const QLineEdit *t : m_window.txtFudge) factors << t->text();
        return factors.join(" | ");
    }

private:
    frmCalibration m_window;
};

template <class S>
std::function<std::unique_ptr<Session>(Link &)> opens()
{
    return [](Link &link) { return std::make_unique<S>(link); };
}

// A capture file's line 4 is the time it was written.
FolderBytes withoutCaptureTime(const FolderBytes &files)
{
    FolderBytes out;
    for (auto it = files.begin(); it != files.end(); ++it) {
        QList<QByteArray> lines = it.value().split('\n');
        if (it.key().endsWith(".hrm") && lines.size() > 3) lines[3] = "<time>\r";
        out.insert(it.key(), lines.join('\n'));
    }
    return out;
}

// A transient capture's name and header hold the moment it began, and its
// length is where Stop fell: what is compared is its set-up lines, the
// number of fields of each cycle and the level of phase A's voltage (to ten
// volts).
FolderBytes transientSummary(const FolderBytes &files)
{
    static const QRegularExpression time(QStringLiteral(" \\d\\d-\\d\\d-\\d\\d\\.csv$"));
    FolderBytes out;
    for (auto it = files.begin(); it != files.end(); ++it) {
        QString name = it.key();
        name.replace(time, QStringLiteral(" <time>.csv"));
        const QList<QByteArray> lines = it.value().split('\n');
        QByteArray summary;
        for (int i : {0, 1, 2, 3, 6}) summary += lines.value(i) + '\n';
        double volts = 0;
        int cycles = 0;
        for (qsizetype i = 7; i < lines.size(); ++i) {
            const QList<QByteArray> v = lines[i].trimmed().split(',');
            if (v.size() == 1 && v[0].isEmpty()) continue;
            if (v.size() != 7) summary += "cycle of " + QByteArray::number(v.size()) + " fields\n";
            volts += v.value(1).toDouble();
            ++cycles;
        }
        summary += "phase A about " + QByteArray::number(cycles ? std::lround(volts / cycles / 10) * 10 : 0) + " V";
        out.insert(name, summary);
    }
    return out;
}

const std::vector<Stage> &stages()
{
    static const std::vector<Stage> all = {
        {"identity", {"id"}, false, opens<IdentityCheck>()},
        {"configuration", {"rc", "nt", "cr", "id", "ld", "vc", "rp", "cc"}, false, opens<Configuration>()},
        {"days", {"ld", "hi"}, true, opens<Historical>()},
        {"minmax", {"mm"}, true, opens<Historical>()},
        {"blinks", {"bk"}, true, opens<Historical>()},
        {"harmonics", {"rc", "hm"}, true, opens<Harmonics>(), withoutCaptureTime},
        {"transient", {"mt", "rc", "os"}, false, opens<Transient>(), transientSummary},
        {"live", {"mt"}, false, opens<MeterPoll>()},
        {"calibration", {"cp", "cl"}, false, opens<Calibration>()},
    };
    return all;
}

}  // namespace

const std::vector<const char *> &stageNames()
{
    static const std::vector<const char *> names = [] {
        std::vector<const char *> n;
        for (const Stage &s : stages()) n.push_back(s.name);
        return n;
    }();
    return names;
}

const Stage &stageNamed(const char *name)
{
    for (const Stage &s : stages())
        if (qstrcmp(s.name, name) == 0) return s;
    return stages().front();
}

sim::UnitSettings unitSettings(quint64 serviceSeed)
{
    const sim::UnitTime now = sim::unitTime(QDateTime(QDate(2010, 3, 7), QTime(14, 5, 1)));
    sim::UnitSettings unit = sim::defaultSettings(serviceSeed, now);
    unit.identity = sim::defaultSettings(7, now).identity;
    return unit;
}

QStringList unitView(const sim::UnitSettings &unit)
{
    const sim::RecordingSetup &s = unit.setup;
    return {"identity " + unit.identity,
            "note " + unit.note,
            QStringLiteral("type %1").arg(s.type),
            QStringLiteral("interval %1").arg(s.intervalMinutes),
            QStringLiteral("min/max %1").arg(s.minMaxFlag),
            QStringLiteral("service %1").arg(s.serviceType),
            QStringLiteral("frequency %1").arg(s.frequency),
            QStringLiteral("range %1").arg(s.range),
            QStringLiteral("CT ratio %1").arg(s.ctRatio),
            QStringLiteral("offset %1").arg(s.phaseOffset),
            QStringLiteral("factor A %1").arg(unit.calibration[0]),
            QStringLiteral("factor B %1").arg(unit.calibration[1]),
            QStringLiteral("factor C %1").arg(unit.calibration[2])};
}

// The status bar's "No Connection" and the configuration window's "No Unit"
// in its identity box are how those windows say the unit did not answer.
bool failureShown(const QString &shown)
{
    return shown.startsWith(QLatin1String("No Connection")) ||
           shown.split(QStringLiteral(" | ")).contains(QLatin1String("No Unit"));
}

int seedCount()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("ZZ_FAULT_SEEDS", &ok);
    return ok && n > 0 ? n : 1;
}

}  // namespace faultmatrix
