// The name a new capture is saved under when the folder holds one of the
// same location and day: asked, never replaced without the user's word.

#include "scripteddialogs.h"
#include "testfolder.h"

#include "harmonics/capturesaving.h"
#include "textfile.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace harmonics;

// Each case fills a fresh unit folder with the files it lists, scripts the messages
// fNewCaptureName is expected to show together with the answer each one gets, and compares the
// returned name; std::nullopt means the new capture is not saved at all.
TEST(CaptureSaving, ASavedCaptureIsReplacedOnlyWhenTheUserSaysSo)
{
    // The write moment gives both names their date, and gives the timed name its time with dashes
    // for colons: 14:05:09 becomes 14-05-09.
    const QDateTime written(QDate(2010, 3, 7), QTime(14, 5, 9));
    const QString dated = "Plant 2 03-07-2010.hrm";
    const QString timed = "Plant 2 03-07-2010 14-05-09.hrm";
    const QString question = "A harmonic capture is already saved as \"Plant 2 03-07-2010.hrm\".\nKeep it and save the "
                             "new capture as \"Plant 2 03-07-2010 14-05-09.hrm\"?\nNo replaces the saved capture "
                             "with the new one.";
    // This second message comes only after a Yes, when the timed name is taken as well; its one
    // answer is Ok.
    const QString bothTaken = "A harmonic capture is already saved as \"Plant 2 03-07-2010 14-05-09.hrm\" too.  The "
                              "new capture was not saved; download it again.";
    // Each case has a trace name, the files already saved, the scripted messages in order with
    // their answers, and the expected result.
    const struct {
        const char *name;
        QStringList saved;
        QList<std::pair<QString, dialogs::Answer>> dialogs;
        std::optional<QString> result;
    } cases[] = {
        {"free", {"Plant 2 03-06-2010.hrm", "Plant 3 03-07-2010.hrm"}, {}, dated},
        {"kept", {dated}, {{question, dialogs::Answer::Yes}}, timed},
        {"replaced", {dated}, {{question, dialogs::Answer::No}}, dated},
        {"both taken", {dated, timed}, {{question, dialogs::Answer::Yes}, {bothTaken, dialogs::Answer::Ok}}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps one case's saved files out of the next.
        TestFolder folder;
        const QString unitFolder = folder.path() + "/20417/";
        QDir().mkpath(unitFolder);
        for (const QString &name : c.saved) ASSERT_TRUE(conv::writeTextFile(unitFolder + name, {"saved"}));
        ScriptedDialogs dialogs;
        for (const auto &[text, answer] : c.dialogs) dialogs.expectMessage(text, answer);
        // The location "Plant 2" and the write moment together make the names; e.g. the "free"
        // case holds another day and another location, so it needs no message and gets the dated
        // name.
        EXPECT_EQ(fNewCaptureName(nullptr, unitFolder, "Plant 2", written), c.result);
        // Whatever is asked, every message carries the window's title.
        for (const dialogs::Message &m : dialogs.messages()) EXPECT_EQ(m.title, "Harmonics");
        if (!dialogs.messages().isEmpty()) {
            // The first message, when there is one, is the question, so it offers Yes and No.
            EXPECT_EQ(dialogs.messages()[0].buttons, dialogs::Buttons::YesNo);
        }
    }
}
