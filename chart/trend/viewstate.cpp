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
    if (!reader) return state;
    const auto text = reader->readLine();
    if (!text) return state;
    state.listText = *text;
    const auto count = reader->readNumber();
    const auto tracks = count ? conv::toInt16(*count) : std::nullopt;
    if (!tracks) return state;
    for (int i = 0; i < *tracks && i < kMaxStrips; ++i) {
        const auto position = reader->readNumber();
        if (!position) break;
        state.positions.push_back(*position);
    }
    return state;
}

bool zSaveViewState(const QString &path, const ViewState &state, QString *error)
{
    if (const auto problem = conv::plainFileProblem(path)) {
        if (error) *error = *problem;
        return false;
    }
    conv::TextFileWriter file(path);
    file.writeLine(state.listText);
    file.writeLine(conv::printedInteger(static_cast<long long>(state.positions.size())));
    for (double position : state.positions) file.writeLine(conv::plainNumber(position));
    const bool written = file.commit();
    if (!written && error) *error = file.error();
    return written;
}

}  // namespace modSVChart
