/*
 * Checks how bindings find, hold and let go of the placed objects of a movie. BindingView passes
 * each named object to its root bindings: a root either attaches it under its own name or offers
 * it down the chain linked behind it. Once bound, a binding fills the object's register and label
 * slots, and the frame and draw slots if it asks for them. Bindings and movies may be destroyed in
 * either order, so each test's order of declarations decides which side has to clear the links.
 */
#include "libs/plixplayer/BookMark.h"
#include "libs/plixplayer/CallbackInterface.h"
#include "libs/plixplayer/DrawInterface.h"
#include "libs/plixplayer/MovieInterface.h"
#include "libs/plixplayer/Plugin.h"
#include "libs/plixplayer/tests/MovieTestSupport.h"

using namespace MovieTest;

namespace {

// A one-frame clip whose timeline places the named shapes "A", "B" and "C", beside a
// top-level shape "Lone".
std::vector<uint8_t> ChainMovie()
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFFFFFFFFu);
    w.BeginSprite(2);
    for (uint16_t i = 0; i < 3; ++i) {
        MovieWriter::Place p;
        p.character = 1;
        p.depth = uint16_t(i + 1);
        // Gives "A", "B" and "C" at depths 1, 2 and 3.
        p.name = std::string(1, char('A' + i));
        w.PlaceObject2(p);
    }
    w.ShowFrame();
    w.EndSprite();
    MovieWriter::Place clip;
    clip.character = 2;
    clip.name = "Clip";
    w.PlaceObject2(clip);
    MovieWriter::Place lone;
    lone.character = 1;
    lone.depth = 2;
    lone.name = "Lone";
    w.PlaceObject2(lone);
    w.ShowFrame();
    for (int i = 0; i < 5; ++i) w.ShowFrame();
    return w.Finish(false);
}

// A binding that counts what its object tells it.
class Counting : public CXR_ZMovieInterface {
public:
    using CXR_ZMovieInterface::CXR_ZMovieInterface;
    int updates = 0, attached = 0, offers = 0;
    // What NeedsUpdate answers: 0 leaves the object's frame slot empty, 1 has Update called every
    // frame. Set it before attaching, as the slot is filled then.
    uint8_t mode = 0;
    bool visibleAtInit = true, enabledAtInit = true;
    void Update(float) override { ++updates; }
    uint8_t NeedsUpdate() override { return mode; }
    void OnAttached() override
    {
        ++attached;
        // Read before the base class hook runs, so the two values show what the attach itself had
        // already passed to the object.
        visibleAtInit = GetObject()->IsVisible();
        enabledAtInit = GetObject()->IsEnabled();
        CXR_ZMovieInterface::OnAttached();
    }
    bool OnOffer(CXR_ZPlacedObj*) override
    {
        ++offers;
        // The hook only listens. Answering false leaves the object to the bindings further down
        // the chain.
        return false;
    }
};

// The page side: top-level named objects go to the root bindings and down their chains.
class BindingView : public RecordingView {
public:
    std::vector<CXR_ZCallbackInterface*> roots;
    std::vector<std::string>* observed = nullptr;
    bool OnObjectEvent(CXR_ZPlacedObj* o) override
    {
        // Attach comes first because Offer does not match a root's own name. The first root that
        // takes the object ends the search; false leaves it unclaimed.
        for (CXR_ZCallbackInterface* r : roots)
            if (r->Attach(o) || r->Offer(o)) return true;
        return false;
    }
    void NotifyObjectObservers(CXR_ZPlacedObj* o) override
    {
        if (observed) observed->push_back(o->GetInstanceName());
    }
};

struct Fixture {
    CXR_ZPlayer player;
    // A fixture that is never opened leaves this view without an owner, so every test calls Open.
    BindingView* view = new BindingView; // the movie's from Open on
    CXR_ZFlashFile* movie = nullptr;
    void Open(std::initializer_list<CXR_ZCallbackInterface*> roots)
    {
        view->roots = roots;
        movie = MovieTest::Open(player, ChainMovie(), view);
        ASSERT_NE(nullptr, movie);
        // Shows the first frame, so the objects are placed and the bindings attached when Open
        // returns.
        player.Update(1.0f / 30.0f);
    }
    CXR_ZPlacedObj* Find(const char* name) { return movie->GetDisplayList()->FindPlacedByName(name); }
};

} // namespace

