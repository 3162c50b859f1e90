/*
 * Checks how a camera set selects, remembers and switches cameras, and how the context blends from
 * one view to the next. Selecting records a request, while SwitchTo or the manager's update makes
 * a camera current, so the tests read the two indices apart. The transition tests need no manager:
 * they write a pose and a time step into a bare context before a step, as a running camera would.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CameraTestKinds.h"

using namespace camtest;

namespace {

// A manager over a flat list of placed cameras.
struct Tree {
    // Declared first and so destroyed last: the factories stay installed until the manager is
    // gone. The manager is given a pointer to params, which therefore also stands before it.
    InstallFactories f;
    CXR_CameraMng::SXR_Params params;
    CXR_CameraMng mng;
    explicit Tree(int n)
    {
        for (int i = 0; i < n; ++i) {
            std::string name = "cam" + std::to_string(i);
            params.AddEntry(Place(name.c_str(), {float(i), 0, -5}));
        }
        mng.SetParams(&params);
        mng.Initialise();
        mng.AttachBehaviours(&mng);
    }
    CXR_Camera* At(int i) { return mng.GetEntry(size_t(i)); }
};

struct SetListener : CXR_CameraMng::Listener {
    int changes = 0, cuts = 0, targets = 0, flags = 0;
    CXR_Camera *from = nullptr, *to = nullptr;
    void OnCameraChanged(const CXR_CameraMng::CameraChange& c) override
    {
        ++changes;
        from = c.from;
        to = c.to;
    }
    void OnCut(const void*) override { ++cuts; }
    void OnTargetChanged(const CXR_CameraMng::TargetChange&) override { ++targets; }
    void OnFrameFlagsChanged(const CXR_CameraMng::FlagsChange&) override { ++flags; }
};

} // namespace

// Next and previous count from the current index, not from the request: with index 2 current and
// cam0 requested, next gives 2 + 1, wrapped to 0, where counting from the request would give 1.
// Previous wraps from 0 to 2, but with no current camera it yields -1 - 1 = -2. An unknown name or
// a null camera requests the entry count, 3, one past the last index.
TEST(CameraSet, SelectionRequests)
{
    struct Case {
        int entries, current;
        void (*select)(CXR_CameraSet&);
        int requested;
    } cases[] = {
        {0, -1, [](CXR_CameraSet& s) { s.SelectNextCamera(); }, 0},
        {3, -1, [](CXR_CameraSet& s) { s.SelectNextCamera(); }, 0},
        {3, 2, [](CXR_CameraSet& s) { s.SelectNextCamera(); }, 0},
        {3, 0, [](CXR_CameraSet& s) { s.SelectPreviousCamera(); }, 2},
        {3, 1, [](CXR_CameraSet& s) { s.SelectPreviousCamera(); }, 0},
        {3, -1, [](CXR_CameraSet& s) { s.SelectPreviousCamera(); }, -2},
        {3, 0, [](CXR_CameraSet& s) { s.SelectCameraByName("CAM2"); }, 2},
        {3, 0, [](CXR_CameraSet& s) { s.SelectCameraByName("nope"); }, 3},
        {3, 0, [](CXR_CameraSet& s) { s.SelectCamera(nullptr); }, 3},
    };
    for (const Case& k : cases) {
        Tree t(k.entries);
        if (k.current >= 0) {
            t.mng.SwitchTo(k.current);
            ASSERT_EQ(t.mng.GetCurrentIndex(), k.current);
        }
        t.mng.SelectCameraByName("cam0"); // a known request the selection must replace
        if (k.entries == 0) t.mng.SelectCamera(nullptr);
        k.select(t.mng);
        EXPECT_EQ(t.mng.GetRequestedIndex(), k.requested) << k.entries << " " << k.current;
    }
}

// A call stores the camera requested until then, so seven calls bring 0 to 6 to six slots. Slot 0
// holds the oldest: after camera 0 drops out it has camera 1, and slot 5 has camera 6.
TEST(CameraSet, HistoryKeepsTheSixMostRecent)
{
    Tree t(8);
    for (int i = 1; i <= 7; ++i) t.mng.SelectCameraWithHistory(t.At(i));
    // Requested before each call: 0, 1, ..., 6; the first (0) fell out.
    for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(t.mng.GetHistory(slot), t.At(slot + 1)) << slot;
    EXPECT_EQ(t.mng.GetRequestedIndex(), 7);
}

// Going back requests the stored camera and takes it out of the history. A null argument sets no
// condition; any other must be the current camera, or request and history both stay as they are.
TEST(CameraSet, PreviousFromHistory)
{
    Tree t(3);
    t.mng.SelectCameraWithHistory(t.At(1)); // A (0) was requested
    t.mng.SelectPreviousFromHistory(nullptr);
    EXPECT_EQ(t.mng.GetRequestedIndex(), 0);
    EXPECT_EQ(t.mng.GetHistory(0), nullptr);
    t.mng.SelectCamera(t.At(2));
    t.mng.SelectPreviousFromHistory(nullptr); // empty history: nothing
    EXPECT_EQ(t.mng.GetRequestedIndex(), 2);

    t.mng.SwitchTo(1);
    t.mng.SelectCameraWithHistory(t.At(2));
    t.mng.SelectPreviousFromHistory(t.At(0)); // current is not the expected camera
    EXPECT_EQ(t.mng.GetRequestedIndex(), 2);
    EXPECT_EQ(t.mng.GetHistory(0), t.At(1));
    EXPECT_TRUE(t.mng.SelectByNameWithHistory("cam0"));
    EXPECT_FALSE(t.mng.SelectByNameWithHistory("none"));
}

// A path names the sets from the outside in, split by backslashes and matched without regard to
// case; an unknown set makes the lookup null. SelectPath starts at the leaf instead and returns
// the outermost set.
TEST(CameraSet, PathsAndLeaves)
{
    InstallFactories f;
    CXR_CameraMng::SXR_Params params;
    auto* inner = MemNew<CXR_CameraSet::SXR_Params>();
    inner->SetName("Inner");
    inner->AddEntry(Place("x", {0, 0, -1}));
    inner->AddEntry(Place("y", {0, 0, -1}));
    params.AddEntry(Place("top", {0, 0, -1}));
    params.AddEntry(inner);
    CXR_CameraMng mng;
    mng.SetParams(&params);
    mng.Initialise();
    CXR_Camera* y = mng.FindCamera("inner\\Y");
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(mng.FindCamera("nope\\Y"), nullptr);
    EXPECT_EQ(CXR_CameraSet::SelectPath(y), &mng);
    mng.UpdateFrame(CameraFrameInput(nullptr, nullptr, 0.1f)); // no engine camera: nothing
    EXPECT_EQ(mng.GetCurrentIndex(), -1);
    mng.Update(mng.GetContext());
    EXPECT_EQ(mng.GetActiveLeafCamera(), y);
    EXPECT_EQ(static_cast<CXR_CameraSet*>(mng.GetEntry(1))->FindManager(), &mng);
    EXPECT_EQ(mng.FindCameraByHash(ZUN::Hash32("top"), 0), mng.GetEntry(0));
    EXPECT_EQ(mng.FindCameraByHash(ZUN::Hash32("top"), 1), nullptr);
}

TEST(CameraSet, MakeNamesUniqueRenamesTheEarlierDuplicate)
{
    CXR_CameraSet::SXR_Params p;
    p.AddEntry(Place("Main", {0, 0, 0}));
    p.AddEntry(Place("main", {0, 0, 0}));
    p.AddEntry(Place("other", {0, 0, 0}));
    p.MakeNamesUnique();
    EXPECT_EQ(std::string(p.psCameras[0]->m_szCameraName).rfind("Unnamed Camera ", 0), 0u);
    EXPECT_STREQ(p.psCameras[1]->m_szCameraName, "main");
    EXPECT_STREQ(p.psCameras[2]->m_szCameraName, "other");
}

// Equal categories blend, and "*" blends with both "chase" and "!", while "!" refuses "chase". An
// unset category does not blend with a named one. Equal no-smoothing names forbid an otherwise
// good match: x with x does, x with y does not.
TEST(CameraSet, CanBlendByCategory)
{
    struct Case {
        const char *a, *b, *noA, *noB;
        bool blend;
    } cases[] = {
        {"chase", "chase", "", "", true}, {"chase", "*", "", "", true}, {"chase", "!", "", "", false},
        {"*", "!", "", "", true},         {"chase", "tv", "", "", false}, {"", "chase", "", "", false},
        {"chase", "", "", "", false},     {"chase", "chase", "x", "x", false}, {"chase", "chase", "x", "y", true},
    };
    for (const Case& k : cases) {
        Tree t(2);
        auto set = [](CXR_Camera* cam, const char* cat, const char* no) {
            auto* p = const_cast<CXR_Camera::SXR_Params*>(cam->GetParams());
            if (*cat) p->m_szSmoothingCategory = ZUN::CObjectId(cat);
            if (*no) p->m_szNoSmoothingCategory = ZUN::CObjectId(no);
        };
        set(t.At(0), k.a, k.noA);
        set(t.At(1), k.b, k.noB);
        TransitionParams params;
        EXPECT_EQ(t.mng.CanBlend(t.At(0), t.At(1), params), k.blend) << k.a << " " << k.b;
        EXPECT_EQ(params.duration, 2.0f);
    }
    // A category named by the enclosing set counts for its cameras.
    Tree t(2);
    const_cast<CXR_Camera::SXR_Params*>(t.mng.GetParams())->m_szSmoothingCategory = ZUN::CObjectId("chase");
    TransitionParams params;
    EXPECT_TRUE(t.mng.CanBlend(t.At(0), t.At(1), params));
}

// A blend keeps the previous collision offset and makes the manager the transition's owner; a cut
// raises the flag, zeroes that offset and leaves no transition running.
TEST(CameraSet, SwitchCutsOrBlends)
{
    for (bool blend : {false, true}) {
        Tree t(2);
        SetListener l;
        l.Subscribe(&t.mng);
        if (blend)
            const_cast<CXR_Camera::SXR_Params*>(t.mng.GetParams())->m_szSmoothingCategory = ZUN::CObjectId("c");
        CameraContext& c = t.mng.GetContext();
        t.mng.SwitchTo(0); // the first switch has no old camera: a cut, no listener call
        EXPECT_TRUE(c.cut);
        EXPECT_EQ(l.changes, 0);
        c.cut = false;
        c.previousCollisionOffset = {1, 1, 1};
        t.mng.SwitchTo(1);
        EXPECT_EQ(l.changes, 1);
        EXPECT_EQ(l.from, t.At(0));
        EXPECT_EQ(l.to, t.At(1));
        EXPECT_EQ(c.cut, !blend);
        EXPECT_EQ(c.previousCollisionOffset.x, blend ? 1.0f : 0.0f);
        EXPECT_EQ(c.transition.IsRunning(), blend);
        EXPECT_EQ(c.transition.owner, blend ? static_cast<const void*>(&t.mng) : nullptr);
    }
}

// One of two seconds passes while the camera stands at x = 4, so the eye lands at 4 * 0.4375 =
// 1.75 for a fresh blend and at 4 * 0.875 = 3.5 for one started over a running blend. A negative
// elapsed time means none is running.
TEST(CameraTransition, EasedShareAtHalfTime)
{
    struct Case {
        bool running;
        float share;
    } cases[] = {{false, 0.4375f}, {true, 0.875f}};
    for (const Case& k : cases) {
        CameraContext c;
        c.transition.elapsed = k.running ? 0.5f : -1.0f;
        c.position = {0, 0, 0};
        c.interest = {0, 0, 10};
        c.transition.StartTransition(c, 2.0f, 1, nullptr);
        EXPECT_EQ(c.transition.owner, &c.transition);
        c.realTimeStep = 1.0f;
        c.position = {4, 0, 0};
        c.interest = {4, 0, 10};
        c.transition.StepTransition(c);
        EXPECT_NEAR(c.position.x, 4.0f * k.share, 1e-5f);
        EXPECT_NEAR(c.interest.x, 4.0f * k.share, 1e-5f);
        EXPECT_TRUE(c.transition.IsRunning());
        // Time up: the camera's own result stays.
        c.position = {4, 0, 0};
        // The pose had to be written again because the first step replaced it with the blended
        // one. This step brings the time to 1 + 1 = 2 seconds, the whole duration.
        c.transition.StepTransition(c);
        EXPECT_FALSE(c.transition.IsRunning());
        EXPECT_EQ(c.position.x, 4.0f);
    }
}

TEST(CameraTransition, CutEndsABlendAndPathTypesTurn)
{
    CameraContext c;
    c.position = {0, 0, -4};
    c.interest = {0, 0, 0};
    c.transition.StartTransition(c, 2.0f, 2, nullptr);
    c.realTimeStep = 1.0f;
    c.position = {4, 0, 0};
    c.interest = {0, 0, 0};
    // Around the vertical: the eye keeps its distance from the target.
    c.transition.StepTransition(c);
    EXPECT_NEAR(std::sqrt(c.position.x * c.position.x + c.position.z * c.position.z), 4.0f, 1e-4f);
    c.position = {4, 0, 0};
    c.cut = true;
    c.transition.StepTransition(c);
    EXPECT_FALSE(c.transition.IsRunning());
    EXPECT_EQ(c.position.x, 4.0f);
}
