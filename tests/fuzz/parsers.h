#pragma once

// The parsers of outside data, each behind one function that takes the raw
// bytes of an input: what the fuzz targets drive and what the ordinary test
// run replays from the seeds and the kept inputs. A function returns what it
// found wrong (a read-back that differs from what was written, a result
// outside its bounds), or nothing; a crash is a finding by itself.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fuzzparse {

using Problem = std::optional<std::string>;

struct Target {
    const char *name;
    Problem (*run)(std::string_view input);
};

std::span<const Target> targets();
const Target *findTarget(std::string_view name);

// Once per process, before the first input: the application object, quiet
// dialogs, short link timing and a scratch folder of the process's own.
void prepare();

}  // namespace fuzzparse
