#include "replytables.h"

#include "numbertext.h"

#include <algorithm>

namespace download {

namespace {

bool isNumber(QStringView item)
{
    const QByteArray text = item.trimmed().toLatin1();
    const conv::NumberPrefix n = conv::numberPrefix(std::string_view(text.constData(), text.size()));
    return n.found && n.consumed == static_cast<std::size_t>(text.size());
}

}  // namespace

std::optional<int> fDamagedTableLine(const QStringList &lines, int count, int fields)
{
    for (int i = 0; i < count && i < lines.size(); ++i) {
        const QList<QStringView> items = QStringView(lines[i]).split(QLatin1Char(','));
        if (items.size() != fields || !std::all_of(items.begin(), items.end(), isNumber)) return i + 1;
    }
    return std::nullopt;
}

}  // namespace download
