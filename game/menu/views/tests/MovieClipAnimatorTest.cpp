// The information panel's clip player: what each phase does with a request for new
// contents, how the exit, the listener, the stop, the hidden wait and the start follow one
// another, and what a page without its clip sees. Jumps are read from the movie's queue of
// pending actions, as the player would run them on its next frame.
#include "game/menu/views/MovieClipAnimator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/plixplayer/Action.h"
#include "libs/widget/tests/WidgetTestSupport.h"

using FrontEnd::MovieClipAnimator;

namespace {

// The page movie open with its clip bound, and an animator on it.
struct Panel {
    // Declared before page and animator and so destroyed after them, as both are given its
    // address.
    Widgets::Widget clip{"Clip"};
    WidgetTest::Page page;
    MovieClipAnimator animator;
    // Counts the listener's calls, which stand for the moments when the panel's contents may be
    // written.
    int filled = 0;

    Panel()
    {
        // Opening the movie binds the clip to its object there; without that the animator has no
        // timeline to jump on.
        page.Open({&clip});
        animator.SetClip(&clip);
        animator.SetMovie(page.movie);
        animator.SetDuration(MovieClipAnimator::kDefaultDuration);
        // The listener captures this, so a Panel must not be copied or moved after construction.
        animator.SetListener([this] { ++filled; });
    }
    // The labels of the jumps queued since the last call, oldest first; the queue is run.
    std::vector<std::string> Jumps()
    {
        std::vector<std::string> labels;
        // Follows the queue from its head, so the labels come out in the order in which they were
        // asked for.
        for (CXR_ZAction* a = page.movie->GetPendingActions(); a; a = a->GetNext()) {
            // Any other kind of action in the queue is a failure, not something to pass over
            // silently.
            auto* jump = dynamic_cast<CXR_ZActionGoToLabel*>(a);
            EXPECT_NE(jump, nullptr);
            if (!jump) continue;
            EXPECT_EQ(jump->GetTarget(), clip.GetObject()->GetBookMark()) << "on the clip's timeline";
            labels.emplace_back(jump->GetLabel());
        }
        // Runs a frame, which empties the queue; without it the next call would report the same
        // jumps again.
        page.Step();
        return labels;
    }
    void Label(const char* label) { animator.OnFrameLabel(label); }
};

using Labels = std::vector<std::string>;

} // namespace

TEST(MovieClipAnimator, InitLeavesNothingSetAndTheDefaultDurationIsThreeTenths)
{
    // Made without Panel, whose constructor sets a duration and would hide the animator's own
    // default.
    MovieClipAnimator animator;
    EXPECT_EQ(animator.GetPhase(), MovieClipAnimator::kPhaseNone);
    EXPECT_FALSE(animator.IsTimerArmed());
    EXPECT_FALSE(animator.IsExitRequested());
    EXPECT_FALSE(animator.IsStopRequested());
    EXPECT_FLOAT_EQ(animator.GetDuration(), 0.3f);
}

