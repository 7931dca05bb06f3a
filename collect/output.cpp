/*
 * Flattens text to one line: control characters become blanks, then whitespace collapses.
 */
#include "output.h"

namespace collect {

QString fOneLine(const QString &text)
{
    QString line = text;
    for (QChar &c : line)
        if (c.unicode() < 32 || c.unicode() == 127) c = QLatin1Char(' ');
    return line.simplified();
}

}  // namespace collect
