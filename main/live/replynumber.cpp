/*
 * Takes the trimmed text's Latin-1 bytes and gives a value only when conv::numberPrefix finds a
 * number that uses every byte, so "12x" or "12.5V" gives nothing.
 */
#include "replynumber.h"

#include "numbertext.h"

namespace live {

std::optional<double> fReplyNumber(const QString &text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    const conv::NumberPrefix prefix = conv::numberPrefix(std::string_view(bytes.constData(), bytes.size()));
    if (!prefix.found || prefix.consumed != std::size_t(bytes.size())) return std::nullopt;
    return prefix.value;
}

}  // namespace live
