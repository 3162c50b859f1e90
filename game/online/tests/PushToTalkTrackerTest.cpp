// The online overlay's push-to-talk: the talk action of the first player's game action map
// holds the match maker's talk key while pressed, the microphone state follows the local
// player's voice, and the key goes up exactly once on release (or when the tracker goes).
#include "game/online/race/PushToTalkTracker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/online/race/OLOverprint.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"

namespace push_to_talk_test {

// A match maker that carries voice (or not) and records its talk key.
struct VoiceMatchMaker : SessionTest::ScriptedMatchMaker {
    bool HasVoiceSupport() const override { return voice; }
    // Records each call, repeats included, so a key pressed or let up twice shows as an extra
    // element when a test compares the whole list.
    void SetTalkKeyHeld(bool held) override { keys.push_back(held); }
    bool voice = true;
    std::vector<bool> keys;
};

// Two maps of the same name, one for the keyboard and one for pad 0, each giving the talk action a
// control of its own.
constexpr const char* kMaps = "map GameActionMap keyboard\n"
                              "INPUT_ONLINE_TALK key T\n"
                              "map GameActionMap pad 0\n"
                              "INPUT_ONLINE_TALK button RB\n";

class PushToTalk : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(input.LoadActionMaps(kMaps)); }
    // Pins the first player's talk action.
    void Talk(int value)
    {
        // The value is a level, not a flag: the tests below show that 64 reads as pressed and 63
        // does not. A failed ASSERT here leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(input.SetActionValue(input.FindActionMap("GameActionMap", 0), ZUN::Hash64("INPUT_ONLINE_TALK"), value));
    }

    // The input manager and the match maker belong to the fixture, so they outlive the trackers
    // the tests create. That matters because a tracker destroyed while talking still calls its
    // match maker.
    ZUN::CInputManager input;
    VoiceMatchMaker mm;
};

TEST_F(PushToTalk, EachVoiceStateOfTheLocalPlayerGivesItsTalkStateWhileTheActionIsHeld)
{
    struct Case {
        int32_t voice;
        int32_t state;
        // The talk key goes down with this state.
        bool keyDown;
    };
    // Voice 3 is missing because it has no state of its own: it keeps the previous one, which the
    // next test covers. For 4 and 5 the key stays up although the action is held.
    const Case cases[] = {
        {0, PushToTalkTracker::kNoDevice, true},
        {1, PushToTalkTracker::kVoiceIdle, true},
        {2, PushToTalkTracker::kTransmitting, true},
        {4, PushToTalkTracker::kIdle, false},
        {5, PushToTalkTracker::kIdle, false},
    };
    Talk(127);
    for (const Case& c : cases) {
        // Each case needs a fresh tracker, since the state and the held key carry over between
        // updates. The previous tracker let its key up when it went, which added a false to the
        // list, so the list is cleared before the update under test.
        PushToTalkTracker tracker(&mm, &input);
        mm.keys.clear();
        EXPECT_EQ(tracker.Update(true, c.voice), c.state) << c.voice;
        EXPECT_EQ(tracker.IsTalking(), c.keyDown) << c.voice;
        EXPECT_EQ(mm.keys, c.keyDown ? std::vector<bool>{true} : std::vector<bool>{}) << c.voice;
    }
}

TEST_F(PushToTalk, AnUnknownVoiceStateKeepsTheLastStateAndTheKeyGoesDownOnce)
{
    PushToTalkTracker tracker(&mm, &input);
    Talk(127);
    EXPECT_EQ(tracker.Update(true, 1), PushToTalkTracker::kVoiceIdle);
    EXPECT_EQ(tracker.Update(true, 3), PushToTalkTracker::kVoiceIdle) << "muted here: kept";
    // The voice went 1, 3, 2 with the action held throughout. The shown state follows it, but the
    // key went down at the first update and is not pressed again.
    EXPECT_EQ(tracker.Update(true, 2), PushToTalkTracker::kTransmitting);
    EXPECT_EQ(mm.keys, std::vector<bool>{true}) << "held once, however long";
}

