#pragma once

// The phases a recording's service has, by its configuration code (the
// service type index the record files carry). A single-phase service has
// phase A alone. The split-phase services, and the three-wire services the
// unit measures with two elements, have phases A and B and the one pair AB.
// The four-wire three-phase services have all three phases and pairs. What
// a service lacks its records hold as 0, so a mean over phases must leave
// it out.

namespace modSVChart {

struct ServicePhases {
    int phases;  // phases A, B, C: the first 1, 2 or 3 of them
    int pairs;   // pairs AB, BC, CA: the first 0, 1 or 3 of them
};

// Codes 0 single phase; 2, 3, 5, 6 and 8 three phases; any other (1, 4, 7,
// 9 and beyond) phases A and B with the pair AB.
ServicePhases fServicePhases(int configCode);

}  // namespace modSVChart
