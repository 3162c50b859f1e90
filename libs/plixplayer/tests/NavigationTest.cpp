/*
 * Drives a movie's navigation manager with queued pad messages and checks which object holds the
 * focus and what state the buttons are in. Most tests build their buttons by hand with
 * NavTest::Movie, where a step is Post, which queues a message, then Frame, which updates the
 * manager and empties the queue. A message therefore lives for a single frame, handled or not. The
 * order in which buttons are made is their order in the manager's list, which settles first focus
 * and ties. The last test runs a whole page through the movie's own Update instead.
 */
#include "libs/plixplayer/tests/NavigationTestSupport.h"

#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/MovieXmlSource.h"
#include "libs/plixplayer/View.h"

using NavTest::Movie;

namespace {
// The first two are directions; the other three are codes that the button name table maps to
// object names.
constexpr int8_t kUp = 0, kRight = 3, kConfirm = 22, kBack = 25, kButton7 = 33;

// A view that refuses every press (releases pass).
class RefusingView : public CXR_ZView {
public:
    // Counts the presses offered, so a test can tell a refused press from one that never came.
    int asked = 0;
    bool OnInputPress(const SInputMessage&) override
    {
        ++asked;
        return false;
    }
};
} // namespace

TEST(Navigation, RightFromTheLastOfARowStaysUnlessWrapTakesTheLeftmost)
{
    Movie m;
    ASSERT_NE(nullptr, m.nav);
    CXR_ZNavigationObj* a = m.Button("Left", 0, 0, 100, 50);
    CXR_ZNavigationObj* b = m.Button("Mid", 200, 0, 300, 50);
    CXR_ZNavigationObj* c = m.Button("Right", 400, 0, 500, 50);
    // Making buttons focuses none of them; the first focus is given during an update.
    m.Frame();
    EXPECT_EQ(a, m.Focus()) << "the first navigable object of the list takes the focus";
    m.Post(kRight);
    m.Frame();
    EXPECT_EQ(b, m.Focus());
    EXPECT_EQ(CXR_ZNavigationObj::kFocused, b->GetState());
    EXPECT_EQ(CXR_ZNavigationObj::kNormal, a->GetState());
    m.Post(kRight);
    m.Frame();
    ASSERT_EQ(c, m.Focus());
    m.Post(kRight);
    m.Frame();
    EXPECT_EQ(c, m.Focus()) << "nothing lies to the right";
    // From Right at x 400 there is still nothing further right, so the search turns round: Left at
    // x 0 is farther than Mid at x 200 and wins.
    m.nav->SetWrap(true);
    m.Post(kRight);
    m.Frame();
    EXPECT_EQ(a, m.Focus()) << "wrapped to the farthest the other way";
    EXPECT_EQ(CXR_ZNavigationObj::kNormal, c->GetState());
}

TEST(Navigation, UpPicksTheButtonTheLeftProbeCrossesAndEqualDistancesKeepListOrder)
{
    Movie m;
    // Both are narrower than the probes' spread and share their lower edge; the right one
    // comes first in the list. The probes run at x 245, 250 and 255.
    CXR_ZNavigationObj* right = m.Button("OnlyRight", 253, 100, 257, 200);
    // The probe at 245 crosses OnlyLeft (243 to 247) and the one at 255 crosses OnlyRight (253 to
    // 257); the middle one at 250 passes between them.
    CXR_ZNavigationObj* left = m.Button("OnlyLeft", 243, 100, 247, 200);
    CXR_ZNavigationObj* focus = m.Button("Focus", 200, 280, 300, 320);
    m.nav->SetFocus(focus);
    // OnlyLeft is met at (245, 200), straight above the left probe. OnlyRight is met at (255,
    // 200), as high but 10 units to the side, so it is farther from there. Measured from each
    // probe's own start the two would tie, and OnlyRight would win by list order.
    EXPECT_EQ(left, focus->GetNeighbour(CXR_ZNavigationMng::kUp)) << "distances run from the left probe";

    // Two equal boxes in line above: the earlier one.
    Movie n;
    CXR_ZNavigationObj* first = n.Button("First", 200, 100, 300, 200);
    n.Button("Second", 200, 100, 300, 200);
    CXR_ZNavigationObj* below = n.Button("Below", 200, 280, 300, 320);
    // This movie has no focus set: the neighbour is worked out for the object asked, focused or
    // not.
    EXPECT_EQ(first, below->GetNeighbour(CXR_ZNavigationMng::kUp));
    EXPECT_EQ(nullptr, below->GetNeighbour(CXR_ZNavigationMng::kDown));
    EXPECT_EQ(nullptr, below->GetNeighbour(9)) << "no such direction";
    (void)right;
}

