// Help on a computer without an outside HTML viewer: the guide in the
// program's own window, its links followed there, its keys, and a message
// for each way help can fail.

#include "helpwindow.h"
#include "launcher.h"
#include "scripteddialogs.h"
#include "shownhelp.h"
#include "testfolder.h"
#include "textfile.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// A computer where nothing opens a document.
class NoViewer final : public platform::Launcher {
public:
    NoViewer() : m_previous(platform::setLauncher(this)) {}
    ~NoViewer() override { platform::setLauncher(m_previous); }
    bool start(const QString &, const QStringList &, QString *) override { return false; }
    bool openDocument(const QString &path) override
    {
        documents << path;
        return false;
    }
    bool run(const QString &, const QStringList &, QString *) override { return false; }

    QStringList documents;

private:
    platform::Launcher *m_previous;
};

class Help : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(conv::writeTextFile(guide, {"<html><head><title>Guide</title></head><body>",
                                                "<p><a href=\"more.html\">More</a></p></body></html>"}));
        ASSERT_TRUE(conv::writeTextFile(folder.file("more.html"),
                                        {"<html><head><title>More</title></head><body><p>Second page</p></body></html>"}));
    }
    void TearDown() override { closeHelpWindows(); }

    TestFolder folder;
    QString guide = folder.file("guide.html");
};

}  // namespace

TEST_F(Help, TheGuideShowsFollowsItsLinksAndAnswersTheKeys)
{
    ASSERT_TRUE(platform::showGuide(guide));
    ASSERT_EQ(shownHelpWindows().size(), 1);
    QPointer<QWidget> help = shownHelpWindows()[0];
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    EXPECT_EQ(help->windowTitle(), "Guide");
    auto *browser = help->findChild<QTextBrowser *>();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->hasFocus());

    // The link, from the keyboard.
    QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Return);
    EXPECT_EQ(browser->source().fileName(), "more.html");
    EXPECT_EQ(help->windowTitle(), "More");
    QTest::keyClick(browser, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(browser->source().fileName(), "guide.html");

    // Help again: the same window, on the page the reader left it at.
    QTest::keyClick(browser, Qt::Key_Right, Qt::AltModifier);
    ASSERT_TRUE(platform::showGuide(guide));
    EXPECT_EQ(shownHelpWindows(), QList<QWidget *>{help});
    EXPECT_EQ(browser->source().fileName(), "more.html");

    QTest::keyClick(browser, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return help.isNull(); }, 1000));
}

TEST_F(Help, AMissingGuideAndAHelpFileNothingOpensAreEachSaid)
{
    NoViewer launcher;
    ScriptedDialogs dialogs;
    const QString missing = QApplication::applicationDirPath() + "/NoSuchGuide.html";
    dialogs.expectMessage("The user guide " + missing + " was not found.");
    platform::openUserGuide(folder.file("Zozizeroza.hlp"), "NoSuchGuide.html");  // no help file placed
    dialogs.verify();
    EXPECT_TRUE(launcher.documents.isEmpty());
    EXPECT_TRUE(shownHelpWindows().isEmpty());

    // A placed help file nothing opens: said, then the guide (here named by
    // its full path) is shown in its place.
    const QString placed = folder.file("Zozizeroza.hlp");
    ASSERT_TRUE(conv::writeTextFile(placed, {"help"}));
    dialogs.expectMessage("No program on this computer opens the help file " + placed + ".");
    platform::openUserGuide(placed, guide);
    dialogs.verify();
    EXPECT_EQ(launcher.documents, QStringList{placed});
    ASSERT_EQ(shownHelpWindows().size(), 1);
    EXPECT_EQ(shownHelpWindows()[0]->windowTitle(), "Guide");
}

// A build folder keeps the guides beside the programs; the package puts the
// programs in <prefix>/bin and the guides in <prefix>/share/doc/zozizeroza.
TEST(UserGuidePath, BesideThePrograms_ElseWhereThePackagePutsThem)
{
    TestFolder folder;
    const QString bin = folder.file("usr/bin");
    const QString doc = folder.file("usr/share/doc/zozizeroza");
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QDir().mkpath(doc));
    EXPECT_EQ(platform::userGuidePath(bin, "Zozizeroza.html"), bin + "/Zozizeroza.html") << "found nowhere";
    ASSERT_TRUE(conv::writeTextFile(doc + "/Zozizeroza.html", {"<html></html>"}));
    EXPECT_EQ(platform::userGuidePath(bin, "Zozizeroza.html"), doc + "/Zozizeroza.html");
    ASSERT_TRUE(conv::writeTextFile(bin + "/Zozizeroza.html", {"<html></html>"}));
    EXPECT_EQ(platform::userGuidePath(bin, "Zozizeroza.html"), bin + "/Zozizeroza.html");
}
