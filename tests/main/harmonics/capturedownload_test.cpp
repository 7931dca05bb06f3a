// The harmonic capture as an operation of the link, against a scripted unit
// whose reply comes whole and in chunks: what may be saved
// and what is refused; and the name an unattended download saves it under,
// which never replaces a capture saved before.

#include "capturefixture.h"
#include "harmonics/capturedownload.h"
#include "linkfixture.h"
#include "scriptedline.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>

using namespace harmonics;
using S = ScriptedLine;
using capturefixture::captureReply;
using capturefixture::kConfigurationReply;
using capturefixture::kPrompt;

namespace {

// The sample lines of a whole capture, built by the fixture anew on each call.
QStringList samples()
{
    return capturefixture::threePhaseSamples(capturefixture::sine(100));
}

// Adds nothing to LinkTest. The first test below builds its own line and link per case so it can
// choose the delivery.
class CaptureDownload : public LinkTest {};

}  // namespace

TEST_F(CaptureDownload, AWholeCaptureIsReadAndAShortOrDamagedOneRefused)
{
    QStringList damaged = samples();
    damaged[5] = "80 80 80 8";
    const struct {
        const char *name;
        // rc answers the configuration request and hm the capture request.
        QList<S::Step> rc, hm;
        CaptureReading::End end;
        const char *problem;
    } cases[] = {
        {"whole", {S::bytes(kConfigurationReply)}, {S::bytes(captureReply(samples()))}, CaptureReading::End::Read, nullptr},
        {"configuration cut short", {S::bytes("1\r18\r15\r" + kPrompt)}, {S::bytes(captureReply(samples()))},
         CaptureReading::End::Unanswered, nullptr},
        {"capture short", {S::bytes(kConfigurationReply)}, {S::bytes(captureReply(samples().mid(0, 100)).chopped(kPrompt.size()))},
         CaptureReading::End::Refused,
         "The unit sent 100 of the 128 lines of the harmonic capture.  Nothing was saved; download it again."},
        {"capture damaged", {S::bytes(kConfigurationReply)}, {S::bytes(captureReply(damaged))}, CaptureReading::End::Refused,
         "Line 6 of the harmonic capture arrived damaged.  Nothing was saved; download it again."},
    };
    // Not a byte at a time: the prompt after "rc" would still be arriving
    // when the input is flushed for "hm", and spoil its echo.
    for (const auto delivery : {S::Delivery::Whole, S::Delivery::Chunks}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", delivery " << int(delivery));
            // A fresh line per case, so no reply queued for one case is left for the next.
            S line(delivery);
            ComHandler::Link link(line);
            line.on("rc", c.rc).on("hm", c.hm);
            ASSERT_TRUE(ComHandler::zOpenPort(link, "Com1:9600"));
            const CaptureReading read = zReadCapture(link);
            // Closed before the checks; busy must be clear after every outcome, refusals included.
            ComHandler::zClosePort(link);
            EXPECT_EQ(read.end, c.end);
            EXPECT_FALSE(link.busy);
            if (c.problem) {
                ASSERT_TRUE(read.problem);
                EXPECT_EQ(read.problem->text, c.problem);
                EXPECT_EQ(read.problem->title, "Harmonics");
            } else {
                EXPECT_FALSE(read.problem);
            }
            if (c.end == CaptureReading::End::Read) {
                EXPECT_EQ(read.samples, samples());
                // The values the fixture's configuration reply is expected to yield.
                EXPECT_EQ(read.config.configCode, 2);
                EXPECT_EQ(read.config.ctRatio, 60);
            }
        }
    }
}

// A free dated name is used; if it is taken, the name with the time is used; if both are taken
// there is no name and nothing is saved. Files for other dates or locations do not block the dated
// name.
TEST(CaptureUnattendedName, ASavedCaptureIsKeptAndTheNewOneSavedBesideIt)
{
    const QDateTime written(QDate(2010, 3, 7), QTime(14, 5, 9));
    const QString dated = "Plant 2 03-07-2010.hrm";
    const QString timed = "Plant 2 03-07-2010 14-05-09.hrm";
    const struct {
        const char *name;
        QStringList saved;
        std::optional<QString> result;
    } cases[] = {
        {"free", {"Plant 2 03-06-2010.hrm", "Plant 3 03-07-2010.hrm"}, dated},
        {"dated taken", {dated}, timed},
        {"both taken", {dated, timed}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        // Ends in a slash because names are appended to it directly.
        const QString unitFolder = folder.path() + "/20417/";
        QDir().mkpath(unitFolder);
        for (const QString &name : c.saved) ASSERT_TRUE(conv::writeTextFile(unitFolder + name, {"saved"}));
        const auto name = fUnattendedCaptureName(unitFolder, "Plant 2", written);
        EXPECT_EQ(name, c.result);
        if (!name) continue;
        CaptureReading read;
        read.samples = samples();
        read.config = {3.2f, 2, 60, 1000};
        QString error;
        ASSERT_TRUE(zSaveCapture(unitFolder, *name, "Plant 2", read, written, &error)) << error.toStdString();
        QString problem;
        const auto saved = readCaptureFile(unitFolder + *name, &problem);
        ASSERT_TRUE(saved) << problem.toStdString();
        EXPECT_EQ(saved->samples, read.samples);
        // Each earlier file must still hold exactly what was written, "saved" plus the CRLF the
        // writer adds, showing that nothing was replaced.
        for (const QString &kept : c.saved) {
            QFile file(unitFolder + kept);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), "saved\r\n") << kept.toStdString();
        }
    }
}
