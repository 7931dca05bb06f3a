// The transient viewer on capture files in the svdata folder, and the
// COMTRADE export of it and of the harmonics window.

#include "../harmonics/capturefixture.h"
#include "transientfixture.h"
#include "transients/frmTransients.h"

#include "harmonics/frmHarmonics.h"
#include "link/ComHandler.h"
#include "scripteddialogs.h"
#include "scriptedline.h"
#include "testfolder.h"

#include "eventwait.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

using ComHandler::gSvDataPath;

namespace {

// Each test gets a fresh test folder whose svdata subfolder becomes the global capture folder, a
// scripted set of dialogs, and a link over a scripted line.
class TransientViewer : public ::testing::Test {
protected:
    // The global is set again before every test, so files written by capture() land where the
    // viewer's Open dialog starts.
    void SetUp() override { gSvDataPath = folder.makeDataFolder() + "svdata/"; }

    QString capture(const QString &name, const QString &text)
    {
        const QString path = gSvDataPath + name;
        QFile f(path);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void; the path is returned whether or not the write succeeded.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toLatin1());
        return path;
    }

    static QString firstLine(const QString &path)
    {
        QFile f(path);
        // readLine keeps the line ending, so callers compare with a trailing CR LF; a file that
        // cannot be opened yields an empty string and fails that comparison.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readLine()) : QString();
    }

    TestFolder folder;
    ScriptedDialogs dialogs;
    ScriptedLine line;
    // link is built from line, so line must stay declared before it: members are constructed in
    // declaration order.
    ComHandler::Link link{line};
};

TEST_F(TransientViewer, OpensTheChosenCaptureWithItsHeader)
{
    const QString path = capture("Plant 2 03-07-2010 14-05-09.csv", transientfixture::sagCapture(40));
    // The Open dialog is scripted to answer with this path; verify() then checks that it was asked
    // for.
    dialogs.expectFile(dialogs::FileKind::Open, path);
    std::unique_ptr<frmTransients> w(frmTransients::zOpen(link, nullptr));
    dialogs.verify();
    ASSERT_EQ(dialogs.fileRequests().size(), 1);
    EXPECT_EQ(dialogs.fileRequests()[0].directory, gSvDataPath);
    EXPECT_EQ(dialogs.fileRequests()[0].filter, "Transient Captures (*.csv)");
    EXPECT_EQ(w->lblLocation->text(), "Plant 2");
    EXPECT_EQ(w->lblDate->text(), "03-07-2010 14:05:09");
    EXPECT_EQ(w->lblService->text(), "120/208 Volt 3 Phase Y");
    EXPECT_EQ(w->lblRange->text(), "0-100 Amps");
    EXPECT_EQ(w->lblCTRatio->text(), "60:1");
    EXPECT_EQ(w->lblCycle->text(), "40 cycles");
    // A freshly opened capture shows all of its cycles: the span covers the 40 that were written.
    EXPECT_DOUBLE_EQ(w->picWaves->span().count, 40);
    EXPECT_TRUE(w->cmdComtrade->isEnabled());
    // Every caption names the control it describes.
    for (QLabel *shown : {w->lblLocation, w->lblDate, w->lblService, w->lblRange, w->lblCTRatio, w->lblCycle}) {
        // A value label counts as captioned when any label in the window names it as its buddy.
        bool captioned = false;
        for (QLabel *l : w->findChildren<QLabel *>()) captioned |= l->buddy() == shown;
        EXPECT_TRUE(captioned) << shown->text().toStdString();
    }
    EXPECT_EQ(w->lblWaves->buddy(), w->picWaves);
}