TEST(MovieClipAnimator, ResyncActsByPhase)
{
    using Setup = void (*)(Panel&);
    // One row for each phase: how to reach it, what a single Resync queues there, and the state it
    // leaves behind.
    struct Case {
        const char* name;
        Setup bring;                     // brings the phase Resync meets
        MovieClipAnimator::Phase phase;
        Labels jumps;                    // what the Resync queues
        MovieClipAnimator::Phase after;
        bool exitRequested, stopRequested, timerArmed;
    };
    const Case cases[] = {
        {"none", [](Panel&) {}, MovieClipAnimator::kPhaseNone, {}, MovieClipAnimator::kPhaseNone, false, false, false},
        {"ended", [](Panel& p) { p.Label("FRM_end"); }, MovieClipAnimator::kPhaseEnded, {"FRM_exit"},
         MovieClipAnimator::kPhaseExiting, false, true, false},
        {"shown", [](Panel& p) { p.Label("FRM_start_end"); }, MovieClipAnimator::kPhaseShown, {"FRM_exit"},
         MovieClipAnimator::kPhaseExiting, false, true, false},
        {"starting",
         [](Panel& p) {
             // The way to the starting phase: the exit's end hides the clip, Resync plays the stop
             // and arms the timer, and one second exceeds the 0.3 s wait, so the start is played.
             // The row expects the timer to be armed still, as starting does not disarm it.
             p.Label("FRM_exit_end");
             p.animator.Resync();
             p.animator.Update(1.0f);
         },
         MovieClipAnimator::kPhaseStarting, {}, MovieClipAnimator::kPhaseStarting, true, false, true},
        {"hidden", [](Panel& p) { p.Label("FRM_exit_end"); }, MovieClipAnimator::kPhaseHidden, {"FRM_stop"},
         MovieClipAnimator::kPhaseHidden, false, false, true},
        // Exiting with no stop pending: an exit asked for while starting, played at its end.
        {"exiting",
         [](Panel& p) {
             p.Label("FRM_exit_end");
             p.animator.Resync();
             p.animator.Update(1.0f);
             // This Resync meets the starting phase and only notes an exit; the start's end then
             // plays it. That gives an exiting clip with no stop requested, which a Resync from
             // the shown phase cannot give, as it requests the stop together with the exit.
             p.animator.Resync();
             p.Label("FRM_start_end");
         },
         MovieClipAnimator::kPhaseExiting, {}, MovieClipAnimator::kPhaseExiting, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Panel panel;
        c.bring(panel);
        ASSERT_EQ(panel.animator.GetPhase(), c.phase);
        ASSERT_FALSE(panel.animator.IsStopRequested());
        // Throws away the jumps made while reaching the phase, so the next call returns only those
        // of the Resync under test.
        panel.Jumps();
        panel.animator.Resync();
        EXPECT_EQ(panel.Jumps(), c.jumps);
        EXPECT_EQ(panel.animator.GetPhase(), c.after);
        EXPECT_EQ(panel.animator.IsExitRequested(), c.exitRequested);
        EXPECT_EQ(panel.animator.IsStopRequested(), c.stopRequested);
        EXPECT_EQ(panel.animator.IsTimerArmed(), c.timerArmed);
        EXPECT_FLOAT_EQ(panel.animator.GetElapsed(), 0.0f) << "Resync clears the hidden time";
    }
}

TEST(MovieClipAnimator, ResyncWhileStartingRequestsAnExitPlayedWhenTheStartEnds)
{
    Panel panel;
    panel.Label("FRM_exit_end");
    panel.animator.Resync(); // hidden: stop, timer armed
    panel.animator.Update(0.31f);
    // No frame ran between the two calls, so the stop from Resync and the start from the 0.31 s
    // Update are both still queued, in that order.
    EXPECT_EQ(panel.Jumps(), (Labels{"FRM_stop", "FRM_start"}));
    ASSERT_EQ(panel.animator.GetPhase(), MovieClipAnimator::kPhaseStarting);
    panel.animator.Resync();
    EXPECT_TRUE(panel.animator.IsExitRequested());
    EXPECT_EQ(panel.Jumps(), Labels{}) << "the entry finishes first";
    panel.Label("FRM_start_end");
    EXPECT_EQ(panel.Jumps(), Labels{"FRM_exit"});
    EXPECT_EQ(panel.animator.GetPhase(), MovieClipAnimator::kPhaseExiting);
    // The request is spent when the exit is played; left set, it would send the clip out again
    // after its next start.
    EXPECT_FALSE(panel.animator.IsExitRequested());
}

TEST(MovieClipAnimator, ASwapWhileShownExitsFillsWhileHiddenStopsWaitsAndStartsAgain)
{
    Panel panel;
    panel.Label("FRM_start_end");
    panel.animator.Resync();
    EXPECT_EQ(panel.Jumps(), Labels{"FRM_exit"});
    EXPECT_EQ(panel.filled, 0) << "nothing written while the panel moves";
    panel.Label("FRM_exit_end");
    // The one moment for new contents: the clip has left and has not been sent back in. The stop
    // asked for by Resync is queued at the same label.
    EXPECT_EQ(panel.filled, 1);
    EXPECT_EQ(panel.Jumps(), Labels{"FRM_stop"});
    EXPECT_EQ(panel.animator.GetPhase(), MovieClipAnimator::kPhaseHidden);
    EXPECT_FALSE(panel.animator.IsStopRequested());
    panel.animator.Update(0.29f);
    EXPECT_EQ(panel.Jumps(), Labels{}) << "0.29 s: still hidden";
    // The times add up: 0.29 + 0.02 = 0.31 s passes the 0.3 s limit, though neither step does so
    // alone.
    panel.animator.Update(0.02f);
    EXPECT_EQ(panel.Jumps(), Labels{"FRM_start"}) << "0.31 s: back";
    EXPECT_EQ(panel.animator.GetPhase(), MovieClipAnimator::kPhaseStarting);
    // Back to nothing once the start is played, so the next hidden wait counts its full length.
    EXPECT_FLOAT_EQ(panel.animator.GetElapsed(), 0.0f);
}

TEST(MovieClipAnimator, ResyncTwiceWhileExitingLeavesOneStopAndOneListenerCall)
{
    Panel panel;
    panel.Label("FRM_start_end");
    panel.animator.Resync();
    // The clip is already leaving, so further requests only repeat the stop request; they do not
    // queue a second exit.
    panel.animator.Resync();
    panel.animator.Resync();
    EXPECT_EQ(panel.Jumps(), Labels{"FRM_exit"});
    panel.Label("FRM_exit_end");
    EXPECT_EQ(panel.Jumps(), Labels{"FRM_stop"});
    EXPECT_EQ(panel.filled, 1);
    // A second exit end with no Resync before it: the listener is called again, but there is no
    // stop left to play.
    panel.Label("FRM_exit_end");
    EXPECT_EQ(panel.Jumps(), Labels{}) << "the one stop was played";
    EXPECT_EQ(panel.filled, 2) << "one call per exit end";
}

TEST(MovieClipAnimator, TheIdleTimerWaitsForTheStopFrame)
{
    Panel panel;
    // Reaches the hidden phase without a Resync, so no stop was requested and the timer is not
    // armed.
    panel.Label("FRM_exit_end");
    panel.Jumps();
    panel.animator.Update(5.0f);
    EXPECT_EQ(panel.Jumps(), Labels{}) << "hidden, but no stop played yet";
    EXPECT_EQ(panel.animator.GetPhase(), MovieClipAnimator::kPhaseHidden);
    // The five seconds were not counted. Otherwise the clip would start at once after the Resync
    // below instead of waiting its 0.3 s.
    EXPECT_FLOAT_EQ(panel.animator.GetElapsed(), 0.0f);
    panel.animator.Resync();
    EXPECT_EQ(panel.Jumps(), Labels{"FRM_stop"});
    panel.animator.Update(0.31f);
    EXPECT_EQ(panel.Jumps(), Labels{"FRM_start"});
}

TEST(MovieClipAnimator, TheEndLabelClearsTheMoviesEndFlagAndOtherLabelsChangeNothing)
{
    Panel panel;
    // Set by hand so that the clearing can be seen; the labels that do not match must leave it at
    // 1.
    panel.page.movie->SetEndFlag(1);
    panel.Label("FRM_NAV_EN");
    // Differs from the real end label only in its capital letters.
    panel.Label("frm_end");
    EXPECT_EQ(panel.animator.GetPhase(), MovieClipAnimator::kPhaseNone) << "labels compare exactly";
    EXPECT_EQ(panel.page.movie->GetEndFlag(), 1);
    panel.Label("FRM_end");
    EXPECT_EQ(panel.animator.GetPhase(), MovieClipAnimator::kPhaseEnded);
    EXPECT_EQ(panel.page.movie->GetEndFlag(), 0);
}

TEST(MovieClipAnimator, WithoutAClipItNeverJumpsNorCallsItsListener)
{
    Panel panel;
    // With no clip the labels are ignored altogether: even the phase stays where it was, unlike
    // the unbound clip below.
    panel.animator.SetClip(nullptr);
    for (const char* label : {"FRM_end", "FRM_start_end", "FRM_exit_end"}) panel.Label(label);
    panel.animator.Resync();
    panel.animator.Update(1.0f);
    EXPECT_EQ(panel.Jumps(), Labels{});
    EXPECT_EQ(panel.filled, 0);
    EXPECT_EQ(panel.animator.GetPhase(), MovieClipAnimator::kPhaseNone);
    // A clip whose movie object is missing: the phases move, no jump is made.
    Widgets::Widget unbound("NotInTheMovie");
    panel.animator.SetClip(&unbound);
    panel.Label("FRM_start_end");
    // The shown phase moves on to exiting as usual; just the jump is left out, since there is no
    // movie object to jump on.
    panel.animator.Resync();
    EXPECT_EQ(panel.Jumps(), Labels{});
    EXPECT_EQ(panel.animator.GetPhase(), MovieClipAnimator::kPhaseExiting);
}
