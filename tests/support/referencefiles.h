#pragma once

// Written files compared byte for byte with small reference files kept
// beside the tests. When a layout changes on purpose, run the test program
// with ZZ_WRITE_REFERENCES=1 in the environment: every comparison then
// writes its new reference and fails, so no run passes by rewriting its own
// expectations. Review the rewritten files with git diff, then run again
// without the variable.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace referencefiles {

inline constexpr const char *kWriteVariable = "ZZ_WRITE_REFERENCES";

// The file's bytes, or a text naming it as missing (which matches no report).
inline QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing " + path.toLocal8Bit() + ">");
}

// `actual` against the reference file at `path`; differences show as text.
// With the rewrite variable set: `actual` becomes the reference, and the
// test fails all the same.
inline void expectMatches(const QString &path, const QByteArray &actual)
{
    if (qEnvironmentVariableIsSet(kWriteVariable)) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        ASSERT_EQ(f.write(actual), actual.size()) << path.toStdString();
        ADD_FAILURE() << "reference " << path.toStdString() << " was rewritten: review its diff (git diff), then run "
                      << "again without " << kWriteVariable;
        return;
    }
    if (!QFile::exists(path)) {
        ADD_FAILURE() << "no reference " << path.toStdString() << ": run with " << kWriteVariable
                      << "=1 to write it, then review it";
        return;
    }
    EXPECT_EQ(QString::fromLatin1(actual), QString::fromLatin1(read(path))) << "reference " << path.toStdString();
}

}  // namespace referencefiles
