/*
 * Checks what a view does by itself and how a plugin view shares the same calls among its plugins.
 * The first part hands named objects to OnObjectEvent to see the layout anchors follow the
 * screen's shape, then plays or imitates the label that turns navigation on, which holds back
 * exits and focus notices until it comes. The second part attaches plugins that write each call to
 * one log, so both the result and the order can be compared. The screen's shape is shared by all
 * views, so tests that set it restore it.
 */
#include <functional>
#include <memory>

#include "libs/plixplayer/Action.h"
#include "libs/plixplayer/Plugin.h"
#include "libs/plixplayer/PluginView.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/plixplayer/tests/NavigationTestSupport.h"

namespace {

// Restores the screen's shape after a test that sets it.
struct ScreenShape {
    explicit ScreenShape(bool wide) { CXR_ZView::SetWidescreen(wide); }
    // Goes back to wide whatever the shape was before.
    ~ScreenShape() { CXR_ZView::SetWidescreen(true); }
};

// Places an object at a depth of its own with a position and a name. The test itself passes it to
// OnObjectEvent.
CXR_ZPlacedObj* Named(NavTest::Movie& m, const char* name, float x, float y)
{
    CXR_ZPlacedObj* o = m.Holder(m.nextDepth++);
    ZUN::GMatrix t;
    // Identity first, so the matrix is a pure move by x and y.
    t.SetIdentity();
    t.m[3][0] = x;
    t.m[3][1] = y;
    o->SetMatrix(t);
    o->ApplyNameFlags(CXR_ZPlacedObjName::Parse(name));
    return o;
}

} // namespace

TEST(View, OnAWideScreenTheAnchorsStayAndThe43OnesNeverShow)
{
    ScreenShape shape(true);
    auto* view = new CXR_ZView;
    NavTest::Movie m(view);
    CXR_ZPlacedObj* narrow = Named(m, "LAYOUT_L_43", 100, 50);
    CXR_ZPlacedObj* wide = Named(m, "LAYOUT_L_169", 0, 50);
    EXPECT_TRUE(view->OnObjectEvent(narrow));
    EXPECT_TRUE(view->OnObjectEvent(wide));
    // With both partners known, the wide anchor still gets no override: on a wide screen it
    // already stands right.
    EXPECT_EQ(nullptr, wide->GetTransformOverride());
    EXPECT_FALSE(narrow->IsVisible());
    EXPECT_FALSE(narrow->IsEnabled());
    EXPECT_TRUE(wide->IsVisible());
    EXPECT_FALSE(view->OnObjectEvent(Named(m, "Other", 0, 0))) << "no anchor takes it";
}

TEST(View, OnANarrowScreenEachWideAnchorStandsWhereItsPartnerDoes)
{
    ScreenShape shape(false);
    auto* view = new CXR_ZView;
    NavTest::Movie m(view);
    // A copy, not a reference, because the stage moves below and the old position is needed for
    // comparison.
    const ZUN::GMatrix root = m.movie->GetDisplayList()->GetRootMatrix();
    // The 4:3 object first, then the 16:9 one.
    view->OnObjectEvent(Named(m, "LAYOUT_L_43", 100, 50));
    CXR_ZPlacedObj* left = Named(m, "LAYOUT_L_169", 0, 40);
    view->OnObjectEvent(left);
    ASSERT_NE(nullptr, left->GetTransformOverride());
    // The override is the way from the wide anchor to its narrow partner: 100 - 0 = 100 across and
    // 50 - 40 = 10 down.
    EXPECT_FLOAT_EQ(100.0f, left->GetTransformOverride()->m[3][0]);
    EXPECT_FLOAT_EQ(10.0f, left->GetTransformOverride()->m[3][1]);
    // The other way round for the right pair.
    CXR_ZPlacedObj* right = Named(m, "LAYOUT_R_169", 1200, 0);
    // The pair is joined when its second half arrives, whichever that is. The move here is 1000 -
    // 1200 = -200.
    view->OnObjectEvent(right);
    EXPECT_EQ(nullptr, right->GetTransformOverride()) << "alone, nothing moves";
    view->OnObjectEvent(Named(m, "LAYOUT_R_43", 1000, 0));
    ASSERT_NE(nullptr, right->GetTransformOverride());
    EXPECT_FLOAT_EQ(-200.0f, right->GetTransformOverride()->m[3][0]);
    // Only the first centre 4:3 anchor moves the stage.
    view->OnObjectEvent(Named(m, "LAYOUT_C_43", 160, 30));
    // The stage moves against the anchor, by -160 and -30, which brings the anchor's point to
    // where the stage's origin was.
    const ZUN::GMatrix& moved = m.movie->GetDisplayList()->GetRootMatrix();
    EXPECT_FLOAT_EQ(root.m[3][0] - 160.0f, moved.m[3][0]);
    EXPECT_FLOAT_EQ(root.m[3][1] - 30.0f, moved.m[3][1]);
    // Had this one counted as well, the stage would stand 400 to the left and not 160.
    view->OnObjectEvent(Named(m, "LAYOUT_C_43", 400, 400)); // the anchor is taken: not attached
    EXPECT_FLOAT_EQ(root.m[3][0] - 160.0f, m.movie->GetDisplayList()->GetRootMatrix().m[3][0]);
}

