// The strip chart's time axis without a widget: how far a zoom or a pan may
// go, where the whole span starts, and when the cursor is in view.

#include "strip/timeview.h"

#include <gtest/gtest.h>
#include <functional>

using strip::TimeView;

namespace {

constexpr double kMinute = 1.0 / 1440;
constexpr double kStart = 40244;  // a day serial, midnight

}  // namespace

// Each case starts from a view of `whole` days, all in view, and applies one
// operation: the view it leaves and whether it says it moved.
TEST(StripTimeView, ZoomAndPanStayInsideTheWholeSpan)
{
    struct Case {
        const char *what;
        double whole;
        std::function<bool(TimeView &)> op;
        double offset, span;
        bool moved;
    } cases[] = {
        {"zoomed out past the span: all of it, no move", 2, [](TimeView &v) { return v.zoomAbout(0.5, 4); }, 0, 2, false},
        {"zoomed in about the middle", 2, [](TimeView &v) { return v.zoomAbout(0.5, 0.5); }, 0.5, 1, true},
        {"zoomed in about three quarters across", 2, [](TimeView &v) { return v.zoomAbout(0.75, 0.5); }, 0.75, 1,
         true},
        {"zoomed in at the left edge", 2, [](TimeView &v) { return v.zoomAbout(0, 0.25); }, 0, 0.5, true},
        {"zoomed in at the right edge", 2, [](TimeView &v) { return v.zoomAbout(1, 0.25); }, 1.5, 0.5, true},
        {"a day zoomed to less than a minute: a minute", 1, [](TimeView &v) { return v.zoomAbout(0, 1e-6); }, 0,
         kMinute, true},
        {"28 days zoomed far in: a two-thousandth of them", 28, [](TimeView &v) { return v.zoomAbout(0, 1e-6); }, 0,
         28 / 2000.0, true},
        {"a span shorter than a minute: never zoomed", 0.0005, [](TimeView &v) { return v.zoomAbout(0.5, 0.1); }, 0,
         0.0005, false},
        {"the first half in view", 2, [](TimeView &v) { return v.showPart(0, 0.5); }, 0, 1, true},
        {"a part given beyond 0 and 1: all of it", 2, [](TimeView &v) { return v.showPart(-1, 2); }, 0, 2, false},
        {"a part that ends where it starts: no change", 2, [](TimeView &v) { return v.showPart(0.5, 0.5); }, 0, 2,
         false},
        {"panned with all in view: no move", 2, [](TimeView &v) { return v.setOffset(0.5); }, 0, 2, false},
        {"a half panned past the right end", 2,
         [](TimeView &v) { return v.showPart(0, 0.5) && v.setOffset(5); }, 1, 1, true},
        {"a half panned past the left end", 2,
         [](TimeView &v) { return v.showPart(0.5, 1) && v.setOffset(-5); }, 0, 1, true},
        {"moved to a span longer than the whole", 2, [](TimeView &v) { return v.moveTo(-1, 9); }, 0, 2, false},
    };
    for (const Case &c : cases) {
        TimeView view;
        view.setWholeSpan(c.whole);
        EXPECT_EQ(c.op(view), c.moved) << c.what;
        EXPECT_DOUBLE_EQ(view.offset(), c.offset) << c.what;
        EXPECT_DOUBLE_EQ(view.span(), c.span) << c.what;
        EXPECT_DOUBLE_EQ(view.wholeSpan(), c.whole) << c.what;
    }
}

TEST(StripTimeView, ANewWholeSpanShowsAllOfItAndIsNeverEmpty)
{
    TimeView view;
    view.setWholeSpan(3);
    ASSERT_TRUE(view.showPart(0.5, 0.75));
    EXPECT_TRUE(view.setWholeSpan(3)) << "the same span again still shows all of it";
    EXPECT_EQ(view.offset(), 0);
    EXPECT_EQ(view.span(), 3);
    for (double days : {0.0, -2.0}) {
        view.setWholeSpan(days);
        EXPECT_EQ(view.wholeSpan(), 1) << days;
        EXPECT_EQ(view.span(), 1) << days;
    }
}

// No times on the axis until something is charted or a start is set; the
// earliest point charted since the data was cleared starts the span, a set
// start holds whatever is charted.
TEST(StripTimeView, TheWholeSpanStartsAtTheEarliestPointCharted)
{
    TimeView view;
    view.setWholeSpan(2);
    EXPECT_FALSE(view.showsTimes());
    view.noteData(kStart + 0.5);
    EXPECT_TRUE(view.showsTimes());
    view.noteData(kStart);
    view.noteData(kStart + 1);
    EXPECT_EQ(view.start(), kStart);
    ASSERT_TRUE(view.showPart(0.5, 1));
    EXPECT_EQ(view.start(), kStart + 1);
    EXPECT_EQ(view.end(), kStart + 2);

    // A later run charted after a clear starts where it starts, later or not.
    view.clearData();
    EXPECT_FALSE(view.showsTimes());
    view.noteData(kStart + 7);
    EXPECT_EQ(view.start() - view.offset(), kStart + 7);

    view.setStart(kStart - 3);
    view.noteData(kStart - 10);
    EXPECT_EQ(view.start() - view.offset(), kStart - 3);
    view.clearData();
    EXPECT_FALSE(view.showsTimes());
    TimeView fresh;
    fresh.setStart(kStart);
    EXPECT_TRUE(fresh.showsTimes()) << "a set start shows times before any point";
}

TEST(StripTimeView, TheCursorIsInViewFromEdgeToEdge)
{
    TimeView view;
    view.setWholeSpan(2);
    view.noteData(kStart);
    ASSERT_TRUE(view.showPart(0.25, 0.75));
    EXPECT_FALSE(view.cursorInView()) << "no cursor";
    struct Case {
        double time;
        bool inView;
    } cases[] = {
        {kStart + 0.5, true}, {kStart + 1.5, true}, {kStart + 1, true},
        {kStart + 0.5 - kMinute, false}, {kStart + 1.5 + kMinute, false},
    };
    for (const Case &c : cases) {
        view.setCursor(c.time);
        EXPECT_EQ(view.cursorInView(), c.inView) << c.time - kStart;
        EXPECT_EQ(view.cursor(), c.time);
    }
    view.clearCursor();
    EXPECT_EQ(view.cursor(), 0);
    EXPECT_FALSE(view.cursorInView());
}
