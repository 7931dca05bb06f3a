// A download that replaces every file of a complete earlier one, killed at
// random moments or held to a file size limit (a full disk): every record
// file is then byte for byte the complete old or the complete new one, the
// folder holds nothing else but the atomic writer's temporary files, and the
// next download removes those and completes. The download runs in the
// kill_download program; "old" and "new" are its two units.
//
// ZZ_KILL_POINTS sets the number of kills (20 by default), ZZ_KILL_SEED the
// seed of their moments (1). The last line printed holds the figures.

#include "folderbytes.h"
#include "programundertest.h"
#include "testfolder.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>

namespace {

int envNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

struct Finished {
    int exitCode = -1;
    QStringList output;
};

// What a download that ran to its end printed.
Finished runToEnd(ProgramUnderTest &program)
{
    Finished f;
    if (!program.process().waitForFinished(60000)) return f;
    f.exitCode = program.process().exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    f.output = QString::fromLocal8Bit(program.process().readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return f;
}

int failuresSoFar()
{
    const ::testing::TestResult *result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int failures = 0;
    for (int i = 0; i < result->total_part_count(); ++i) failures += result->GetTestPartResult(i).failed();
    return failures;
}

// What a kill between the writing of a file and its rename leaves: the
// file's path and six letters or digits ("svdata/20417/H100305.dat.eymdns").
bool isWriterTemporary(const QString &path, const FolderBytes &knownFiles)
{
    static const QRegularExpression pattern(QStringLiteral("^(.+)\\.[A-Za-z0-9]{6}$"));
    const auto match = pattern.match(path);
    return match.hasMatch() && knownFiles.contains(match.captured(1));
}

class KilledDownload : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        base = std::make_unique<TestFolder>();
        const QString folder = base->file("clean");
        {
            ProgramUnderTest old(*base, "kill_download", {folder, "old"});
            ASSERT_EQ(runToEnd(old).exitCode, 0);
        }
        oldFiles = snapshot(folder);
        ProgramUnderTest replacing(*base, "kill_download", {folder, "new"});
        ASSERT_EQ(replacing.readLine(10000), "downloading");
        QElapsedTimer clock;
        clock.start();
        ASSERT_EQ(runToEnd(replacing).exitCode, 0);
        downloadMs = static_cast<int>(clock.elapsed());
        newFiles = snapshot(folder);
    }

    static void TearDownTestSuite()
    {
        QStringList spread;
        for (const auto &[replaced, count] : replacedAtKill) spread << QStringLiteral("%1:%2").arg(replaced).arg(count);
        std::cout << "kills: " << killsSurvived << " of " << kills << " kills survived, " << limitsSurvived << " of "
                  << limits << " disk-full limits survived; strays removed: " << straysLeft << " left by kills, "
                  << straysPlanted << " planted; files already new at the kill " << spread.join(' ').toStdString()
                  << "; download " << downloadMs << " ms, seed " << envNumber("ZZ_KILL_SEED", 1) << std::endl;
        base.reset();
    }

    void SetUp() override
    {
        if (oldFiles.isEmpty() || newFiles.isEmpty()) GTEST_SKIP() << "the clean downloads failed";
        work = base->file("work");
    }

    // Every file is the old or the new one whole, or the writer's temporary
    // file of one; no old file is gone. Returns how many files are new.
    int expectEachFileOldOrNew(const QString &when)
    {
        const FolderBytes after = snapshot(work);
        int replaced = 0;
        for (auto it = after.begin(); it != after.end(); ++it) {
            const QString &path = it.key();
            if (newFiles.contains(path) && newFiles[path] == it.value() && oldFiles.value(path) != it.value())
                ++replaced;
            else if (oldFiles.contains(path) && oldFiles[path] == it.value())
                continue;
            else if (isWriterTemporary(path, newFiles))
                ++straysLeft;
            else
                ADD_FAILURE() << when.toStdString() << ": " << path.toStdString()
                              << " is neither the complete old nor the complete new file (" << it.value().size()
                              << " bytes)";
        }
        for (auto it = oldFiles.begin(); it != oldFiles.end(); ++it)
            EXPECT_TRUE(after.contains(it.key())) << when.toStdString() << ": " << it.key().toStdString() << " is gone";
        return replaced;
    }

    // A kill between a rename's two steps leaves a complete file under a
    // temporary name; kills rarely meet that moment, so one is put there.
    void plantStray(std::mt19937 &random)
    {
        const QStringList names = newFiles.keys();
        const QString target = names[std::uniform_int_distribution<int>(0, int(names.size()) - 1)(random)];
        static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        QString suffix;
        for (int i = 0; i < 6; ++i) suffix += QLatin1Char(letters[std::uniform_int_distribution<int>(0, 61)(random)]);
        QFile stray(QDir(work).filePath(target + '.' + suffix));
        ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
        stray.write(newFiles[target]);
        ++straysPlanted;
    }

