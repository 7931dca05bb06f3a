#pragma once

// Written files compared byte for byte with small reference files kept in
// reference/ beside these tests. When a layout changes on purpose, run the
// test program with ZZ_REGENERATE_REFERENCES=1 in the environment: it writes
// the new references (and fails, so no run passes by rewriting its own
// expectations), then review them with git diff.

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

inline void expectReference(const QString &name, const QByteArray &bytes)
{
    const QString path = QStringLiteral(ZZ_HARMONICS_REFERENCE_DIR "/") + name;
    if (qEnvironmentVariableIsSet("ZZ_REGENERATE_REFERENCES")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
        out.write(bytes);
        FAIL() << "reference rewritten: " << path.toStdString();
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(in.readAll(), bytes) << "differs from " << path.toStdString();
}
