#include "download.h"

#include "unitlock.h"

#include "clock.h"
#include "download/locationcheck.h"
#include "download/memorydownload.h"
#include "download/writablefolder.h"
#include "link/ComHandler.h"
#include "link/unitid.h"
#include "recordfiles.h"
#include "safepath.h"
#include "systemserialline.h"

#include <QDir>
#include <QRegularExpression>

namespace collect {

namespace {

// The folder of the unit that answered, made when missing: a nightly run
// has no one to ask. Nothing, with `problem` set, when it cannot be written.
std::optional<QString> readyUnitFolder(const QString &svdata, const QString &unitId, QString &problem)
{
    const auto folder = download::fUnitFolder(svdata, unitId, &problem);
    if (!folder) return std::nullopt;
    if (const auto refusal = download::fFolderWriteRefusal(svdata)) {
        problem = *refusal;
        return std::nullopt;
    }
    if (!QDir().mkpath(*folder)) {
        problem = QStringLiteral("The folder %1 cannot be made.  Download cancelled.").arg(QDir::toNativeSeparators(*folder));
        return std::nullopt;
    }
    if (const auto refusal = download::fFolderWriteRefusal(*folder)) {
        problem = *refusal;
        return std::nullopt;
    }
    return folder;
}

QString progressLine(const download::MemoryProgress &progress)
{
    using Step = download::MemoryProgress::Step;
    switch (progress.step) {
    case Step::Day: return QStringLiteral("day %1 of %2").arg(progress.day).arg(progress.days);
    case Step::Date: return progress.date;
    case Step::Percent: return QStringLiteral("%1 %").arg(progress.percent);
    case Step::MinMax: return QStringLiteral("Min / Max");
    case Step::Blinks: return QStringLiteral("Blinks");
    }
    return {};
}

ExitStatus sayOutcome(const download::MemoryOutcome &outcome, Output &output)
{
    using End = download::MemoryOutcome::End;
    switch (outcome.end) {
    case End::Unanswered: output.message(QStringLiteral("Communications Error")); return ExitStatus::NoUnit;
    case End::BadInterval:
        output.message(QStringLiteral("The unit reports a recording interval of %1 minutes.  Download cancelled.")
                           .arg(outcome.interval));
        return ExitStatus::SomethingMissing;
    case End::Empty: output.message(QStringLiteral("Zozizeroza memory is empty.")); return ExitStatus::Complete;
    case End::Cancelled:
    case End::Ended: output.message(QStringLiteral("Download cancelled.")); return ExitStatus::SomethingMissing;
    case End::Finished: break;
    }
    if (outcome.report) output.message(outcome.report->text);
    if (!outcome.written) return ExitStatus::NotWritten;
    return outcome.complete ? ExitStatus::Complete : ExitStatus::SomethingMissing;
}

}  // namespace

ExitStatus zDownload(const DownloadRequest &request, Output &output)
{
    if (request.port.isEmpty() == request.device.isEmpty()) {
        output.message(QStringLiteral("download needs one of --port NAME and --device PATH"));
        return ExitStatus::BadArguments;
    }
    if (!request.port.isEmpty() &&
        !QRegularExpression(QStringLiteral("\\ACom[1-9]\\z")).match(request.port).hasMatch()) {
        output.message(QStringLiteral("--port takes Com1 to Com9, not \"%1\"").arg(request.port));
        return ExitStatus::BadArguments;
    }
    const QDate today = platform::today();
    const download::CheckedLocation location =
        download::fCheckLocation(request.location, [&](const QString &l) { return records::summaryFileName(l, today); });
    if (location.refusal) {
        output.message(location.refusal->text);
        return ExitStatus::BadArguments;
    }
    if (location.notice) output.message(location.notice->text);

    platform::SystemSerialLine port;
    QString problem;
    const bool open = request.device.isEmpty()
                          ? ComHandler::zOpenPort(port, request.port + QStringLiteral(":9600"), &problem)
                          : port.openDevice(request.device, QStringLiteral("9600"), &problem);
    if (!open) {
        output.message(problem);
        return ExitStatus::NoUnit;
    }
    ComHandler::zClearOut(port);
    const QString said = ComHandler::fCheckID(port);
    if (ComHandler::gUnitID.isEmpty()) {
        output.message(said);
        return ExitStatus::NoUnit;
    }
    const auto unitFolder = readyUnitFolder(request.svdata, ComHandler::gUnitID, problem);
    if (!unitFolder) {
        output.message(problem);
        return ExitStatus::NotWritten;
    }
    const auto lock = fLockUnitFolder(request.svdata, ComHandler::gUnitID, request.lockWait, problem);
    if (!lock) {
        output.message(problem);
        return ExitStatus::NotWritten;
    }
    const std::optional<int> days = download::fReadDaysAvailable(port);
    if (!days) {
        output.message(QStringLiteral("Communications Error"));
        return ExitStatus::NoUnit;
    }
    const std::atomic<bool> stop = false;
    const download::MemoryOutcome outcome = download::zDownloadMemory(
        port, {request.svdata, *unitFolder, ComHandler::gUnitID, *location.location, today, *days},
        [&](const download::MemoryProgress &p) { output.progress(progressLine(p)); }, stop);
    output.progress(QString());
    return sayOutcome(outcome, output);
}

}  // namespace collect
