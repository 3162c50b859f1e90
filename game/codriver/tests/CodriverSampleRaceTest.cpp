// The co-driver in the race as the game ships it: the sample car, its chassis a body of a
// Bullet world, driven along the test stage by the race's own steps; the race readies the car's
// co-driver with the stage's pace-note file and steps it after each physics step, and the
// focused car's voice player says the calls on the sound library's recording device, with
// the installation's message list and voice packs.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "game/audio/CodriverVoicePlayer.h"
#include "game/audio/VoiceMessage.h"
#include "game/audio/tests/AudioTestSupport.h"
#include "game/codriver/CodriverComponent.h"
#include "game/codriver/CodriverPacenotesController.h"
#include "game/codriver/CodriverVoiceInputProvider.h"
#include "game/race/tests/ReplayRaceSupport.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/SplineInfo.h"
#include "libs/gamelib/CurrentRacePointer.h"
#include "libs/gamelib/PlayComponent.h"

namespace {

using Kind = CodriverVoiceInput::EKind;

constexpr const char* kStagePacenotes = "Data\\Tracks\\TestStage\\TestStagePacenotes.xml";

// The test stage's line: straight ahead of the car from where it starts, a sample every 2 m,
// a split line every 100 m; the car's play component follows it.
struct StageAhead {
    StageAhead(const ZUN::GVector3& start, float length = 700.0f)
    {
        const int n = int(length / 2.0f) + 1;
        std::vector<CXR_SplineInfo> samples(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            samples[size_t(i)].m_vPosition = {start.x, start.y, start.z + 2.0f * float(i)};
            samples[size_t(i)].m_fDistanceToEnd = length - 2.0f * float(i);
            samples[size_t(i)].m_fLeftWidth = samples[size_t(i)].m_fRightWidth = 30.0f;
            samples[size_t(i)].m_ucSector = uint8_t(2.0f * float(i) / 100.0f);
        }
        spline.Assign(samples.data(), n, length, false);
        play.Init(&spline, nullptr, 1, start, nullptr);
        play.ResetAll(length, 0, 0);
        play.BindSplines(start);
    }
    CXR_SampledSpline spline;
    CXR_PlayComponent play;
};

class CodriverSampleRace : public AudioTest::Fixture {
protected:
    // The installation's sound folder and the co-driver's files in the test's own folder, the
    // voice's wave banks as the installation's build made them.
    void InstallVoice()
    {
        namespace fs = std::filesystem;
        const fs::path sample(QEL_SAMPLE_FILES);
        fs::copy(sample / "Sfx", m_root / "Sfx", fs::copy_options::recursive);
        for (const char* rel : {"Data/Tracks/TestStage/TestStagePacenotes.xml", "Data/SplitTimes.xml",
                                "Data/CodriverRallyChampionship.xml"}) {
            fs::create_directories((m_root / rel).parent_path());
            fs::copy_file(sample / rel, m_root / rel);
        }
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(m_root / "Sfx" / "Voice")) {
            const std::string list = e.path().string();
            if (list.size() < 8 || list.compare(list.size() - 8, 8, ".xwb.txt") != 0) continue;
            const fs::path bank = fs::path(list.substr(0, list.size() - 4));
            const fs::path built = fs::path(QEL_SAMPLE_STAGE) / fs::relative(bank, m_root);
            ASSERT_TRUE(fs::exists(built)) << built;
            fs::copy_file(built, bank);
        }
    }
};