TEST(CallbackInterface, AnObjectOfferedToAChainBindsTheFirstBindingOfItsNameAfterTheHead)
{
    Counting head("Clip"), a("A"), b("B"), c("C");
    head.LinkMovieObjectChain(&a);
    head.LinkMovieObjectChain(&b);
    head.LinkMovieObjectChain(&c);
    Fixture f;
    std::vector<std::string> observed;
    f.view->observed = &observed;
    f.Open({&head});
    CXR_ZPlacedObj* objectC = f.Find("C");
    ASSERT_NE(nullptr, objectC);
    EXPECT_EQ(&head, f.Find("Clip")->GetRegisterInterface());
    EXPECT_EQ(objectC, c.GetObject());
    EXPECT_EQ(&c, objectC->GetRegisterInterface());
    EXPECT_EQ(&c, objectC->GetLabelBinding());
    // "Clip" is attached and not offered, so the four are "A", "B", "C" and "Lone". The head hears
    // each one first, even those a later binding then takes.
    EXPECT_EQ(4, head.offers) << "its hook hears its clip's three and the top-level one the view offered";
    EXPECT_EQ(f.view, c.GetOwningView());
    EXPECT_TRUE(c.IsActive());
    EXPECT_EQ((std::vector<std::string>{"Clip", "A", "B", "C"}), observed) << "each binding that becomes active";

    // A head whose own name is "C" does not take "C" itself: only its hook runs.
    Counting head2("C"), only("C");
    head2.LinkMovieObjectChain(&only);
    EXPECT_TRUE(head2.Offer(objectC));
    EXPECT_FALSE(head2.IsBound());
    EXPECT_EQ(objectC, only.GetObject());
    EXPECT_EQ(nullptr, c.GetObject()) << "the object went over to the other binding of its name";
    EXPECT_FALSE(c.IsActive());
    // Both bindings leave their mode at 0, so the takeover does not fill the frame slot.
    EXPECT_EQ(nullptr, objectC->GetFrameBinding());
}

TEST(CallbackInterface, NamesMatchIgnoringCaseAndAttachingTwiceChangesNothing)
{
    Counting lone("LONE");
    Fixture f;
    f.Open({&lone});
    CXR_ZPlacedObj* o = f.Find("Lone");
    EXPECT_EQ(o, lone.GetObject());
    // Attaching the object already held answers true, but the attach hook does not run a second
    // time.
    EXPECT_TRUE(lone.Attach(o));
    EXPECT_EQ(1, lone.attached);
    EXPECT_EQ(&lone, o->GetRegisterInterface());
    Counting other("Other");
    EXPECT_FALSE(other.Attach(o));
    EXPECT_FALSE(other.Attach(nullptr));
    // A refused attach, whether for another name or for null, must not disturb the binding in
    // place.
    EXPECT_EQ(&lone, o->GetRegisterInterface());
}

TEST(CallbackInterface, AnotherObjectOfTheSameNameTakesOverAndTheFirstIsFullyUnregistered)
{
    Counting clip("Clip");
    clip.mode = 1;
    Fixture f;
    // No roots, so nothing binds by itself and the test attaches by hand.
    f.Open({});
    CXR_ZPlacedObj* first = f.Find("Clip");
    // Made outside the timeline and named by hand, to have a second object called "Clip" beside
    // the one in the movie.
    CXR_ZPlacedObj* second = f.movie->NewPlacedObject(false, 9, nullptr);
    second->ApplyNameFlags(CXR_ZPlacedObjName::Parse("Clip"));
    ASSERT_TRUE(clip.Attach(first));
    EXPECT_EQ(&clip, first->GetFrameBinding());
    ASSERT_TRUE(clip.Attach(second));
    // All three slots of the first object are cleared. One left behind would have two objects
    // calling the same binding.
    EXPECT_EQ(nullptr, first->GetRegisterInterface());
    EXPECT_EQ(nullptr, first->GetLabelBinding());
    EXPECT_EQ(nullptr, first->GetFrameBinding());
    EXPECT_EQ(&clip, second->GetRegisterInterface());
    EXPECT_EQ(&clip, second->GetFrameBinding());
    EXPECT_EQ(1, clip.attached) << "it moved while active";
    // The test made this object, so it also gives it back, and does so while the movie is alive.
    // The binding outlives the object and has to end up unbound.
    second->Uninit();
    f.movie->ReleasePlacedObject(second);
    EXPECT_FALSE(clip.IsBound());
}