TEST(Navigation, ConfirmWithoutAFocusPressesTheNamedConfirmButtonAndSkipsTheNextFrame)
{
    Movie m;
    CXR_ZNavigationObj* confirm = m.Button("PCBTN_CONFIRM", 0, 0, 10, 10);
    CXR_ZNavigationObj* back = m.Button("PCBTN_BACK", 20, 0, 30, 10);
    // No name was set by the test, so the built-in table leads from code 22 to PCBTN_CONFIRM and
    // from 25 to PCBTN_BACK.
    m.Post(kConfirm);
    m.Frame();
    EXPECT_EQ(nullptr, m.Focus()) << "named buttons are never focused";
    EXPECT_EQ(CXR_ZNavigationObj::kPressed, confirm->GetState());
    EXPECT_EQ(1, m.nav->GetSkipCounter());
    // This press falls into the skipped frame and is dropped with the queue, not put off, which is
    // why it is posted again below.
    m.Post(kBack);
    m.Frame();
    EXPECT_EQ(CXR_ZNavigationObj::kNormal, back->GetState()) << "the frame after a named press handles nothing";
    m.Post(kBack);
    m.Frame();
    EXPECT_EQ(CXR_ZNavigationObj::kPressed, back->GetState());
    // State 1 is a release. The press just handled causes another skipped frame, so the first
    // release is lost and the second one counts.
    m.Post(kBack, 1);
    m.Frame(); // skipped again
    m.Post(kBack, 1);
    m.Frame();
    // The state after a release is kFocused even though a named button does not hold the manager's
    // focus.
    EXPECT_EQ(CXR_ZNavigationObj::kFocused, back->GetState()) << "a release";
    // Without the skip, the next frame is handled.
    m.nav->SetNoSkipAfterButton(true);
    m.Post(kConfirm, 1);
    m.Frame();
    EXPECT_EQ(0, m.nav->GetSkipCounter());
}

TEST(Navigation, ADefaultObjectTakesTheFirstFocusUnderTheRestOfItsName)
{
    Movie m;
    m.Button("Plain", 0, 0, 10, 10);
    // Made second, so list order alone would have given the focus to Plain.
    CXR_ZNavigationObj* d = m.Button("DEFAULT_Start", 100, 0, 110, 10);
    EXPECT_STREQ("Start", d->GetInstanceName());
    EXPECT_TRUE(d->IsDefault());
    m.Frame();
    EXPECT_EQ(d, m.Focus());
    // HadFocus tells how the last frame began, not how it ended: it is false in the frame that
    // gives the first focus and true one frame later.
    EXPECT_FALSE(m.nav->HadFocus()) << "the frame started without a focus";
    m.Frame();
    EXPECT_TRUE(m.nav->HadFocus());
}

