/*
 * Maps a configuration code to its service's phase and pair counts.
 */
#include "servicephases.h"

namespace modSVChart {

ServicePhases fServicePhases(int configCode)
{
    switch (configCode) {
    case 0: return {1, 0};
    case 2: case 3: case 5: case 6: case 8: return {3, 3};
    default: return {2, 1};
    }
}

}  // namespace modSVChart