    // The next download into the folder: complete, and nothing but the new files.
    void expectNextDownloadCompletes(const QString &when)
    {
        ProgramUnderTest next(*base, "kill_download", {work, "new"});
        const Finished f = runToEnd(next);
        EXPECT_EQ(f.exitCode, 0) << when.toStdString() << ", the next download: " << f.output.join('\n').toStdString();
        const FolderBytes after = snapshot(work);
        EXPECT_EQ(after.keys(), newFiles.keys()) << when.toStdString();
        EXPECT_TRUE(after == newFiles) << when.toStdString() << ": the next download left other bytes";
    }

    static inline std::unique_ptr<TestFolder> base;
    static inline FolderBytes oldFiles;
    static inline FolderBytes newFiles;
    static inline int downloadMs = 0;
    static inline int kills = 0, killsSurvived = 0, limits = 0, limitsSurvived = 0;
    static inline int straysLeft = 0, straysPlanted = 0;
    static inline std::map<int, int> replacedAtKill;
    QString work;
};

}  // namespace

// Without this the other tests would prove nothing: every file of the new
// download differs from the old one.
TEST_F(KilledDownload, TheNewDownloadReplacesEveryFile)
{
    EXPECT_EQ(oldFiles.keys(), newFiles.keys());
    EXPECT_EQ(oldFiles.size(), 1 + 4 + 3);  // summary, four days, min/max, interruptions, the unit's set-up
    for (auto it = oldFiles.begin(); it != oldFiles.end(); ++it)
        EXPECT_NE(newFiles.value(it.key()), it.value()) << it.key().toStdString();
}

TEST_F(KilledDownload, AKillAnywhereLeavesEachFileOldOrNew)
{
    std::mt19937 random(envNumber("ZZ_KILL_SEED", 1));
    // A little past the end, so that the last rename is covered too.
    std::uniform_int_distribution<int> moment(0, downloadMs + downloadMs / 10);
    const int points = envNumber("ZZ_KILL_POINTS", 20);
    for (int k = 0; k < points; ++k) {
        ASSERT_TRUE(restoreFolder(work, oldFiles));
        const int delayMs = moment(random);
        const QString when = QStringLiteral("kill %1 after %2 ms").arg(k).arg(delayMs);
        ProgramUnderTest download(*base, "kill_download", {work, "new"});
        ASSERT_EQ(download.readLine(10000), "downloading");
        if (download.process().waitForFinished(delayMs)) continue;  // it ended first: no kill
        download.process().kill();
        ASSERT_TRUE(download.process().waitForFinished(5000));
        ++kills;
        const int failuresBefore = failuresSoFar();
        ++replacedAtKill[expectEachFileOldOrNew(when)];
        plantStray(random);
        expectNextDownloadCompletes(when);
        if (failuresSoFar() == failuresBefore)
            ++killsSurvived;
    }
    EXPECT_GT(kills, points / 2) << "most downloads ended before their kill";
}

// RLIMIT_FSIZE fails every write beyond the limit with EFBIG, as a full disk
// does: the files that fit are replaced, the others stay as they were, and
// the download says which could not be written instead of "Download Complete".
TEST_F(KilledDownload, AFullDiskLeavesEachFileOldOrNewAndIsReported)
{
    std::set<qint64> spread{0};
    qint64 largest = 0;
    for (const QByteArray &bytes : newFiles) {
        spread.insert({bytes.size() - 1, qint64(bytes.size())});
        largest = std::max(largest, qint64(bytes.size()));
    }
    std::mt19937 random(envNumber("ZZ_KILL_SEED", 1));
    std::uniform_int_distribution<qint64> anyLimit(1, largest);
    for (int k = 0; k < envNumber("ZZ_KILL_POINTS", 20) / 4; ++k) spread.insert(anyLimit(random));

    for (const qint64 limit : spread) {
        ASSERT_TRUE(restoreFolder(work, oldFiles));
        const QString when = QStringLiteral("limit %1 bytes").arg(limit);
        ProgramUnderTest download(*base, "kill_download", {work, "new", "--file-size-limit", QString::number(limit)});
        const Finished f = runToEnd(download);
        ++limits;
        const int failuresBefore = failuresSoFar();
        FolderBytes expected;
        QStringList tooLarge;
        for (auto it = newFiles.begin(); it != newFiles.end(); ++it) {
            const bool fits = it.value().size() <= limit;
            expected.insert(it.key(), fits ? it.value() : oldFiles[it.key()]);
            if (!fits) tooLarge << QFileInfo(it.key()).fileName();
        }
        EXPECT_TRUE(snapshot(work) == expected) << when.toStdString() << ": not exactly the files that fit replaced";
        const QString output = f.output.join('\n');
        if (tooLarge.isEmpty()) {
            EXPECT_EQ(f.exitCode, 0) << when.toStdString() << ": " << output.toStdString();
        } else {
            EXPECT_EQ(f.exitCode, 1) << when.toStdString() << ": " << output.toStdString();
            EXPECT_TRUE(output.contains("finished: Download incomplete")) << when.toStdString();
            for (const QString &name : tooLarge)
                EXPECT_TRUE(output.contains(name + " could not be written")) << when.toStdString() << ": " << name.toStdString()
                                                                              << " not named in " << output.toStdString();
        }
        expectNextDownloadCompletes(when);
        if (failuresSoFar() == failuresBefore)
            ++limitsSurvived;
    }
}
