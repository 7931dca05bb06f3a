#pragma once

// Runs what the command line asked for: help, a refusal, or a command of the
// table in arguments.h.

#include "arguments.h"
#include "exitstatus.h"
#include "output.h"

#include <chrono>

namespace collect {

// How long a command waits for a unit folder another collector works on.
inline constexpr std::chrono::seconds kLockWait{30};

ExitStatus zRun(const Invocation &invocation, Output &output, std::chrono::milliseconds lockWait);

}  // namespace collect
