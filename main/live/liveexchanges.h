#pragma once

// The live windows' exchanges with the unit, without the windows: the
// meter's and the page's polls, the viewer's three reads and calibration's
// reads and stores. Each sends its command, reads the reply and leaves the
// line as the window's next poll expects it; what the reply held, or that it
// held nothing usable, is the window's to show.

#include "live/calibration.h"
#include "live/livereadings.h"

#include <QStringList>
#include <array>
#include <optional>

namespace ComHandler {
class Link;
}

namespace live {

// "mt": the meter's lines as they came, then the input flushed.
QStringList fReadMeter(ComHandler::Link &link);

// "cp": the real-time page's lines, then the input flushed; nothing, with
// the input left as it is, when fewer came.
std::optional<QStringList> fReadPage(ComHandler::Link &link);

// One of the viewer's reads: what it gave and how the unit answered. A
// program that is ending counts as no answer.
template <class Value> struct ViewerReply {
    std::optional<Value> value;
    ViewerRead read = ViewerRead::NoAnswer;
};
// "5" and "S", each after the input was flushed.
ViewerReply<ViewerSettings> fReadViewerSettings(ComHandler::Link &link);
ViewerReply<std::array<QString, 3>> fReadResetStamps(ComHandler::Link &link);
// "P", then the input flushed; `phases` as the settings grid shows it.
ViewerReply<ViewerReadings> fReadViewerReadings(ComHandler::Link &link, const QString &phases);

// One poll of the viewer: the settings when `needSettings`, the reset times
// when either is still missing (`needStamps` or `needSettings`), then the
// readings for `phases` (the settings' phases when just read), unless the
// unit did not answer at all. What came, and in `read` how the unit answered.
struct ViewerPoll {
    std::optional<ViewerSettings> settings;
    std::optional<std::array<QString, 3>> stamps;
    std::optional<ViewerReadings> readings;
    ViewerRead read = ViewerRead::Answered;
};
ViewerPoll fPollViewer(ComHandler::Link &link, bool needSettings, bool needStamps, const QString &phases);

// Calibration's reads: the voltage page "cp" and the factors "cl". Nothing
// when the reply was short or unreadable: the input is then flushed and the
// link freed.
std::optional<std::array<QString, 3>> fReadPhaseVoltages(ComHandler::Link &link);
std::optional<std::array<double, 3>> fReadFactors(ComHandler::Link &link);

// Calibration's read: the phase voltages, then the factors; each missing
// when its reply was unusable.
struct CalibrationReading {
    std::optional<std::array<QString, 3>> voltages;
    std::optional<std::array<double, 3>> factors;
};
CalibrationReading fReadCalibration(ComHandler::Link &link);

// Stores the factor of one phase, gives the unit the time it takes to
// store it, and reads the factors back: what the unit took, as
// fReadFactors gives it.
std::optional<std::array<double, 3>> fStoreFactor(ComHandler::Link &link, int phase, double factor);

}  // namespace live