namespace {
class LabelView : public CXR_ZView {
public:
    std::vector<std::string> labels;
    std::vector<std::string> focus;
    int32_t OnFrameLabel(const char* label) override
    {
        labels.push_back(label);
        return CXR_ZView::OnFrameLabel(label);
    }
    // Keeps the name of the object that now has the focus.
    void OnFocusChanged(const CXR_ZPlacedObjRef& f) override { focus.push_back(f.GetName()); }
};

// Frames: 2 "FRM_NAV_EN", 4 "MIDDLE", 6 "FRM_NAV_EXIT", 8 frames in all.
std::vector<uint8_t> ExitMovie()
{
    MovieWriter w(1280, 720, 30.0f);
    for (int frame = 1; frame <= 8; ++frame) {
        if (frame == 2) w.FrameLabel("FRM_NAV_EN");
        if (frame == 4) w.FrameLabel("MIDDLE");
        if (frame == 6) w.FrameLabel("FRM_NAV_EXIT");
        w.ShowFrame();
    }
    return w.Finish(false);
}
} // namespace

TEST(View, AnExitAskedBeforeNavigationCameOnPlaysOnceWhenItDoes)
{
    CXR_ZPlayer player;
    auto* view = new LabelView;
    CXR_ZFlashFile* movie = MovieTest::Open(player, ExitMovie(), view);
    ASSERT_NE(nullptr, movie);
    // Asked too early, the exit is merely remembered; the label in frame 2 then starts it.
    view->PlayExit();
    EXPECT_TRUE(view->IsExitPending());
    EXPECT_EQ(nullptr, movie->GetPendingActions()) << "nothing queued before \"FRM_NAV_EN\"";
    // Enough steps to reach frame 6 even without a jump, so seeing the exit label once is not
    // proof by itself. That "MIDDLE" in frame 4 was never told is.
    for (int i = 0; i < 6; ++i) player.Update(1.0f / 30.0f);
    int exits = 0, middles = 0;
    for (const std::string& l : view->labels) {
        // A comparison adds 1 when true and 0 when false.
        exits += l == "FRM_NAV_EXIT";
        middles += l == "MIDDLE";
    }
    EXPECT_EQ(1, exits);
    EXPECT_EQ(0, middles) << "the timeline jumped over it";
    EXPECT_FALSE(view->IsExitPending());
    EXPECT_TRUE(view->HasSeenNavigationEnabled());
}

