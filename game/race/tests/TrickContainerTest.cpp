// A trick session: which completed trick is committed, when, what the rider's input does
// while a trick is performed, and what landing leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/race/Trick.h"
#include "game/race/TrickContainer.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/InputManager.h"

namespace {

using Type = Input::Automa::InputEvent::Type;

struct Step {
    const char* action;
    Type type;
};

// Hears the session and keeps the names of the tricks of each notice.
struct Heard : TrickContainer::Listener {
    // The first entry of a started session, so a log of size 1 in the tests below means that
    // nothing has been committed yet.
    void OnSessionStarted() override { log.push_back("start"); }
    void OnTrickPerformed(const TrickContainer::SessionList& s) override { log.push_back("performed " + Names(s)); }
    void OnTrickAnimationEnded(const TrickContainer::SessionList& s) override { log.push_back("animation ended " + Names(s)); }
    void OnSessionEnded(const TrickContainer::SessionList& s) override { log.push_back("ended " + Names(s)); }
    // Joins the tricks' numbers in list order: tricks 1 and 2 give "1,2", so a notice reads
    // "performed 1,2".
    static std::string Names(const TrickContainer::SessionList& s)
    {
        std::string out;
        for (const Trick* t : s) out += (out.empty() ? "" : ",") + std::to_string(t->DifficultyPoints);
        return out;
    }
    std::vector<std::string> log;
};

// Buttons A and B feed the sequences; T is the trick button. A trick is known by its
// "DifficultyPoints", which the tests use as its name.
struct Rig {
    Rig()
    {
        input.LoadActionMaps("map TrickMap keyboard\nA key A\nB key B\nT key T\n");
        for (const char* name : {"A", "B"}) {
            Input::AutomaContainer::AutomaContainerInputItem button;
            button.ActionMap = "TrickMap";
            button.CommandName.SetFromName(name);
            button.EnableRepetition = false;
            container.InputButton.PushBack(button);
        }
        container.ControlButton.ActionMap = "TrickMap";
        container.ControlButton.CommandName.SetFromName("T");
        container.ControlButton.EnableRepetition = false;
        context.m_pInputManager = &input;
        // A tenth of a second for each Update: ten frames make one second of animation or waiting.
        context.m_fFrameTime = 0.1f;
    }
    // Appends a trick whose sequence is the given steps. An empty list is allowed and leaves the
    // events to the caller. Call it before Start, which binds the container.
    Trick* Add(int name, std::initializer_list<Step> steps, float animation = 1.0f)
    {
        auto* trick = MemNew<Trick>();
        trick->DifficultyPoints = name;
        trick->AnimationLength = animation;
        for (const Step& s : steps) {
            Input::Automa::InputEvent e;
            e.CommandName.SetFromName(s.action);
            e.eType = s.type;
            // Far above any wait in these tests (the longest is five seconds), so a sequence does
            // not lapse while it waits for its next event.
            e.MaxDelay = 100.0f;
            trick->InputEvents.PushBack(e);
        }
        container.AutomaList.PushBack(trick);
        return trick;
    }
    void Start()
    {
        // Bind and subscribe come before StartSession, so that the session's opening notice is
        // already heard and becomes the log's first entry.
        container.Bind(nullptr);
        link.SetPublisher(&container.GetListeners());
        container.StartSession();
    }
    void Frame(bool t, bool a = false, bool b = false)
    {
        // All three keys are set in each frame, so a button left out of the call is released:
        // Frame(true) holds T and lets A and B go.
        input.SetKey("T", t);
        input.SetKey("A", a);
        input.SetKey("B", b);
        container.Update(&context);
    }
    // Holds T and taps A, leaving both up.
    void TapA()
    {
        Frame(true, true);
        // A press and its release need separate frames to be two events. T is still held here, so
        // a later Frame(false) is its release.
        Frame(true, false);
    }

