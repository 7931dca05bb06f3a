#pragma once

#include <QString>
#include <optional>

namespace live {

// The value of a reply field that holds one number and nothing else, blanks
// around it aside. A garbled character would otherwise be read as the number
// before it and shown as a reading.
std::optional<double> fReplyNumber(const QString &text);

}  // namespace live