TEST(View, FocusChangesAreToldOnceNavigationIsOnAndOnlyWhenTheFocusDiffers)
{
    auto* view = new LabelView;
    NavTest::Movie m(view);
    CXR_ZNavigationObj* a = m.Button("A", 0, 0, 10, 10);
    CXR_ZNavigationObj* b = m.Button("B", 20, 0, 30, 10);
    m.nav->SetFocus(a);
    view->Update(0.0f);
    EXPECT_TRUE(view->focus.empty()) << "before \"FRM_NAV_EN\"";
    // Given by hand in place of playing a movie; small letters do as well.
    view->OnFrameLabel("frm_nav_en");
    m.nav->SetFocus(b);
    view->Update(0.0f);
    // Update compares the focus with the one last told. B is the same as before, so the short
    // visit to A goes unnoticed, and losing the focus altogether is not told either. One entry, B,
    // is left.
    m.nav->SetFocus(a);
    m.nav->SetFocus(b); // away and back within one step
    view->Update(0.0f);
    m.nav->SetFocus(nullptr);
    view->Update(0.0f);
    EXPECT_EQ((std::vector<std::string>{"B"}), view->focus);
}

namespace {
// One log shared by the plugins of a test, so the order between them can be seen and not just the
// calls of each.
struct Log {
    std::vector<std::string> calls;
};

class Recorder : public CXR_ZPlugin {
public:
    Recorder(Log* log, std::string name) : log(log), name(std::move(name)) {}
    // Writes the plugin's name and the call, as in "1.update".
    void Note(const char* what) { log->calls.push_back(name + "." + what); }
    void OnViewAttached() override { Note("attach"); }
    void OnViewDetached() override { Note("detach"); }
    void OnFrameLabel(const char*) override { Note("label"); }
    void OnFocusChanged(const CXR_ZPlacedObjRef&) override { Note("focus"); }
    void Update(float) override { Note("update"); }
    bool OnObjectEvent(CXR_ZPlacedObj*) override
    {
        Note("object");
        return takes;
    }
    bool OnInputPress(const SInputMessage&) override
    {
        Note("press");
        return accepts;
    }
    bool OnInputRelease(const SInputMessage&) override
    {
        Note("release");
        return accepts;
    }
    int32_t OnTransition(CXR_ZTransitionSlot&) override
    {
        Note("transition");
        return answer;
    }
    bool IsReady() override
    {
        Note("ready");
        return ready;
    }

    Log* log;
    std::string name;
    // The defaults let every call go on to the next plugin: nothing is taken, input is accepted,
    // the plugin is ready and -1 gives no answer. A case changes one of them to stop the round or
    // set its result.
    bool takes = false, accepts = true, ready = true;
    int32_t answer = -1;
};
} // namespace

