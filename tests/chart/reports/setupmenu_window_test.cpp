// The setup window's File menu: "Build Excel".

#include "reportwindow.h"
#include "strip/frmSetup.h"

#include <QAction>
#include <QApplication>

using namespace modSVChart;

namespace {

class SetupMenu : public ReportWindow {
protected:
    frmSetup &setup() { return *window->setupWindow(); }
};

}  // namespace

TEST_F(SetupMenu, BuildExcelSavesTheWorkbookWhereChosenOrSaysWhyNot)
{
    dialogs.expectFile(dialogs::FileKind::Save, QString()).expectMessage("Data was not stored.");
    setup().mnuTablular->trigger();
    ASSERT_EQ(dialogs.fileRequests().size(), 1);
    EXPECT_EQ(dialogs.fileRequests()[0].filter, "Excel Files (*.xlsx)");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor ends with the build";

    // A name without an extension gets ".xlsx".
    dialogs.expectFile(dialogs::FileKind::Save, svdata + "Plant 2 week");
    setup().mnuTablular->trigger();
    EXPECT_TRUE(contents(svdata + "Plant 2 week.xlsx").startsWith("PK")) << "a zip container";

    // A folder in the file's place: nothing can be stored there.
    QDir().mkpath(svdata + "taken.xlsx");
    dialogs.expectFile(dialogs::FileKind::Save, svdata + "taken.xlsx").expectMessage("Data could not be stored.");
    setup().mnuTablular->trigger();

    // Nowhere to build the workbook (the temporary folder is a file): said
    // before any file dialog.
    const QByteArray tmp = qgetenv("TMPDIR");
    const QString notAFolder = folder.file("not a folder");
    ASSERT_TRUE(QFile(notAFolder).open(QIODevice::WriteOnly));
    qputenv("TMPDIR", notAFolder.toLocal8Bit());
    dialogs.expectMessage("The program could not properly create an Excel Spreadsheet.");
    setup().mnuTablular->trigger();
    qputenv("TMPDIR", tmp);
    EXPECT_EQ(dialogs.messages().last().title, "Spreadsheet Creation Problem");
    EXPECT_EQ(dialogs.messages().last().icon, dialogs::Icon::Warning);
}
