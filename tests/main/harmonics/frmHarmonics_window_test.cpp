// The harmonics window on captures in unit folders: the list, the commands
// and options, the captions and texts, the report, and the drawings.

#include "capturefixture.h"
#include "harmonics/frmHarmonics.h"
#include "harmonics/harmonicdrawing.h"
#include "link/ComHandler.h"
#include "recordinglauncher.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include "eventwait.h"
#include "numbertext.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace capturefixture;
using ComHandler::gSvDataPath;

namespace {

class HarmonicsWindow : public ::testing::Test {
protected:
    void SetUp() override { gSvDataPath = folder.makeDataFolder() + "svdata/"; }

    // A capture in a unit folder, modified `minutes` after a fixed moment.
    void capture(const QString &unit, const QString &name, const Channels &channels, int minutes,
                 const QString &config = "2,60,100")
    {
        QDir(gSvDataPath).mkpath(unit);
        const QString path = gSvDataPath + unit + "/" + name;
        ASSERT_TRUE(writeCapture(path, standardHeader(config), channels));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime(QDate(2010, 3, 7), QTime(12, 0)).addSecs(60 * minutes), QFileDevice::FileModificationTime);
    }

    // The window as it opens, after its start timer.
    std::unique_ptr<frmHarmonics> open()
    {
        auto w = std::make_unique<frmHarmonics>();
        w->show();
        w->tmrNow->start();
        platform::serveEventsFor(200);
        return w;
    }

    static QString tableLine(const frmHarmonics &w, int harmonic)
    {
        return w.rtbHarmonics->toPlainText().split('\n').value(harmonic + 1);
    }
    // The percentage of a table line.
    static double content(const QString &line) { return conv::numericValue(line.mid(14, 7)); }

    TestFolder folder;
    RecordingLauncher launcher;
};

// Voltage A with known harmonics, current B a plain sine; the others small.
Channels plantCapture()
{
    return {knownHarmonics(), sine(40, 30), sine(100, 120), wave([](double x) { return 50 * std::sin(x) + 15 * std::sin(3 * x); }),
            sine(100, 240), sine(20, 260)};
}

}  // namespace

TEST_F(HarmonicsWindow, NoCaptureSaysSo)
{
    ScriptedDialogs dialogs;
    dialogs.expectMessage("No harmonic data available");
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "Harmonics");
    EXPECT_EQ(w->cboFiles->count(), 0);
    EXPECT_FALSE(w->cmdPrint->isEnabled());
}

