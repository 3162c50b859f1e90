// The replay and rewind modes' frames and mode word, with key frames every 25 frames and a
// recordable that records the frame it is captured at: where a seek, a backward step, a
// rewind and a leave start and cut, and when nothing is recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/race/replay/ConstantFrameRateElementProperties.h"
#include "game/race/replay/ReplayController.h"
#include "game/race/replay/ReplayControllerProperties.h"
#include "game/race/replay/ReplayModeBits.h"
#include "game/race/replay/ReplayModeLogic.h"
#include "game/race/replay/ReplaySettings.h"
#include "game/race/replay/RewindModeLogic.h"
#include "game/race/tests/RaceFlowTestSupport.h"
#include "game/race/tests/ReplayTestSupport.h"
#include "libs/genericlib/Memory.h"

namespace ReplayModeTest {

using namespace Replay;

// The race as a frame number: a capture records the frame the race is at, a frame shown
// puts the race there.
class FrameRecordable : public ReplayTest::CounterRecordable {
public:
    // Keeps the address only, so the frame number has to outlive the recordable. All four
    // controllers of the fixture share one.
    explicit FrameRecordable(uint32_t* frame) : m_pFrame(frame) {}
    void Capture(RecordableState& state) override
    {
        // Has to be set before the base class captures, which stores the current value into the
        // state.
        value = *m_pFrame;
        CounterRecordable::Capture(state);
    }
    void Restore(const RecordableState& state, bool catchUp) override
    {
        // The base class notes the value in its shown list; afterwards the race's frame number is
        // moved there as well, so later captures go on from the restored frame.
        CounterRecordable::Restore(state, catchUp);
        *m_pFrame = ValueOf(state);
    }

private:
    uint32_t* m_pFrame;
};

// A flow whose state type the test sets (1 before the start lights, 2 count-down, 3 racing).
class TypedFlow : public RaceFlow {
public:
    explicit TypedFlow(int* type) : m_pType(type) {}
    void Restart() override {}
    void ChangeStateById(const ZUN::CObjectId&) override {}
    // Read through the pointer on each call, so a test can change the race's state in the middle
    // of a run.
    int GetCurrentStateType() const override { return *m_pType; }
    AbsSemaphoreRaceState* GetSemaphoreState() const override { return nullptr; }
    void PrePhysicsUpdate(const RaceStepContext&) override {}
    void Update(float) override {}
    void Shutdown(CAbsRace*) override {}

private:
    int* m_pType;
};

class TypedRace : public RaceFlowTest::FlowRace {
public:
    // Puts the flow into the base class's pointer, so code that asks the race for its flow gets
    // the typed one.
    explicit TypedRace(int* type) { m_pFlow = MemNew<TypedFlow>(type); }
};

// Builds the replay and rewind modes over one race and one mode word, both shared, so that a test
// can read from the word what either mode did. Some tests call TearDown and SetUp by hand to get
// fresh modes in the middle of a test.
struct Modes : ::testing::Test {
    void SetUp() override
    {
        settings = MemNew<ReplaySettings>();
        settings->m_szGameName = "Qel2";
        settings->m_szMagicString = "QEL2REPLAY";
        settings->m_szVersionString = "1";
        // Main, backward, rewind history, fine: a state every frame.
        const int states[] = {400, 60, 250, 8};
        for (int c = 0; c < 4; ++c) {
            auto* controller = MemNew<ReplayControllerProperties>();
            controller->m_iFrameRate = 25;
            controller->m_iMaxReplayElements = 2;
            // Key frames therefore fall on 1, 26, 51, 76, 101 and so on: 1 plus a multiple of 25.
            // The frames expected in the tests below follow from this.
            controller->m_iKeyFrameInterval = 25;
            controller->m_iMaxSlotCount = 1;
            auto* element = MemNew<ConstantFrameRateElementProperties>();
            element->m_pRecordableObject = MemNew<FrameRecordable>(&frame);
            element->m_iMaxStateCount = states[c];
            element->m_iFrameInterval = 1;
            // Set for index 2 alone, the rewind history.
            element->m_bOverwritable = c == 2;
            controller->m_apReplayElementProperties.PushBack(element);
            settings->m_apReplayControllerProperties.PushBack(controller);
        }
        std::string why;
        // Create returns null and puts the reason in why when it cannot build the mode, so the
        // assertion prints that reason.
        replay = ReplayModeLogic::Create(&race, &mode, *settings, why);
        ASSERT_NE(replay, nullptr) << why;
        rewind = RewindModeLogic::Create(&race, &mode, *settings, why);
        ASSERT_NE(rewind, nullptr) << why;
    }
    void TearDown() override
    {
        // The modes were created from the settings and are released first; the settings with their
        // recordables go last.
        rewind.reset();
        replay.reset();
        MemDeleteObject(settings);
    }
    // What the history's recordable showed, in order.
    std::vector<uint32_t>& HistoryShown()
    {
        // The cast holds because SetUp gives each controller a FrameRecordable as its element's
        // object.
        return static_cast<FrameRecordable*>(settings->GetController(ReplaySettings::kRewind)
                                                 ->m_apReplayElementProperties[0]
                                                 ->m_pRecordableObject)
            ->shown;
    }
    std::vector<uint32_t>& MainShown()
    {
        return static_cast<FrameRecordable*>(
                   settings->GetController(ReplaySettings::kMain)->m_apReplayElementProperties[0]->m_pRecordableObject)
            ->shown;
    }
    // Recording takes two starts: the first arms, the second runs. The rewind mode takes over the
    // state rings in between, so its history has somewhere to record from the first frame on.
    void StartRecording()
    {
        replay->StartRecording();
        rewind->AdoptReplayBuffers(*replay);
        replay->StartRecording();
        rewind->Reset();
    }
    // The recording step controller's order, without a race step: the rewind mode, the cut
    // of the main recording, the replay mode. The race is at the main recording's frame.
    void Step()
    {
        frame = replay->GetCurrentFrame();
        // While the rewind plays it takes the place of the whole step, and the main recording gets
        // no frame.
        if (rewind->Step(frame)) return;
        if (rewind->HasJustFinished()) {
            // The cut comes before replay->Step, so the frame recorded in this same step follows
            // directly on it. Clearing the flag afterwards keeps the next step from cutting again.
            replay->TruncateRecording(rewind->GetCurrentFrame() - 1);
            rewind->ClearJustFinished();
        }
        replay->Step();
    }

