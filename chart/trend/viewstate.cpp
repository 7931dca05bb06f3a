/*
 * Reads and writes the chart's view state file, one item a line, and checks beforehand whether a
 * state file may be written at a path.
 */
#include "viewstate.h"

#include "itemreader.h"
#include "numbertext.h"
#include "rounding.h"
#include "safepath.h"
#include "strip/chartformat.h"
#include "textfile.h"

#include <QFileInfo>

namespace modSVChart {

std::optional<ViewState> fReadViewState(const QString &path)
{
    if (!QFileInfo(path).isFile()) return std::nullopt;
    ViewState state;
    auto reader = conv::ItemReader::fromFile(path);
    // A plain file that cannot be opened, or that ends before an item, gives an empty or partial
    // state rather than nothing.
    if (!reader) return state;
    const auto text = reader->readLine();
    if (!text) return state;
    state.listText = *text;
    const auto count = reader->readNumber();
    const auto tracks = count ? conv::toInt16(*count) : std::nullopt;
    if (!tracks) return state;
    // The stored count only bounds the loop; fewer positions are kept if the file ends or
    // kMaxStrips is reached first.
    for (int i = 0; i < *tracks && i < kMaxStrips; ++i) {
        const auto position = reader->readNumber();
        if (!position) break;
        state.positions.push_back(*position);
    }
    return state;
}

std::optional<QString> fStateFileProblem(const QString &path)
{
    if (auto problem = conv::plainFileProblem(path)) return problem;
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.exists()) return QStringLiteral("Its folder %1 does not exist.").arg(folder.filePath());
    if (!folder.isDir()) return QStringLiteral("%1 is not a folder.").arg(folder.filePath());
    if (!folder.isWritable()) return QStringLiteral("Its folder %1 is read-only.").arg(folder.filePath());
    return std::nullopt;
}

bool zSaveViewState(const QString &path, const ViewState &state, QString *error)
{
    // The checks run before the writer is created, so a refused path is never touched.
    if (const auto problem = fStateFileProblem(path)) {
        if (error) *error = *problem;
        return false;
    }
    conv::TextFileWriter file(path);
    file.writeLine(state.listText);
    file.writeLine(conv::printedInteger(static_cast<long long>(state.positions.size())));
    for (double position : state.positions) file.writeLine(conv::plainNumber(position));
    // Nothing counts as saved until commit succeeds; its error text is passed on.
    const bool written = file.commit();
    if (!written && error) *error = file.error();
    return written;
}

}  // namespace modSVChart
