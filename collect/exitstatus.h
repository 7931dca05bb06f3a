#pragma once

// What zozi-collect's exit status tells a script.

namespace collect {

enum class ExitStatus {
    Complete = 0,
    SomethingMissing = 1,  // finished; the output says what was kept
    BadArguments = 2,
    NoUnit = 3,            // no unit answered on the line
    NotWritten = 4,        // a lock, a file or the database could not be taken or written
};

}  // namespace collect
