/*
 * Reads a harmonic capture from the unit and saves it. zReadCapture holds the link and queries
 * "rc" for the configuration, recording the firmware version on the link. It then queries "hm" for
 * the samples and sorts the result into unanswered, ended, refused or read; a refusal carries a
 * warning message built by refusal. The naming and saving functions go through conv::childPath. A
 * name that is not a plain child of the unit folder therefore counts as not saved, and it fails to
 * save.
 */
#include "capturedownload.h"

#include "config/configreading.h"
#include "eventwait.h"
#include "link/ComHandler.h"
#include "safepath.h"
#include "serialline.h"
#include "textfile.h"

#include <QFileInfo>

namespace harmonics {

using namespace ComHandler;

namespace {

dialogs::Message refusal(const QString &text)
{
    dialogs::Message message;
    message.text = text;
    message.title = QStringLiteral("Harmonics");
    message.icon = dialogs::Icon::Warning;
    return message;
}

}  // namespace

CaptureReading zReadCapture(ComHandler::Link &link)
{
    CaptureReading read;
    // The hold lasts the whole function, so both queries run under it.
    LinkHold hold(link);
    zFlushInput(link);
    QStringList configuration;
    if (fQuery(link, QStringLiteral("rc"), config::kConfigLines, configuration) != config::kConfigLines) {
        // A short "rc" reply while the program ends is reported as Ended, without recovering the
        // link.
        if (platform::programEnding()) {
            read.end = CaptureReading::End::Ended;
            return read;
        }
        zRecoverLink(link);
        return read;
    }
    read.config = fCaptureConfig(configuration);
    link.firmwareVersion = read.config.firmwareVersion;
    // Flushed again between the queries, so that input left from the "rc" exchange is not read
    // into the samples.
    zFlushInput(link);
    bool answered = false;
    const int count = fQuery(link, QStringLiteral("hm"), kCaptureSamples, read.samples, &answered);
    if (platform::programEnding()) {
        read.end = CaptureReading::End::Ended;
        return read;
    }
    // A reply that never came recovers the link and keeps the default end, Unanswered.
    if (!answered) {
        zRecoverLink(link);
        return read;
    }
    // A short or damaged capture is not saved: its analysis would be wrong
    // without saying so.
    read.end = CaptureReading::End::Refused;
    // Refused is set first and changes to Read only when the count and every line pass. For
    // example, 120 lines give "sent 120 of the 128 lines".
    if (count < kCaptureSamples) {
        read.problem = refusal(QStringLiteral("The unit sent %1 of the %2 lines of the harmonic capture.  Nothing was "
                                              "saved; download it again.")
                                   .arg(count)
                                   .arg(kCaptureSamples));
    } else if (const auto damaged = fDamagedSampleLine(read.samples)) {
        read.problem = refusal(
            QStringLiteral("Line %1 of the harmonic capture arrived damaged.  Nothing was saved; download it again.")
                .arg(*damaged));
    } else {
        read.end = CaptureReading::End::Read;
    }
    return read;
}

bool fCaptureSaved(const QString &unitFolder, const QString &name)
{
    const auto path = conv::childPath(unitFolder, name);
    // A name that childPath rejects counts as not saved.
    return path && QFileInfo::exists(*path);
}

std::optional<QString> fUnattendedCaptureName(const QString &unitFolder, const QString &location,
                                              const QDateTime &written)
{
    const QString dated = captureFileName(location, written.date());
    // For example, if the dated name is taken and the timed one is free, the timed name comes
    // back. When both are taken there is nothing, so no file is overwritten.
    if (!fCaptureSaved(unitFolder, dated)) return dated;
    const QString timed = timedCaptureFileName(location, written);
    if (!fCaptureSaved(unitFolder, timed)) return timed;
    return std::nullopt;
}

bool zSaveCapture(const QString &unitFolder, const QString &name, const QString &location, const CaptureReading &read,
                  const QDateTime &written, QString *error)
{
    const auto path = conv::childPath(unitFolder, name);
    // error may be null; the reason is then dropped.
    if (!path) {
        if (error) *error = QStringLiteral("its name cannot be a file name");
        return false;
    }
    return conv::writeTextFile(*path, captureFileLines(location, read.config, written, read.samples), error);
}

}  // namespace harmonics
