// The capture list: unit folders by their names, captures newest first.

#include "testfolder.h"

#include "harmonics/capturelist.h"
#include "textfile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace harmonics;

TEST(CaptureList, NewestFirstAcrossUnitFolders)
{
    TestFolder folder;
    const QString svdata = folder.makeDataFolder() + "svdata/";
    const QDateTime base(QDate(2010, 3, 7), QTime(12, 0));
    const auto capture = [&](const QString &unit, const QString &name, int minutes) {
        QDir(svdata).mkpath(unit);
        const QString path = svdata + unit + "/" + name;
        ASSERT_TRUE(conv::writeTextFile(path, {"x"}));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(base.addSecs(60 * minutes), QFileDevice::FileModificationTime));
    };
    capture("20417", "A 03-01-2010.hrm", 1);
    capture("20417", "B 03-02-2010.hrm", 5);
    capture("311", "C 03-03-2010.hrm", 3);
    capture("311", "D 03-03-2010.hrm", 3);  // same moment as C: listed after it
    capture("311", "notes.txt", 9);
    capture("0", "E.hrm", 10);       // "0" is no unit folder
    capture("abc", "F.hrm", 10);     // nor is a name without leading digits
    capture("12x", "G 03-04-2010.hrm", 2);
    ASSERT_TRUE(conv::writeTextFile(svdata + "99 file.hrm", {"x"}));  // a file, not a folder

    QStringList names, units;
    for (const CaptureEntry &e : zStuffCombo(svdata)) {
        names << e.fileName;
        units << e.unitFolder;
    }
    EXPECT_EQ(names, (QStringList{"B 03-02-2010.hrm", "C 03-03-2010.hrm", "D 03-03-2010.hrm", "G 03-04-2010.hrm",
                                  "A 03-01-2010.hrm"}));
    EXPECT_EQ(units, (QStringList{"20417", "311", "311", "12x", "20417"}));
    EXPECT_TRUE(zStuffCombo(folder.file("nowhere")).isEmpty());
}
