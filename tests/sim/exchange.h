#pragma once

// Talking to a unit model in tests: one command line in, its answer taken
// apart into the echo, the reply lines and what follows the last carriage
// return (the prompt).

#include "unitmodel.h"

#include <QString>
#include <QStringList>

struct Answer {
    QString echo;
    QStringList lines;
    QString tail;
    QByteArray raw;
};

// Splits the unit's bytes at carriage returns.
Answer splitAnswer(const QByteArray &bytes);
// Sends `command` and a carriage return.
Answer ask(sim::UnitModel &unit, const QString &command);

// 7 March 2010 14:05:09 on the unit's clock.
sim::UnitTime testTime();
sim::UnitSettings testSettings(const QString &firmware = QStringLiteral("3.35"), quint64 seed = 7);
