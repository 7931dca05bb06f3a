/*
 * Checks that a name becomes a child path of a folder only when it is a plain name: dot names,
 * empty names, separators of either kind and control characters are refused, while blanks, commas
 * and quotes pass. It also checks that a folder path ends in exactly one slash.
 */
#include "safepath.h"

#include <gtest/gtest.h>

using namespace conv;

TEST(SafePath, OnlyPlainNamesBecomePaths)
{
    const struct {
        const char *name;
        bool allowed;
    } cases[] = {
        {"Plant 2", true},   {"20417", true},    {"a,b\"c", true}, {" leading blank", true},
        {"..", false},       {".", false},       {"", false},      {"../x", false},
        {"a/b", false},      {"a\\b", false},    {"tab\there", false}, {"line\nend", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(!nameProblem(QString::fromLatin1(c.name)).has_value(), c.allowed) << c.name;
        auto path = childPath(QStringLiteral("/data/svdata"), QString::fromLatin1(c.name));
        EXPECT_EQ(path.has_value(), c.allowed) << c.name;
        if (path) {
            EXPECT_EQ(*path, QStringLiteral("/data/svdata/") + QString::fromLatin1(c.name));
        }
    }
}

TEST(SafePath, FolderPathEndsInOneSeparator)
{
    EXPECT_EQ(conv::folderPath("/srv/data"), "/srv/data/");
    EXPECT_EQ(conv::folderPath("/srv/data/"), "/srv/data/");
    EXPECT_EQ(conv::folderPath(""), "/");
    EXPECT_EQ(conv::folderPath("/"), "/");
}
