/*
 * Builds the unit's configuration commands: a two-letter command, a space, then comma-separated
 * fields, or the text itself for the note and identity.
 */
#include "configcommands.h"

#include "numbertext.h"

#include <cmath>

namespace config {

QString fRecordCommand(int typeIndex, const QString &periodText, bool periodicMinMax)
{
    // For example, type 1 with "15 Minute" and min/max on gives "rp 1,15,3".
    return QStringLiteral("rp %1,%2,%3")
        .arg(typeIndex)
        .arg(conv::plainNumber(conv::numericValue(periodText)))
        .arg(periodicMinMax ? 3 : 0);
}

QString fVoltageCommand(int serviceIndex, int frequencyIndex)
{
    return QStringLiteral("vc %1,%2").arg(serviceIndex).arg(frequencyIndex);
}

QString fCurrentCommand(int rangeIndex, const QString &ratioText, const QString &offsetText, bool milliampRanges)
{
    double ratio = conv::numericValue(ratioText);
    // With milliamp ranges, a shown ratio of 250 becomes 2.5 and is floored to 2, so range 3 with
    // offset "0" gives "cc 3,2,0".
    if (milliampRanges) ratio /= 100.0;
    return QStringLiteral("cc %1,%2,").arg(rangeIndex).arg(conv::plainNumber(std::floor(ratio))) + offsetText;
}

QString fNoteCommand(const QString &note)
{
    // Longer notes are cut to kNoteLength characters.
    return QStringLiteral("nt ") + note.left(kNoteLength);
}

QString fIdentityCommand(const QString &identity)
{
    return QStringLiteral("id ") + identity.trimmed();
}

}  // namespace config
