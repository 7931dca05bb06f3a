/*
 * Runs the download command. zDownload checks the request and the location, then takes each line
 * in turn through zDownloadLine, which locks and opens the line and hands it to zDownloadUnit.
 * That function identifies the unit, readies and locks its folder, and downloads its memory and,
 * when asked, its harmonic capture through zDownloadCapture. Each step turns its outcome into
 * messages and an ExitStatus; a LineResult collects the unit, the failure and what was saved for
 * the line's result line, and the worst status over all lines is returned.
 */
#include "download.h"

#include "linelock.h"
#include "unitlock.h"

#include "clock.h"
#include "download/locationcheck.h"
#include "download/memorydownload.h"
#include "download/writablefolder.h"
#include "harmonics/capturedownload.h"
#include "link/ComHandler.h"
#include "link/unitid.h"
#include "recordfiles.h"
#include "systemserialline.h"
#include "trend/downloadlist.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

namespace collect {

namespace {

// The folder of the unit that answered, made when missing: a nightly run
// has no one to ask. Nothing, with `problem` set, when it cannot be written.
std::optional<QString> readyUnitFolder(const QString &svdata, const QString &unitId, QString &problem)
{
    // Stops at the first failure, with problem set by the step that failed: the unit folder's
    // path, the svdata write check, making the folder, then the folder's own write check.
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

// Examples: "day 3 of 10" or "42 %"; a date step shows the date text as given.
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
    // Unanswered is the only case that gives NoUnit. An empty memory counts as complete, and a bad
    // interval or a cut-off download as something missing.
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
    // NotWritten takes precedence over the complete flag: a finished download whose files were not
    // written is NotWritten whatever complete says.
    if (!outcome.written) return ExitStatus::NotWritten;
    return outcome.complete ? ExitStatus::Complete : ExitStatus::SomethingMissing;
}

// What one line gave, for its result line.
struct LineResult {
    ExitStatus status = ExitStatus::Complete;
    QString unitId;   // empty when no unit answered
    QString failure;  // why no unit answered
    QStringList saved;