TEST_F(PushToTalk, ReleasingTheActionShowsIdleAndLetsTheKeyUpExactlyOnce)
{
    PushToTalkTracker tracker(&mm, &input);
    Talk(127);
    tracker.Update(true, 2);
    Talk(63);
    EXPECT_EQ(tracker.Update(true, 2), PushToTalkTracker::kIdle) << "63 is not pressed";
    EXPECT_FALSE(tracker.IsTalking());
    // A second update with the action still released must not let the key up again; the list below
    // would then hold two false entries.
    tracker.Update(true, 2);
    EXPECT_EQ(mm.keys, (std::vector<bool>{true, false}));
    Talk(64);
    EXPECT_EQ(tracker.Update(true, 2), PushToTalkTracker::kTransmitting) << "64 is pressed";
    EXPECT_EQ(mm.keys, (std::vector<bool>{true, false, true}));
}

TEST_F(PushToTalk, WithoutVoiceOrWithoutASessionNoVoiceCallIsMade)
{
    Talk(127);
    {
        mm.voice = false;
        PushToTalkTracker tracker(&mm, &input);
        EXPECT_EQ(tracker.Update(true, 2), PushToTalkTracker::kNoVoice);
        // A null match maker is treated like one without voice, so the tracker can be updated
        // before any match maker exists.
        PushToTalkTracker none(nullptr, &input);
        EXPECT_EQ(none.Update(true, 2), PushToTalkTracker::kNoVoice);
    }
    mm.voice = true;
    PushToTalkTracker tracker(&mm, &input);
    EXPECT_EQ(tracker.Update(false, 2), PushToTalkTracker::kIdle);
    // The overload that takes a session reads a null pointer as no session, with the same result
    // as passing false above.
    const ONLINE::OnlineSessionBase* noSession = nullptr;
    EXPECT_EQ(tracker.Update(noSession), PushToTalkTracker::kIdle);
    // The two trackers of the inner block are already gone, so this also shows that destroying a
    // tracker whose key was never down makes no call.
    EXPECT_TRUE(mm.keys.empty());

    // Without the action map (or its action) the action never reads pressed.
    ZUN::CInputManager other;
    // This input manager has loaded no maps. The tracker has to cope with finding neither map nor
    // action, and shows idle although a session and voice are there.
    PushToTalkTracker unmapped(&mm, &other);
    EXPECT_EQ(unmapped.Update(true, 2), PushToTalkTracker::kIdle);
    EXPECT_TRUE(mm.keys.empty());
}

TEST_F(PushToTalk, AKeyHeldGoesUpWhenTheSessionEndsTheVoiceGoesOrTheTrackerGoes)
{
    Talk(127);
    {
        PushToTalkTracker tracker(&mm, &input);
        tracker.Update(true, 2);
        // The action is still held, so the missing session alone lets the key up. When the session
        // is back, the next update presses it again, which is the third entry in the list below.
        tracker.Update(false, 0);
        EXPECT_EQ(mm.keys, (std::vector<bool>{true, false})) << "the session ended";
        tracker.Update(true, 2);
        mm.voice = false;
        tracker.Update(true, 2);
        EXPECT_EQ(mm.keys, (std::vector<bool>{true, false, true, false})) << "the voice went";
        mm.voice = true;
        tracker.Update(true, 2);
        VoiceMatchMaker next;
        // The key is let up on the old match maker before the new one takes over; otherwise the
        // old one would go on transmitting. The new one gets its own press at the next update.
        tracker.SetMatchMaker(&next);
        EXPECT_EQ(mm.keys.back(), false) << "the earlier match maker's key goes up";
        tracker.Update(true, 2);
        EXPECT_EQ(next.keys, std::vector<bool>{true});
        // `next` is declared after the tracker and is destroyed before it, so the tracker must be
        // pointed back at `mm` before the block ends. Its destructor would otherwise call a match
        // maker that is gone.
        tracker.SetMatchMaker(&mm);
        mm.keys.clear();
        tracker.Update(true, 2);
    }
    // The true comes from the last update and the false from the tracker's destructor at the end
    // of the block.
    EXPECT_EQ(mm.keys, (std::vector<bool>{true, false})) << "the tracker went while talking";
}