TEST(Navigation, HigherButtonCodesAreStoredButPressNothing)
{
    Movie m;
    CXR_ZNavigationObj* seven = m.Button("PCBTN_SEVEN", 0, 0, 10, 10);
    m.nav->SetButtonObjectName(kButton7, "PCBTN_SEVEN");
    EXPECT_STREQ("PCBTN_SEVEN", m.nav->GetButtonObjectName(kButton7));
    m.Post(kButton7);
    m.Frame();
    EXPECT_EQ(CXR_ZNavigationObj::kNormal, seven->GetState());
    // Nothing was pressed, so no frame is skipped either, unlike after a named press.
    EXPECT_EQ(0, m.nav->GetSkipCounter());
}

TEST(Navigation, AViewRefusingAPressLeavesTheFocus)
{
    auto* view = new RefusingView;
    Movie m(view);
    CXR_ZNavigationObj* a = m.Button("A", 0, 0, 100, 50);
    m.Button("B", 200, 0, 300, 50);
    m.Frame();
    ASSERT_EQ(a, m.Focus());
    m.Post(kRight);
    m.Frame();
    // The first frame carried no message, so the one question comes from the single press to the
    // right.
    EXPECT_EQ(1, view->asked);
    EXPECT_EQ(a, m.Focus());
}

TEST(Navigation, AMessageFromADisabledPadEndsTheFramesHandling)
{
    Movie m;
    CXR_ZNavigationObj* a = m.Button("A", 0, 0, 100, 50);
    CXR_ZNavigationObj* b = m.Button("B", 200, 0, 300, 50);
    m.Button("C", 400, 0, 500, 50);
    m.Frame();
    ASSERT_EQ(a, m.Focus());
    EXPECT_TRUE(m.nav->GetPadEnabled(0));
    EXPECT_FALSE(m.nav->GetPadEnabled(1)) << "pad 0 alone drives the menus by default";
    // The third argument of Post is the pad. Both messages wait in the same frame, and their order
    // in the queue decides the outcome.
    m.Post(kRight, 0, 1);
    m.Post(kRight, 0, 0);
    m.Frame();
    EXPECT_EQ(a, m.Focus()) << "the enabled pad's press came after the disabled one";
    // The first press moves from A to B, the message from pad 1 ends the handling, and the last
    // press, which would have reached C, is not taken.
    m.Post(kRight, 0, 0);
    m.Post(kRight, 0, 1);
    m.Post(kRight, 0, 0);
    m.Frame();
    EXPECT_EQ(b, m.Focus()) << "only the press before the disabled pad's";
    // Enabling pad 1 this way also switches pad 0 off.
    m.nav->SetEnabledOnlyPad(1, true);
    EXPECT_FALSE(m.nav->GetPadEnabled(0));
    m.nav->DisableAllPads();
    for (int pad = 0; pad < CXR_ZNavigationMng::kPadCount; ++pad) EXPECT_FALSE(m.nav->GetPadEnabled(pad));
}

TEST(Navigation, ARemovedFocusPassesToTheObjectUnderItsCentre)
{
    Movie m;
    m.Button("Far", 600, 0, 700, 50);
    CXR_ZNavigationObj* a = m.Button("A", 0, 0, 100, 50);
    CXR_ZNavigationObj* under = m.Button("Under", 40, 10, 160, 40);
    // Set by hand, since Far is first in the list and would otherwise take the first focus.
    m.nav->SetFocus(a);
    // The centre of A is (50, 25), which lies inside Under (40 to 160 by 10 to 40) and outside
    // Far. The focus is empty until the next update looks for a successor.
    m.Remove(a);
    EXPECT_EQ(nullptr, m.Focus());
    m.Frame();
    EXPECT_EQ(under, m.Focus()) << "before the first of the list";
    // Disabling the focus moves it on the same way.
    CXR_ZNavigationObj* cover = m.Button("Cover", 0, 0, 200, 50);
    under->SetEnabled(false);
    EXPECT_EQ(CXR_ZNavigationObj::kDisabled, under->GetState());
    m.Frame();
    EXPECT_EQ(cover, m.Focus());
}

