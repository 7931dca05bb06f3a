// The standards commands on a download the main program's record writer
// made: the Compliance report of the loaded days beside the summaries, and
// the events window over the download's interruptions.

#include "reportwindow.h"
#include "reports/frmEvents.h"
#include "reports/standardscommands.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

TEST_F(ReportWindow, ComplianceOfTheLoadedDaysGoesBesideTheSummaries)
{
    window->cboDays->setCurrentIndex(1);  // two days
    window->cmdDay->click();
    window->mnuCompliance->trigger();
    const QString report = svdata + "Plant 2 download on 03-07-2010 Compliance.txt";
    ASSERT_EQ(launcher.documents, QStringList{report}) << "written and opened like the other reports";
    const QList<QByteArray> lines = contents(report).split('\n');
    ASSERT_GT(lines.size(), 20);
    EXPECT_EQ(lines[1], "Voltage Compliance Report\r");
    EXPECT_EQ(lines[5], "Configuration: 120 / 208  Y\r");
    EXPECT_EQ(lines[8], "Interval:      15 minutes\r");
    EXPECT_EQ(lines[9], "Recorded:      192 of 192 intervals; the others count in no share\r");
    // The phases swing 3 V about 120, 121 and 122 V: inside Range A throughout.
    EXPECT_EQ(QString::fromLatin1(lines[16]), "  A      120.0  114.0 - 126.0    110.0 - 127.0        192     100.0 %     100.0 %\r");
    EXPECT_EQ(QString::fromLatin1(lines[18]), "  C      120.0  114.0 - 126.0    110.0 - 127.0        192     100.0 %     100.0 %\r");
    // Two days are no week: the rule is not applied.
    EXPECT_EQ(lines[lines.size() - 2], "No whole week is loaded: load 7 days or more to apply this rule.\r");
}

TEST_F(ReportWindow, EventsWindowJudgesTheDownloadsInterruptions)
{
    window->mnuEvents->trigger();
    auto *events = window->findChild<frmEvents *>();
    ASSERT_NE(events, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(events));
    ASSERT_EQ(events->lstEvents->topLevelItemCount(), 2);
    const auto row = [&](int r) {
        QStringList texts;
        for (int c = 0; c < 7; ++c) texts << events->lstEvents->topLevelItem(r)->text(c);
        return texts;
    };
    // 60 raw steps of 1.789 V on phase A of 120 V (0.8945 pu) for 30 half cycles.
    EXPECT_EQ(row(0), (QStringList{"03/05/10 06:07:30", "A", "15.0", "0.250", "Instantaneous", "0.895 pu Sag", "Inside"}));
    // The outage logged as -1: one second without supply.
    EXPECT_EQ(row(1), (QStringList{"03/06/10 01:02:03", "All", "60.0", "1.000", "Momentary", "Power Outage",
                                   "Outside: no-damage region"}));
    EXPECT_EQ(events->lblOutside->text(), "1 of 2 events lie outside the ITIC tolerance region.");
    events->cmdClose->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->findChild<frmEvents *>() == nullptr; }, 2000));
}

}  // namespace