    int stateType = 3;
    // Takes the address of stateType, which is therefore declared before it.
    TypedRace race{&stateType};
    uint32_t frame = 0;
    uint32_t mode = 0;
    ReplaySettings* settings = nullptr;
    std::unique_ptr<ReplayModeLogic> replay;
    std::unique_ptr<RewindModeLogic> rewind;
};

// Backward play borrows the rewind history's rings and gives them back.
TEST_F(Modes, TheRingsGoBetweenRewindAndBackwardPlay)
{
    std::string why;
    // One set of rings serves both users, and the history holds it at the start. Each adoption
    // moves it, so after either call exactly one side has state buffers.
    EXPECT_FALSE(replay->GetBackwardB().HasStateBuffers());
    ASSERT_TRUE(replay->AdoptRewindBuffers(*rewind, &why)) << why;
    EXPECT_TRUE(replay->GetBackwardB().HasStateBuffers());
    EXPECT_FALSE(rewind->GetHistory().HasStateBuffers());
    ASSERT_TRUE(rewind->AdoptReplayBuffers(*replay, &why)) << why;
    EXPECT_TRUE(rewind->GetHistory().HasStateBuffers());
    EXPECT_FALSE(replay->GetBackwardB().HasStateBuffers());
}

TEST_F(Modes, TheFirstStartOnlyArmsTheSecondRuns)
{
    replay->StartRecording();
    // The whole mode word is compared here and below, so a stray bit left from an earlier mode
    // fails too.
    EXPECT_EQ(mode, uint32_t(kModeRecordingArmed));
    EXPECT_TRUE(replay->IsRecording());
    // Steps the replay mode directly, without the fixture's Step, so the rewind mode has no part
    // in the result.
    for (int i = 0; i < 3; ++i) replay->Step();
    EXPECT_EQ(replay->GetLastFrame(), 0u) << "armed records nothing";
    replay->StartRecording();
    EXPECT_EQ(mode, uint32_t(kModeRecording));
    for (int i = 0; i < 3; ++i) replay->Step();
    EXPECT_EQ(replay->GetLastFrame(), 3u);
    EXPECT_EQ(replay->GetCurrentFrame(), 4u) << "while recording, the main recording's frame";

    replay->StartPlayback();
    EXPECT_EQ(mode, uint32_t(kModePlaybackArmed)) << "the rewind bits go too";
    EXPECT_TRUE(replay->IsPlayingForward());
    // Playback follows the same pattern as recording: the first call arms and the second one
    // plays.
    replay->StartPlayback();
    EXPECT_EQ(mode, uint32_t(kModePlayingForward));
    replay->PlayBackward();
    EXPECT_EQ(mode, uint32_t(kModePlayingBackward));
    EXPECT_FALSE(replay->IsPlayingForward());
    replay->PlayForward();
    EXPECT_EQ(mode, uint32_t(kModePlayingForward));
    EXPECT_EQ(replay->GetKeyFrameInterval(), 25u);
    EXPECT_FALSE(replay->IsReserved());
}

TEST_F(Modes, ForwardPlayReportsTheBackwardStretchsFrameAndTheFirstBackwardStepFromTwoShowsOne)
{
    StartRecording();
    for (int i = 0; i < 10; ++i) Step();
    // Backward play needs the rings that the history has held since StartRecording, so they are
    // moved before playback starts.
    replay->AdoptRewindBuffers(*rewind);
    replay->StartPlayback();
    replay->StartPlayback();
    MainShown().clear();
    replay->Step();
    // The step showed frame 1 and moved on, so the current frame is the next one to show.
    EXPECT_EQ(replay->GetMain().GetCurrentFrame(), 2u);
    EXPECT_EQ(MainShown(), std::vector<uint32_t>({1}));
    EXPECT_EQ(replay->GetCurrentFrame(), replay->GetBackwardA().GetCurrentFrame());
    EXPECT_EQ(replay->GetCurrentFrame(), 2u);
    replay->PlayBackward();
    // Each controller has its own recordable, so the backward stretch has a shown list apart from
    // the main recording's.
    auto& shownA = static_cast<FrameRecordable*>(replay->GetBackwardA().GetElement(0)->GetRecordable())->shown;
    shownA.clear();
    EXPECT_TRUE(replay->Step()) << "a backward frame replaces the race step";
    ASSERT_FALSE(shownA.empty());
    // Play stood at 2 with frame 1 just shown; the first step backwards shows 1.
    EXPECT_EQ(shownA.back(), 1u);
}

TEST_F(Modes, ASeekStartsAtTheKeyFrameAndRebuildsTheStretchBefore)
{
    StartRecording();
    for (int i = 0; i < 100; ++i) Step();
    replay->AdoptRewindBuffers(*rewind);
    replay->StartPlayback();
    replay->StartPlayback();
    replay->Seek(60);
    // The last key frame at or before 60 is 51: (60 - 1) / 25 gives 2, and 2 * 25 + 1 is 51. One
    // backward stretch starts there and the other covers the interval before it, 26 to 51.
    EXPECT_EQ(replay->GetMain().GetCurrentFrame(), 51u);
    EXPECT_EQ(replay->GetBackwardA().GetFirstFrame(), 51u);
    EXPECT_EQ(replay->GetBackwardB().GetFirstFrame(), 26u);
    EXPECT_EQ(replay->GetBackwardB().GetLastFrame(), 51u);
    // Frame 0 is frame 1.
    replay->Seek(0);
    EXPECT_EQ(replay->GetMain().GetCurrentFrame(), 1u);
    // No interval lies before the first key frame, so the earlier stretch begins at 1 as well.
    EXPECT_EQ(replay->GetBackwardB().GetFirstFrame(), 1u);
}

TEST_F(Modes, APlayersRewindStartsAtTheKeyFrameBeforeTheRequest)
{
    StartRecording();
    for (int i = 0; i < 99; ++i) Step();
    ASSERT_EQ(replay->GetCurrentFrame(), 100u);
    EXPECT_EQ(rewind->GetHistory().GetLastFrame(), 99u);
    // The length is the distance between the first and last held frame, 99 - 1, and not the number
    // of frames.
    EXPECT_EQ(rewind->GetLength(), 98u);
    // The request just sets a bit; the rewind itself begins in the next step. The race is at frame
    // 100, two frames back is 98, and the key frame at or before 98 is 76.
    rewind->RequestRewind();
    EXPECT_EQ(mode & kModeRewindRequested, uint32_t(kModeRewindRequested));
    HistoryShown().clear();
    Step();
    EXPECT_TRUE(rewind->IsRewinding());
    EXPECT_EQ(mode & kModeRewindForward, uint32_t(kModeRewindForward));
    ASSERT_FALSE(HistoryShown().empty());
    EXPECT_EQ(HistoryShown().back(), 76u) << "key frame 76, shown by the first step forwards";
    EXPECT_EQ(rewind->GetRewindCount(), 1u);
    EXPECT_EQ(rewind->GetPosition(), 76u);
    rewind->RequestRewind();
    EXPECT_EQ(mode & kModeRewindRequested, 0u) << "ignored while rewinding";

    // Asked at frame 101, a key frame itself: two frames back is still before 101.
    Modes::TearDown();
    Modes::SetUp();
    StartRecording();
    for (int i = 0; i < 100; ++i) Step();
    ASSERT_EQ(replay->GetCurrentFrame(), 101u);
    // Two frames back from 101 is 99, which again leads to key frame 76. Taking 101 itself would
    // give a rewind that goes nowhere.
    rewind->RequestRewind();
    HistoryShown().clear();
    Step();
    ASSERT_FALSE(HistoryShown().empty());
    EXPECT_EQ(HistoryShown().back(), 76u);
}

TEST_F(Modes, AnAutomaticRewindGoesBackWholeKeyFrameIntervalsNeverBeforeTheHistory)
{
    StartRecording();
    for (int i = 0; i < 99; ++i) Step();
    // Whole intervals only: 60 / 25 is 2, so the start moves 50 frames back from 76, where a
    // player's rewind would begin.
    rewind->RequestRewindBy(60);
    HistoryShown().clear();
    Step();
    ASSERT_FALSE(HistoryShown().empty());
    EXPECT_EQ(HistoryShown().back(), 26u) << "two whole intervals (50 frames) before 76";
    EXPECT_EQ(rewind->GetRewindCount(), 0u) << "an automatic rewind is not the player's";
    // It plays on to the newest frame and leaves by itself, cutting nothing.
    for (int i = 0; i < 200 && rewind->IsRewinding(); ++i) Step();
    EXPECT_FALSE(rewind->IsRewinding());
    EXPECT_FALSE(rewind->HasJustFinished());
    EXPECT_EQ(rewind->GetHistory().GetLastFrame(), 99u);
    // The step that leaves the rewind also records, so the main recording already has its next
    // frame, 100.
    EXPECT_EQ(replay->GetLastFrame(), 100u) << "the race went on from the newest frame";
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(rewind->GetHistory().GetLastFrame(), 99u) << "nor is anything kept after it";

    // Asked for more than the history holds: its first frame.
    Modes::TearDown();
    Modes::SetUp();
    StartRecording();
    for (int i = 0; i < 40; ++i) Step();
    // Four whole intervals would lead to a frame before the recording, so the start is held at
    // frame 1.
    rewind->RequestRewindBy(100);
    HistoryShown().clear();
    Step();
    ASSERT_FALSE(HistoryShown().empty());
    EXPECT_EQ(HistoryShown().back(), 1u);
}

TEST_F(Modes, LeavingCutsTheHistoryAtAKeyFrameInTheDirectionOfTravel)
{
    struct Case {
        bool backwards;
        uint32_t showsLast; // the frame the race goes on from
        uint32_t cut;
    };
    // Both cases leave at frame 80, which lies between the key frames 76 and 101. Forwards the
    // race goes on from the next one, 101; backwards from the one before, 76.
    for (const Case c : {Case{false, 101, 101}, Case{true, 76, 76}}) {
        Modes::TearDown();
        Modes::SetUp();
        StartRecording();
        // 119 frames put key frame 101 inside the history, so the forward case has a key frame
        // ahead of it to leave at.
        for (int i = 0; i < 119; ++i) Step();
        rewind->RequestRewind();
        Step();
        if (c.backwards) {
            rewind->MoveBackward();
            Step();
            EXPECT_EQ(mode & kModeRewindBackward, uint32_t(kModeRewindBackward));
            // One frame to the far side of 80 in the direction of travel: 81 here, 79 for the
            // forward case.
            rewind->GetHistory().Seek(81);
        } else {
            rewind->GetHistory().Seek(79);
        }
        // The next step moves to 80 and leaves there.
        rewind->RequestLeave();
        HistoryShown().clear();
        Step();
        EXPECT_FALSE(rewind->IsRewinding());
        EXPECT_EQ(mode & (kModeRewindBackward | kModeRewindForward | kModeLeaveRequested), 0u);
        ASSERT_FALSE(HistoryShown().empty());
        EXPECT_EQ(HistoryShown().back(), c.showsLast) << c.backwards;
        // Cut there; the same step records the race from that frame on, in both recordings.
        EXPECT_EQ(rewind->GetHistory().GetLastFrame(), c.cut) << c.backwards;
        EXPECT_EQ(replay->GetLastFrame(), c.cut) << c.backwards;
        // The current frame is the next one to record, hence one past the last.
        EXPECT_EQ(replay->GetCurrentFrame(), c.cut + 1) << c.backwards;
    }
}

TEST_F(Modes, SwitchingDirectionMovesTwoFramesWithinTheKeyFrames)
{
    StartRecording();
    for (int i = 0; i < 119; ++i) Step();
    rewind->RequestRewind();
    Step();
    ASSERT_EQ(rewind->GetCurrentFrame(), 102u) << "from 101, one frame on";
    rewind->MoveBackward();
    // Emptied after the switch, so the list holds what the next step shows. The step goes from 102
    // to 100 and leaves the current frame at 99.
    HistoryShown().clear();
    Step();
    EXPECT_EQ(HistoryShown().back(), 100u) << "two frames back, then shown backwards";
    rewind->MoveForward();
    HistoryShown().clear();
    Step();
    EXPECT_EQ(HistoryShown().back(), 101u) << "two frames on from 99, then shown forwards";
    // Never past the newest key frame.
    rewind->GetHistory().Seek(118);
    rewind->MoveBackward();
    rewind->MoveForward();
    HistoryShown().clear();
    Step();
    EXPECT_EQ(HistoryShown().back(), 101u);
}

// Between two fixed steps the rewind shows the race between the frame just shown and the
// next one in its direction of travel, and nothing while it repositions.
TEST_F(Modes, TheRewindBlendsTowardsTheNextFrameInItsDirection)
{
    auto* history = static_cast<FrameRecordable*>(
        settings->GetController(ReplaySettings::kRewind)->m_apReplayElementProperties[0]->m_pRecordableObject);
    // Turned on for the history's recordable, whose blends list then notes both frames, the factor
    // and the direction of each blend.
    history->SetInterpolate(true);
    StartRecording();
    for (int i = 0; i < 119; ++i) Step();
    rewind->RequestRewind();
    Step();
    ASSERT_EQ(rewind->GetCurrentFrame(), 102u);
    rewind->Interpolate(0.25f);
    ASSERT_EQ(history->blends.size(), 1u);
    // Frame 101 was just shown and 102 comes next, so a factor of 0.25 lies a quarter of the way
    // from 101 to 102.
    EXPECT_EQ(history->blends[0].a, 101u);
    EXPECT_EQ(history->blends[0].b, 102u);
    EXPECT_FLOAT_EQ(history->blends[0].t, 0.25f);
    EXPECT_TRUE(history->blends[0].forward);
    rewind->MoveBackward();
    rewind->Interpolate(0.25f);
    // The count stays at 1: between the switch and its step the next frame to show is not settled,
    // so there is no pair to blend.
    EXPECT_EQ(history->blends.size(), 1u) << "a direction switch waits for its step";
    Step();
    rewind->Interpolate(0.25f);
    ASSERT_EQ(history->blends.size(), 2u);
    EXPECT_FALSE(history->blends[1].forward);
    // Backwards the frame just shown is one above the current frame, so the blend runs from the
    // higher number to the lower.
    EXPECT_EQ(history->blends[1].a, rewind->GetCurrentFrame() + 1);
    EXPECT_EQ(history->blends[1].b, rewind->GetCurrentFrame());
}

TEST_F(Modes, NothingIsKeptOfTheRaceBeforeItsStartLightsGoOut)
{
    StartRecording();
    // Five steps before the start lights and five in the count-down make ten frames for the
    // replay, while the history's last frame stays at 0.
    for (const int type : {1, 2}) {
        stateType = type;
        for (int i = 0; i < 5; ++i) Step();
        EXPECT_EQ(rewind->GetHistory().GetLastFrame(), 0u) << type;
    }
    EXPECT_EQ(replay->GetLastFrame(), 10u) << "the replay keeps the count-down";
    stateType = 3;
    Step();
    // The history begins with frame 11 and keeps the main recording's numbering, so both
    // recordings use the same number for the same moment.
    EXPECT_EQ(rewind->GetHistory().GetElement(0)->GetFirstHeldFrame(), 11u);
    EXPECT_EQ(rewind->GetHistory().GetLastFrame(), 11u);
    // Without the replay mode recording the rewind does nothing.
    mode &= ~uint32_t(kModeRecording);
    rewind->RequestRewind();
    // Called directly with the next frame number. False tells the caller to go on with its normal
    // step, although a rewind was requested.
    EXPECT_FALSE(rewind->Step(12));
    EXPECT_FALSE(rewind->IsRewinding());
}

} // namespace ReplayModeTest
