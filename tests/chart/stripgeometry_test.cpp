// Where the strip chart puts things: times and x, values and y, strip
// positions and track bands, the handle under a point, the margins and
// handle height a resize keeps, and the room a drawing makes for captions.

#include "strip/stripgeometry.h"

#include <gtest/gtest.h>
#include <vector>

using namespace strip;

TEST(StripGeometry, TimesAndXMapBothWays)
{
    const double day = 40244.0;  // 03/07/2010
    const struct {
        TimeScale scale;
        double time, x;
    } cases[] = {
        {{day, 1, 128, 1472}, day, 128},                   // the first pixel
        {{day, 1, 128, 1472}, day + 1, 1600},              // the last
        {{day, 1, 128, 1472}, day + 0.25, 496},
        {{day + 2.5, 10, 0, 1}, day + 5, 0.25},            // plot fractions of the chart
        {{day, 10, 100, 1400}, day + 7005 / 1440.0, 100 + 7005 / 14400.0 * 1400},
        {{day, 1, 128, 1472}, day - 0.5, 128 - 736},       // before the view: left of the plot
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(c.scale.x(c.time), c.x, 1e-9) << c.time;
        EXPECT_NEAR(c.scale.time(c.x), c.time, 1e-9) << c.x;
        EXPECT_NEAR(c.scale.time(c.scale.x(c.time)), c.time, 1e-9) << c.time;
    }
    // Every pixel of a ten-day view finds its way back.
    const TimeScale tenDays{day, 10, 100, 1400};
    for (int x = 100; x <= 1500; ++x) ASSERT_NEAR(tenDays.x(tenDays.time(x)), x, 1e-6) << x;
}

TEST(StripGeometry, PlotRectAndValuesInATrack)
{
    const PlotEdges edges{0.08, 0.98, 0.05, 0.9};
    const QRectF plot = fPlotRect(QRectF(0, 0, 1600, 1000), edges);
    EXPECT_EQ(plot, QRectF(QPointF(128, 50), QPointF(1568, 900)));
    const QRectF shifted = fPlotRect(QRectF(300, 300, 800, 500), edges);  // a printed page's place
    EXPECT_DOUBLE_EQ(shifted.left(), 364);
    EXPECT_DOUBLE_EQ(shifted.bottom(), 750);
    const QRectF fractions = fPlotRect(QRectF(0, 0, 1, 1), edges);
    EXPECT_DOUBLE_EQ(fractions.left(), 0.08);
    EXPECT_DOUBLE_EQ(fractions.width(), 0.9);

    const QRectF track(128, 100, 1440, 200);
    const struct {
        double value, y;
    } values[] = {{0, 300}, {200, 100}, {150, 150}, {20, 280}, {-100, 400}, {400, -100}};
    for (const auto &v : values) EXPECT_DOUBLE_EQ(fValueY(track, v.value, 0, 200), v.y) << v.value;
    EXPECT_DOUBLE_EQ(fValueY(track, -100, -100, 100), 300);  // a power factor scale
}

// A strip's position is the centre of the handle below its track: the
// track ends half a handle above it, the next begins half a handle below.
// A line cut to a rectangle, edges included, as the traces are to their
// track on devices that ignore a clip.
TEST(StripGeometry, LinesCutToARectangle)
{
    const QRectF rect(QPointF(10, 20), QPointF(110, 70));
    const struct {
        QLineF line;
        std::optional<QLineF> inside;
    } cases[] = {
        {{20, 30, 100, 60}, QLineF(20, 30, 100, 60)},   // wholly inside
        {{0, 40, 120, 40}, QLineF(10, 40, 110, 40)},    // across, both ends cut
        {{60, 0, 60, 100}, QLineF(60, 20, 60, 70)},     // down through it
        {{0, 20, 200, 20}, QLineF(10, 20, 110, 20)},    // along its top edge
        {{0, 0, 40, 40}, QLineF(20, 20, 40, 40)},       // in through the top
        {{0, 10, 5, 80}, std::nullopt},                 // left of it
        {{0, 75, 200, 75}, std::nullopt},               // under it
        {{50, 50, 50, 50}, QLineF(50, 50, 50, 50)},     // a point inside
    };
    for (const auto &c : cases) {
        const auto inside = fLineInside(c.line, rect);
        ASSERT_EQ(inside.has_value(), c.inside.has_value()) << c.line.x1() << "," << c.line.y1();
        if (!inside) continue;
        EXPECT_NEAR(inside->x1(), c.inside->x1(), 1e-12);
        EXPECT_NEAR(inside->y1(), c.inside->y1(), 1e-12);
        EXPECT_NEAR(inside->x2(), c.inside->x2(), 1e-12);
        EXPECT_NEAR(inside->y2(), c.inside->y2(), 1e-12);
    }
}

