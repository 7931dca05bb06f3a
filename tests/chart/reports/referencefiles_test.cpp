// The reference files' helper: a run that rewrites a reference never passes.

#include "referencefiles.h"
#include "testfolder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Sets or clears the rewrite variable for one scope, whatever the run has.
class WriteVariable {
public:
    // The optional tells an unset variable apart from a set one, so the destructor can put back
    // exactly what the run had.
    explicit WriteVariable(bool set)
    {
        if (qEnvironmentVariableIsSet(referencefiles::kWriteVariable)) m_saved = qgetenv(referencefiles::kWriteVariable);
        if (set)
            qputenv(referencefiles::kWriteVariable, "1");
        else
            qunsetenv(referencefiles::kWriteVariable);
    }
    ~WriteVariable()
    {
        if (m_saved)
            qputenv(referencefiles::kWriteVariable, *m_saved);
        else
            qunsetenv(referencefiles::kWriteVariable);
    }

private:
    std::optional<QByteArray> m_saved;
};

}  // namespace

// With rewriting on, expectMatches writes the file and raises a non-fatal failure;
// EXPECT_NONFATAL_FAILURE catches it so this test itself passes. The inner scope restores the
// variable before comparing. A mismatch names the file, and a missing reference names the
// variable.
TEST(ReferenceFiles, RewritingAReferenceWritesItAndFailsTheRun)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("report.txt"));
    {
        const WriteVariable rewrite(true);
        EXPECT_NONFATAL_FAILURE(referencefiles::expectMatches(path, "new layout\r\n"),
                                "was rewritten: review its diff");
    }
    EXPECT_EQ(referencefiles::read(path), "new layout\r\n");

    const WriteVariable compare(false);
    referencefiles::expectMatches(path, "new layout\r\n");
    EXPECT_NONFATAL_FAILURE(referencefiles::expectMatches(path, "old layout\r\n"), "report.txt");
    EXPECT_NONFATAL_FAILURE(referencefiles::expectMatches(folder.file(QStringLiteral("none.txt")), "x"),
                            "ZZ_WRITE_REFERENCES");
}