TEST(CallbackInterface, OnlyABindingThatAsksForItIsUpdatedEveryFrame)
{
    Counting quiet("Clip"), busy("Lone");
    busy.mode = 1;
    Fixture f;
    f.Open({&quiet, &busy});
    ASSERT_TRUE(quiet.IsBound());
    ASSERT_TRUE(busy.IsBound());
    EXPECT_EQ(nullptr, f.Find("Clip")->GetFrameBinding());
    // Taken after Open, whose own update may already have counted; only the two updates that
    // follow matter.
    const int before = busy.updates;
    f.player.Update(1.0f / 30.0f);
    f.player.Update(1.0f / 30.0f);
    EXPECT_EQ(0, quiet.updates);
    EXPECT_EQ(before + 2, busy.updates);
}

TEST(CallbackInterface, FlagsSetWhileUnboundReachTheObjectAtAttachEnabledFirst)
{
    Counting lone("Lone");
    // With no object yet, the flags are kept in the binding and passed on when it attaches.
    lone.SetVisible(false).SetEnabled(true);
    Fixture f;
    f.Open({&lone});
    CXR_ZPlacedObj* o = f.Find("Lone");
    ASSERT_EQ(o, lone.GetObject());
    // The attach hook already finds the object hidden, so the stored flags are applied before it
    // runs.
    EXPECT_FALSE(lone.visibleAtInit);
    EXPECT_FALSE(o->IsVisible());
    lone.SetVisible(true);
    EXPECT_TRUE(o->IsVisible());
    lone.SetEnabled(false);
    EXPECT_FALSE(o->IsEnabled());
}

TEST(CallbackInterface, ChainedBindingsTakeTheirRootsNameOrUnnamedMovie)
{
    Counting named("Menu"), unnamed, child1, child2, child3("Own");
    // A chained binding without a name takes the root's at the moment it is linked.
    // "UNNAMED_MOVIE" stands in when the root has none, and a name of its own is kept.
    named.LinkMovieObjectChain(&child1);
    unnamed.LinkMovieObjectChain(&child2);
    unnamed.LinkMovieObjectChain(&child3);
    EXPECT_STREQ("Menu", child1.GetName());
    EXPECT_STREQ("UNNAMED_MOVIE", child2.GetName());
    EXPECT_STREQ("Own", child3.GetName());
    EXPECT_EQ(&unnamed, child3.GetRoot());
    // Appended through a chained binding: the root stays the chain's first.
    Counting late;
    child1.LinkMovieObjectChain(&late);
    EXPECT_EQ(&named, late.GetRoot());
    EXPECT_STREQ("", late.GetName()) << "only a root names what joins it";
    EXPECT_EQ(&late, child1.GetNext());
}

TEST(CallbackInterface, ABindingThatGoesLeavesItsObjectAndItsChain)
{
    Counting head("Clip"), a("A"), c("C");
    head.LinkMovieObjectChain(&a);
    Fixture f;
    {
        // Destroyed at the end of this scope while the movie runs on, so its destructor has to
        // clear the object's slots and link "A" straight to "C".
        Counting b("B");
        head.LinkMovieObjectChain(&b);
        head.LinkMovieObjectChain(&c);
        f.Open({&head});
        ASSERT_EQ(&b, f.Find("B")->GetRegisterInterface());
    }
    EXPECT_EQ(nullptr, f.Find("B")->GetRegisterInterface());
    EXPECT_EQ(nullptr, f.Find("B")->GetLabelBinding());
    EXPECT_EQ(&c, a.GetNext()) << "the chain closed over the gap";
    f.player.Update(1.0f / 30.0f); // the label of "B"'s clip goes up the tree past nothing stale
    f.player.Draw(1.0f / 30.0f);

    // A root that goes hands its chain to its successor.
    {
        Counting root("Root"), x("X"), y("Y");
        root.LinkMovieObjectChain(&x);
        root.LinkMovieObjectChain(&y);
        EXPECT_EQ(&root, y.GetRoot());
        // Null from GetRoot means the binding is itself a root: "X" takes over that role and "Y"
        // now points to it.
        root.Unchain();
        EXPECT_EQ(nullptr, x.GetRoot());
        EXPECT_EQ(&x, y.GetRoot());
        EXPECT_EQ(&y, x.GetNext());
    }
}

