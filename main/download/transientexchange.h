#pragma once

// The transient capture's exchange with the unit, without the window: the
// reference voltages "mt", the set-up "rc", then "os" and every frame the
// unit sends until the stop request, ended by "q".

#include "download/transientcapture.h"

#include <QByteArray>
#include <QDateTime>
#include <functional>

namespace ComHandler {
class Link;
}

namespace download {

struct TransientOutcome {
    enum class Refusal {
        None,
        Unanswered,    // a reply did not come whole, or "os" was not echoed
        OlderVersion,  // an "rc" reply of 11 lines: the unit cannot capture
        RecordMode,    // the unit records in record mode
    };
    Refusal refusal = Refusal::None;
    TransientSetup setup;
    QDateTime start;      // when "os" was echoed, by the computer's clock
    QByteArray captured;  // the frames as they came
};

// Runs the capture until ComHandler's stop request; `capturing` is called
// once the unit has started sending. A refusal leaves the input flushed and
// the link freed.
TransientOutcome fCaptureTransient(ComHandler::Link &link, const std::function<void()> &capturing);

}  // namespace download
