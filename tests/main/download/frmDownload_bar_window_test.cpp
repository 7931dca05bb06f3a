// The download window's progress bar against the simulated unit, whose last
// day is today's and ends at the last interval it completed: one bar for the
// whole of "Historical", "All" and "Harmonics", never going back, full only
// when the download is complete.

#include "download/frmDownload.h"
#include "harmonics/frmHarmonics.h"

#include "eventwait.h"
#include "scripteddialogs.h"
#include "simulatedline.h"
#include "windowfixture.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

using namespace ComHandler;

namespace {

class DownloadBar : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        gSvDataPath = dataPath + "svdata/";
        unitLink.unitId = unit.unit().state().identity.trimmed();
        unitFolder = gSvDataPath + unitLink.unitId;
        QDir().mkpath(unitFolder);
        ASSERT_TRUE(zOpenPort(unitLink, "Com1:"));
    }
    void TearDown() override
    {
        // The harmonics windows the captures opened.
        QList<QPointer<QWidget>> opened;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmHarmonics *>(w)) opened << w;
        for (const QPointer<QWidget> &w : opened) delete w.data();
        zClosePort(unitLink);
        WindowTest::TearDown();
    }

    // Its clock at 14:05: today's day holds 56 of its 96 records.
    sim::SimulatedLine unit{sim::defaultSettings(7, sim::unitTime(QDateTime(QDate(2010, 3, 7), QTime(14, 5, 1))))};
    ComHandler::Link unitLink{unit};
    QString unitFolder;
};

// The bar each time it moved, with the day and the state the window showed.
struct BarStep {
    QString of;
    QString state;
    int value = 0;
};

std::string describe(const QList<BarStep> &bar)
{
    QStringList steps;
    for (const BarStep &s : bar) steps << QStringLiteral("%1 [%2] %3").arg(s.of, s.state).arg(s.value);
    return steps.join(" | ").toStdString();
}

}  // namespace

TEST_F(DownloadBar, OneBarForTheWholeDownloadFullOnlyWhenComplete)
{
    const struct {
        const char *name;
        QPushButton *frmDownload::*button;
        QString complete;
    } cases[] = {{"Historical", &frmDownload::cmdDownload, "Download Complete"},
                 {"All", &frmDownload::cmdAll, "Harmonics Complete"},
                 {"Harmonics", &frmDownload::cmdHarmonics, "Harmonics Complete"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A capture saved earlier today would be asked about.
        for (const QString &name : QDir(unitFolder).entryList({"*.hrm"}, QDir::Files)) QDir(unitFolder).remove(name);
        frmDownload w(unitLink);
        w.show();
        w.zQueryDaysAvailable();
        waitForExchange(w);
        const int days = w.daysAvailable();
        ASSERT_GE(days, 4);
        w.txtLoc->setText("Plant 2");
        QList<BarStep> bar;
        QObject::connect(w.pgbDownload, &QProgressBar::valueChanged,
                         [&](int value) { bar << BarStep{w.lblOf->text(), w.lblDate->text(), value}; });
        ScriptedDialogs dialogs;
        (w.*c.button)->click();
        ASSERT_TRUE(platform::serveEventsUntil([&] { return w.lblDate->text() == c.complete; }, 20000))
            << w.lblDate->text().toStdString();

        ASSERT_FALSE(bar.isEmpty());
        EXPECT_EQ(bar.back().value, 100) << describe(bar);
        EXPECT_EQ(bar.back().state, c.complete) << describe(bar);
        for (qsizetype i = 0; i < bar.size(); ++i) {
            if (i > 0) {
                EXPECT_GE(bar[i].value, bar[i - 1].value) << "went back: " << describe(bar);
            }
            if (i + 1 < bar.size()) {
                EXPECT_LT(bar[i].value, 100) << "full before the end: " << describe(bar);
            }
            // Day k of the days fills no more than its share of the bar.
            for (int k = 1; k <= days; ++k) {
                if (bar[i].of == QStringLiteral("%1 of %2").arg(k).arg(days)) {
                    EXPECT_LE(bar[i].value, 100 * k / days) << describe(bar);
                }
            }
        }
    }
}
