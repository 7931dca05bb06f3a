// Three-phase strips ("Voltage - Total" and the like) of recordings whose
// service has fewer than three phases, downloaded by the main program's
// record writer with the service's configuration code: the chart's
// read-outs, the Tabular report and the workbook average the phases the
// service has, not three.

#include "downloadfixture.h"
#include "recordinglauncher.h"
#include "scripteddialogs.h"
#include "settingsstore.h"
#include "strip/chartformat.h"
#include "strip/frmSVStrip.h"
#include "strip/frmSetup.h"
#include "strip/stripchart.h"
#include "testfolder.h"
#include "trend/modSVChart.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace modSVChart;

namespace {

// The workbook's first data row as openpyxl reads it.
QJsonArray firstWorkbookRow(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ZZ_READBACK_WORKBOOK), path});
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonObject cells = QJsonDocument::fromJson(python.readAllStandardOutput()).object()["cells"].toObject();
    QJsonArray row;
    for (const char *name : {"C5", "D5", "E5", "F5"}) row.append(cells[name].toObject()["value"]);
    return row;
}

QList<QByteArray> lines(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().split('\n') : QList<QByteArray>();
}

}  // namespace

TEST(ServicePhasesWindow, TotalsOfASingleOrSplitPhaseRecordingAverageItsPhases)
{
    // At midnight phase A has 120 V and 20.3 A (the record's power is in
    // tenths of a kilowatt), phase B 121 V and 22 A; the pair AB 120 V x
    // sqrt(3) (207.8); a phase or pair the service lacks, 0.
    const struct {
        int configCode;
        int phases;
        const char *voltage;  // read-outs of the four strips
        const char *current;
        const char *phPh;
        const char *kW;
        double workbook[4];
    } cases[] = {
        {0, 1, "120.0", "20.3", "0.00", "2.3", {120.0, 20.3, 0.0, 2.26}},
        {1, 2, "120.5", "21.2", "207.8", "4.8", {120.5, 21.15, 207.8, 4.76}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("configuration " + std::to_string(c.configCode));
        TestFolder folder;
        const QString data = folder.file("data") + "/";
        const QString svdata = data + "svdata/";
        settings::write("Data", "Path", data);
        downloadfixture::Download plant;
        plant.svdata = svdata;
        plant.days = 1;
        plant.configCode = c.configCode;
        plant.phases = c.phases;
        ASSERT_TRUE(downloadfixture::write(plant));
        ChartFormat format;
        format.title = QStringLiteral("Totals");
        format.stripCount = 4;
        format.strips[0] = {"Voltage", "3", 130, 100, 0.25};
        format.strips[1] = {"Current", "3", 50, 0, 0.5};
        format.strips[2] = {"V Ph-Ph", "3", 250, 0, 0.75};
        format.strips[3] = {"kW", "3", 10, 0, 1};
        ASSERT_TRUE(zSaveFormat(data + "SCFormat.fmt", format));

        ScriptedDialogs dialogs;
        RecordingLauncher launcher;
        auto window = std::make_unique<frmSVStrip>();
        ASSERT_TRUE(window->zStartUp(QString()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->stpSV->isVisible(); }, 2000));
        ASSERT_EQ(trendFormat.ConfigCode, c.configCode);

        // The chart: its read-outs at midnight.
        window->stpSV->setCursorTime(trendSamples[0].time);
        window->zUpdateValues(trendSamples[0].time);
        EXPECT_EQ(window->fReadOuts(), QStringList({c.voltage, c.current, c.phPh, c.kW}));

        // Tabular: the first row and the column's maximum.
        window->cmdTabular->click();
        const QList<QByteArray> report = lines(svdata + "Plant 2 download on 03-06-2010.txt");
        ASSERT_GT(report.size(), 11);
        EXPECT_EQ(report[11].mid(17, 24).simplified(), QByteArray(c.voltage) + " " + c.current);
        EXPECT_GT(report[report.size() - 3].mid(17, 12).trimmed().toDouble(), 120);

        // The workbook.
        const QString book = svdata + "Totals.xlsx";
        dialogs.expectFile(dialogs::FileKind::Save, book).expectMessage("The workbook was written to " + book + ".");
        window->setupWindow()->mnuTablular->trigger();
        const QJsonArray row = firstWorkbookRow(book);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(row[k].toDouble(), c.workbook[k], 0.06) << "column " << k;
    }
}
