#pragma once

// What a command said, kept for the test to read.

#include "output.h"

#include <QStringList>

struct RecordingOutput final : collect::Output {
    void result(const QString &line) override { results << line; }
    void message(const QString &line) override { messages << line; }

    QStringList results;
    QStringList messages;
};