TEST(StripGeometry, StripPositionsAndTrackBands)
{
    const double h = 0.04;
    const std::vector<double> positions{0.3, 0.62, 1.02};
    const TrackBand expected[] = {{0, 0.28}, {0.32, 0.6}, {0.64, 1}};  // the last ends at the plot's bottom
    for (int i = 0; i < 3; ++i) {
        const TrackBand band = fTrackBand(positions, i, h);
        EXPECT_DOUBLE_EQ(band.top, expected[i].top) << i;
        EXPECT_DOUBLE_EQ(band.bottom, expected[i].bottom) << i;
        if (i < 2) {
            EXPECT_DOUBLE_EQ(fHandleCentre(band.bottom, h), positions[i]) << i;
        }
    }
    const TrackBand bar = fHandleBand(0.3, h);  // what a dragged handle leaves its neighbours
    EXPECT_DOUBLE_EQ(bar.top, 0.28);
    EXPECT_DOUBLE_EQ(bar.bottom, 0.32);
    const std::vector<double> one{0.5};
    EXPECT_EQ(fTrackBand(one, 0, h).top, 0);
    EXPECT_EQ(fTrackBand(one, 0, h).bottom, 1);

    // Evenly spread tracks give back positions that place them where they are.
    const auto spread = fSpreadTracks(4, h);
    std::vector<double> back;
    for (const TrackBand &b : spread) back.push_back(fHandleCentre(b.bottom, h));
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(fTrackBand(back, i, h).top, spread[i].top, 1e-15) << i;
        EXPECT_NEAR(fTrackBand(back, i, h).bottom, spread[i].bottom, 1e-15) << i;
    }

    // In pixels: the last track's band ends on the plot's last row.
    const QRectF plot(128, 50, 1440, 850);
    const QRectF last = fTrackRect(plot, expected[2]);
    EXPECT_DOUBLE_EQ(last.top(), 50 + 0.64 * 850);
    EXPECT_DOUBLE_EQ(last.bottom(), plot.bottom());
    EXPECT_EQ(last.left(), plot.left());
    EXPECT_EQ(last.right(), plot.right());
    for (double f : {0.0, 0.28, 0.5, 1.0}) EXPECT_DOUBLE_EQ(fPlotFraction(plot, fPlotY(plot, f)), f) << f;
}

TEST(StripGeometry, TheHandleUnderAPoint)
{
    const QRectF plot(0, 100, 1000, 1000);
    const std::vector<TrackBand> bands{{0, 0.28}, {0.32, 0.6}, {0.64, 1}};
    const struct {
        double y;
        int handle;
    } cases[] = {
        {400, 0}, {380, 0}, {420, 0}, {378, 0}, {422, 0},  // the handle and two pixels either side
        {377, -1}, {423, -1}, {200, -1},                    // a track
        {720, 1}, {742, 1}, {743, -1}, {1100, -1},          // none below the last track
        {99, -1},
    };
    for (const auto &c : cases) EXPECT_EQ(fHandleAt(plot, bands, c.y, 2), c.handle) << c.y;
    EXPECT_EQ(fHandleAt(plot, std::vector<TrackBand>{{0, 1}}, 500, 2), -1);
}