TEST_F(CodriverSampleRace, TheSampleCarsCodriverCallsTheTestStagesNotesAsTheChassisReachesThem)
{
    ReplayRaceTest::SampleRaceSetup race;
    std::string why;
    ASSERT_TRUE(race.Open(1, why)) << why;
    CurrentRace = race.race;
    CXR_BaseVehicle* car = race.race->GetVehicleManager()->GetVehicle(0);
    CXR_PhysicsComponent* chassis = race.Car(0);
    ASSERT_NE(chassis, nullptr);
    // From here the installation is the test's own copy, with its voice's banks built.
    InstallVoice();
    ASSERT_TRUE(ZUN::SetInstallRoot(m_root.c_str()));

    // The focused car's voice from the installation's sound configuration.
    CXR_SoundManager* manager = StartManager();
    ASSERT_TRUE(manager->IsCodriverVoiceActive());
    CXR_SoundComponent* focus = manager->CreateVehicleSound(4);
    manager->SetFocusVehicleSound(focus, false);
    manager->StartRaceSounds();
    manager->SetupRace("", {Id("TestCar")}, nullptr, false, 1);
    CodriverVoicePlayer* player = focus->GetCodriverVoicePlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->HasMessage(Kind::kPacenote));
    manager->SetRaceActive(true);

    StageAhead stage(chassis->m_oReference.m_vPos);
    CodriverComponent codriver;
    {
        car->SetPlayComponent(&stage.play);
        codriver.Owner = car;
        car->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotCodriver, &codriver);
        // What the race's start does once its cars stand on the grid.
        race.race->GetVehicleManager()->PrepareCodrivers(kStagePacenotes);
        ASSERT_NE(codriver.GetPacenotesController(), nullptr);
        const auto& notes = codriver.GetPacenotesController()->GetAudioNotes();
        ASSERT_EQ(notes.Count(), 4u) << "the stage's file was read";

        CodriverVoiceInputProvider provider(car, focus);
        provider.Attach();
        const float dt = GetRaceCycleLength();
        ASSERT_GT(dt, 0.0f);
        // (stage distance, recording) for each pace-note recording as it starts.
        std::vector<std::tuple<float, int>> heard;
        std::vector<int> called; // the call points in the order the co-driver reached them
        int lastCalled = -1;
        const CXR_Sound* last = nullptr;
        for (int step = 0; step < 2400 && stage.play.GetStageDistance() < 200.0f; ++step) {
            stage.play.UpdateTrackProgress(chassis->m_oReference.m_vPos, dt); // the play rules' tracking
            race.Step();
            const int now = codriver.GetPacenotesController()->GetLastCalled();
            if (now != lastCalled) called.push_back(lastCalled = now);
            provider.Update(dt);
            manager->Update(dt, false);
            if (VoiceMessage* m = player->GetCurrentMessage()) {
                const CXR_Sound* sound = m->GetSound(m->GetCurrentSound());
                if (sound && sound->IsPlaying() && sound != last && player->GetCurrentKind() == Kind::kPacenote)
                    heard.emplace_back(stage.play.GetStageDistance(), m->GetCurrentSound());
                if (sound && sound->IsPlaying()) last = sound;
            }
            m_device.Advance(uint32_t(std::lround(dt * 1000.0f)));
        }
        EXPECT_GE(stage.play.GetStageDistance(), 200.0f) << "the car drove the stage";
        EXPECT_EQ(called, (std::vector<int>{0, 1, 2, 3})) << "every call point once, in stage order";
        // "L4 Long" from 15 m, "R3 Caution" from 112 m, "Over Finish" from 160 m (the sample's
        // recordings 0, 2, 1, 3, 5, 4); the split point says nothing of the kind.
        ASSERT_EQ(heard.size(), 6u);
        const int recordings[] = {0, 2, 1, 3, 5, 4};
        const float from[] = {15.0f, 15.0f, 112.0f, 112.0f, 160.0f, 160.0f};
        for (size_t i = 0; i < heard.size(); ++i) {
            EXPECT_EQ(std::get<1>(heard[i]), recordings[i]) << i;
            EXPECT_GE(std::get<0>(heard[i]), from[i]) << i;
        }
        EXPECT_LT(std::get<0>(heard[0]), 25.0f) << "the first call as the car reaches it, ahead of its corner at 30 m";
        EXPECT_LT(std::get<0>(heard[2]), 127.0f) << "ahead of the corner at 130 m";

        car->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotCodriver, nullptr);
        car->SetPlayComponent(nullptr);
    }
    manager->ClearAll();
    CurrentRace = nullptr;
}

} // namespace
