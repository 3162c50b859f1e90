/*
 * Checks how a movie's transition manager queues requests, chooses one and carries it out, with a
 * view and a handler that record what reaches them. AddTransition asks the view first and the
 * handler when the view answers -1; the answer decides whether the request is dropped, waits for a
 * plain change or waits to play an exit. Frame then takes one request, provided the view is ready.
 * An exit jumps to its label and lets the timeline run, and the change is performed when it ends.
 * ExitPage opens a movie with three exit labels for most of this.
 */
#include <cstring>

#include "libs/plixplayer/DefaultTransitionBehaviour.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/plixplayer/tests/NavigationTestSupport.h"

namespace {

// Answers every transition with `answer` (or by name from `answers`), records the targets.
class TargetView : public CXR_ZView {
public:
    // 0 drops the request, 1 changes without an exit, 2 plays the exit first and -1 leaves the
    // question to the handler.
    int32_t answer = 1;
    bool ready = true;
    std::vector<std::string> targets;
    std::vector<std::string> labels;
    int32_t OnFrameLabel(const char* label) override
    {
        labels.push_back(label);
        // The base class still handles the label, so recording does not alter what labels do.
        return CXR_ZView::OnFrameLabel(label);
    }
    int32_t OnTransition(CXR_ZTransitionSlot&) override { return answer; }
    bool IsReady() override { return ready; }
    bool OnTransitionTarget(CXR_ZTransitionSlot& slot) override
    {
        // Stored as a string of its own, because the slot is freed once the request is done.
        targets.push_back(slot.name);
        // True means that the view takes the change on itself.
        return true;
    }
};

class Handler : public CXR_ZDefaultTransitionBehaviour {
public:
    int32_t answer = 0;
    std::vector<std::string> performed;
    int32_t Evaluate(const CXR_ZTransitionSlot&) override { return answer; }
    bool Perform(const char* name) override
    {
        performed.push_back(name);
        return true;
    }
};

// A player with the handler set before the movie opens (movies take it when they open).
struct ExitPage {
    // Declared before the player and so destroyed after it: the player keeps a pointer to the
    // handler.
    Handler handler;
    CXR_ZPlayer player;
    TargetView* view = new TargetView;
    ExitPage()
    {
        player.SetTransitionBehaviour(&handler);
        const std::vector<uint8_t> bytes = Movie();
        TargetView* v = view;
        key = player.OpenMovieImage("Menu\\Exit.mwf", bytes.data(), bytes.size(), true,
                                       [v](CXR_ZFlashFile*, const char*) { return v; });
        movie = player.FindMovie(key);
        transitions = movie ? movie->GetTransitionMng() : nullptr;
    }
    // Frames: 3 "FRM_NAV_EXIT", 5 "FRM_NAV_EXIT3", 7 "FRM_GO_EXIT", 9 in all.
    static std::vector<uint8_t> Movie()
    {
        MovieWriter w(1280, 720, 30.0f);
        // Counted from 1 here, while the parser counts from 0. The transition's own label comes
        // last, so reaching it first proves that the two before it were jumped over.
        for (int frame = 1; frame <= 9; ++frame) {
            if (frame == 3) w.FrameLabel("FRM_NAV_EXIT");
            if (frame == 5) w.FrameLabel("FRM_NAV_EXIT3");
            if (frame == 7) w.FrameLabel("FRM_GO_EXIT");
            w.ShowFrame();
        }
        return w.Finish(false);
    }
    CXR_ZPlacedObj* Holder(uint16_t depth) { return movie->NewPlacedObject(false, depth, nullptr); }
    bool Locked() const { return movie->GetNavigationMng()->IsTransitionLocked(); }
    int32_t key = 0;
    CXR_ZFlashFile* movie = nullptr;
    CXR_ZTransitionMng* transitions = nullptr;
};

} // namespace

