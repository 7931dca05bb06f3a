// The events window over a few interruptions of a 277 / 480 V service: the
// list with each event's category, magnitude and ITIC verdict, the count of
// events outside the curve, the plot saved as PNG, SVG and PDF through the
// file dialog and printed, and the window worked from the keyboard.

#include "dayserial.h"
#include "reports/chartprint.h"
#include "reports/frmEvents.h"
#include "reports/iticplot.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <vector>

using namespace reports;

namespace {

// The day serial of 2010-03-07 plus 06:07:30 as a fraction of a day (22050 s / 86400), so the
// first listed event reads "03/07/10 06:07:30".
const double kStart = *conv::daySerial(2010, 3, 7) + (6 * 3600 + 7 * 60 + 30) / 86400.0;

// An entry starting offsetDays after kStart: 0.1 day is 2 h 24 min, giving 08:31:30, and 1.5 days
// gives 18:07:30 on the next day.
modSVChart::InterruptionEntry event(double offsetDays, std::array<double, 3> minVolts, double cycles)
{
    modSVChart::InterruptionEntry e;
    e.start = kStart + offsetDays;
    for (int p = 0; p < 3; ++p) e.minVolts[p] = minVolts[static_cast<std::size_t>(p)];
    e.durationCycles = cycles;
    return e;
}

// A deep sag on B, a shallow dip, a ten-minute outage, a sag to 80 % for 40 cycles.
const std::vector<modSVChart::InterruptionEntry> kEvents{
    event(0, {250, 130, 270}, 15), event(0.1, {275, 270, 276}, 10), event(1, {0, 0, 0}, -300),
    event(1.5, {222, 260, 260}, 40)};

// Reads at most the first `bytes` bytes. A file that won't open gives an empty array, so its
// signature comparison fails instead of the test stopping.
QByteArray head(const QString &path, int bytes)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(bytes) : QByteArray();
}

// Runs poppler's pdftotext, with "-" as the output so the text arrives on standard output.
// simplified() turns each run of whitespace into one blank, so phrases match across the PDF's line
// breaks.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// Pixels of the crosses that mark events outside the curve.
int redPixels(const QImage &image)
{
    // A pixel counts when it is clearly red: red above 150 with green and blue below 80. The
    // comparison adds 0 or 1.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 150 && c.green() < 80 && c.blue() < 80;
        }
    return n;
}

// Installs itself as the print dialogs for its lifetime and restores the previous ones when
// destroyed. confirm sends the printer to a PDF file and returns true, so printing goes on with no
// dialog shown.
class PdfPrintDialogs final : public PrintDialogs {
public:
    explicit PdfPrintDialogs(QString file) : m_file(std::move(file)), m_previous(setPrintDialogs(this)) {}
    ~PdfPrintDialogs() override { setPrintDialogs(m_previous); }
    bool confirm(QWidget *, QPrinter &printer) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_file);
        return true;
    }

private:
    QString m_file;
    PrintDialogs *m_previous;
};

// Each test gets a shown window over kEvents. std::nullopt gives no line frequency, so durations
// are at the assumed 60 Hz. The window has no parent, so TearDown's delete is what frees it.
class EventsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = new frmEvents(kEvents, header, 2, std::nullopt, folder.path(), nullptr);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override { delete window; }

    TestFolder folder;
    ScriptedDialogs dialogs;
    ReportHeader header{QStringLiteral("Tri-County Electric"), QStringLiteral("03-13-2010"), QStringLiteral("Plant 2"),
                        QStringLiteral("277 / 480  Y")};
    frmEvents *window = nullptr;
};

TEST_F(EventsWindow, ListsEachEventWithItsCategoryMagnitudeAndVerdict)
{
    // Row one: 130 / 277 is 0.469 pu for 0.25 s, below 70 %, so it lies outside. Row two: phase
    // B's 270 V is 0.975 pu. The outage shows every phase as "All", and 36000 cycles at 60 Hz is
    // 600 s. Row four: 222 / 277 is 0.801 pu for 40 cycles, which is above 30 cycles and so
    // Momentary, and still inside the 80 % band.
    const QStringList expected[] = {
        {"03/07/10 06:07:30", "B", "15.0", "0.250", "Instantaneous", "0.469 pu Sag", "Outside: no-damage region"},
        {"03/07/10 08:31:30", "B", "10.0", "0.167", "Instantaneous", "0.975 pu Within 0.9-1.1 pu", "Inside"},
        {"03/08/10 06:07:30", "All", "36000.0", "600.0", "Sustained", "Power Outage", "Outside: no-damage region"},
        {"03/08/10 18:07:30", "A", "40.0", "0.667", "Momentary", "0.801 pu Sag", "Inside"},
    };
    ASSERT_EQ(window->lstEvents->topLevelItemCount(), 4);
    for (int row = 0; row < 4; ++row) {
        QStringList texts;
        for (int column = 0; column < 7; ++column) texts << window->lstEvents->topLevelItem(row)->text(column);
        EXPECT_EQ(texts, expected[row]) << "row " << row;
    }
    // The deep sag and the outage.
    EXPECT_EQ(window->lblOutside->text(), QStringLiteral("2 of 4 events lie outside the ITIC tolerance region."));
    EXPECT_TRUE(window->lblLimits->text().contains(QStringLiteral("instantaneous 0.5 to 30 cycles, momentary above 30 "
                                                                   "cycles to 3 s, temporary above 3 s to 1 min, "
                                                                   "sustained above 1 min")));
    EXPECT_TRUE(window->lblLimits->text().contains(QStringLiteral("assume a 60 Hz line")));
}

