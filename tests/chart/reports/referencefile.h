#pragma once

// Reports compared byte for byte with small reference files kept beside the
// tests (reference/). When a change of layout is intended, run the test with
// ZZ_WRITE_REFERENCES=1 to write the new files, and review their diff.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace referencefile {

inline QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing " + path.toLocal8Bit() + ">");
}

inline void expectMatches(const QByteArray &actual, const QString &name)
{
    const QString path = QStringLiteral(ZZ_REPORT_REFERENCES "/") + name;
    if (qEnvironmentVariableIsSet("ZZ_WRITE_REFERENCES")) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(actual);
        return;
    }
    EXPECT_EQ(QString::fromLatin1(actual), QString::fromLatin1(read(path))) << "reference " << path.toStdString();
}

}  // namespace referencefile
