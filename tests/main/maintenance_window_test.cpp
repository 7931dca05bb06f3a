// The maintenance window inside the main window's area.

#include "windowfixture.h"

#include "workspace/frmMaintenance.h"

#include "eventwait.h"
#include "scripteddialogs.h"

#include <QAccessible>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace ComHandler;
using S = ScriptedLine;

namespace {

class MaintenanceTest : public WindowTest {
protected:
    void SetUp() override
    {
        // The base fixture's setup and configure() run before the globals below are set, so the
        // form is built from these known values rather than from whatever an earlier test left
        // behind.
        WindowTest::SetUp();
        configure();
        gCompany = "North Grid";
        // The tests expect gDataPath to equal dataPath again after OK with a path typed without a
        // separator, so dataPath ends with one, and svdata is its subfolder.
        gDataPath = dataPath;
        gSvDataPath = dataPath + "svdata/";
        // The label shows this port as "Port 1"; a search that finds the unit on port 3 sets it to
        // "Com3".
        link.portName = "Com1";
        form = new frmMaintenance(link);
        // The form lives in its own subwindow, and closing the form hides or deletes that frame,
        // which is what closed() checks.
        frame = area.addSubWindow(form);
        area.show();
        frame->show();
    }

    // Looks a child up by object name and type; returns null when no child of type T has that
    // name.
    template <typename T>
    T *control(const char *name)
    {
        return form->findChild<T *>(QString::fromLatin1(name));
    }
    void click(const char *button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    // A deleted frame and a merely hidden one both count as closed; the QPointer turns null on
    // deletion instead of dangling.
    bool closed() { return frame.isNull() || !frame->isVisible(); }

    QMdiArea area;
    // Both are QPointers because OK, Cancel and Escape may destroy the form and its frame while
    // the fixture still holds them.
    QPointer<frmMaintenance> form;
    QPointer<QMdiSubWindow> frame;
};

}  // namespace

TEST_F(MaintenanceTest, ShowsTheValuesEachBoxWithItsCaption)
{
    EXPECT_EQ(form->windowTitle(), "Maintenance");
    EXPECT_EQ(control<QLineEdit>("txtUtility")->text(), "North Grid");
    EXPECT_EQ(control<QLineEdit>("txtPath")->text(), dataPath);
    EXPECT_EQ(control<QLabel>("lblPort")->text(), "Port 1");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(control<QLabel>("lblPort"))->text(QAccessible::Name), "Port 1");
    QStringList captions;
    // Only labels with a buddy are collected, so every entry pairs a caption with the box its Alt
    // key reaches; '&' is stripped so the mnemonic marker does not enter the text.
    for (QLabel *label : form->findChildren<QLabel *>())
        if (label->buddy()) captions << label->text().remove('&') + "=" + label->buddy()->objectName();
    // findChildren gives no fixed order, so the list is sorted before it is compared.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{"Main Folder:=txtPath", "Utility Name:=txtUtility"}));
    EXPECT_EQ(form->findChild<QGroupBox *>()->title(), "Serial Port");
    for (auto [name, caption] : {std::pair{"cmdBrowse", "Browse"}, {"cmdSearch", "Search"}, {"cmdOK", "OK"},
                                  {"cmdCancel", "Cancel"}})
        EXPECT_EQ(control<QPushButton>(name)->text().remove('&'), caption) << name;
}

TEST_F(MaintenanceTest, OkWithAnExistingFolderTakesTheValuesAndSaves)
{
    control<QLineEdit>("txtUtility")->setText("South Grid");
    // Typed without a trailing separator; OK must add it, giving exactly dataPath.
    control<QLineEdit>("txtPath")->setText(folder.file("data"));  // no separator
    click("cmdOK");
    EXPECT_TRUE(closed());
    EXPECT_EQ(gCompany, "South Grid");
    EXPECT_EQ(gDataPath, dataPath);
    EXPECT_EQ(settings::read("Data", "Utility"), "South Grid");
    EXPECT_EQ(settings::read("Data", "Path"), dataPath);
    // The port was not changed, yet OK writes it back with the other two values.
    EXPECT_EQ(settings::read("Data", "Port"), "Com1");
}

