/*
 * Each list is a function-local static, built on the first call and returned by const reference,
 * so every caller shares one list. Its index is the value sent to the unit.
 */
#include "choicelists.h"

namespace config {

const QStringList &typeTexts()
{
    // Overview, Metered and Voltage have the indices 0, 1 and 2.
    static const QStringList texts = {QStringLiteral("Overview"), QStringLiteral("Metered"), QStringLiteral("Voltage")};
    return texts;
}

const QStringList &periodTexts()
{
    // Each text begins with its period in minutes, the number fRecordCommand takes out of it.
    static const QStringList texts = {QStringLiteral("1 Minute"), QStringLiteral("2 Minute"),
                                      QStringLiteral("5 Minute"), QStringLiteral("15 Minute")};
    return texts;
}

const QStringList &serviceTexts()
{
    // An entry's position is the service type code; for example, "277 / 480 Y" travels as 6.
    static const QStringList texts = {
        QStringLiteral("120 Single Phase"), QStringLiteral("120 / 240 3 Wire"), QStringLiteral("120 / 208 Y"),
        QStringLiteral("139 / 240 Y"),      QStringLiteral("240 3 Wire Delta"), QStringLiteral("240 4 Wire Delta"),
        QStringLiteral("277 / 480 Y"),      QStringLiteral("480 3 Wire Delta"), QStringLiteral("480 4 Wire Delta"),
        QStringLiteral("240 / 480 3 Wire"),
    };
    return texts;
}

const QStringList &frequencyTexts()
{
    static const QStringList texts = {QStringLiteral("60 Hz"), QStringLiteral("50 Hz")};
    return texts;
}

const QStringList &rangeTexts(bool milliampRanges)
{
    // These are the milliamp ranges, indices 0 to 7.
    static const QStringList milliamps = {
        QStringLiteral("0-5 mA"),   QStringLiteral("0-10 mA"),  QStringLiteral("0-25 mA"),  QStringLiteral("0-50 mA"),
        QStringLiteral("0-100 mA"), QStringLiteral("0-250 mA"), QStringLiteral("0-500 mA"), QStringLiteral("0-1000 mA"),
    };
    // The blanks line the scale factors up in the list.
    static const QStringList clamps = {
        QStringLiteral("0-15A    100mV/A"),  QStringLiteral("0-30A    100mV/A"),  QStringLiteral("0-75A     10mV/A"),
        QStringLiteral("0-150A    10mV/A"),  QStringLiteral("0-300A    10mV/A"),  QStringLiteral("0-750A     1mV/A"),
        QStringLiteral("0-1500A    1mV/A"),  QStringLiteral("0-3000A    1mV/A"),
    };
    // Both lists have eight entries, so a range index means the same position in either one.
    return milliampRanges ? milliamps : clamps;
}

}  // namespace config
