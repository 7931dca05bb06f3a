#include "textfile.h"

#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace conv;

namespace {
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Files may grow to `bytes` while it lasts; a write beyond fails with EFBIG,
// as on a full disk, instead of ending the program.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_saved{};
    void (*m_signal)(int);
};
}  // namespace

TEST(TextFile, Latin1WithCrLfLineEnds)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("I100307.dat"));
    TextFileWriter w(path);
    w.writeLine(QStringLiteral("Zürich, \"Plant\" 2"));
    w.writeLine(QStringLiteral(" 2 "));
    w.write(QStringLiteral("100 €"));
    ASSERT_TRUE(w.commit()) << w.error().toStdString();
    EXPECT_EQ(contents(path), QByteArray("Z\xfcrich, \"Plant\" 2\r\n 2 \r\n100 ?"));
    EXPECT_FALSE(isLatin1(QStringLiteral("100 €")));
    EXPECT_TRUE(isLatin1(QStringLiteral("Zürich")));
}

TEST(TextFile, WrittenRecord)
{
    EXPECT_EQ(writtenRecord({QStringLiteral("Voltage"), QStringLiteral("A"), 130.0, 100.0, 0.25}),
              "\"Voltage\",\"A\",130,100,0.25");
    EXPECT_EQ(writtenRecord({QStringLiteral("Power Factor"), QStringLiteral("3"), 100.0, -100.0, 0.6666666666666666}),
              "\"Power Factor\",\"3\",100,-100,0.666666666666667");
}

TEST(TextFile, FailedOrAbandonedWriteLeavesThePreviousFile)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("H100305.dat"));
    ASSERT_TRUE(writeTextFile(path, {QStringLiteral("complete")}));

    {
        TextFileWriter abandoned(path);
        abandoned.writeLine(QStringLiteral("half a fi"));
    }  // never committed, as when a download stops half-way
    EXPECT_EQ(contents(path), "complete\r\n");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("H100305.dat")});

    QString error;
    EXPECT_FALSE(writeTextFile(folder.file(QStringLiteral("missing/H100306.dat")), {QStringLiteral("x")}, &error));
    EXPECT_FALSE(error.isEmpty());

    ASSERT_TRUE(writeTextFile(path, {QStringLiteral("replaced"), QString()}));
    EXPECT_EQ(contents(path), "replaced\r\n\r\n");
}

// The last part of a file is written when it is put in place; a full disk
// that refuses it must not leave a shorter file where the complete one was.
TEST(TextFile, FullDiskLeavesThePreviousFile)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("M100307.dat"));
    ASSERT_TRUE(writeTextFile(path, {QStringLiteral("complete")}));
    const QStringList longer{QStringLiteral("Plant 2"), QStringLiteral(" 2 "), QStringLiteral("03-07-2010")};
    // 26 bytes: none of them is written, not even one byte short.
    for (const rlim_t limit : {rlim_t(0), rlim_t(10), rlim_t(25)}) {
        SCOPED_TRACE(limit);
        QString error;
        {
            FileSizeLimit full(limit);
            EXPECT_FALSE(writeTextFile(path, longer, &error));
        }
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(contents(path), "complete\r\n");
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("M100307.dat")});
    }
}
