/*
 * Compares two saved set-ups line by line through the "rc" configuration. settingLines names each
 * compared line and turns its text into what the configuration window shows. fSetupChanges builds
 * the list of differences, and fSetupChangeNotice wraps that list in one sentence. fPreviousSetup
 * finds the set-up file in the unit folder to compare against.
 */
#include "setupchanges.h"

#include "config/choicelists.h"
#include "config/configreading.h"
#include "numbertext.h"
#include "recordfiles.h"

#include <QDir>
#include <functional>

namespace download {

namespace {

using records::UnitSetup;

// How one "rc" line is named and shown; `shown` gets the line and the
// set-up's firmware version, which decides the current inputs' lists.
struct SettingLine {
    int line;
    QString name;
    // Each side's text is built with that side's own firmware version.
    std::function<QString(const QString &, float)> shown;
};

// A list's text for an index line; the line itself when it names no entry.
QString listText(const QStringList &texts, const QString &line)
{
    bool whole = false;
    // With three texts, "2" gives the third, while "3" or "2.5" gives the trimmed line itself.
    const int index = line.trimmed().toInt(&whole);
    return whole && index >= 0 && index < texts.size() ? texts[index] : line.trimmed();
}

QString asSent(const QString &line, float) { return line.trimmed(); }

const QList<SettingLine> &settingLines()
{
    static const QList<SettingLine> lines = {
        {0, QStringLiteral("Recording Type"), [](const QString &l, float) { return listText(config::typeTexts(), l); }},
        {1, QStringLiteral("Record Size"), [](const QString &l, float) { return l.trimmed() + QStringLiteral(" bytes"); }},
        {2, QStringLiteral("Period"),
         [](const QString &l, float) {
             // A period that has no listed index is shown as its number of minutes.
             const auto index = config::fPeriodIndex(conv::numericValue(l));
             return index ? config::periodTexts()[*index] : l.trimmed() + QStringLiteral(" minutes");
         }},
        {3, QStringLiteral("Configuration line 3"), asSent},
        {4, QStringLiteral("Configuration line 4"), asSent},
        {5, QStringLiteral("Service"), [](const QString &l, float) { return listText(config::serviceTexts(), l); }},
        {6, QStringLiteral("CT Ratio"),
         [](const QString &l, float firmware) {
             // As the configuration window shows it: milliamp inputs keep it divided by 100.
             return config::fMilliampRanges(firmware) ? conv::plainNumber(conv::numericValue(l) * 100) : l.trimmed();
         }},
        {7, QStringLiteral("Current Range"),
         [](const QString &l, float firmware) { return listText(config::rangeTexts(config::fMilliampRanges(firmware)), l); }},
        {8, QStringLiteral("Frequency"), [](const QString &l, float) { return listText(config::frequencyTexts(), l); }},
        {9, QStringLiteral("Phase Offset"), [](const QString &l, float) { return l.trimmed() + QStringLiteral(" Degrees"); }},
        {10, QStringLiteral("Firmware"), asSent},
    };
    return lines;
}

float firmwareOf(const UnitSetup &setup) { return static_cast<float>(conv::numericValue(setup.configuration.value(10))); }

QString change(const QString &name, const QString &was, const QString &now)
{
    return name + QLatin1Char(' ') + was + QStringLiteral(" -> ") + now;
}

}  // namespace

QStringList fSetupChanges(const UnitSetup &previous, const UnitSetup &current)
{
    QStringList changes;
    for (const SettingLine &s : settingLines()) {
        // Only lines that both set-ups hold are compared; any lines past the shorter reply are
        // skipped.
        if (s.line >= previous.configuration.size() || s.line >= current.configuration.size()) continue;
        const QString &was = previous.configuration[s.line];
        const QString &now = current.configuration[s.line];
        // Spaces at either end make no difference.
        if (was.trimmed() == now.trimmed()) continue;
        // Because each side uses its own firmware, a firmware change can show the same index
        // through different lists.
        changes << change(s.name, s.shown(was, firmwareOf(previous)), s.shown(now, firmwareOf(current)));
    }
    // Notes are compared only when both set-ups have one, and each is shown in quotes.
    if (previous.note && current.note && previous.note->trimmed() != current.note->trimmed())
        changes << change(QStringLiteral("Note"), QLatin1Char('"') + previous.note->trimmed() + QLatin1Char('"'),
                          QLatin1Char('"') + current.note->trimmed() + QLatin1Char('"'));
    // The unit ID is compared on every call, with both sides trimmed.
    if (previous.unitId.trimmed() != current.unitId.trimmed())
        changes << change(QStringLiteral("Unit ID"), previous.unitId.trimmed(), current.unitId.trimmed());
    return changes;
}

std::optional<QString> fSetupChangeNotice(const std::optional<UnitSetup> &previous, const UnitSetup &current)
{
    if (!previous) return std::nullopt;
    const QStringList changes = fSetupChanges(*previous, current);
    if (changes.isEmpty()) return std::nullopt;
    // The previous download date is printed as MM-dd-yy, and the changes are joined with commas.
    return QStringLiteral("Settings changed since the download of %1: %2")
        .arg(previous->downloadDate.toString(QStringLiteral("MM-dd-yy")), changes.join(QStringLiteral(", ")));
}

std::optional<UnitSetup> fPreviousSetup(const QString &unitFolder, const QDate &downloadDate)
{
    const QDir folder(unitFolder);
    QDate latest;
    // Only files matching "S*.dat" are looked at; hidden files are not listed.
    for (const QString &name : folder.entryList({QStringLiteral("S*.dat")}, QDir::Files)) {
        const auto date = records::dateOfRecordFileName(name);
        // The name must round-trip exactly through setupFileName, and days after downloadDate are
        // skipped, while the download day itself counts.
        if (!date || records::setupFileName(*date) != name || *date > downloadDate) continue;
        if (!latest.isValid() || *date > latest) latest = *date;
    }
    // Only the latest day is read: the result is whatever readSetupFile gives for that one file,
    // and no earlier day is tried.
    if (!latest.isValid()) return std::nullopt;
    return records::readSetupFile(folder.filePath(records::setupFileName(latest)));
}

}  // namespace download
