// The smooth scroller: how far the selection may go with and without selection mode, one
// item per spacing crossed while a direction is held, the snap at release, the first frame's
// speed, item counts of 0 and unchanged, and a pool of window plus margins.
#include "libs/widget/Button.h"
#include "libs/widget/SmoothScroller.h"
#include "libs/widget/tests/WidgetTestSupport.h"

using namespace WidgetTest;

namespace {

constexpr float k60 = 1.0f / 60.0f;

// A list page: "BTN_friend00" ... "BTN_friend11" one under the other.
std::vector<uint8_t> ListMovie()
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 200, 30, 0xFF0000FFu);
    // Names and depths run together: object 0 is "BTN_friend00" at depth 1, object 11 is
    // "BTN_friend11" at depth 12. The buttons in List are named the same way, so a pool can hold
    // up to 12 and still find its objects.
    for (uint16_t i = 0; i < 12; ++i) {
        MovieWriter::Place p;
        p.depth = uint16_t(i + 1);
        p.character = 1;
        char name[16];
        std::snprintf(name, sizeof name, "BTN_friend%02u", unsigned(i));
        p.name = name;
        p.hasMatrix = true;
        p.matrix.ty = int32_t(i) * 40;
        w.PlaceObject2(p);
    }
    for (int i = 0; i < 4; ++i) w.ShowFrame();
    return w.Finish(false);
}

// Counts what the handler hears.
struct Handler : Widgets::SmoothScroller::ISmoothScrollHandler {
    int shown = 0, hidden = 0, refreshed = 0, selections = 0, steps = 0;
    int32_t lastSelected = -1;
    void OnItemShown(int32_t, Widgets::Widget*) override { ++shown; }
    void OnItemHidden(int32_t, Widgets::Widget*) override { ++hidden; }
    void OnItemRefresh(int32_t, Widgets::Widget*) override { ++refreshed; }
    void OnSelectionChanged(int32_t item, Widgets::Widget*) override
    {
        ++selections;
        lastSelected = item;
    }
    void OnItemStep() override { ++steps; }
};

// The pool bound to the list page, the scroller set up and laid out.
struct List {
    // Members are destroyed from the last to the first, so the scroller goes before the handler
    // and the widgets it was given pointers to. The view comes from new because the opener hands
    // it to the player.
    std::vector<std::unique_ptr<Widgets::Button>> buttons;
    std::vector<Widgets::Widget*> pool;
    CXR_ZPlayer player;
    PageView* view = new PageView;
    Handler handler;
    Widgets::SmoothScroller scroller;

    List(int32_t items, int32_t visible, bool selectionMode, size_t poolSize)
    {
        // The pool and the view's roots are filled before the movie opens, since the opener hands
        // over this same view. A frame then runs before Setup and Layout, so that the buttons'
        // objects are placed by the time the spacing is worked out.
        for (size_t i = 0; i < poolSize; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "BTN_friend%02u", unsigned(i));
            buttons.push_back(std::make_unique<Widgets::Button>(name));
            pool.push_back(buttons.back().get());
            view->roots.push_back(buttons.back().get());
        }
        const std::vector<uint8_t> bytes = ListMovie();
        PageView* v = view;
        const int32_t key = player.OpenMovieImage("Menu\\List.mwf", bytes.data(), bytes.size(), true,
                                                  [v](CXR_ZFlashFile*, const char*) { return v; });
        EXPECT_NE(key, 0) << player.GetLastError();
        player.Update(k60);
        Widgets::SmoothScroller::Configuration c;
        c.visibleCount = visible;
        c.selectionMode = selectionMode;
        scroller.Setup(pool, items, c, &handler);
        scroller.Layout();
    }
    // Holds next until the selection stops moving; the frames it took.
    int HoldNextToTheEnd()
    {
        scroller.RequestNext(true);
        int frames = 0;
        // Both conditions are needed: the request can drop to 0 at the end of the list while the
        // last movement still runs out. The limit of 5000 frames turns a scroller that never rests
        // into a failed check instead of a hang.
        for (; frames < 5000 && (scroller.GetRequest() != 0 || scroller.IsMoving()); ++frames) scroller.Update(k60);
        scroller.RequestNext(false);
        return frames;
    }
};

TEST(SmoothScroller, WithoutSelectionModeTheSelectionStopsAtTheLastFullWindow)
{
    List list(10, 7, false, 9);
    ASSERT_GT(list.scroller.GetSpacing(), 0.0f);
    // Ten items less 7 visible leave 3 as the last target.
    EXPECT_TRUE(list.scroller.IsValidTarget(3));
    EXPECT_FALSE(list.scroller.IsValidTarget(4));
    list.HoldNextToTheEnd();
    EXPECT_EQ(list.scroller.GetCurrent(), 3) << "items 3 to 9 fill the last window";
    EXPECT_FALSE(list.scroller.CanMoveNext());
    list.scroller.RequestNext(true);
    EXPECT_EQ(list.scroller.GetRequest(), 0) << "no request past the last window";

    List selecting(10, 7, true, 9);
    selecting.HoldNextToTheEnd();
    EXPECT_EQ(selecting.scroller.GetCurrent(), 9) << "with selection mode every item can be selected";
}