TEST_F(PushToTalk, TheSessionTellsTheLocalPlayersVoiceFromItsHeadsetAndTalking)
{
    mm.state = ONLINE::OnlineSessionBase::kMMLobby;
    NET::CGS_NetPlayer* local = mm.AddPlayer(0x10, true, true);
    ONLINE::OnlineManagerBase manager(&mm);
    ONLINE::OnlineSessionBase session(&manager);
    PushToTalkTracker tracker(&mm, &input);
    Talk(127);
    // No voice number is passed here; the tracker gets it from the session's local player. No
    // headset gives the state of voice 0 in the table above, a silent headset that of 1, and a
    // talking one that of 2.
    EXPECT_EQ(tracker.Update(&session), PushToTalkTracker::kNoDevice) << "no headset";
    local->SetHasHeadset(true);
    EXPECT_EQ(tracker.Update(&session), PushToTalkTracker::kVoiceIdle);
    local->SetTalking(true);
    EXPECT_EQ(tracker.Update(&session), PushToTalkTracker::kTransmitting);
}

TEST(PushToTalkSample, TheShippedActionMapGivesBothOfTheFirstPlayersDevicesTheTalkAction)
{
    ZUN::CInputManager input;
    std::string error;
    ASSERT_TRUE(input.LoadActionMapFile((std::string(QEL_SAMPLE_FILES) + "/Data/GameActionMap.map").c_str(), &error))
        << error;
    // Device 0 is the first pad. Each device has a map of its own, so the action has to be found
    // in both.
    for (int device : {ZUN::CInputManager::kKeyboardDevice, 0}) {
        const int map = input.FindActionMapForDevice(PushToTalkTracker::kActionMap, device);
        EXPECT_TRUE(input.ActionExist(map, ZUN::Hash64(PushToTalkTracker::kTalkAction))) << device;
    }
}

// The program's online manager over a match maker with voice, its session in the lobby.
class OverlayTalk : public PushToTalk {
protected:
    void SetUp() override
    {
        PushToTalk::SetUp();
        auto owned = std::make_unique<VoiceMatchMaker>();
        // The plain pointer is taken before ownership moves into the manager. It stays good until
        // TearDown destroys the manager, and so does the player pointer got from it.
        voiceMM = owned.get();
        local = voiceMM->AddPlayer(0x10, true, true);
        manager = ONLINE::CreateOnlineManager(std::move(owned));
        ASSERT_NE(manager, nullptr);
        for (int32_t state : {ONLINE::OnlineManagerBase::kMMCreating, ONLINE::OnlineManagerBase::kMMLobby}) {
            // The match maker's state is set before the manager is told, so both agree while it
            // handles the change. Passing through creating and then the lobby gives the manager
            // its session.
            voiceMM->state = state;
            manager->OnStateChanged(state);
        }
        ASSERT_NE(manager->GetSession(), nullptr);
    }
    void TearDown() override { ONLINE::DestroyOnlineManager(); }

    VoiceMatchMaker* voiceMM = nullptr;
    NET::CGS_NetPlayer* local = nullptr;
    ONLINE::CXR_OnlineManager* manager = nullptr;
};

TEST_F(OverlayTalk, HoldingTheTalkActionShowsTheMicrophoneOfTheLocalVoiceAndReleasingHidesIt)
{
    OLOverprint overprint(nullptr);
    // The overprint is given no match maker, so it has to find the one of the program's manager.
    // The fixture's own `mm` plays no part here.
    ASSERT_EQ(overprint.GetTalk().GetMatchMaker(), voiceMM) << "the manager's match maker";
    overprint.Update(0.0f);
    EXPECT_EQ(overprint.GetShownTalkState(), PushToTalkTracker::kIdle);
    EXPECT_FALSE(overprint.GetMicImage().IsVisible());

    struct Step {
        bool headset;
        bool talking;
        const char* picture;
    };
    const Step steps[] = {{false, false, "ol_micDIS"}, {true, false, "ol_micOFF"}, {true, true, "ol_micON"}};
    Talk(127);
    for (const Step& s : steps) {
        local->SetHasHeadset(s.headset);
        local->SetTalking(s.talking);
        overprint.Update(0.0f);
        EXPECT_TRUE(overprint.GetMicImage().IsVisible()) << s.picture;
        EXPECT_EQ(overprint.GetMicImage().GetTextureId(), ZUN::CObjectId(s.picture));
    }
    Talk(0);
    overprint.Update(0.0f);
    EXPECT_FALSE(overprint.GetMicImage().IsVisible());
    overprint.Update(0.0f);
    // One true for all three steps: changes of headset and talking switch the picture but do not
    // press the key again. The second update after the release adds no further false.
    EXPECT_EQ(voiceMM->keys, (std::vector<bool>{true, false})) << "transmitting stopped exactly once";
}

} // namespace push_to_talk_test
