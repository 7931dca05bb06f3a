// The chart program's state files (the format in use and the view) are
// written only as plain files: where a link, a folder or a FIFO has the
// name, nothing is written, neither there nor where a link points, and the
// reason is given. Links point into the test's own folder only.

#include "strip/chartformat.h"
#include "testfolder.h"
#include "textfile.h"
#include "trend/viewstate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace modSVChart;

namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

struct Writer {
    const char *name;
    std::function<bool(const QString &path, QString *error)> save;
};

const Writer kWriters[] = {
    {"SCFormat.fmt", [](const QString &path, QString *error) { return zSaveFormat(path, ChartFormat{"New", 1, {}}, error); }},
    {"SVStrp.dat", [](const QString &path, QString *error) { return zSaveViewState(path, {"Plant 2", {0.5}}, error); }},
};

}  // namespace

TEST(StateFiles, WrittenOnlyAsPlainFiles)
{
    const QByteArray kept = "kept as it was\r\n";
    struct Case {
        const char *what;
        // Puts it under `path`; returns what the test expects the reason to say.
        std::function<QString(const QString &path, const QString &target)> make;
    };
    const Case cases[] = {
        {"a link to a file", [](const QString &path, const QString &target) {
             EXPECT_TRUE(QFile::link(target, path));
             return "It is a link to " + target + ".";
         }},
        {"a link to nothing", [](const QString &path, const QString &target) {
             EXPECT_TRUE(QFile::link(target + ".gone", path));
             return "It is a link to " + target + ".gone.";
         }},
        {"a folder", [](const QString &path, const QString &) {
             EXPECT_TRUE(QDir().mkdir(path));
             return QStringLiteral("It is a folder.");
         }},
        {"a FIFO", [](const QString &path, const QString &) {
             EXPECT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
             return QStringLiteral("It is not a plain file (a FIFO, socket or device).");
         }},
    };
    for (const Writer &writer : kWriters) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(writer.name) + " under " + c.what);
            TestFolder folder;
            const QString target = folder.file(QStringLiteral("elsewhere.txt"));
            {
                QFile file(target);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(kept);
            }
            const QString path = folder.file(QString::fromLatin1(writer.name));
            const QString reason = c.make(path, target);
            const QFileInfo before(path);
            const QStringList entries = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
            QString error;
            EXPECT_FALSE(writer.save(path, &error));
            EXPECT_EQ(error, reason);
            EXPECT_EQ(readBytes(target), kept);
            EXPECT_FALSE(QFile::exists(target + ".gone"));
            const QFileInfo after(path);
            EXPECT_EQ(after.isSymLink(), before.isSymLink());
            EXPECT_EQ(after.isDir(), before.isDir());
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden), entries)
                << "no file beside them";
        }
    }
}

TEST(StateFiles, APlainFileOrAFreeNameIsWritten)
{
    for (const Writer &writer : kWriters) {
        SCOPED_TRACE(writer.name);
        TestFolder folder;
        const QString path = folder.file(QString::fromLatin1(writer.name));
        QString error;
        ASSERT_TRUE(writer.save(path, &error)) << error.toStdString();
        const QByteArray first = readBytes(path);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("older\r\n");
        }
        ASSERT_TRUE(writer.save(path, &error)) << error.toStdString();
        EXPECT_EQ(readBytes(path), first);
        EXPECT_FALSE(QFileInfo(path).isSymLink());
    }
}

// Why a state file cannot be kept, as the closing program says it: its
// folder is missing or is no folder (as a command line can name one).
TEST(StateFiles, AFolderThatCannotHoldThemIsNamed)
{
    TestFolder folder;
    const QString file = folder.file(QStringLiteral("a file"));
    ASSERT_TRUE(conv::writeTextFile(file, {QStringLiteral("x")}));
    const QString missing = folder.file(QStringLiteral("missing"));
    EXPECT_EQ(fStateFileProblem(missing + "/SVStrp.dat"), "Its folder " + missing + " does not exist.");
    EXPECT_EQ(fStateFileProblem(file + "/SCFormat.fmt"), file + " is not a folder.");
    EXPECT_EQ(fStateFileProblem(folder.file(QStringLiteral("SVStrp.dat"))), std::nullopt);
    QString error;
    EXPECT_FALSE(zSaveViewState(missing + "/SVStrp.dat", {"Plant 2", {0.5}}, &error));
    EXPECT_EQ(error, "Its folder " + missing + " does not exist.");
}