    QString line(const QString &name) const
    {
        // With a unit the line reads "Com1\tunit 42\tdownload X", or ends in "nothing saved" when
        // nothing was. With no unit, the second field is the failure on one line and nothing
        // follows it.
        QStringList fields{name, unitId.isEmpty() ? fOneLine(failure) : QStringLiteral("unit ") + unitId};
        fields << (saved.isEmpty() && !unitId.isEmpty() ? QStringList{QStringLiteral("nothing saved")} : saved);
        return fields.join(QLatin1Char('\t'));
    }
};

// The capture after the memory, saved beside one of the same day rather
// than over it: unattended, no one can say that it may be replaced.
ExitStatus zDownloadCapture(ComHandler::Link &link, const QString &unitFolder, const QString &location,
                            LineResult &result, Output &output)
{
    const harmonics::CaptureReading capture = harmonics::zReadCapture(link);
    using End = harmonics::CaptureReading::End;
    switch (capture.end) {
    // A broken or silent link during the capture leaves whatever the memory gave, so it counts
    // only as SomethingMissing.
    case End::Ended:
    case End::Unanswered: output.message(QStringLiteral("Communications Error")); return ExitStatus::SomethingMissing;
    case End::Refused: output.message(capture.problem->text); return ExitStatus::SomethingMissing;
    case End::Read: break;
    }
    // One time stamp serves the name, the refusal message and the save, so all three see the same
    // time.
    const QDateTime written = platform::now();
    const auto name = harmonics::fUnattendedCaptureName(unitFolder, location, written);
    // No name means the unattended name is already taken, so nothing is overwritten and this
    // capture is not kept.
    if (!name) {
        output.message(QStringLiteral("A harmonic capture is already saved as \"%1\" too.  The new capture was not "
                                      "saved; download it again.")
                           .arg(harmonics::timedCaptureFileName(location, written)));
        return ExitStatus::NotWritten;
    }
    QString error;
    if (!harmonics::zSaveCapture(unitFolder, *name, location, capture, written, &error)) {
        output.message(QStringLiteral("The harmonic capture could not be saved: %1").arg(error));
        return ExitStatus::NotWritten;
    }
    result.saved << QStringLiteral("capture ") + *name;
    return ExitStatus::Complete;
}

// The unit on the open line: its identity, then under its folder's lock
// its memory and, when asked for, its capture.
ExitStatus zDownloadUnit(ComHandler::Link &link, const DownloadRequest &request, const QString &location,
                         const QDate &today, LineResult &result, Output &output)
{
    // Pending input is cleared before asking for the identity. When link.unitId stays empty, the
    // returned text is what is shown and kept as the failure.
    ComHandler::zClearOut(link);
    const QString said = ComHandler::fCheckID(link);
    if (link.unitId.isEmpty()) {
        result.failure = said;
        output.message(said);
        return ExitStatus::NoUnit;
    }
    const QString unitId = link.unitId;
    result.unitId = unitId;
    QString problem;
    const auto unitFolder = readyUnitFolder(request.svdata, unitId, problem);
    if (!unitFolder) {
        output.message(problem);
        return ExitStatus::NotWritten;
    }
    // Taken only once the folder exists, and held in a local until the function returns, so it
    // spans the memory download and the capture.
    const auto lock = fLockUnitFolder(request.svdata, unitId, request.lockWait, problem);
    if (!lock) {
        output.message(problem);
        return ExitStatus::NotWritten;
    }
    // When the unit does not answer with its day count, the result is NoUnit, as for a silent
    // unit.
    const std::optional<int> days = download::fReadDaysAvailable(link);
    if (!days) {
        output.message(QStringLiteral("Communications Error"));
        return ExitStatus::NoUnit;
    }
    // Nothing sets this flag, so the memory download runs until it ends by itself.
    const std::atomic<bool> stop = false;
    const download::MemoryOutcome outcome = download::zDownloadMemory(
        link, {request.svdata, *unitFolder, unitId, location, today, *days},
        [&](const download::MemoryProgress &p) { output.progress(progressLine(p)); }, stop);
    // An empty progress line follows the last one, and LineOutput passes it on without a prefix.
    output.progress(QString());
    ExitStatus status = sayOutcome(outcome, output);
    // Only a finished memory download names a saved entry, built from the location and today's
    // date.
    if (outcome.end == download::MemoryOutcome::End::Finished)
        result.saved << QStringLiteral("download ") + modSVChart::fListText(records::summaryFileName(location, today));
    // As after "All" in the window: the capture follows whatever the memory gave.
    if (request.capture && outcome.end != download::MemoryOutcome::End::Unanswered)
        status = std::max(status, zDownloadCapture(link, *unitFolder, location, result, output));
    return status;
}

// One line: its lock, then the line opened, the unit downloaded, the line closed.
LineResult zDownloadLine(const DownloadRequest &request, const QString &port, const QString &location,
                         const QDate &today, Output &output)
{
    LineResult result;
    QString problem;
    const QString device = fLineDevice(port, request.device);
    // The line's lock comes before anything is opened; failing to get it is NotWritten, as for the
    // folder lock.
    const auto lock = fLockLine(request.svdata, device, request.lockWait, problem);
    if (!lock) {
        result.failure = problem;
        output.message(problem);
        result.status = ExitStatus::NotWritten;
        return result;
    }
    platform::SystemSerialLine line;
    ComHandler::Link link(line);
    // An empty port means the device path is opened directly; a port is opened as, e.g.,
    // "Com1:9600".
    const bool open = port.isEmpty() ? line.openDevice(request.device, QStringLiteral("9600"), &problem)
                                     : ComHandler::zOpenPort(link, port + QStringLiteral(":9600"), &problem);
    if (!open) {
        result.failure = problem;
        output.message(problem);
        result.status = ExitStatus::NoUnit;
        return result;
    }
    result.status = zDownloadUnit(link, request, location, today, result, output);
    // Reached only for a line that opened; the line lock is still held until the function returns.
    ComHandler::zClosePort(link);
    line.close();
    return result;
}

// The messages of one of several lines, each after the line's name.
class LineOutput final : public Output {
public:
    LineOutput(Output &output, const QString &line) : m_output(output), m_line(line) {}
    void result(const QString &line) override { m_output.result(line); }
    void message(const QString &line) override { m_output.message(m_line + QStringLiteral(": ") + line); }
    void progress(const QString &line) override
    {
        m_output.progress(line.isEmpty() ? line : m_line + QStringLiteral(": ") + line);
    }

private:
    Output &m_output;
    QString m_line;
};

}  // namespace

ExitStatus zDownload(const DownloadRequest &request, Output &output)
{
    // Exactly one of ports and device is needed; both, or neither, is refused.
    if (request.ports.isEmpty() == request.device.isEmpty()) {
        output.message(QStringLiteral("download needs one of --port NAME and --device PATH"));
        return ExitStatus::BadArguments;
    }
    for (const QString &port : request.ports) {
        // The anchors make the whole name match: "Com1" passes, while "Com10" and "com1" do not.
        if (!QRegularExpression(QStringLiteral("\\ACom[1-9]\\z")).match(port).hasMatch()) {
            output.message(QStringLiteral("--port takes Com1 to Com9, not \"%1\"").arg(port));
            return ExitStatus::BadArguments;
        }
    }
    // Read once, so every line's file names use the same day.
    const QDate today = platform::today();
    // The capture's timed name is the longest a download saves under.
    const download::CheckedLocation location =
        download::fCheckLocation(request.location, [&](const QString &l) {
            return request.capture ? harmonics::timedCaptureFileName(l, platform::now())
                                   : records::summaryFileName(l, today);
        });
    if (location.refusal) {
        output.message(location.refusal->text);
        return ExitStatus::BadArguments;
    }
    // A notice does not stop the download; it is only shown.
    if (location.notice) output.message(location.notice->text);

    const QStringList lines = request.ports.isEmpty() ? QStringList{request.device} : request.ports;
    ExitStatus worst = ExitStatus::Complete;
    for (const QString &line : lines) {
        LineOutput lineOutput(output, line);
        // A single line needs no prefix. With several, messages and progress carry the line's
        // name, while result lines go out unchanged.
        Output &said = lines.size() > 1 ? static_cast<Output &>(lineOutput) : output;
        // For a device the port passed is empty, which zDownloadLine takes as the cue to open
        // request.device.
        const LineResult result = zDownloadLine(request, request.ports.isEmpty() ? QString() : line, *location.location,
                                                today, said);
        output.result(result.line(line));
        // A failing line does not stop the lines after it; the largest status over all lines is
        // returned.
        worst = std::max(worst, result.status);
    }
    return worst;
}

}  // namespace collect