TEST(Transitions, TheGreatestKindIsChosenAndTheOthersDroppedWithIt)
{
    ExitPage s;
    ASSERT_NE(nullptr, s.transitions);
    CXR_ZPlacedObj* button = s.Holder(9);
    // The button's request is first in the queue but of the lesser kind. One Frame hands over the
    // view's request and empties both slots, so the button's is not kept for later.
    s.transitions->AddTransition("CLICKED", CXR_ZTransitionMng::kButtonKind, button);
    s.transitions->AddTransition("VIEW_ASKS", CXR_ZTransitionMng::kViewKind, nullptr);
    EXPECT_EQ(2, s.transitions->GetPendingCount());
    EXPECT_TRUE(s.Locked());
    s.transitions->Frame(0.0f);
    EXPECT_EQ((std::vector<std::string>{"VIEW_ASKS"}), s.view->targets);
    EXPECT_EQ(0, s.transitions->GetPendingCount());
    EXPECT_FALSE(s.transitions->GetSlot(0).used);
    EXPECT_TRUE(s.Locked()) << "the view took it: the lock stays for its change of screen";

    s.view->targets.clear();
    s.transitions->AddTransition("LEAVE", CXR_ZTransitionMng::kActionKind, nullptr);
    s.transitions->AddTransition("JOIN_PWD", CXR_ZTransitionMng::kActionKind, nullptr);
    s.transitions->Frame(0.0f);
    EXPECT_EQ((std::vector<std::string>{"LEAVE"}), s.view->targets) << "equal kinds: the lower slot";
    EXPECT_EQ(0, s.transitions->GetPendingCount());
}

TEST(Transitions, AnswersDecideWhatWaits)
{
    ExitPage s;
    s.view->answer = 0;
    s.transitions->AddTransition("NOTHING", 60, nullptr);
    EXPECT_EQ(0, s.transitions->GetPendingCount());
    EXPECT_FALSE(s.Locked()) << "answered 0: no lock";

    // The view passes, the handler answers an exit that this movie may not play.
    s.view->answer = -1;
    // The handler asks for an exit, 2, but exits are not allowed, so the slot stores 1, a plain
    // change. Permission is looked at when the request is added: the second one, added after the
    // switch, keeps its 2.
    s.handler.answer = 2;
    s.transitions->SetExitsAllowed(false);
    s.transitions->AddTransition("GO", 60, nullptr);
    EXPECT_EQ(1, s.transitions->GetSlot(0).result);
    s.transitions->SetExitsAllowed(true);
    s.transitions->AddTransition("GO2", 60, nullptr);
    EXPECT_EQ(2, s.transitions->GetSlot(1).result);

    // Not ready: everything waits, nothing is lost.
    s.view->ready = false;
    // Frame may run any number of times before the view is ready; the requests stay in their slots
    // and no exit begins.
    s.transitions->Frame(0.0f);
    s.transitions->Frame(0.0f);
    EXPECT_EQ(2, s.transitions->GetPendingCount());
    EXPECT_FALSE(s.transitions->HasCurrentExit());
    s.view->ready = true;
    s.transitions->Frame(0.0f);
    EXPECT_EQ((std::vector<std::string>{"GO"}), s.view->targets) << "equal kinds: the lower slot, handed back";
}

TEST(Transitions, TwentyWaitAtMostAndADuplicateIsIgnored)
{
    ExitPage s;
    // T0 to T19 fill the slots and the last five are dropped; a full queue does not replace older
    // requests.
    for (int i = 0; i < 25; ++i) s.transitions->AddTransition(("T" + std::to_string(i)).c_str(), 60, nullptr);
    EXPECT_EQ(XR_MAX_TRANSITION_PENDING, s.transitions->GetPendingCount());
    EXPECT_STREQ("T19", s.transitions->GetSlot(19).name);

    ExitPage d;
    CXR_ZPlacedObj* button = d.Holder(9);
    // A duplicate has the same name in any case, the same kind and the same object. The second and
    // fourth calls are duplicates; the others differ in object or kind, which leaves three.
    d.transitions->AddTransition("Same", 40, button);
    d.transitions->AddTransition("SAME", 40, button);
    d.transitions->AddTransition("Same", 40, nullptr);
    d.transitions->AddTransition("Same", 40, nullptr);
    d.transitions->AddTransition("Same", 60, button);
    EXPECT_EQ(3, d.transitions->GetPendingCount());
}

TEST(Transitions, ALongNameIsCutTo32CharactersAndStaysTerminated)
{
    ExitPage s;
    const std::string longName(40, 'N');
    s.transitions->AddTransition(longName.c_str(), 60, nullptr);
    EXPECT_EQ(32u, std::strlen(s.transitions->GetSlot(0).name));
    // The new name is compared as it would be stored. Cut to 32 characters it equals the first, so
    // it is a duplicate although the full names differ.
    s.transitions->AddTransition((std::string(32, 'N') + "other").c_str(), 60, nullptr);
    EXPECT_EQ(1, s.transitions->GetPendingCount()) << "the same first 32 characters";
}