// A 50 Hz unit's set-up saved with the download: its cycles are shorter.
TEST_F(EventsWindow, SecondsAtTheLineFrequencySavedWithTheDownload)
{
    // At 50 Hz the same cycle counts last longer: 15 cycles is 0.3 s. The 600 s outage becomes
    // 30000 cycles.
    frmEvents fifty(kEvents, header, 2, 50, folder.path(), nullptr);
    const QStringList expected[] = {
        {"15.0", "0.300", "Instantaneous"},
        {"10.0", "0.200", "Instantaneous"},
        {"30000.0", "600.0", "Sustained"},
        {"40.0", "0.800", "Momentary"},
    };
    ASSERT_EQ(fifty.lstEvents->topLevelItemCount(), 4);
    for (int row = 0; row < 4; ++row) {
        const QTreeWidgetItem *item = fifty.lstEvents->topLevelItem(row);
        EXPECT_EQ((QStringList{item->text(2), item->text(3), item->text(4)}), expected[row]) << "row " << row;
    }
    EXPECT_TRUE(fifty.lblLimits->text().contains("Durations in seconds are at the 50 Hz line frequency saved with the download."));
    EXPECT_FALSE(fifty.lblLimits->text().contains("60 Hz"));
}

// Each caption's buddy takes the focus when its Alt shortcut is pressed. The window must be active
// before the key clicks reach it.
TEST_F(EventsWindow, CaptionsAreBuddiesAndTheKeyboardReachesEveryControl)
{
    EXPECT_EQ(window->lblEvents->buddy(), window->lstEvents);
    EXPECT_EQ(window->lblPlot->buddy(), window->picItic);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(window->picItic->hasFocus());
    QTest::keyClick(window, Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(window->lstEvents->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(window->picItic->hasFocus());
}

// The five clicks use the scripted answers in order. The extension picks PNG, SVG or PDF. A bare
// name is saved as PNG with ".png" added. The empty answer cancels and writes nothing. verify()
// checks that every answer was used.
TEST_F(EventsWindow, SavesThePlotAsEachKindOfPictureAndPrintsIt)
{
    const QString png = folder.file("itic.png"), svg = folder.file("itic.svg"), pdf = folder.file("itic.pdf");
    const QString bare = folder.file("itic");
    dialogs.expectFile(dialogs::FileKind::Save, png)
        .expectFile(dialogs::FileKind::Save, svg)
        .expectFile(dialogs::FileKind::Save, pdf)
        .expectFile(dialogs::FileKind::Save, bare)
        .expectFile(dialogs::FileKind::Save, QString());
    for (int k = 0; k < 5; ++k) QTest::mouseClick(window->cmdSave, Qt::LeftButton);
    dialogs.verify();
    // Each kind is checked by the bytes its file starts with.
    EXPECT_EQ(head(png, 4), QByteArray("\x89PNG"));
    EXPECT_TRUE(head(svg, 400).contains("<svg"));
    EXPECT_EQ(head(pdf, 4), QByteArray("%PDF"));
    EXPECT_EQ(head(bare + ".png", 4), QByteArray("\x89PNG"));
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("2 of 4 events outside the tolerance region")));
    const QImage picture(png);
    // The two events outside the curve leave red crosses in the picture.
    EXPECT_GT(redPixels(picture), 0);

    const QString printed = folder.file("printed.pdf");
    // Must stay in scope through the click so the print goes to `printed`.
    PdfPrintDialogs print(printed);
    QTest::mouseClick(window->cmdPrint, Qt::LeftButton);
    const QString text = pdfText(printed);
    EXPECT_TRUE(text.contains(QStringLiteral("Events against the ITIC (CBEMA) curve"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2 of 4 events outside the tolerance region")));
}

// Draws straight onto an image, without the window. painter.end() finishes the drawing before the
// pixels are counted. kEvents[1] lies inside the curve and kEvents[0] outside.
TEST(IticPlot, MarksOnlyTheEventsOutsideTheCurve)
{
    const auto draw = [](std::vector<EventJudgement> events) {
        QImage image(600, 400, QImage::Format_RGB32);
        QPainter painter(&image);
        zDrawItic(painter, image.rect(), events);
        painter.end();
        return redPixels(image);
    };
    const EventJudgement inside = fJudgeEvent(kEvents[1], 6, 60);
    const EventJudgement outside = fJudgeEvent(kEvents[0], 6, 60);
    EXPECT_EQ(draw({inside}), 0);
    EXPECT_GT(draw({inside, outside}), 0);
}

}  // namespace
