// One libFuzzer target: the parse function named when the target was built.

#include "parsers.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Fuzzes the one parse target named at build time: initialization prepares the parsers and finds
// the target, aborting if no name matches; each input goes to that target, and any reported
// problem aborts.
static const fuzzparse::Target *target = nullptr;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzparse::prepare();
    target = fuzzparse::findTarget(ZZ_FUZZ_TARGET);
    if (!target) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto problem = target->run(std::string_view(reinterpret_cast<const char *>(data), size));
    if (problem) {
        // The target's name and the problem are printed before aborting, so the crash log says
        // which check failed.
        std::fprintf(stderr, "%s: %s\n", target->name, problem->c_str());
        std::abort();
    }
    return 0;
}