TEST_F(HarmonicsWindow, OpensOnTheNewestCaptureAndFollowsTheCommands)
{
    capture("20417", "Plant 2 03-07-2010.hrm", plantCapture(), 5);
    capture("311", "Old 03-01-2010.hrm", {sine(100), sine(50), sine(100), sine(50), sine(100), sine(50)}, 1, "5,1,5");
    auto w = open();
    ASSERT_EQ(w->cboFiles->count(), 2);
    EXPECT_EQ(w->cboFiles->itemText(0), "Plant 2 03-07-2010.hrm");
    EXPECT_EQ(w->lblLocation->text(), "Plant 2");
    EXPECT_EQ(w->lblConfig->text(), "120/208 Volt 3 Phase Y");
    EXPECT_TRUE(w->lblPhase->text().startsWith("Voltage  Phase A = "));
    EXPECT_EQ(w->lblDate->text(), "03-07-10");
    EXPECT_EQ(w->lblTime->text(), "14:05:09");
    // The known harmonics within the quantisation of samples of about 110.
    EXPECT_TRUE(w->lblTHD->text().startsWith("Total Harmonic Distortion =  5."));
    EXPECT_TRUE(tableLine(*w, 5).startsWith("    5          4.")) << tableLine(*w, 5).toStdString();
    EXPECT_NEAR(content(tableLine(*w, 5)), 4.5, 0.1);
    EXPECT_NEAR(content(tableLine(*w, 7)), 3.0, 0.1);
    EXPECT_EQ(w->rtbHarmonics->textCursor().position(), 0);
    EXPECT_TRUE(w->txtLimits->toPlainText().contains("indicative"));
    EXPECT_EQ(w->lblPhase->accessibleDescription(), "Phase");
    EXPECT_FALSE(w->optN->isVisibleTo(w.get()));
    EXPECT_TRUE(w->modeLetter().isNull());  // the start analyses voltage without choosing a mode

    // Current: N appears; phase B's current has its 3rd at 30 %.
    w->optB->click();
    EXPECT_TRUE(w->lblPhase->text().startsWith("Voltage  Phase B = "));
    w->cmdI->click();
    EXPECT_EQ(w->modeLetter(), 'I');
    EXPECT_TRUE(w->optN->isVisibleTo(w.get()));
    EXPECT_TRUE(w->lblPhase->text().startsWith("Current  Phase B = "));
    EXPECT_NEAR(content(tableLine(*w, 3)), 30.0, 0.3) << tableLine(*w, 3).toStdString();
    EXPECT_TRUE(w->txtLimits->toPlainText().startsWith("The limits are voltage limits"));
    w->optN->click();
    EXPECT_EQ(w->phaseLetter(), 'N');
    EXPECT_TRUE(w->lblPhase->text().startsWith("Current  Phase N = "));

    // Voltage turns N back into A and hides it.
    w->cmdV->click();
    EXPECT_EQ(w->phaseLetter(), 'A');
    EXPECT_TRUE(w->optA->isChecked());
    EXPECT_FALSE(w->optN->isVisibleTo(w.get()));

    // Power: the report in the result text, the captions of power; the connection stays.
    w->cboPhase->setCurrentText("30");
    w->cboPhOff->setCurrentIndex(2);
    w->optB->click();
    w->cmdPower->click();
    EXPECT_EQ(w->modeLetter(), 'P');
    EXPECT_EQ(w->lblPhase->text(), "Voltage and Current  Phase B");
    EXPECT_EQ(w->lblTHD->text(), "");
    const QStringList report = w->rtbHarmonics->toPlainText().split('\n');
    ASSERT_EQ(report.size(), 8);
    EXPECT_TRUE(report[1].startsWith("Voltage      = "));
    EXPECT_TRUE(report[6].startsWith("Phase Angle  = ") && report[6].endsWith(QChar(0x00B0)));
    // An option repeats the power command.
    w->optC->click();
    EXPECT_EQ(w->lblPhase->text(), "Voltage and Current  Phase C");

    // Another capture in the list: the current mode on it.
    w->cboFiles->setCurrentIndex(1);
    EXPECT_EQ(w->lblPhase->text(), "Voltage and Current  Phase C");
    EXPECT_EQ(w->lblConfig->text(), "120/208 Volt 3 Phase Y");  // power keeps the connection caption
    w->cmdV->click();
    EXPECT_EQ(w->lblConfig->text(), "240 Volt 4 Wire Delta");
}

TEST_F(HarmonicsWindow, PrintWritesTheReportBesideTheCaptureAndOpensIt)
{
    capture("20417", "Plant 2 03-07-2010.hrm", plantCapture(), 5);
    auto w = open();
    w->cmdPower->click();  // the report still prints the last spectrum
    w->cmdPrint->click();
    const QString path = gSvDataPath + "20417/Plant 2 03-07-2010.txt";
    ASSERT_EQ(launcher.documents, QStringList{path});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(f.readAll()).split("\r\n");
    ASSERT_EQ(lines.size(), 10 + 37 + 1);
    EXPECT_EQ(lines[0], "Plant 2");
    EXPECT_EQ(lines[3], "Captured " + w->lblDate->text() + " " + w->lblTime->text());
    EXPECT_EQ(lines[4], "Voltage and Current  Phase A");
    EXPECT_EQ(lines[8], "Harmonic      Content      Decibels");
    EXPECT_NEAR(content(lines[14]), 4.5, 0.1);
}

