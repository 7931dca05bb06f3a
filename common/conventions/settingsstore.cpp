/*
 * Reads and writes the shared per-user settings as text under "section/key" keys. Each call opens
 * its own QSettings and drops it when done, so nothing is kept between calls. write syncs at once,
 * so a program that reads afterwards sees the new value.
 */
#include "settingsstore.h"

#include "safepath.h"

namespace settings {

std::unique_ptr<QSettings> open()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QString::fromLatin1(kOrganisation), QString());
}

bool readable()
{
    return open()->status() == QSettings::NoError;
}

QString read(const QString &section, const QString &key, const QString &defaultValue)
{
    auto store = open();
    return store->value(section + QLatin1Char('/') + key, defaultValue).toString();
}

void write(const QString &section, const QString &key, const QString &value)
{
    auto store = open();
    store->setValue(section + QLatin1Char('/') + key, value);
    store->sync();
}

QString dataFolder(const QString &fallback)
{
    const QString path = read(QString::fromLatin1(kDataSection), QStringLiteral("Path"));
    // A value of only blanks counts as missing, but a value that is not blank is used as stored,
    // without trimming.
    return conv::folderPath(path.trimmed().isEmpty() ? fallback : path);
}

}  // namespace settings