TEST(SmoothScroller, AHeldPressMovesOneItemPerSpacingAndTheReleaseSnapsToTheItem)
{
    List list(12, 7, true, 9);
    const float spacing = list.scroller.GetSpacing();
    ASSERT_GT(spacing, 0.0f);
    list.scroller.RequestNext(true);
    list.scroller.Update(k60);
    EXPECT_EQ(list.scroller.GetCurrent(), 1) << "the selection moves at once";
    // The position falls below 0 as the list moves on to later items. The selection is ahead of
    // it: item 1 is current while the list has moved for a single frame.
    EXPECT_FLOAT_EQ(list.scroller.GetPosition(), -Widgets::SmoothScroller::kMinimumSpeed * k60)
        << "the first frame from rest moves at the minimum speed";
    for (int i = 0; i < 40; ++i) {
        const int before = list.handler.steps;
        const int32_t current = list.scroller.GetCurrent();
        list.scroller.Update(k60);
        // The two differences are compared frame by frame, so a frame without a crossing must
        // change neither, and a step too many cannot be made up for later.
        EXPECT_EQ(list.scroller.GetCurrent() - current, list.handler.steps - before) << "one item per crossing";
    }
    EXPECT_GT(list.handler.steps, 1);
    list.scroller.RequestNext(false);
    for (int i = 0; i < 200 && list.scroller.IsMoving(); ++i) list.scroller.Update(k60);
    EXPECT_FALSE(list.scroller.IsMoving());
    // At rest the position is the current item times the spacing, negated: item 5 would rest at -5
    // spacings.
    EXPECT_FLOAT_EQ(list.scroller.GetPosition(), -float(list.scroller.GetCurrent()) * spacing);
    EXPECT_FLOAT_EQ(list.scroller.GetSpeed(), 0.0f);
    EXPECT_EQ(list.handler.lastSelected, list.scroller.GetCurrent());
}

TEST(SmoothScroller, NoItemsLeavesNoSelectionAndHidesTheWidgetsAndTheSameCountOnlyRefreshes)
{
    List list(10, 7, false, 9);
    // Setting up the list has already shown widgets, so the counts are kept here and compared, not
    // expected to be 0.
    const int shown = list.handler.shown, hidden = list.handler.hidden;
    list.scroller.SetItemCount(10);
    EXPECT_EQ(list.handler.shown, shown);
    EXPECT_EQ(list.handler.hidden, hidden);
    EXPECT_GT(list.handler.refreshed, 0);
    list.scroller.SetItemCount(0);
    EXPECT_EQ(list.scroller.GetCurrent(), -1);
    for (Widgets::Widget* w : list.pool) EXPECT_FALSE(w->IsVisible()) << w->GetName();
    list.scroller.RequestNext(true);
    list.scroller.Update(k60);
    EXPECT_EQ(list.scroller.GetCurrent(), -1);
    // From no selection, -1, a list that has items again starts at item 0.
    list.scroller.SetItemCount(4);
    EXPECT_EQ(list.scroller.GetCurrent(), 0);
}

TEST(SmoothScroller, APoolOfTheWindowAndItsMarginsAlwaysFillsTheWindowBothWays)
{
    List list(30, 7, true, 9);
    // True when each item of the window and its margins has a widget. The range is cut to the
    // list, since at anchor 0 there is nothing before the first item and near the end nothing
    // after item 29.
    auto full = [&] {
        const Widgets::SmoothScroller& s = list.scroller;
        const int32_t first = std::max(0, s.GetAnchor() - s.GetConfiguration().itemsBefore);
        const int32_t end = std::min(s.GetItemCount(), s.GetAnchor() + 7 + s.GetConfiguration().itemsAfter);
        for (int32_t i = first; i < end; ++i)
            if (!s.GetItemWidget(i)) return false;
        return true;
    };
    list.scroller.RequestNext(true);
    for (int i = 0; i < 2000 && list.scroller.GetCurrent() < 29; ++i) {
        // Nine widgets serve 30 items, so they must be reused on the way. Checking after each
        // frame catches a gap that would close again before the list rests.
        list.scroller.Update(k60);
        ASSERT_TRUE(full()) << "down, frame " << i << ", item " << list.scroller.GetCurrent();
    }
    list.scroller.RequestNext(false);
    // The list comes to rest before the direction changes, so the way up starts from an item's
    // resting position.
    for (int i = 0; i < 200 && list.scroller.IsMoving(); ++i) list.scroller.Update(k60);
    list.scroller.RequestPrevious(true);
    for (int i = 0; i < 2000 && list.scroller.GetCurrent() > 0; ++i) {
        list.scroller.Update(k60);
        ASSERT_TRUE(full()) << "up, frame " << i << ", item " << list.scroller.GetCurrent();
    }
    EXPECT_EQ(list.scroller.GetCurrent(), 0);
}

} // namespace
