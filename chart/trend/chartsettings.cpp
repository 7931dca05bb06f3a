/*
 * Reads the start-up paths from the settings store and keeps the last date and days choice and the
 * window geometry in the store's "Chart" group. zGetSettings runs at start-up and returns false
 * when the store is unreadable. The other four functions read or write single keys.
 */
#include "chartsettings.h"

#include "dialogs.h"
#include "safepath.h"
#include "settingsstore.h"

#include <QDir>

bool zGetSettings(const QString &argument, ChartSettings &settings)
{
    if (!settings::readable()) {
        dialogs::inform(nullptr, QStringLiteral("Files are corrupt. Exiting program."));
        return false;
    }
    const QString data = QString::fromLatin1(settings::kDataSection);
    settings.utilityName = settings::read(data, QStringLiteral("Utility"));
    // Without an argument, the current folder decides the data folder and workFolder equals
    // dataPath. Otherwise workFolder is the argument made into a folder path.
    settings.dataPath = settings::dataFolder(argument.isEmpty() ? QDir::currentPath() : argument);
    settings.svdataPath = settings.dataPath + QStringLiteral("svdata/");
    settings.workFolder = argument.isEmpty() ? settings.dataPath : conv::folderPath(argument);
    return true;
}

namespace {
const QString kChartSection = QStringLiteral("Chart");
const QString kDateKey = QStringLiteral("Date");
const QString kDaysKey = QStringLiteral("Days");
const QString kWindowKey = QStringLiteral("Window");
}  // namespace

ChartChoice fLastChartChoice()
{
    return {settings::read(kChartSection, kDateKey), settings::read(kChartSection, kDaysKey)};
}

void zKeepChartChoice(const ChartChoice &choice)
{
    settings::write(kChartSection, kDateKey, choice.date);
    settings::write(kChartSection, kDaysKey, choice.days);
}

QByteArray fLastWindowPlace()
{
    // The geometry is kept as Base64 text because the store holds strings. Text that was never
    // written decodes to an empty array.
    return QByteArray::fromBase64(settings::read(kChartSection, kWindowKey).toLatin1());
}

void zKeepWindowPlace(const QByteArray &place)
{
    settings::write(kChartSection, kWindowKey, QString::fromLatin1(place.toBase64()));
}
