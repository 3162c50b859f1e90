/*
 * Plugs test objects into the hooks of a placed clip: one that is offered the children its
 * timeline places, one that hears labels and updates, and one asked before and told after drawing.
 * ClipMovie builds the movie in memory, and Binding implements all three interfaces, so a single
 * instance can fill any slot and count the calls. What a binding leaves untaken goes on to the
 * movie's view. A Binding here is destroyed before its player, so it has to be unhooked, or its
 * object removed, before a test ends.
 */
#include "libs/plixplayer/PlacedObjRef.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/plixplayer/ZInterfaceA.h"
#include "libs/plixplayer/ZInterfaceD.h"
#include "libs/plixplayer/ZInterfaceR.h"
#include "libs/plixplayer/tests/MovieTestSupport.h"

using namespace MovieTest;

namespace {

// A clip whose two-frame timeline places a named shape and labels its second frame.
std::vector<uint8_t> ClipMovie()
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFFFFFFFFu);
    w.BeginSprite(2);
    MovieWriter::Place inner;
    inner.character = 1;
    inner.name = "Inner";
    w.PlaceObject2(inner);
    w.ShowFrame();
    w.FrameLabel("Half");
    w.ShowFrame();
    w.EndSprite();
    MovieWriter::Place clip;
    clip.character = 2;
    clip.name = "Clip";
    w.PlaceObject2(clip);
    w.ShowFrame();
    for (int i = 0; i < 5; ++i) w.ShowFrame();
    return w.Finish(false);
}

struct Binding : IXR_ZInterfaceA, IXR_ZInterfaceR, IXR_ZInterfaceD {
    std::vector<std::string> offered, labels;
    int updates = 0, detached = 0, drawn = 0;
    bool takeLabels = true, draw = true;
    // Returning true claims the object, which is why the view does not hear of it.
    bool Offer(CXR_ZPlacedObj* o) override
    {
        offered.push_back(o->GetInstanceName());
        return true;
    }
    void Detach() override { ++detached; }
    bool OnLabel(const char* label) override
    {
        labels.push_back(label);
        return takeLabels;
    }
    void Update(float) override { ++updates; }
    bool PreDraw(float) override { return draw; }
    void PostDraw(float) override { ++drawn; }
};

struct ObjectView : RecordingView {
    // Must point at a list before the movie is opened: OnObjectEvent uses it without a check.
    std::vector<std::string>* objects = nullptr;
    bool OnObjectEvent(CXR_ZPlacedObj* o) override
    {
        objects->push_back(o->GetInstanceName());
        return false;
    }
};

} // namespace

TEST(BindingHooks, ABindingTakesItsNamedDescendantsAndItsTimelinesLabels)
{
    CXR_ZPlayer player;
    std::vector<std::string> labels, objects;
    auto* view = new ObjectView;
    view->labels = &labels;
    view->objects = &objects;
    CXR_ZFlashFile* movie = Open(player, ClipMovie(), view);
    ASSERT_NE(nullptr, movie);
    movie->GetParser()->Parse(nullptr);
    EXPECT_EQ((std::vector<std::string>{"Clip", "Inner"}), objects) << "without a binding the view hears them";
    CXR_ZPlacedObj* clip = movie->GetDisplayList()->FindPlacedByName("Clip");
    Binding b;
    clip->SetRegisterInterface(&b);
    clip->SetCallbackInterfaces(&b, true);
    // Both hooks are in place before the rewind, because it is the restart that places "Inner"
    // again and so offers it to the binding.
    clip->RemoveChildrenAndRewind();
    clip->Restart();
    EXPECT_EQ(std::vector<std::string>{"Inner"}, b.offered);
    EXPECT_EQ(2u, objects.size()) << "the view is not told again";
    labels.clear();
    movie->Update(0.0f);
    EXPECT_EQ(std::vector<std::string>{"Half"}, b.labels);
    EXPECT_TRUE(labels.empty());
    EXPECT_EQ(1, b.updates);
    b.takeLabels = false; // a label the binding leaves goes on to the view
    // The label starts at "Inner", which was given no binding, and climbs to the one on its parent
    // clip.
    EXPECT_EQ(0, clip->GetFirstChild()->DispatchLabel("Other"));
    EXPECT_EQ(std::vector<std::string>{"Other"}, labels);
    // The binding is destroyed before the player, so the clip must not keep pointers to it.
    clip->SetCallbackInterfaces(nullptr, true);
    clip->SetRegisterInterface(nullptr);
}

TEST(BindingHooks, ADrawHookMaySuppressItsObjectAndIsToldAfterwards)
{
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, ClipMovie());
    ASSERT_NE(nullptr, movie);
    player.Update(0.0f);
    CXR_ZPlacedObj* clip = movie->GetDisplayList()->FindPlacedByName("Clip");
    Binding b;
    clip->SetDrawInterface(&b);
    player.Draw(0.0f);
    EXPECT_EQ(1u, player.GetRenderer().Count(UI::MT_Renderer::kCharacter));
    b.draw = false;
    player.Draw(0.0f);
    // The count covers the latest draw only: 1 while the hook allowed the clip, 0 once it refused.
    EXPECT_EQ(0u, player.GetRenderer().Count(UI::MT_Renderer::kCharacter));
    // One call for each draw: PostDraw comes even when PreDraw has answered false.
    EXPECT_EQ(2, b.drawn);
    clip->SetDrawInterface(nullptr);
}

TEST(BindingHooks, ARegisterBindingIsToldWhenItsObjectGoes)
{
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, ClipMovie());
    ASSERT_NE(nullptr, movie);
    movie->GetParser()->Parse(nullptr);
    Binding b;
    movie->GetDisplayList()->FindPlacedByName("Clip")->SetRegisterInterface(&b);
    movie->GetDisplayList()->RemoveAllObjects();
    // Detach comes from the removal itself, while the binding is still alive.
    EXPECT_EQ(1, b.detached);
}

TEST(BindingHooks, ReferencesAreEqualOnlyWhenBothNameTheSameObject)
{
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, ClipMovie());
    ASSERT_NE(nullptr, movie);
    movie->GetParser()->Parse(nullptr);
    CXR_ZPlacedObj* clip = movie->GetDisplayList()->FindPlacedByName("Clip");
    CXR_ZPlacedObjRef a(clip), b(clip), none;
    EXPECT_TRUE(a == b);
    // Two empty references are not equal, so equality cannot serve as a test for null; IsNull does
    // that.
    EXPECT_FALSE(none == CXR_ZPlacedObjRef());
    EXPECT_TRUE(a.Is(clip));
    EXPECT_STREQ("Clip", a.GetName());
    a.Clear();
    EXPECT_TRUE(a.IsNull());
    EXPECT_FALSE(a == b);
    EXPECT_STREQ("", a.GetName());
}
