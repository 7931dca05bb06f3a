// Reading one history listing: a dated first line, then the day's records.

#include "ComHandler.h"

#include "eventwait.h"
#include "rounding.h"
#include "numbertext.h"

#include <cmath>

namespace ComHandler {

namespace {

// Lines longer than this carry two records and are split in two.
constexpr int kLongestLine = 102;

}  // namespace

int fReadListing(Link &link, const QString &command, int limit, QStringList &lines,
                 const ListingView &view)
{
    lines.clear();
    for (int i = 0; i < limit + 2; ++i) lines.append(QString());
    if (!fSendCommand(link, command)) return 0;

    int slot = 0;
    bool dateSought = false;
    bool nothingThatDay = false;
    while (slot <= limit) {
        int timedOut = 0;
        const QString line = fReadLine(link, linkTiming.replySeconds, timedOut);
        if (timedOut || line.contains(QLatin1String("Enter Command"))) break;
        lines[slot] = line;
        if (view.progress) view.progress(limit > 0 ? double(slot) / limit * 100.0 : 100.0);
        if (line.isEmpty()) continue;  // the next line takes the same slot

        if (!dateSought) {
            // Only the first non-empty line may hold the date, after its first comma.
            dateSought = true;
            const qsizetype comma = line.indexOf(QLatin1Char(','));
            if (comma >= 1) {
                const QByteArray field = QStringView(line).mid(comma + 1).toLatin1();
                const conv::NumberPrefix number = conv::numberPrefix(std::string_view(field.data(), field.size()));
                const auto word = number.found ? conv::toInt16(number.value) : std::nullopt;
                if (!word) {
                    // No date word, or not a 16-bit one: the listing cannot be placed on a day.
                    nothingThatDay = true;
                } else {
                    const int day = *word & 31;
                    const int month = (*word & 480) / 32;
                    const int year = int(std::floor(*word / 512.0));
                    if (view.dateLabel)
                        view.dateLabel(conv::twoDigits(month) + QLatin1Char('/') + conv::twoDigits(day) + QLatin1Char('/') +
                                       conv::twoDigits(year));
                    lines[slot] = QLatin1Char('@') + conv::twoDigits(year) + conv::twoDigits(month) + conv::twoDigits(day);
                    nothingThatDay = year == -1;
                }
            }
            platform::serveEventsNow();
        } else if (line.size() > kLongestLine) {
            const int half = *conv::toInt16(line.size() / 2.0);
            lines[slot] = line.left(half);
            ++slot;
            lines[slot] = line.right(half);
        }
        ++slot;
    }
    return nothingThatDay ? 0 : slot;
}

}  // namespace ComHandler
