/*
 * Helpers that the test files share. ask sends one command line with its carriage return to a unit
 * model and splits the reply. testSettings builds default settings from a fixed clock time, a
 * firmware string and a seed.
 */
#include "exchange.h"

Answer splitAnswer(const QByteArray &bytes)
{
    Answer a;
    a.raw = bytes;
    const QList<QByteArray> parts = bytes.split('\r');
    a.echo = QString::fromLatin1(parts.first());
    // The first piece is the echo, the pieces between it and the last are reply lines, and the
    // last piece is the tail; bytes with no carriage return leave everything in the echo and the
    // tail empty.
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) a.lines << QString::fromLatin1(parts[i]);
    if (parts.size() > 1) a.tail = QString::fromLatin1(parts.last());
    return a;
}

Answer ask(sim::UnitModel &unit, const QString &command)
{
    return splitAnswer(unit.receive(command.toLatin1() + '\r').bytes());
}

sim::UnitTime testTime()
{
    return *sim::unitTime(conv::DateTimeParts{2010, 3, 7, 14, 5, 9});
}

sim::UnitSettings testSettings(const QString &firmware, quint64 seed)
{
    return sim::defaultSettings(seed, testTime(), firmware);
}
