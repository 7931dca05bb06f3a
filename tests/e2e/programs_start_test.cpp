// Both programs start as a user would start them, in the test's own folder,
// and keep running until they are asked to end.

#include "eventwait.h"
#include "programundertest.h"
#include "testfolder.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(Programs, BothStartAndRunWithSettingsInTheTestFolder)
{
    TestFolder folder;
    for (const QString &name : {QStringLiteral("Zozizeroza"), QStringLiteral("Dezezerezi")}) {
        ProgramUnderTest program(folder, name);
        ASSERT_TRUE(program.started()) << name.toStdString();
        platform::serveEventsFor(1000);
        EXPECT_TRUE(program.running()) << name.toStdString() << " ended early: "
                                       << program.process().readAllStandardError().toStdString();
    }
}
