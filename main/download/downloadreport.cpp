/*
 * Builds the one closing message of a historical download from how it ended and what the record
 * writer saved and kept. fCauses gives the reasons it stopped short and fWriterTrouble the damage
 * and write failures the writer met. When both are empty, the message carries only kept files and
 * settings changes, or is left out. Otherwise it gives the causes, the trouble, what was saved and
 * kept, the settings changes and a call to download again. Its icon is chosen by how badly things
 * went.
 */
#include "downloadreport.h"

#include "recordwriter.h"

#include "recordfiles.h"

namespace download {

namespace {

// "03/05/10" for "H100305.dat".
QString dayOfTrendFile(const QString &name)
{
    // Falls back to the file name itself when no date can be taken from it.
    const auto day = records::dateOfRecordFileName(name);
    return day ? day->toString(QStringLiteral("MM/dd/yy")) : name;
}

bool isTrendFile(const QString &name) { return name.startsWith(QLatin1Char('H')); }
bool isSetupFile(const QString &name) { return name.startsWith(QLatin1Char('S')); }

// Why the download stopped short or is not whole, one sentence each.
QStringList fCauses(const DownloadEnding &e)
{
    QStringList causes;
    // daysRead counts the days asked for, so the sentence reads, for example, "after 3 of 10
    // days".
    if (e.cancelled)
        causes << QStringLiteral("Download cancelled after %1 of %2 days.").arg(e.daysRead).arg(e.daysAvailable);
    // A lost connection is told for the day or for the table, never both; a day takes precedence.
    if (e.lostDuringDay > 0)
        causes << QStringLiteral("The connection to the unit was lost during day %1 of %2.")
                      .arg(e.lostDuringDay)
                      .arg(e.daysAvailable);
    else if (!e.lostDuringTable.isEmpty())
        causes << QStringLiteral("The connection to the unit was lost while its %1 were read.").arg(e.lostDuringTable);
    if (e.unansweredDays > 0)
        causes << QStringLiteral("The unit did not answer for %1 of the %2 days.")
                      .arg(e.unansweredDays)
                      .arg(e.daysAvailable);
    // With two entries the sentence reads "when asked for its A and its B".
    if (!e.unansweredTables.isEmpty())
        causes << QStringLiteral("The unit did not answer when asked for its %1.")
                      .arg(e.unansweredTables.join(QStringLiteral(" and its ")));
    if (!e.damagedTables.isEmpty())
        causes << QStringLiteral("The unit's %1 arrived damaged on the line.")
                      .arg(e.damagedTables.join(QStringLiteral(" and its ")));
    if (!e.unreadTables.isEmpty())
        causes << QStringLiteral("The %1 records were not read.").arg(e.unreadTables.join(QStringLiteral(" and ")));
    return causes;
}

// What the writer could not do well, a paragraph each.
QStringList fWriterTrouble(const DownloadEnding &e, const RecordWriter &writer)
{
    QStringList trouble;
    if (!writer.damagedDays().isEmpty()) {
        QStringList days;
        for (const auto &d : writer.damagedDays())
            days << QStringLiteral("%1: %2 damaged record line(s)").arg(dayOfTrendFile(d.fileName)).arg(d.damagedLines);
        trouble << QStringLiteral("Some records were damaged on the line (characters lost, doubled or changed):\n") +
                       days.join(QLatin1Char('\n'));
    }
    // Days the writer could not name and date lines that named no day are listed together in one
    // sentence.
    if (!writer.unnamedDays().isEmpty() || !e.undatedDays.isEmpty())
        trouble << QStringLiteral("The date of some days could not be read, so their records were not saved: ") +
                       (writer.unnamedDays() + e.undatedDays).join(QStringLiteral(", "));
    if (!writer.problems().isEmpty())
        trouble << QStringLiteral("Some files of the download could not be written:\n") +
                   writer.problems().join(QLatin1Char('\n'));
    return trouble;
}

// The records of the min/max ("M...") or interruption ("I...") file.
QString tableRecords(const QString &name)
{
    // Any name not starting with "M" is taken as the interruption file.
    return name.startsWith(QLatin1Char('M')) ? QStringLiteral("the min/max records")
                                             : QStringLiteral("the interruption records");
}

QString fSaved(const RecordWriter &writer)
{
    QStringList saved;
    // .dnl and set-up files are left out; trend files are shown by their day, other files by their
    // table.
    for (const QString &name : writer.writtenFiles())
        if (!name.endsWith(QLatin1String(".dnl")) && !isSetupFile(name))
            saved << (isTrendFile(name) ? dayOfTrendFile(name) : tableRecords(name));
    return saved.isEmpty() ? QStringLiteral("Nothing new was saved.")
                           : QStringLiteral("Saved: ") + saved.join(QStringLiteral(", ")) + QLatin1Char('.');
}

// Files saved by an earlier download that this one left in place; empty when none.
QString fKept(const RecordWriter &writer)
{
    QStringList kept;
    // Three kinds of kept file: a saved day holding more records than came, a saved day kept
    // because this copy came damaged, and a kept table.
    for (const QString &name : writer.keptFiles())
        kept << QStringLiteral("%1 (more records than came)").arg(dayOfTrendFile(name));
    for (const auto &d : writer.damagedDays())
        if (d.savedFileKept) kept << QStringLiteral("%1 (records came damaged)").arg(dayOfTrendFile(d.fileName));
    for (const QString &name : writer.keptTables()) kept << tableRecords(name);
    if (kept.isEmpty()) return {};
    return QStringLiteral("Kept as saved earlier: ") + kept.join(QStringLiteral(", ")) + QLatin1Char('.');
}

}  // namespace

std::optional<dialogs::Message> fDownloadReport(const DownloadEnding &ending, const RecordWriter &writer)
{
    const QString title = QStringLiteral("Download");
    const QStringList causes = fCauses(ending);
    const QStringList trouble = fWriterTrouble(ending, writer);
    // No causes and no trouble means the download was whole.
    if (causes.isEmpty() && trouble.isEmpty()) {
        QStringList paragraphs;
        // A whole download that kept saved days because the unit now holds
        // less of them (memory it has overwritten since).
        if (!writer.keptFiles().isEmpty())
            paragraphs << QStringLiteral("The unit sent fewer records than are already saved for these days, so "
                                         "the saved files were kept:\n") +
                              writer.keptFiles().join(QLatin1Char('\n'));
        if (!ending.setupChanges.isEmpty()) paragraphs << ending.setupChanges;
        // Nothing kept and no settings changed: no message at all.
        if (paragraphs.isEmpty()) return std::nullopt;
        return dialogs::Message{paragraphs.join(QStringLiteral("\n\n")), title, dialogs::Icon::Information};
    }
    QStringList paragraphs;
    if (!causes.isEmpty()) paragraphs << causes.join(QStringLiteral("  "));
    // Each trouble item stays a paragraph of its own, while the causes share one paragraph joined
    // by two spaces.
    paragraphs << trouble;
    const QString kept = fKept(writer);
    // Saved and kept share one paragraph, on two lines.
    paragraphs << (kept.isEmpty() ? fSaved(writer) : fSaved(writer) + QLatin1Char('\n') + kept);
    if (!ending.setupChanges.isEmpty()) paragraphs << ending.setupChanges;
    // Said for every download that was not whole, a cancel included.
    paragraphs << QStringLiteral("The download is incomplete; download again to get the rest.");
    // A cancel the user asked for, with nothing else to tell, is no warning.
    const bool wentWrong = ending.lostDuringDay > 0 || !ending.lostDuringTable.isEmpty() || ending.unansweredDays > 0 ||
                           !ending.unansweredTables.isEmpty() || !ending.damagedTables.isEmpty() || !trouble.isEmpty();
    // Critical when a file could not be written, Warning for anything else that went wrong,
    // Information for a plain cancel with nothing else to tell.
    return dialogs::Message{paragraphs.join(QStringLiteral("\n\n")), title,
                            !writer.problems().isEmpty() ? dialogs::Icon::Critical
                            : wentWrong                  ? dialogs::Icon::Warning
                                                         : dialogs::Icon::Information};
}

}  // namespace download