TEST(Navigation, AFocusPathThreeDeepIsFoundAgainAfterAJump)
{
    Movie m;
    CXR_ZPlacedObj* outer = m.Holder(3);
    CXR_ZPlacedObj* inner = m.Holder(5, outer);
    // Depth 7 and character 40 are given outright, because the numbers Button hands out by itself
    // would differ when the button is made a second time.
    CXR_ZNavigationObj* button = m.Button("Deep", 0, 0, 10, 10, inner, 7, 40);
    m.Button("Other", 100, 0, 110, 10);
    m.nav->SetFocus(button);
    m.nav->SaveFocusPath();
    // One step for each level: depths 3, 5 and 7.
    EXPECT_EQ(3, m.nav->GetFocusPathCount());
    // The jump takes everything away and places the same depths and characters again.
    m.Remove(outer);
    CXR_ZPlacedObj* outer2 = m.Holder(3);
    CXR_ZPlacedObj* inner2 = m.Holder(5, outer2);
    // Character 40 is still registered, so Button reuses its box and makes a new placed object
    // alone.
    CXR_ZNavigationObj* again = m.Button("Deep", 0, 0, 10, 10, inner2, 7, 40);
    EXPECT_TRUE(m.nav->RestoreFocusPath());
    EXPECT_EQ(again, m.Focus());
    EXPECT_EQ(CXR_ZNavigationObj::kFocused, again->GetState());
    // Another character at the focused depth: not found, the focus stays.
    m.nav->SaveFocusPath();
    m.Remove(outer2);
    CXR_ZPlacedObj* outer3 = m.Holder(3);
    // Depths 3, 5 and 7 exist again, but the last holds character 41 where 40 was saved.
    m.Button("Else", 0, 0, 10, 10, m.Holder(5, outer3), 7, 41);
    EXPECT_FALSE(m.nav->RestoreFocusPath());
}

TEST(Navigation, ConfirmPressesTheFocusedButtonAndRepeatsAreIgnored)
{
    Movie m;
    CXR_ZNavigationObj* a = m.Button("A", 0, 0, 100, 50);
    m.Frame();
    m.Post(kConfirm);
    m.Frame();
    EXPECT_EQ(CXR_ZNavigationObj::kPressed, a->GetState());
    // Pressing the focused button costs no skipped frame; that belongs to presses that find their
    // button by name.
    EXPECT_EQ(0, m.nav->GetSkipCounter());
    // The last argument marks the release as a repeat. It is dropped, so the button stays pressed
    // until a release without the mark.
    m.Post(kConfirm, 1, 0, 1);
    m.Frame();
    EXPECT_EQ(CXR_ZNavigationObj::kPressed, a->GetState()) << "a repeated message";
    m.Post(kConfirm, 1);
    m.Frame();
    EXPECT_EQ(CXR_ZNavigationObj::kFocused, a->GetState());
}

TEST(Navigation, HoldTransitionLockAndDisablingSuspendInput)
{
    Movie m;
    CXR_ZNavigationObj* a = m.Button("A", 0, 0, 100, 50);
    m.Button("B", 200, 0, 300, 50);
    m.Frame();
    ASSERT_EQ(a, m.Focus());
    // Each entry suspends input when given true; SetEnabled works the other way round and is
    // therefore negated.
    const std::function<void(bool)> switches[] = {
        [&](bool on) { m.nav->SetHold(on); },
        [&](bool on) { m.nav->SetTransitionLock(on); },
        [&](bool on) { m.nav->SetEnabled(!on); },
        [&](bool on) { m.nav->SetViewLock(on); },
    };
    for (const auto& suspend : switches) {
        suspend(true);
        // Frame empties the queue even while input is suspended, so this press cannot come through
        // after the switch is turned back and disturb the next round.
        m.Post(kRight);
        m.Frame();
        EXPECT_EQ(a, m.Focus());
        suspend(false);
    }
    // With the focus lock only an empty focus is taken.
    m.nav->SetFocusLock(true);
    // The object after the first in the list is B. As A already holds the focus, the locked
    // manager refuses the change.
    m.nav->SetFocus(m.nav->GetFirstObject()->GetNextNavigation());
    EXPECT_EQ(a, m.Focus());
}