TEST_F(TransientViewer, KeysWheelAndMouseZoomPanAndReadOut)
{
    dialogs.expectFile(dialogs::FileKind::Open, capture("a.csv", transientfixture::sagCapture(60)));
    std::unique_ptr<frmTransients> w(frmTransients::zOpen(link, nullptr));
    // Resizing and serving events first gives the picture its final width, which the pixel
    // positions below are computed from.
    w->resize(900, 600);
    platform::serveEventsFor(50);
    auto *pic = w->picWaves;
    // Plus zooms 60 cycles to 40 about the middle: cycle 30 stays centred, so the span starts at
    // 30 - 20 = 10. Right and Left then step by 4 cycles, a tenth of the 40 shown.
    QTest::keyClick(pic, Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(pic->span().count, 40);
    EXPECT_DOUBLE_EQ(pic->span().first, 10);  // about the middle
    QTest::keyClick(pic, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(pic->span().first, 14);
    QTest::keyClick(pic, Qt::Key_Left);
    QTest::keyClick(pic, Qt::Key_Left);
    EXPECT_DOUBLE_EQ(pic->span().first, 6);
    QTest::keyClick(pic, Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(pic->span().count, 60);
    // A forward wheel step at x = 0 zooms in about the left edge, so cycle 0 stays first while 60
    // shrinks to 40.
    QWheelEvent in(QPointF(0, 10), pic->mapToGlobal(QPointF(0, 10)), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(pic, &in);
    EXPECT_DOUBLE_EQ(pic->span().first, 0);  // the left edge keeps its cycle
    EXPECT_DOUBLE_EQ(pic->span().count, 40);
    QTest::keyClick(pic, Qt::Key_Home);
    EXPECT_DOUBLE_EQ(pic->span().count, 60);

    // The cycle under the cursor, its values read as the file holds them.
    QTest::mouseMove(pic, QPoint(int(pic->width() * 7.5 / 60), 20));
    // x = width × 7.5 / 60 lies in the middle of cycle 7 while all 60 are shown, away from the
    // pixel rounding at cycle borders.
    EXPECT_EQ(pic->cursorCycle(), 7);
    EXPECT_TRUE(w->lblCycle->text().startsWith("7   A ")) << w->lblCycle->text().toStdString();
    // Dragging to the left shows later cycles.
    QTest::keyClick(pic, Qt::Key_Plus);
    // The zoom comes first so that the span has room to move toward later cycles.
    const double before = pic->span().first;
    QTest::mousePress(pic, Qt::LeftButton, {}, QPoint(600, 20));
    // The move carries the held left button, as a drag does; going from x 600 to x 300 slides the
    // picture left.
    QMouseEvent drag(QEvent::MouseMove, QPointF(300, 20), pic->mapToGlobal(QPointF(300, 20)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pic, &drag);
    EXPECT_GT(pic->span().first, before);
}

TEST_F(TransientViewer, AFileOutsideTheLayoutIsToldAndNotShown)
{
    const QString path = capture("b.csv", "Location, x\r\nnot a capture\r\n");
    dialogs.expectFile(dialogs::FileKind::Open, path);
    // Two lines fall short of the seven header lines, so the message names the file; the window
    // still opens, with export disabled and the labels blank.
    dialogs.expectMessage("The capture \"b.csv\" cannot be shown: it has fewer than 7 header lines.");
    std::unique_ptr<frmTransients> w(frmTransients::zOpen(link, nullptr));
    dialogs.verify();
    EXPECT_FALSE(w->cmdComtrade->isEnabled());
    EXPECT_TRUE(w->lblLocation->text().isEmpty());
}

TEST_F(TransientViewer, ExportsComtradeFilesOfTheCapture)
{
    link.unitId = "20417";
    dialogs.expectFile(dialogs::FileKind::Open, capture("c.csv", transientfixture::sagCapture(5)));
    std::unique_ptr<frmTransients> w(frmTransients::zOpen(link, nullptr));
    const QString target = folder.file("out.cfg");
    dialogs.expectFile(dialogs::FileKind::Save, target);
    w->cmdComtrade->click();
    dialogs.verify();
    // The Save dialog is offered the capture's own name with .cfg in place of .csv.
    EXPECT_EQ(dialogs.fileRequests().last().directory, gSvDataPath + "c.cfg");
    // A COMTRADE configuration starts with station name, device id and revision year: here the
    // capture's location and the link's unit id.
    EXPECT_EQ(firstLine(target), "Plant 2,20417,1999\r\n");
    // The data file is written beside the configuration with the same base name.
    EXPECT_TRUE(QFile::exists(folder.file("out.dat")));
}

TEST_F(TransientViewer, TheHarmonicsWindowExportsTheAnalysedCapture)
{
    using namespace capturefixture;
    QDir(gSvDataPath).mkpath("20417");
    ASSERT_TRUE(writeCapture(gSvDataPath + "20417/Plant 2 03-07-2010.hrm", standardHeader(),
                             {sine(100), sine(30), sine(100, 120), sine(30, 120), sine(100, 240), sine(30, 240)}));
    frmHarmonics w;
    w.show();
    // Starting the timer and serving events for 200 ms lets the window's timer run before the
    // export is asked for.
    w.tmrNow->start();
    platform::serveEventsFor(200);
    const QString target = folder.file("harmonics.cfg");
    dialogs.expectFile(dialogs::FileKind::Save, target);
    w.cmdComtrade->click();
    dialogs.verify();
    // The Save dialog is offered the capture's path with .cfg in place of .hrm.
    EXPECT_EQ(dialogs.fileRequests().last().directory, gSvDataPath + "20417/Plant 2 03-07-2010.cfg");
    EXPECT_EQ(firstLine(target), "Plant 2,20417,1999\r\n");
    EXPECT_TRUE(QFile::exists(folder.file("harmonics.dat")));
}

}  // namespace