    ZUN::CInputManager input;
    TrickContainer container;
    InputProcessContext context;
    Heard heard;
    // Declared last and so destroyed first: the link goes while the listener and the container's
    // publisher it joins still exist.
    SubscriberHelper<TrickContainer::Listener> link{&heard};
};

TEST(TrickContainer, TheLongerOfTwoCompletedTricksIsCommittedAndOfEqualOnesTheFirst)
{
    const struct {
        int firstLength, secondLength;
        const char* committed;
    } cases[] = {{3, 4, "performed 2"}, {4, 3, "performed 1"}, {3, 3, "performed 1"}};
    for (const auto& c : cases) {
        Rig rig;
        Trick* first = rig.Add(1, {});
        Trick* second = rig.Add(2, {});
        // Blank events will do, since only the length of the sequence is compared and no input is
        // fed.
        for (int i = 0; i < c.firstLength; ++i) first->InputEvents.PushBack({});
        for (int i = 0; i < c.secondLength; ++i) second->InputEvents.PushBack({});
        rig.Start();
        // Completed together: the first offers itself first.
        rig.container.OfferCandidate(first);
        // A later offer takes the candidate's place only with more events: 4 over 3 does, 3 over 3
        // does not.
        rig.container.OfferCandidate(second);
        rig.container.CommitCandidate();
        ASSERT_EQ(rig.heard.log.size(), 2u);
        EXPECT_EQ(rig.heard.log[1], c.committed) << c.firstLength << " then " << c.secondLength;
    }
}

TEST(TrickContainer, ThreeAndFourEventTricksCompletingInOneAttemptCommitTheFour)
{
    Rig rig;
    Trick* three = rig.Add(3, {{"A", Type::Down}, {"A", Type::Up}, {"B", Type::Down}});
    // The first three events repeat the other trick's, so both sequences advance on the same input
    // and part at the release of B.
    Trick* four = rig.Add(4, {{"A", Type::Down}, {"A", Type::Up}, {"B", Type::Down}, {"B", Type::Up}});
    rig.Start();
    rig.TapA();
    rig.Frame(true, false, true);
    // The three-event trick is done, the four-event one still waits.
    EXPECT_EQ(rig.container.GetCandidate(), three);
    EXPECT_EQ(rig.heard.log.size(), 1u);
    // B goes up while T stays down. With no sequence left to wait for, the commit needs neither
    // the release of T nor a time limit.
    rig.Frame(true, false, false);
    // Both finished: the four wins and is committed at once.
    EXPECT_EQ(rig.container.GetPerformingTrick(), four);
    ASSERT_EQ(rig.heard.log.size(), 2u);
    EXPECT_EQ(rig.heard.log[1], "performed 4");
    // The loser's completion counts too.
    EXPECT_EQ(three->RepetionCount, 1);
    EXPECT_EQ(four->RepetionCount, 1);
}

TEST(TrickContainer, ReleasingTheTrickButtonCommitsTheCandidate)
{
    const struct {
        bool withCandidate;
        size_t notices;
    } cases[] = {{true, 2}, {false, 1}};
    for (const auto& c : cases) {
        Rig rig;
        Trick* tap = rig.Add(1, {{"A", Type::Down}, {"A", Type::Up}});
        // Keeps a sequence waiting for B after the tap. Without it the tap would finish the last
        // open sequence and commit at once, as in the tests with a single trick, and no candidate
        // would be left for the release.
        rig.Add(2, {{"A", Type::Down}, {"A", Type::Up}, {"B", Type::Down}});
        rig.Start();
        if (c.withCandidate) rig.TapA();
        else rig.Frame(true);
        EXPECT_EQ(rig.container.GetCandidate(), c.withCandidate ? tap : nullptr);
        EXPECT_EQ(rig.heard.log.size(), 1u);
        EXPECT_TRUE(rig.container.m_bTrickButtonDown);
        rig.Frame(false);
        EXPECT_FALSE(rig.container.m_bTrickButtonDown);
        EXPECT_EQ(rig.heard.log.size(), c.notices) << c.withCandidate;
        EXPECT_EQ(rig.container.GetPerformingTrick(), c.withCandidate ? tap : nullptr);
    }
}

TEST(TrickContainer, TrickDurationCommitsByTimeUnlessItIsZero)
{
    const struct {
        float duration;
        bool committed;
    } cases[] = {{0.0f, false}, {-1.0f, false}, {1.0f, true}};
    for (const auto& c : cases) {
        Rig rig;
        rig.container.TrickDuration = c.duration;
        Trick* tap = rig.Add(1, {{"A", Type::Down}, {"A", Type::Up}});
        rig.Add(2, {{"A", Type::Down}, {"A", Type::Up}, {"B", Type::Down}});
        rig.Start();
        rig.TapA();
        // Five seconds holding the button, the longer trick still waiting for B.
        for (int i = 0; i < 50; ++i) rig.Frame(true);
        // Fifty frames of 0.1 s outlast both the duration of 1 s and the animation of 1 s that
        // follows it. The list is checked, not the performing trick, because the trick stays
        // listed after its animation has ended.
        EXPECT_EQ(rig.container.GetSessionList().Count() == 1, c.committed) << c.duration;
        if (c.committed) EXPECT_EQ(rig.container.GetSessionList()[0], tap);
        // Otherwise the candidate waits for the release or the last sequence.
        else EXPECT_EQ(rig.container.GetCandidate(), tap) << c.duration;
    }
}

TEST(TrickContainer, InputIsIgnoredWhileATrickIsPerformed)
{
    Rig rig;
    Trick* tap = rig.Add(1, {{"A", Type::Down}, {"A", Type::Up}}, 1.0f);
    rig.Start();
    rig.TapA();
    ASSERT_EQ(rig.container.GetPerformingTrick(), tap);
    // Taps during the animation reach no sequence.
    for (int i = 0; i < 3; ++i) rig.TapA();
    // Three taps are six frames, 0.6 s into an animation of 1 s, so the trick is still being
    // performed here.
    EXPECT_EQ(tap->GetCurrentStep(), 0u);
    EXPECT_EQ(tap->RepetionCount, 1);
    EXPECT_EQ(rig.container.GetCandidate(), nullptr);
    // Past the animation's second the sequences start again.
    for (int i = 0; i < 5; ++i) rig.Frame(true);
    // Five more frames make eleven since the commit, 1.1 s against the animation's 1 s.
    EXPECT_EQ(rig.container.GetPerformingTrick(), nullptr);
    EXPECT_EQ(rig.heard.log.back(), "animation ended 1");
    rig.TapA();
    EXPECT_EQ(tap->RepetionCount, 2);
    EXPECT_EQ(rig.container.GetSessionList().Count(), 2u);
}

TEST(TrickContainer, LandingMidAnimationEndsTheSessionAndTheTrickStaysPerforming)
{
    Rig rig;
    Trick* tap = rig.Add(1, {{"A", Type::Down}, {"A", Type::Up}}, 2.0f);
    rig.Start();
    rig.TapA();
    ASSERT_EQ(rig.container.GetPerformingTrick(), tap);
    rig.container.EndSession();
    EXPECT_FALSE(rig.container.m_bTrickSessionActive);
    EXPECT_EQ(rig.heard.log.back(), "ended 1");
    EXPECT_EQ(rig.container.GetPerformingTrick(), tap);
    // The ended notice still carried the trick, so the list is emptied only after the listeners
    // have been told.
    EXPECT_EQ(rig.container.GetSessionList().Count(), 0u);
    // A second landing without a session says nothing.
    const size_t notices = rig.heard.log.size();
    rig.container.EndSession();
    EXPECT_EQ(rig.heard.log.size(), notices);
    // The next take-off clears it.
    rig.container.StartSession();
    EXPECT_EQ(rig.container.GetPerformingTrick(), nullptr);
}

TEST(TrickContainer, TheTrickButtonIsReadAlsoOutsideASession)
{
    Rig rig;
    rig.Add(1, {{"A", Type::Down}, {"A", Type::Up}});
    rig.container.Bind(nullptr);
    rig.Frame(true);
    EXPECT_TRUE(rig.container.m_bTrickButtonDown);
    // No session: nothing is matched or committed.
    rig.TapA();
    EXPECT_EQ(rig.container.AutomaList[0]->GetCurrentStep(), 0u);
    rig.Frame(false);
    EXPECT_FALSE(rig.container.m_bTrickButtonDown);
}

TEST(TrickContainer, SequencesHearTheRiderOnlyWhileTheTrickButtonIsHeld)
{
    Rig rig;
    Trick* tap = rig.Add(1, {{"A", Type::Down}, {"A", Type::Up}});
    rig.Add(2, {{"A", Type::Down}, {"A", Type::Up}, {"B", Type::Down}});
    rig.Start();
    // A full press and release of A with T up. Had the sequence heard it, the trick would already
    // be the candidate.
    rig.Frame(false, true);
    rig.Frame(false, false);
    EXPECT_EQ(tap->GetCurrentStep(), 0u);
    EXPECT_EQ(rig.container.GetCandidate(), nullptr);
    rig.TapA();
    EXPECT_EQ(rig.container.GetCandidate(), tap);
}

TEST(TrickContainer, AContainerWithoutTricksCommitsNothing)
{
    Rig rig;
    rig.Start();
    // T goes down on even frames and up on odd ones, ten releases in all, with A held. None finds
    // a candidate, so the log keeps its single start.
    for (int i = 0; i < 20; ++i) rig.Frame(i % 2 == 0, true);
    EXPECT_EQ(rig.heard.log.size(), 1u);
}

} // namespace