TEST_F(HarmonicsWindow, AnUnreadableCaptureSaysWhyAndLeavesNoOtherResults)
{
    capture("20417", "Short.hrm", plantCapture(), 1);
    capture("20417", "Good.hrm", plantCapture(), 5);
    ASSERT_TRUE(conv::writeTextFile(gSvDataPath + "20417/Short.hrm", standardHeader() + QStringList{"80 80 80 80 80 80"}));
    QFile shortFile(gSvDataPath + "20417/Short.hrm");
    ASSERT_TRUE(shortFile.open(QIODevice::ReadWrite));
    shortFile.setFileTime(QDateTime(QDate(2010, 3, 1), QTime(12, 0)), QFileDevice::FileModificationTime);
    auto w = open();
    ASSERT_EQ(w->cboFiles->itemText(1), "Short.hrm");
    EXPECT_EQ(w->lblLocation->text(), "Plant 2");
    ScriptedDialogs dialogs;
    dialogs.expectMessage("The capture \"Short.hrm\" cannot be analysed: it holds 1 of the 128 sample lines.");
    w->cboFiles->setCurrentIndex(1);
    EXPECT_EQ(w->lblLocation->text(), "");
    EXPECT_EQ(w->rtbHarmonics->toPlainText(), "");
    EXPECT_FALSE(w->cmdPrint->isEnabled());
}

// A capture whose current A has no load and whose phase B is not used.
TEST_F(HarmonicsWindow, ADeadChannelShowsNoSignalInTableChartAndReport)
{
    capture("20417", "Plant 2 03-07-2010.hrm", {knownHarmonics(), constant(0), constant(0), constant(0), sine(100, 240),
                                                sine(20, 260)}, 5);
    auto w = open();
    const auto barPixels = [&] {
        const QImage image = w->picBar->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == qRgb(255, 0, 0) || image.pixel(x, y) == qRgb(192, 128, 0);
        return n;
    };
    EXPECT_GT(barPixels(), 0);  // voltage A has its red and orange bars
    const QStringList noSignal{"Harmonic      Content      Decibels", "", "no signal",
                               "The fundamental is below the noise", "floor of 2 sample steps."};

    w->cmdI->click();
    EXPECT_EQ(w->rtbHarmonics->toPlainText().split('\n'), noSignal);
    EXPECT_EQ(w->lblTHD->text(), "Total Harmonic Distortion = no signal");
    EXPECT_EQ(w->lblPhase->text(), "Current  Phase A = 0.000");
    EXPECT_EQ(barPixels(), 0);
    w->cmdPrint->click();
    QFile report(gSvDataPath + "20417/Plant 2 03-07-2010.txt");
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(report.readAll()).split("\r\n");
    EXPECT_EQ(lines.mid(6), (QStringList{"Total Harmonic Distortion = no signal", ""} + noSignal + QStringList{""}));

    // The unused phase's voltage is left out of the limits comparison.
    w->optB->click();
    w->cmdV->click();
    EXPECT_EQ(w->rtbHarmonics->toPlainText().split('\n'), noSignal);
    EXPECT_EQ(w->txtLimits->toPlainText(), "no signal: the channel is left out\nof the limits comparison.");
    EXPECT_EQ(barPixels(), 0);
    w->optA->click();
    EXPECT_TRUE(w->txtLimits->toPlainText().startsWith("Voltage limits, indicative only:"));
    EXPECT_GT(barPixels(), 0);
}