// A resize keeps the margins in twips; the handle follows the plot's share
// of the chart's width.
TEST(StripGeometry, MarginsAndHandleHeightAcrossAResize)
{
    const PlotEdges edges{0.08, 0.98, 0.05, 0.9};
    const PlotMargins margins = fPlotMargins(edges, 24000, 15000);
    EXPECT_NEAR(margins.left, 1920, 1e-9);
    EXPECT_NEAR(margins.right, 480, 1e-9);
    EXPECT_NEAR(margins.top, 750, 1e-9);
    EXPECT_NEAR(margins.bottom, 1500, 1e-9);
    const PlotEdges same = fPlotEdges(margins, 24000, 15000);
    EXPECT_NEAR(same.left, edges.left, 1e-15);
    EXPECT_NEAR(same.right, edges.right, 1e-15);
    EXPECT_NEAR(same.top, edges.top, 1e-15);
    EXPECT_NEAR(same.bottom, edges.bottom, 1e-15);

    const double pitch = fTrackPitch(0.04, edges, 15000);
    EXPECT_DOUBLE_EQ(pitch, 0.04 / 0.9 * 15000);
    EXPECT_DOUBLE_EQ(fHandleHeight(pitch, edges, 15000), 0.04);
    // Twice as wide and tall: the plot's share of the width grows from 0.9
    // to 0.95, and the handle with it, at half the fraction of the height.
    const PlotEdges wider = fPlotEdges(margins, 48000, 30000);
    EXPECT_NEAR(wider.left, 0.04, 1e-15);
    EXPECT_NEAR(wider.right, 0.99, 1e-15);
    EXPECT_NEAR(fHandleHeight(pitch, wider, 30000), 0.04 * 0.95 / 0.9 / 2, 1e-15);
}

// A drawing keeps the tracks it can give a caption line above, and widens a
// top margin or gap that is narrower than that line about its middle.
TEST(StripGeometry, CaptionRoomWidensOnlyWhatIsTooNarrow)
{
    const PlotEdges edges{0.1, 0.9, 0.05, 0.9};
    const std::vector<TrackBand> bands{{0, 0.28}, {0.32, 0.6}, {0.64, 1}};
    struct Case {
        double height;
        double room;
        double plotTop;
        std::vector<TrackBand> bands;
    };
    const Case cases[] = {
        // 1000 high: 50 above the plot, gaps of 0.04 x 850 = 34.
        {1000, 30, 0.05, bands},
        {1000, 34, 0.05, bands},
        // 40: the margin holds it, the gaps widen to 40 / 850 about their middles.
        {1000, 40, 0.05, {{0, 0.3 - 20 / 850.0}, {0.3 + 20 / 850.0, 0.62 - 20 / 850.0}, {0.62 + 20 / 850.0, 1}}},
        // 300 high: a margin of 15 widened to 24, the plot 246 high.
        {300, 24, 0.08, {{0, 0.3 - 12 / 246.0}, {0.3 + 12 / 246.0, 0.62 - 12 / 246.0}, {0.62 + 12 / 246.0, 1}}},
        // Nothing to place the room in: as it was.
        {0, 24, 0.05, bands},
        {300, 0, 0.05, bands},
    };
    for (const Case &c : cases) {
        const CaptionRoom room = fCaptionRoom(bands, edges, c.height, c.room);
        EXPECT_NEAR(room.plotTop, c.plotTop, 1e-12) << c.height << " " << c.room;
        ASSERT_EQ(room.bands.size(), c.bands.size());
        for (std::size_t i = 0; i < c.bands.size(); ++i) {
            EXPECT_NEAR(room.bands[i].top, c.bands[i].top, 1e-12) << c.height << " " << c.room << " track " << i;
            EXPECT_NEAR(room.bands[i].bottom, c.bands[i].bottom, 1e-12) << c.height << " " << c.room << " track " << i;
        }
    }
}