TEST(Transitions, AnExitJumpsToItsLabelAndItsEndPerformsTheChange)
{
    ExitPage s;
    s.view->answer = 2;
    s.transitions->AddTransition("GO", 60, nullptr);
    // The request becomes the current exit and navigation is switched off while it plays.
    s.transitions->Frame(0.0f);
    ASSERT_TRUE(s.transitions->HasCurrentExit());
    EXPECT_FALSE(s.movie->GetNavigationMng()->IsEnabled());
    // An exit answers to the label made from its name, "FRM_" + "GO" + "_EXIT", in any case, and
    // to the general one. A numbered label does not count while the view has no number.
    EXPECT_TRUE(s.transitions->IsExitLabel("frm_go_exit"));
    EXPECT_TRUE(s.transitions->IsExitLabel("FRM_NAV_EXIT"));
    EXPECT_FALSE(s.transitions->IsExitLabel("FRM_NAV_EXIT3"));
    // A later request waits while the exit plays.
    s.transitions->AddTransition("LATER", 100, nullptr);
    s.transitions->Frame(0.0f);
    EXPECT_EQ(2, s.transitions->GetPendingCount());
    // One frame a step until the change is performed. The bound ends the loop if that never
    // happens; from the label in frame 7 of 9 the end is near.
    for (int i = 0; i < 12 && s.handler.performed.empty(); ++i) s.player.Update(1.0f / 30.0f);
    ASSERT_FALSE(s.view->labels.empty());
    EXPECT_EQ("FRM_GO_EXIT", s.view->labels.front()) << "its own exit label before \"FRM_NAV_EXIT\"";
    EXPECT_EQ((std::vector<std::string>{"GO"}), s.handler.performed);
    EXPECT_EQ((std::vector<std::string>{"GO"}), s.view->targets);
}

TEST(Transitions, WithALabelNumberOnlyItsExitLabelCounts)
{
    ExitPage s;
    s.view->SetNavigationLabelNumber(3);
    EXPECT_TRUE(s.transitions->IsExitLabel("FRM_NAV_EXIT3"));
    EXPECT_FALSE(s.transitions->IsExitLabel("FRM_NAV_EXIT"));
    // The number must match as a whole: 33 merely begins with 3.
    EXPECT_FALSE(s.transitions->IsExitLabel("FRM_NAV_EXIT33"));
    s.view->answer = 2;
    s.transitions->AddTransition("GO", 60, nullptr);
    s.transitions->Frame(0.0f);
    // A single step reaches the label in frame 5, and the plain one in frame 3 is never told.
    s.player.Update(1.0f / 30.0f);
    ASSERT_FALSE(s.view->labels.empty());
    EXPECT_EQ("FRM_NAV_EXIT3", s.view->labels.front()) << "jumped past \"FRM_NAV_EXIT\"";
}

TEST(Transitions, AnExitWithoutAnyExitLabelEndsWithTheTimelineAndIsReported)
{
    Handler handler;
    CXR_ZPlayer player;
    player.SetTransitionBehaviour(&handler);
    auto* view = new TargetView;
    view->answer = 2;
    // Six frames without a label leave the exit nowhere to jump. The change still happens when the
    // timeline runs out, and the movie reports the name it looked for.
    CXR_ZFlashFile* movie = MovieTest::Open(player, MovieTest::EmptyFrames(6), view);
    ASSERT_NE(nullptr, movie);
    movie->GetTransitionMng()->AddTransition("NOWHERE", 100, nullptr);
    for (int i = 0; i < 10 && handler.performed.empty(); ++i) player.Update(1.0f / 30.0f);
    EXPECT_EQ((std::vector<std::string>{"NOWHERE"}), handler.performed);
    EXPECT_TRUE(MovieTest::HasReport(movie, "FRM_NOWHERE_EXIT"));
}

TEST(Transitions, IndexedNamesGiveTheirRow)
{
    // The odd start value shows whether row is written. Names count from 1 and rows from 0, so
    // "btn_3" gives 2; the prefix is matched in any case, row may be null, and a name that does
    // not match leaves it alone.
    int32_t row = -5;
    EXPECT_TRUE(ParseIndexedName("btn_3", "BTN_", 4, &row));
    EXPECT_EQ(2, row);
    EXPECT_TRUE(ParseIndexedName("BTN_12", "BTN_", 4, nullptr));
    EXPECT_FALSE(ParseIndexedName("ROW_1", "BTN_", 4, &row));
    EXPECT_EQ(2, row);
}
