#include "chartformat.h"

#include "itemreader.h"
#include "numbertext.h"
#include "rounding.h"
#include "textfile.h"

#include <QFileInfo>

namespace modSVChart {

QStringList fParameterNames()
{
    return {QStringLiteral("Voltage"), QStringLiteral("V Ph-Ph"),      QStringLiteral("Current"),
            QStringLiteral("kW"),      QStringLiteral("kVAr"),         QStringLiteral("kVA"),
            QStringLiteral("Power Factor"), QStringLiteral("Max V"),   QStringLiteral("Min V"),
            QStringLiteral("Max Ph-Ph"), QStringLiteral("Min Ph-Ph")};
}

QStringList fPhasesFor(const QString &parameter)
{
    QStringList phases{QStringLiteral("3")};
    if (parameter.contains(QLatin1String("Ph-Ph")))
        phases << QStringLiteral("AB") << QStringLiteral("BC") << QStringLiteral("CA");
    else
        phases << QStringLiteral("A") << QStringLiteral("B") << QStringLiteral("C");
    if (parameter == QLatin1String("Current")) phases << QStringLiteral("N");
    return phases;
}

bool zSaveFormat(const QString &path, const ChartFormat &format)
{
    conv::TextFileWriter file(path);
    file.writeLine(format.title);
    file.writeLine(conv::printedInteger(format.stripCount));
    for (int i = 0; i < format.stripCount && i < kMaxStrips; ++i) {
        const StripFormat &s = format.strips[i];
        file.writeLine(conv::writtenRecord({s.parameter, s.phase, s.maximum, s.minimum, s.position}));
    }
    return file.commit();
}

bool fLoadFormat(const QString &path, ChartFormat &format)
{
    if (!QFileInfo(path).isFile()) return false;
    auto reader = conv::ItemReader::fromFile(path);
    if (!reader) return false;

    // The title is its whole line, so a title with a comma reads back as it
    // was saved instead of losing the format at the next start.
    auto title = reader->readLine();
    if (!title) return false;
    format.title = *title;

    auto countValue = reader->readNumber();
    if (!countValue) return false;
    auto count = conv::toInt16(*countValue);
    if (!count || *count < 1) return false;
    if (*count <= kMaxStrips) format.stripCount = *count;

    for (int i = 0; i < *count; ++i) {
        if (i >= kMaxStrips) return false;
        StripFormat &s = format.strips[i];
        auto parameter = reader->readText();
        if (!parameter) return false;
        s.parameter = *parameter;
        auto phase = reader->readText();
        if (!phase) return false;
        s.phase = *phase;
        for (double *field : {&s.maximum, &s.minimum, &s.position}) {
            auto value = reader->readNumber();
            if (!value) return false;
            *field = *value;
        }
    }
    return true;
}

}  // namespace modSVChart
