// Every seed and every input a fuzz target ever failed on, fed to the same
// parse function the target drives: the ordinary test run keeps them fixed
// without a fuzzing compiler.

#include "parsers.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Inputs of a target: its seeds, its kept failures, and the reference files
// of other tests that are real examples of its input.
QStringList inputsOf(const QString &target)
{
    QStringList folders{QStringLiteral(ZZ_FUZZ_DIR "/seeds/") + target, QStringLiteral(ZZ_FUZZ_DIR "/regressions/") + target};
    if (target == QLatin1String("capture_file")) folders << QStringLiteral(ZZ_TESTS_DIR "/main/harmonics/reference");
    QStringList files;
    for (const QString &folder : folders)
        for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name))
            if (target != QLatin1String("capture_file") || name.endsWith(QLatin1String(".hrm")) ||
                folder.contains(QLatin1String("/fuzz/")))
                files << QDir(folder).filePath(name);
    return files;
}

class Replay : public ::testing::TestWithParam<const char *> {};

TEST_P(Replay, EveryKeptInputPasses)
{
    fuzzparse::prepare();
    const fuzzparse::Target *target = fuzzparse::findTarget(GetParam());
    ASSERT_TRUE(target);
    const QStringList inputs = inputsOf(QString::fromLatin1(GetParam()));
    EXPECT_FALSE(inputs.isEmpty()) << "no seed for " << GetParam();
    for (const QString &path : inputs) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = file.readAll();
        const auto problem = target->run(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        EXPECT_FALSE(problem) << path.toStdString() << ": " << problem.value_or("");
    }
}

std::vector<const char *> targetNames()
{
    std::vector<const char *> names;
    for (const auto &t : fuzzparse::targets()) names.push_back(t.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Replay, ::testing::ValuesIn(targetNames()),
                         [](const auto &info) { return std::string(info.param); });

}  // namespace