TEST_F(MaintenanceTest, OkWithAMissingFolderAsksBeforeCreatingIt)
{
    // The question names the svdata subfolder of the typed path, with its trailing separator, not
    // the typed path itself.
    const QString svdata = folder.file("New/svdata/");
    control<QLineEdit>("txtPath")->setText(folder.file("New"));
    ScriptedDialogs dialogs;
    dialogs.expectMessage(svdata + " does not exist. Create it?", dialogs::Answer::No);
    click("cmdOK");
    dialogs.verify();
    // Answering No keeps the form open, leaves the globals alone and creates nothing on disk.
    EXPECT_FALSE(closed());
    EXPECT_EQ(dialogs.messages()[0].title, "Missing Folder");
    EXPECT_EQ(dialogs.messages()[0].buttons, dialogs::Buttons::YesNo);
    EXPECT_EQ(gDataPath, dataPath);
    EXPECT_FALSE(QFileInfo::exists(folder.file("New")));

    // Pressing OK a second time with Yes creates both levels, closes the form and stores the path
    // with its separator added.
    dialogs.expectMessage(svdata + " does not exist. Create it?", dialogs::Answer::Yes);
    click("cmdOK");
    EXPECT_TRUE(closed());
    EXPECT_TRUE(QFileInfo(svdata).isDir());
    EXPECT_EQ(gDataPath, folder.file("New/"));
    EXPECT_EQ(gSvDataPath, svdata);
    EXPECT_EQ(settings::read("Data", "Path"), folder.file("New/"));
}

TEST_F(MaintenanceTest, SearchFindsTheUnitAndCancelKeepsOnlyThePort)
{
    // Three ports exist and only port 3 has a unit, which answers the "id" command with "A12\r".
    line.setPorts({1, 2, 3});
    line.setUnitPort(3);
    line.on("id", {S::bytes("A12\r")});
    control<QLineEdit>("txtUtility")->setText("Not Taken");
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Zozizeroza found on Port 3");
    click("cmdSearch");
    // The search runs as an exchange that finishes later, so the checks wait for it to end.
    waitForExchange(form.data());
    dialogs.verify();
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_EQ(control<QLabel>("lblPort")->text(), "Port 3");
    EXPECT_EQ(link.portName, "Com3");
    EXPECT_FALSE(link.busy);
    EXPECT_TRUE(line.isOpen());
    EXPECT_EQ(line.opened.last(), 3);

    // Cancel still saves the port the search found, but drops the edited utility name and the
    // path.
    click("cmdCancel");
    EXPECT_TRUE(closed());
    EXPECT_EQ(settings::read("Data", "Port"), "Com3");
    EXPECT_EQ(settings::read("Data", "Utility"), "North Grid");
    EXPECT_EQ(settings::read("Data", "Path"), dataPath);
}

TEST_F(MaintenanceTest, SearchWithoutAUnitLeavesThePortAsItWas)
{
    line.setPorts({4});
    ScriptedDialogs dialogs;
    dialogs.expectMessage("No Zozizeroza found");
    click("cmdSearch");
    waitForExchange(form.data());
    dialogs.verify();
    // No beep when nothing is found, unlike the single beep on success.
    EXPECT_EQ(dialogs.beeps(), 0);
    EXPECT_EQ(link.portName, "Com1");
    EXPECT_EQ(control<QLabel>("lblPort")->text(), "Port 1");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(control<QLabel>("lblPort"))->text(QAccessible::Name), "Port 1");
    EXPECT_FALSE(link.busy);
}

TEST_F(MaintenanceTest, BrowsePutsThePickedFolderInThePathBox)
{
    ScriptedDialogs dialogs;
    // Two answers are queued: a picked folder first, then an empty one, which stands for a
    // cancelled dialog.
    dialogs.expectFile(dialogs::FileKind::Folder, "/srv/picked").expectFile(dialogs::FileKind::Folder, "");
    click("cmdBrowse");
    // The picked folder gains a trailing separator in the box.
    EXPECT_EQ(control<QLineEdit>("txtPath")->text(), "/srv/picked/");
    EXPECT_EQ(dialogs.fileRequests()[0].directory, dataPath);
    click("cmdBrowse");  // cancelled: the box keeps its text
    EXPECT_EQ(control<QLineEdit>("txtPath")->text(), "/srv/picked/");
    // Browse only fills the box; the global changes only on OK.
    EXPECT_EQ(gDataPath, dataPath);
}

TEST_F(MaintenanceTest, WorksFromTheKeyboard)
{
    QLineEdit *utility = control<QLineEdit>("txtUtility");
    utility->setFocus();
    // Key events reach the form only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    QTest::keyClick(form, Qt::Key_M, Qt::AltModifier);  // the "Main Folder:" caption
    EXPECT_TRUE(control<QLineEdit>("txtPath")->hasFocus());
    // Escape closes the form the way Cancel does, without saving the utility name.
    QTest::keyClick(control<QLineEdit>("txtPath"), Qt::Key_Escape);
    EXPECT_TRUE(closed());
    EXPECT_EQ(settings::read("Data", "Utility"), "North Grid");
}