// A page's view lock keeps every message from the page and counts the releases it kept;
// the player's hold keeps them too but counts none, and unlocked the page takes them again.
TEST(Navigation, TheViewLockCountsTheReleasesItKeptFromThePage)
{
    Movie m;
    CXR_ZNavigationObj* a = m.Button("A", 0, 0, 100, 50);
    m.Button("B", 200, 0, 300, 50);
    m.Frame();
    ASSERT_EQ(a, m.Focus());
    EXPECT_EQ(m.nav->GetViewLockedReleaseCount(), 0u);
    m.nav->SetViewLock(true);
    m.Post(kRight);
    m.Post(kRight, 1);
    m.Post(kConfirm);
    m.Post(kConfirm, 1);
    m.Frame();
    EXPECT_EQ(a, m.Focus());
    EXPECT_EQ(m.nav->GetViewLockedReleaseCount(), 2u) << "the two releases, not the presses";
    m.nav->SetViewLock(false);
    m.nav->SetHold(true);
    m.Post(kConfirm, 1);
    m.Frame();
    EXPECT_EQ(m.nav->GetViewLockedReleaseCount(), 2u) << "held by the player, not by the page";
    m.nav->SetHold(false);
    m.Post(kRight);
    m.Post(kRight, 1);
    m.Frame();
    EXPECT_NE(a, m.Focus()) << "unlocked, the page moves again";
    // The release just handled adds nothing, and unlocking has not reset the count.
    EXPECT_EQ(m.nav->GetViewLockedReleaseCount(), 2u);
}

TEST(Navigation, DirectionsMoveTheFocusBetweenTheButtonsOfTheSamplesSingleStagePage)
{
    // The sample's page as the game ships it: its two menu bar buttons drawn by shapes, the
    // hit area shown only while a button is idle.
    const std::string source =
        (std::filesystem::path(QEL_TEST_DATA) / "../../../../sample/installation/files/Menu/single_stage.mwf.xml")
            .lexically_normal()
            .string();
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(MovieXmlSource::BuildFile(source.c_str(), &bytes, &error)) << error;
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = MovieTest::Open(player, bytes);
    ASSERT_NE(nullptr, movie);
    // Runs one frame of the whole movie and returns the focus after it. A negative code queues
    // nothing. Clearing the queue afterwards keeps a press from being handled again in the next
    // frame.
    auto frame = [&](int8_t code) {
        if (code >= 0) {
            SInputMessage m;
            m.code = code;
            m.value = 127;
            player.GetInputMng().QueueMessage(m);
        }
        movie->Update(0.034f);
        player.GetInputMng().ClearMessages();
        return movie->GetNavigationMng()->GetFocusObject();
    };
    // Frames without input let the page place its buttons and give the first focus before they are
    // looked up by name.
    for (int i = 0; i < 4; ++i) frame(-1);
    CXR_ZPlacedObj* back = movie->GetDisplayList()->FindPlacedByName("BTN_icon_00");
    CXR_ZPlacedObj* go = movie->GetDisplayList()->FindPlacedByName("BTN_icon_01");
    ASSERT_TRUE(back && go);
    ASSERT_EQ(back, movie->GetNavigationMng()->GetFocusObject()) << "the first button takes the focus";
    constexpr int8_t kDown = 1;
    EXPECT_EQ(go, frame(kDown)) << "down reaches the button below";
    EXPECT_EQ(go, frame(kDown)) << "nothing lies below it";
    EXPECT_EQ(back, frame(kUp)) << "and up comes back";
    movie->GetNavigationMng()->SetWrap(true);
    EXPECT_EQ(go, frame(kUp)) << "wrapped to the farthest the other way";
}