TEST(CallbackInterface, AMovieThatGoesFirstLeavesItsBindingsUnboundWithoutItsView)
{
    Counting head("Clip"), a("A");
    head.LinkMovieObjectChain(&a);
    {
        // The bindings are declared outside this scope, so here the movie is destroyed first and
        // has to unbind them itself.
        Fixture f;
        f.Open({&head});
        ASSERT_TRUE(a.IsBound());
        ASSERT_NE(nullptr, head.GetOwningView());
    }
    EXPECT_FALSE(head.IsBound());
    EXPECT_FALSE(head.IsActive());
    EXPECT_FALSE(a.IsBound());
    EXPECT_EQ(nullptr, head.GetOwningView());
    EXPECT_EQ(nullptr, a.GetOwningView());
    // Bound again in a new movie: active again.
    Fixture g;
    // The link between head and "A" outlived the first movie, so passing the head alone binds both
    // again. The attach count runs across both movies, hence 2.
    g.Open({&head});
    EXPECT_EQ(2, head.attached);
    EXPECT_EQ(g.Find("A"), a.GetObject());
}

namespace {

class Plugin : public CXR_ZPlugin {
public:
    std::vector<std::string> seen;
    // What the plugin answers for each object; false hands the object back as not taken.
    bool take = true;
    bool OnObjectEvent(CXR_ZPlacedObj* o) override
    {
        seen.push_back(o->GetInstanceName());
        return take;
    }
};

class DrawHook : public CXR_ZDrawInterface {
public:
    int pre = 0, post = 0;
    bool PreDraw(float) override
    {
        ++pre;
        return true;
    }
    void PostDraw(float) override { ++post; }
};

class Framed : public CXR_ZMovieInterface {
public:
    using CXR_ZMovieInterface::CXR_ZMovieInterface;
    DrawHook frame;
    CXR_ZDrawInterface* GetDrawInterface() override { return &frame; }
    // The hook is a member of this class and would be gone before the base destructor runs, where
    // a call to GetDrawInterface would no longer reach this override either. The object is
    // therefore released here, while both still exist.
    ~Framed() override { ReleaseObject(); }
};

} // namespace

TEST(CallbackInterface, APluginBindingHandsNamedObjectsToItsPluginOnlyWhenNamed)
{
    Plugin plugin;
    // Only the first of the two joins a chain, so the second never gets a name.
    CXR_ZPluginMovieInterface named(&plugin), unnamed(&plugin);
    Counting head("Clip");
    head.LinkMovieObjectChain(&named); // takes the root's name
    Fixture f;
    f.Open({&head});
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C", "Lone"}), plugin.seen) << "each object offered to its chain";
    // The plugin takes the objects; the binding only passes them on and holds none itself.
    EXPECT_FALSE(named.IsBound());
    plugin.seen.clear();
    EXPECT_FALSE(unnamed.OnOffer(f.Find("B")));
    EXPECT_TRUE(plugin.seen.empty());
    plugin.take = false;
    // The plugin's refusal comes back as the result of the offer, although it was asked.
    EXPECT_FALSE(named.Offer(f.Find("B")));
    EXPECT_EQ((std::vector<std::string>{"B"}), plugin.seen);
}

TEST(CallbackInterface, ADrawHookFollowsItsBindingsObject)
{
    // Held by pointer so that it can be destroyed while the movie is still alive.
    auto framed = std::make_unique<Framed>("Lone");
    Fixture f;
    f.Open({framed.get()});
    CXR_ZPlacedObj* o = f.Find("Lone");
    EXPECT_EQ(o, framed->frame.GetTarget());
    EXPECT_EQ(&framed->frame, o->GetDrawInterface());
    f.player.Draw(0.0f);
    EXPECT_EQ(1, framed->frame.pre);
    EXPECT_EQ(1, framed->frame.post);
    framed.reset();
    EXPECT_EQ(nullptr, o->GetDrawInterface());
    // Draws once more after the hook is gone; a draw pointer left on the object would be called
    // here.
    f.player.Draw(0.0f);
}

