#pragma once

// Where a command's words go: its results on standard output, its messages
// on standard error, one line each, so that scripts can read both.

#include <QString>

namespace collect {

class Output {
public:
    virtual ~Output() = default;
    virtual void result(const QString &line) = 0;
    virtual void message(const QString &line) = 0;
    // Where a long command stands, shown over the last one; empty: done.
    // Only a person watching wants it, so by default it goes nowhere.
    virtual void progress(const QString &line) { Q_UNUSED(line); }
};

// `text` on one line: line breaks, tabs and other control characters become
// blanks, runs of blanks one blank.
QString fOneLine(const QString &text);

}  // namespace collect