// Captures the layout does not allow are refused with the reason, as the
// download refuses them.
TEST_F(HarmonicsWindow, AMalformedCaptureIsRefusedWithAMessage)
{
    const QStringList good = standardHeader() + sampleLines(plantCapture());
    QStringList longLine = good;
    longLine[8] += QString(20'000'000, QLatin1Char('0'));
    QStringList header99 = good;
    header99[1] = "99,99,99";
    const struct {
        const char *name;
        QStringList lines;
        const char *problem;
    } cases[] = {
        {"Long line.hrm", longLine, "sample line 5 holds 20000017 characters, not the 17 of its six fields"},
        {"Extra line.hrm", good + QStringList{good.last()}, "it holds more than the 128 sample lines"},
        {"Header 99.hrm", header99, "its service type 99 is not one of the unit's (0 to 9)"},
    };
    capture("20417", "Good.hrm", plantCapture(), 5);
    for (const auto &c : cases) {
        ASSERT_TRUE(conv::writeTextFile(gSvDataPath + "20417/" + c.name, c.lines));
        QFile f(gSvDataPath + "20417/" + c.name);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime(QDate(2010, 3, 1), QTime(12, 0)), QFileDevice::FileModificationTime);
    }
    auto w = open();
    ASSERT_EQ(w->cboFiles->count(), 4);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        w->cboFiles->setCurrentIndex(0);
        ASSERT_EQ(w->lblLocation->text(), "Plant 2");
        ScriptedDialogs dialogs;
        dialogs.expectMessage(QString("The capture \"%1\" cannot be analysed: %2.").arg(c.name, c.problem));
        w->cboFiles->setCurrentText(c.name);
        EXPECT_EQ(w->rtbHarmonics->toPlainText(), "");
        EXPECT_FALSE(w->cmdPrint->isEnabled());
        // The power command reads it the same way.
        dialogs.expectMessage(QString("The capture \"%1\" cannot be analysed: %2.").arg(c.name, c.problem));
        w->cmdPower->click();
    }
}

TEST_F(HarmonicsWindow, HandedOverCaptureIsAnalysedEvenWhenMissingFromTheList)
{
    capture("20417", "Listed.hrm", plantCapture(), 5);
    auto w = std::make_unique<frmHarmonics>();
    capture("20417", "New.hrm", {sine(100), {}, {}, {}, {}, {}}, 9);  // after the list was filled
    frmHarmonics *opened = frmHarmonics::zOpen(w.get(), "New.hrm", "20417");
    ASSERT_EQ(opened, w.get());
    EXPECT_EQ(w->cboFiles->itemText(0), "New.hrm");  // the open window lists it
    ASSERT_TRUE(platform::serveEventsUntil([&] { return !w->rtbHarmonics->toPlainText().isEmpty(); }, 2000));
    EXPECT_EQ(w->cboFiles->currentText(), "New.hrm");
    EXPECT_TRUE(w->lblTHD->text().startsWith("Total Harmonic Distortion =  0."));
}

TEST(HarmonicDrawing, TallestBarIs2000TwipsOnAnyPainter)
{
    harmonics::HarmonicSpectrum s;
    s.m[1] = 1.0;
    s.m[5] = 0.045;
    s.m[7] = 0.03;
    // One pixel for two twips.
    QImage image(2220, 1450, QImage::Format_RGB32);
    QPainter painter(&image);
    harmonics::zDrawBars(painter, image.rect(), harmonics::barChart(s, true));
    painter.end();
    const auto columnHeight = [&](int x, QRgb colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) n += image.pixel(x, y) == colour;
        return n;
    };
    const QRgb orange = qRgb(192, 128, 0);
    // Bar 5 spans x 510 to 570 twips, 2000 high: 1000 pixels, give or take its edge.
    EXPECT_NEAR(columnHeight(270, orange), 1000, 2);
    EXPECT_NEAR(columnHeight(360, orange), 1000 * 3.0 / 4.5, 2);
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 0));
    // The EN 50160 mark over bar 5 at 6 %: above the scale, a caret at the top.
    EXPECT_EQ(image.pixel(270, 15), qRgb(0, 255, 0));
}
