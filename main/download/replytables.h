#pragma once

// The min/max and interruption tables: the unit sends each as lines of
// comma-separated numbers that carry no check of their own, so a character
// lost or doubled on the line could go into the saved table unnoticed (2037
// read as 20377, an hour of 44). A table is read twice and taken only when
// both readings came whole, alike, and every line is the table's count of
// numbers with a date and time that can be.

#include <QStringList>
#include <optional>

namespace ComHandler {
class Link;
}

namespace download {

struct TableShape {
    int lines;       // the most the unit sends
    int fields;      // numbers per line
    int stampField;  // where its year (two digits), month, day, hour, minute and second begin, from 0
};
inline constexpr TableShape kMinMaxTable{30, 7, 1};         // a value, then when
inline constexpr TableShape kInterruptionTable{40, 13, 7};  // six voltages, a duration, then when it began

// The number (from 1) of the first of the first `count` lines that does not
// fit the shape; nothing when all do.
std::optional<int> fDamagedTableLine(const QStringList &lines, int count, const TableShape &shape);

struct TableReading {
    enum class Outcome {
        Whole,       // `lines` holds the table, `count` lines
        Unanswered,  // silence or a wrong echo
        CutOff,      // the line fell silent after `count` lines
        Damaged,     // `line` does not fit the shape
        Differed,    // the two readings part at `line`
    };
    Outcome outcome = Outcome::Unanswered;
    QStringList lines;
    int count = 0;
    int line = 0;
};

// Asks for the table (with `command`) twice, unless the first reading is
// already unusable or the program is ending.
TableReading fReadTable(ComHandler::Link &link, const QString &command, const TableShape &shape);

}  // namespace download
