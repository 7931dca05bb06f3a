// Traces beyond their strip's scale: the samples pinned to the bound they
// passed, the points where the line crosses a bound, the stretches beyond
// the scale, and the pixel columns their marks cover.

#include "strip/offscale.h"

#include <gtest/gtest.h>
#include <vector>

using namespace strip;

// Found by argument-dependent lookup, for comparing whole vectors.
namespace strip {

bool operator==(const ChartPoint &a, const ChartPoint &b) { return a.time == b.time && a.value == b.value; }
bool operator==(const OffScaleStretch &a, const OffScaleStretch &b)
{
    return a.from == b.from && a.to == b.to && a.above == b.above;
}
bool operator==(const OffScaleColumns &a, const OffScaleColumns &b)
{
    return a.left == b.left && a.right == b.right && a.above == b.above;
}

}  // namespace strip

namespace {
using Points = std::vector<ChartPoint>;
}  // namespace

// On a scale from 0 to 100. Times are whole numbers, so the crossings are
// exact fractions.
TEST(OffScale, SamplesArePinnedAndTheLineFollowedToTheEdge)
{
    const struct {
        const char *name;
        Points run;
        Points drawn;
        std::vector<OffScaleStretch> stretches;
    } cases[] = {
        {"on the scale, its bounds included", {{0, 0}, {1, 50}, {2, 100}}, {{0, 0}, {1, 50}, {2, 100}}, {}},
        {"up through the maximum and back", {{0, 50}, {1, 150}, {2, 50}},
         {{0, 50}, {0.5, 100}, {1, 100}, {1.5, 100}, {2, 50}}, {{0.5, 1.5, true}}},
        {"starts and ends above", {{0, 120}, {1, 140}}, {{0, 100}, {1, 100}}, {{0, 1, true}}},
        {"below the minimum", {{0, 10}, {2, -30}, {3, -10}}, {{0, 10}, {0.5, 0}, {2, 0}, {3, 0}}, {{0.5, 3, false}}},
        {"from above to below in one step", {{0, 150}, {4, -50}},
         {{0, 100}, {1, 100}, {3, 0}, {4, 0}}, {{0, 1, true}, {3, 4, false}}},
        {"a single sample above", {{5, 101}}, {{5, 100}}, {{5, 5, true}}},
    };
    for (const auto &c : cases) {
        std::vector<ChartPoint> pinned;
        std::vector<OffScaleStretch> stretches;
        const auto drawn = fPinnedRun(c.run, 0, 100, pinned, stretches);
        EXPECT_EQ(Points(drawn.begin(), drawn.end()), c.drawn) << c.name;
        EXPECT_EQ(stretches, c.stretches) << c.name;
        if (c.stretches.empty()) {
            EXPECT_EQ(drawn.data(), c.run.data()) << c.name << ": the run itself, not a copy";
        }
    }
}

// Stretches become columns (x = 10 + (time - 0) * 100): each covers at
// least the column it lies in, those of one edge that touch are one mark,
// and nothing reaches past the columns given.
TEST(OffScale, MarksCoverTheColumnsOfTheirStretches)
{
    const struct {
        const char *name;
        std::vector<OffScaleStretch> stretches;
        std::vector<OffScaleColumns> marks;
    } cases[] = {
        {"one stretch", {{0.5, 1.5, true}}, {{60, 160, true}}},
        {"a moment is a column", {{0.503, 0.503, false}}, {{60, 60, false}}},
        {"touching ones of an edge merge", {{0.1, 0.2, true}, {0.21, 0.3, true}}, {{20, 40, true}}},
        {"apart they do not", {{0.1, 0.2, true}, {0.25, 0.3, true}}, {{20, 30, true}, {35, 40, true}}},
        {"the other edge keeps its own", {{0.1, 0.2, true}, {0.2, 0.21, false}, {0.21, 0.3, true}},
         {{20, 40, true}, {30, 31, false}}},
        {"cut to the columns given", {{-1, 0.05, true}, {2.5, 9, false}}, {{5, 15, true}, {260, 300, false}}},
        {"wholly outside them", {{-3, -2, true}, {5, 6, false}}, {}},
    };
    for (const auto &c : cases) {
        std::vector<OffScaleColumns> marks{{1, 2, true}};
        fOffScaleColumns(c.stretches, 0, 10, 100, 5, 300, marks);
        EXPECT_EQ(marks, c.marks) << c.name;
    }
}