// Attach, detach, label, update and focus reach both plugins. An object goes round until one takes
// it, input and readiness until one says no, and a transition until one answers something other
// than -1.
TEST(PluginView, EachOperationCombinesItsPluginsByItsOwnRule)
{
    NavTest::Movie m;
    CXR_ZPlacedObj* object = Named(m, "Thing", 0, 0);
    CXR_ZTransitionSlot slot;
    SInputMessage message;
    // setUp adjusts the two plugins and may be empty. run makes the call and turns its result into
    // a number, 0 for calls that return nothing. calls is the exact log expected, so a plugin that
    // must not be asked shows by its absence.
    struct Case {
        const char* what;
        std::function<void(Recorder&, Recorder&)> setUp;
        std::function<int(CXR_ZPluginView&)> run;
        std::vector<std::string> calls;
        int result;
    };
    const Case cases[] = {
        {"attach", {}, [](CXR_ZPluginView& v) { return v.OnAttach(0); }, {"1.attach", "2.attach"}, 1},
        {"detach", {}, [](CXR_ZPluginView& v) { v.OnDetach(); return 0; }, {"1.detach", "2.detach"}, 0},
        {"label", {}, [](CXR_ZPluginView& v) { return v.OnFrameLabel("X"); }, {"1.label", "2.label"}, 0},
        {"update", {}, [](CXR_ZPluginView& v) { v.Update(0.1f); return 0; }, {"1.update", "2.update"}, 0},
        {"focus", {}, [](CXR_ZPluginView& v) { v.OnFocusChanged(CXR_ZPlacedObjRef()); return 0; },
         {"1.focus", "2.focus"}, 0},
        {"object taken by the second", [](Recorder&, Recorder& b) { b.takes = true; },
         [&](CXR_ZPluginView& v) { return int(v.OnObjectEvent(object)); }, {"1.object", "2.object"}, 1},
        {"object taken by the first", [](Recorder& a, Recorder&) { a.takes = true; },
         [&](CXR_ZPluginView& v) { return int(v.OnObjectEvent(object)); }, {"1.object"}, 1},
        {"object taken by none", {}, [&](CXR_ZPluginView& v) { return int(v.OnObjectEvent(object)); },
         {"1.object", "2.object"}, 0},
        {"press refused by the first", [](Recorder& a, Recorder&) { a.accepts = false; },
         [&](CXR_ZPluginView& v) { return int(v.OnInputPress(message)); }, {"1.press"}, 0},
        {"press accepted", {}, [&](CXR_ZPluginView& v) { return int(v.OnInputPress(message)); },
         {"1.press", "2.press"}, 1},
        {"release refused by the second", [](Recorder&, Recorder& b) { b.accepts = false; },
         [&](CXR_ZPluginView& v) { return int(v.OnInputRelease(message)); }, {"1.release", "2.release"}, 0},
        {"transition answered 0 by the first", [](Recorder& a, Recorder&) { a.answer = 0; },
         [&](CXR_ZPluginView& v) { return v.OnTransition(slot); }, {"1.transition"}, 0},
        {"transition answered by the second", [](Recorder&, Recorder& b) { b.answer = 2; },
         [&](CXR_ZPluginView& v) { return v.OnTransition(slot); }, {"1.transition", "2.transition"}, 2},
        {"transition answered by none", {}, [&](CXR_ZPluginView& v) { return v.OnTransition(slot); },
         {"1.transition", "2.transition"}, -1},
        {"not ready", [](Recorder& a, Recorder&) { a.ready = false; },
         [](CXR_ZPluginView& v) { return int(v.IsReady()); }, {"1.ready"}, 0},
        {"ready", {}, [](CXR_ZPluginView& v) { return int(v.IsReady()); }, {"1.ready", "2.ready"}, 1},
    };
    for (const Case& c : cases) {
        // A fresh log and fresh plugins, so no case sees the switches or calls of another. The
        // view is declared last and destroyed first, while its plugins still exist.
        Log log;
        Recorder a(&log, "1"), b(&log, "2");
        CXR_ZPluginView view(m.movie);
        // Null means that the plugin had no view before. Attaching writes nothing to the log;
        // OnAttach is what tells the plugins.
        EXPECT_EQ(nullptr, view.AddPlugin(&a));
        EXPECT_EQ(nullptr, view.AddPlugin(&b));
        // An empty std::function throws when called, so the cases without a setUp are skipped
        // here.
        if (c.setUp) c.setUp(a, b);
        EXPECT_EQ(c.result, c.run(view)) << c.what;
        EXPECT_EQ(c.calls, log.calls) << c.what;
    }
}

TEST(PluginView, APluginBelongsToOneViewAndLeavesItsListWhenDestroyed)
{
    Log log;
    CXR_ZPluginView view, other;
    // Held by pointer so that it can be destroyed in the middle of the test, while the view still
    // lists it.
    auto a = std::make_unique<Recorder>(&log, "1");
    Recorder b(&log, "2"), child(&log, "c");
    // Joined before the view is known; attaching b then attaches the child as well.
    b.AddChild(&child);
    EXPECT_EQ(&b, child.GetParent());
    view.AddPlugin(a.get());
    view.AddPlugin(&b);
    // The answer is the view that already has the plugin, and the other view's list stays empty.
    EXPECT_EQ(&view, other.AddPlugin(&b)) << "already attached: unchanged";
    EXPECT_EQ(&view, child.GetView()) << "a chain is attached whole";
    // The destroyed plugin takes itself off the list, so b moves up to first place and the Update
    // below does not touch freed memory.
    a.reset();
    ASSERT_EQ(&b, view.GetFirstPlugin());
    view.Update(0.0f);
    // The child is updated through its parent and after it. The log holds these two calls alone,
    // so neither attaching nor destroying wrote to it.
    EXPECT_EQ((std::vector<std::string>{"2.update", "c.update"}), log.calls);
    EXPECT_EQ(nullptr, other.GetFirstPlugin());
}
