#pragma once

// The view the chart program ends with, restored at its next start: the
// text of the chosen list entry and, per track from the top, the centre of
// the handle below it as a fraction of the plot height. One item a line: the
// text, the track count as a printed integer, then one plain number a track.

#include <QString>
#include <optional>
#include <vector>

namespace modSVChart {

struct ViewState {
    QString listText;
    std::vector<double> positions;
};

// Nothing when the file does not exist. A file that ends early or holds an
// item of the wrong kind gives what was read before it; at most six
// positions are kept.
std::optional<ViewState> fReadViewState(const QString &path);
// Replaces the file whole; false (with the reason in `error`) when it could
// not be written. Only a plain file is written: where a link or anything but
// a plain file has the name, nothing is written there.
bool zSaveViewState(const QString &path, const ViewState &state, QString *error = nullptr);

// Why the chart program cannot keep one of its state files (view or format)
// at `path`, as the user is told: a link or anything but a plain file under
// its name, or a folder that does not exist, is no folder or may not be
// written in (read-only). Nothing when it can.
std::optional<QString> fStateFileProblem(const QString &path);

}  // namespace modSVChart
