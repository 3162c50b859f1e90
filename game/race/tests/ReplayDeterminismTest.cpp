// Replay and rewind of the sample car's race (aids on, analogue input by race step, the
// chassis a body of the Bullet world): the frames shown by forward and backward play and by
// seeks, run again from key frames, and the race driven on after a rewind are the race as
// first driven, to the bit.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/race/replay/ReplayController.h"
#include "game/race/replay/ReplayModeBits.h"
#include "game/race/replay/ReplayModeLogic.h"
#include "game/race/replay/ReplaySettings.h"
#include "game/race/replay/RewindModeLogic.h"
#include "game/race/tests/ReplayRaceSupport.h"
#include "cmake/TestTempFolder.h"
#include "platform/engine/FilePaths.h"

namespace ReplayDeterminismTest {

using namespace Replay;
using ReplayRaceTest::SampleRaceSetup;

// The recording step controller's order within one fixed step: the rewind mode first, then
// the cut of the main recording after a rewind, then the replay mode; the race steps unless
// one of them played a frame instead. Modes from the installation's replay settings.
struct Recorder {
    bool Open(SampleRaceSetup& s, std::string& why)
    {
        setup = &s;
        settings = ReplaySettings::Load(kReplaySettingsFile, why);
        if (!settings) return false;
        replay = ReplayModeLogic::Create(s.race, &mode, *settings, why);
        rewind = replay ? RewindModeLogic::Create(s.race, &mode, *settings, why) : nullptr;
        if (!rewind) return false;
        // Armed, then started when the race starts.
        replay->StartRecording();
        rewind->AdoptReplayBuffers(*replay);
        replay->StartRecording();
        rewind->Reset();
        return true;
    }
    ~Recorder()
    {
        // The modes go before the settings that own their recordables.
        rewind.reset();
        replay.reset();
        MemDeleteObject(settings);
    }
    // One fixed step. While recording, the race's hash before each race step is kept by its
    // step count; while playing, each frame shown (step count and hash) is listed.
    void Step()
    {
        setup->race->FixedStep();
        if (rewind->Step(replay->GetCurrentFrame())) {
            Shown();
            return;
        }
        if (rewind->HasJustFinished()) {
            replay->TruncateRecording(rewind->GetCurrentFrame() - 1);
            rewind->ClearJustFinished();
        }
        const bool recording = replay->IsRecording();
        if (replay->Step()) {
            Shown();
            return;
        }
        if (recording) driven[setup->race->GetStepCount()] = setup->Hash();
        else Shown();
        setup->race->RunScheduledUpdates();
    }
    void Shown() { shown.emplace_back(setup->race->GetStepCount(), setup->Hash()); }
    // The frames shown since the last call that are not the race as driven.
    std::vector<int> Mismatches()
    {
        std::vector<int> wrong;
        for (auto& [step, hash] : shown)
            if (!driven.count(step) || driven[step] != hash) wrong.push_back(step);
        return wrong;
    }

    SampleRaceSetup* setup = nullptr;
    uint32_t mode = 0;
    ReplaySettings* settings = nullptr;
    std::unique_ptr<ReplayModeLogic> replay;
    std::unique_ptr<RewindModeLogic> rewind;
    std::map<int, uint64_t> driven;
    std::vector<std::pair<int, uint64_t>> shown;
};

// The sample race driven and recorded for 160 steps (6.4 s).
struct RecordedRace : ::testing::Test {
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(s.Open(1, why)) << why;
        ASSERT_TRUE(r.Open(s, why)) << why;
        for (int i = 0; i < 160; ++i) r.Step();
        ASSERT_EQ(r.replay->GetLastFrame(), 160u);
        ASSERT_GT(s.Car(0)->m_sData.fDistance, 40.0f) << "the car drove";
        // The race's state at frame f is the one before its step f: step count f - 1.
        ASSERT_EQ(r.driven.size(), 160u);
    }
    void StartPlayback()
    {
        r.replay->AdoptRewindBuffers(*r.rewind);
        r.replay->StartPlayback();
        r.replay->StartPlayback();
        ASSERT_TRUE(r.replay->IsPlayingForward());
    }
    SampleRaceSetup s;
    Recorder r;
};

TEST_F(RecordedRace, ForwardAndBackwardPlayShowEachFrameAsDriven)
{
    StartPlayback();
    r.replay->Seek(120);
    // The key frame before 120, and the stretch before it run again from its own key frame.
    EXPECT_EQ(r.replay->GetMain().GetCurrentFrame(), 101u);
    EXPECT_EQ(r.replay->GetBackwardB().GetFirstFrame(), 76u);
    EXPECT_EQ(r.replay->GetBackwardB().GetLastFrame(), 101u);
    for (int i = 0; i < 200 && r.replay->GetMain().GetCurrentFrame() < 122; ++i) r.Step();
    ASSERT_EQ(r.replay->GetMain().GetCurrentFrame(), 122u);
    ASSERT_EQ(r.shown.size(), 21u) << "frames 101 to 121 played forwards";
    EXPECT_EQ(r.shown.front().first, 100);
    EXPECT_EQ(r.shown.back().first, 120);
    EXPECT_EQ(r.Mismatches(), std::vector<int>());

    r.shown.clear();
    r.replay->PlayBackward();
    ASSERT_TRUE(r.replay->IsPlayingBackward());
    for (int i = 0; i < 200 && (r.shown.empty() || r.shown.back().first > 30); ++i) r.Step();
    ASSERT_FALSE(r.shown.empty());
    EXPECT_EQ(r.shown.front().first, 119) << "backward play starts two frames back, at frame 120";
    EXPECT_EQ(r.shown.back().first, 30);
    for (size_t k = 1; k < r.shown.size(); ++k)
        EXPECT_EQ(r.shown[k].first, r.shown[k - 1].first - 1) << "each frame once, in reverse";
    EXPECT_EQ(r.Mismatches(), std::vector<int>()) << "three stretches run again from key frames 76, 51 and 26";
    EXPECT_TRUE(r.replay->CanContinueBackward());
}