namespace {

// A two-frame clip "Clip": its first frame places "Kept" (a shape), "Nested" (a one-frame
// clip placing "Inner") and "Swapped" (a shape); its second places "Later", moves "Kept" and
// puts a clip (placing an unnamed shape) in place of "Swapped".
std::vector<uint8_t> LoopingMovie()
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFFFFFFFFu);
    // A null name leaves the placement unnamed, and a ty of 0 writes no matrix at all. With move
    // set, the object already at that depth is changed instead of a new one being placed.
    auto place = [&w](uint16_t depth, uint16_t character, const char* name, float ty = 0.0f, bool move = false) {
        MovieWriter::Place p;
        p.depth = depth;
        p.character = character;
        p.move = move;
        if (name) p.name = name;
        if (ty != 0.0f) {
            p.hasMatrix = true;
            p.matrix.ty = ty;
        }
        w.PlaceObject2(p);
    };
    // The nested clips are defined before clip 2, whose timeline places them.
    w.BeginSprite(3);
    place(1, 1, "Inner");
    w.ShowFrame();
    w.EndSprite();
    w.BeginSprite(4);
    place(1, 1, nullptr);
    w.ShowFrame();
    w.EndSprite();
    w.BeginSprite(2);
    place(1, 1, "Kept", 100.0f);
    place(2, 3, "Nested");
    place(4, 1, "Swapped");
    w.ShowFrame();
    place(3, 1, "Later");
    // Character 0 with move set: "Kept" stays the same object and only goes from y = 100 to y =
    // 400.
    place(1, 0, nullptr, 400.0f, true);
    // Depth 4 is emptied first, so the clip that follows is a new object with the same name and
    // not a move of the shape.
    w.RemoveObject(4);
    place(4, 4, "Swapped");
    w.ShowFrame();
    w.EndSprite();
    place(1, 2, "Clip");
    w.ShowFrame();
    for (int i = 0; i < 5; ++i) w.ShowFrame();
    return w.Finish(false);
}

} // namespace

TEST(CallbackInterface, AClipLoopingToItsStartKeepsWhatItsFirstFramePlacesAgainWithItsBindings)
{
    Counting kept("Kept"), inner("Inner"), later("Later"), swapped("Swapped");
    CXR_ZPlayer player;
    auto* view = new BindingView; // the movie's from Open on
    // Four separate roots, not a chain: each one binds its object by its own name, at any level of
    // the movie.
    view->roots = {&kept, &inner, &later, &swapped};
    CXR_ZFlashFile* movie = MovieTest::Open(player, LoopingMovie(), view);
    ASSERT_NE(nullptr, movie);
    // The clip is placed, shows its first frame at once, then its second.
    movie->Update(0.0f);
    CXR_ZPlacedObj* clip = movie->GetDisplayList()->FindPlacedByName("Clip");
    ASSERT_NE(nullptr, clip);
    // Frames count from 0, so 1 is the second.
    ASSERT_EQ(1, clip->GetBookMark()->GetFrame()) << "its second frame";
    // The pointers are kept to show that the loops reuse these very objects and do not bind new
    // ones of the same name.
    CXR_ZPlacedObj* keptObject = kept.GetObject();
    CXR_ZPlacedObj* innerObject = inner.GetObject();
    ASSERT_NE(nullptr, keptObject);
    ASSERT_NE(nullptr, innerObject);
    ASSERT_NE(nullptr, later.GetObject());
    EXPECT_EQ(2, swapped.attached) << "the shape, then the clip in its place";
    // The position after the second frame's move. It has to be gone when the first frame is shown
    // and back when the second is.
    const float movedY = keptObject->GetLocalMatrix().GetElement(3, 1);

    // Slightly more than a frame, so that rounding cannot leave an update short of its one step.
    const float frame = 1.0f / 30.0f + 1e-4f;
    // Goes round twice, since objects kept by the first loop have to survive the next rewind as
    // well.
    for (int loop = 0; loop < 2; ++loop) {
        movie->Update(frame);
        ASSERT_EQ(0, clip->GetBookMark()->GetFrame()) << "back to the start " << loop;
        EXPECT_EQ(nullptr, later.GetObject()) << "the first frame does not place it: it left";
        EXPECT_EQ(keptObject, kept.GetObject()) << loop;
        EXPECT_EQ(1, kept.attached) << "kept, not made anew " << loop;
        EXPECT_NE(movedY, keptObject->GetLocalMatrix().GetElement(3, 1)) << "placed as the first frame says";
        EXPECT_EQ(innerObject, inner.GetObject()) << "the kept clip kept its own first frame's object";
        EXPECT_EQ(1, inner.attached) << loop;
        // The count was 2 before the loop. Going back makes the shape again (3), the second frame
        // the clip (4), and the next return the shape once more (5 = 3 + 2 * 1).
        EXPECT_EQ(3 + 2 * loop, swapped.attached) << "the first frame's character made anew";
        ASSERT_NE(nullptr, swapped.GetObject());
        // A shape has no timeline and so no bookmark, which tells it from the clip that shares its
        // name and depth.
        EXPECT_EQ(nullptr, swapped.GetObject()->GetBookMark()) << "the shape again, not the clip";

        movie->Update(frame);
        ASSERT_EQ(1, clip->GetBookMark()->GetFrame()) << loop;
        EXPECT_NE(nullptr, later.GetObject()) << loop;
        EXPECT_EQ(movedY, keptObject->GetLocalMatrix().GetElement(3, 1)) << loop;
    }
}
