/*
 * Runs vzeroupper on x86-64 processors that report AVX; compiles to nothing elsewhere.
 */
#include "vectorstate.h"

namespace platform {

void clearWideVectorState()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx) asm volatile("vzeroupper");
#endif
}

}  // namespace platform