TEST_F(RecordedRace, ASeekOfAPausedRaceShowsTheFrameAsDriven)
{
    StartPlayback();
    s.race->SetPaused(true, 1);
    for (uint32_t frame : {60u, 140u, 26u, 1u}) {
        r.shown.clear();
        r.replay->Seek(frame);
        EXPECT_TRUE(s.race->IsPaused());
        const uint32_t key = 25 * ((frame - 1) / 25) + 1;
        r.Shown();
        EXPECT_EQ(r.shown.back().first, int(key) - 1) << "the seek to " << frame << " shows its key frame";
        EXPECT_EQ(r.Mismatches(), std::vector<int>()) << frame;
        // The stretch before the key frame was run again: each of its frames as driven.
        const ReplayController& b = r.replay->GetBackwardB();
        EXPECT_EQ(b.GetFirstFrame(), frame > 26 ? key - 25 : 1u) << frame;
        EXPECT_EQ(b.GetLastFrame(), key) << frame;
    }
}

TEST_F(RecordedRace, AfterARewindTheRaceDrivesOnAsFirstDriven)
{
    // On to 7 s, then the player rewinds 3 s and drives on.
    const std::map<int, uint64_t> first = [&] {
        for (int i = 0; i < 15; ++i) r.Step();
        return r.driven;
    }();
    ASSERT_EQ(s.race->GetStepCount(), 175);
    r.rewind->RequestRewind();
    r.Step();
    ASSERT_TRUE(r.rewind->IsRewinding());
    EXPECT_EQ(r.rewind->GetCurrentFrame(), 152u) << "from key frame 151, one frame played";
    r.rewind->MoveBackward();
    for (int i = 0; i < 100 && r.rewind->GetCurrentFrame() > 101; ++i) r.Step();
    EXPECT_EQ(r.shown.size(), 50u) << "frames 152 down to 103";
    EXPECT_EQ(r.Mismatches(), std::vector<int>()) << "every frame the rewind showed";
    r.rewind->RequestLeave();
    const uint32_t mainBefore = r.replay->GetLastFrame();
    r.driven.clear();
    r.Step();
    // The leave steps back to key frame 101 and cuts the history there; the same step the
    // main recording is cut there too and both record the race from frame 101 on.
    ASSERT_FALSE(r.rewind->IsRewinding());
    EXPECT_FALSE(r.rewind->HasJustFinished()) << "the cut of the main recording followed at once";
    EXPECT_EQ(r.rewind->GetRewindCount(), 1u);
    EXPECT_EQ(r.rewind->GetHistory().GetLastFrame(), 101u);
    EXPECT_EQ(r.replay->GetLastFrame(), 101u);
    EXPECT_LT(r.replay->GetLastFrame(), mainBefore);
    ASSERT_EQ(r.driven.size(), 1u);
    EXPECT_EQ(r.driven.begin()->first, 100) << "3 s back";

    while (s.race->GetStepCount() < 150) r.Step();
    ASSERT_TRUE(first.count(150));
    EXPECT_EQ(s.Hash(), first.at(150)) << "at 6 s the race is the first run's";
    for (auto& [step, hash] : r.driven) EXPECT_EQ(hash, first.at(step)) << "step " << step;
}

// A replay saved, then loaded into a fresh recording of the same race, plays the race as
// first driven; a file of another game changes nothing.
TEST_F(RecordedRace, ASavedReplayLoadedAgainPlaysTheRaceAsDriven)
{
    ASSERT_TRUE(ZUN::SetSaveRoot(QelTest::TempFolder().c_str()));
    ASSERT_EQ(r.replay->SaveReplay("race.rpl"), 0) << r.replay->GetLastError();
    // The recording is forgotten: a new one is armed, and the file is read back.
    r.replay->StartRecording();
    ASSERT_EQ(r.replay->GetLastFrame(), 0u);
    ASSERT_EQ(r.replay->LoadReplay("race.rpl"), 0) << r.replay->GetLastError();
    EXPECT_EQ(r.replay->GetLastFrame(), 160u);
    StartPlayback();
    r.replay->Seek(60);
    for (int i = 0; i < 30; ++i) r.Step();
    r.replay->PlayBackward();
    for (int i = 0; i < 40; ++i) r.Step();
    EXPECT_EQ(r.shown.size(), 70u);
    EXPECT_EQ(r.Mismatches(), std::vector<int>());

    EXPECT_EQ(r.replay->LoadReplay("missing.rpl"), ReplayController::kNotOpen);
    EXPECT_NE(r.replay->GetLastError().find("missing.rpl"), std::string::npos) << r.replay->GetLastError();
    EXPECT_EQ(r.replay->GetLastFrame(), 160u);
}

} // namespace ReplayDeterminismTest
