// The co-driver speaking in the configuration the game ships: a car following a stage with
// pace notes and split points, its co-driver component calling them as the car reaches
// them, the race-side provider writing the requests and the focused car's voice player
// saying them through the sound library's recording device.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "CodriverTestSupport.h"
#include "game/audio/CodriverVoiceInput.h"
#include "game/audio/CodriverVoicePlayer.h"
#include "game/audio/VoiceMessage.h"
#include "game/audio/tests/AudioTestSupport.h"
#include "game/codriver/CodriverComponent.h"
#include "game/codriver/CodriverPacenotesController.h"
#include "game/codriver/CodriverVoiceInputProvider.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/RaceStandings.h"

namespace {

using SoundTest::Entry;
using Kind = CodriverVoiceInput::EKind;

class CodriverVoiceChain : public AudioTest::Fixture {
protected:
    void WritePack(const std::string& name, int count, uint32_t ms)
    {
        std::vector<ZUN::WaveBankFile::SourceEntry> entries;
        std::string waves;
        for (int i = 0; i < count; ++i) {
            const std::string wave = name + std::to_string(i);
            entries.push_back(Entry(wave, 22050, ms));
            waves += Wave(wave, wave + ".wav", 5, false);
        }
        WriteBank("Sfx/Voice/UkEnglish/Male/" + name + ".xwb", entries);
        AudioTest::Fixture::WritePack("Sfx/Voice/UkEnglish/Male/" + name + ".xml", waves);
    }
    void WriteInstallation()
    {
        WritePack("Notes", 3, 300);
        WritePack("Split", 2, 300);
        WriteXml("Sfx/Voice/Notes.xml",
                 "<Message><Dictionary>Sfx\\Voice\\Notes.xml</Dictionary><MessageConfig>"
                 "<m_pauseBetweenNotes>5</m_pauseBetweenNotes><NoteEvents>"
                 "<NoteEvent id=\"L4\"><ResourceIndex>0</ResourceIndex></NoteEvent>"
                 "<NoteEvent id=\"R3\"><ResourceIndex>1</ResourceIndex></NoteEvent>"
                 "<NoteEvent id=\"Long\"><ResourceIndex>2</ResourceIndex></NoteEvent>"
                 "</NoteEvents></MessageConfig></Message>");
        WriteXml("Sfx/Voice/Split.xml", "<Message><Dictionary>Sfx\\Voice\\Split.xml</Dictionary><MessageConfig>"
                                        "<SplitTimeEvent id=\"LEADING\"><ResourceIndex>1</ResourceIndex></SplitTimeEvent>"
                                        "</MessageConfig></Message>");
        WriteXml("Sfx/Voice/Messages.xml", "<Messages><PacenoteMsg priority=\"8\">Sfx\\Voice\\Notes.xml</PacenoteMsg>"
                                           "<SplitTimeMsg priority=\"9\">Sfx\\Voice\\Split.xml</SplitTimeMsg>"
                                           "<CrashMsg>unused</CrashMsg></Messages>");
        WriteXml("sfx/AudioConfig.xml", "<AudioConfig><CodriverVoiceConfig><CodriverVoiceActive>true"
                                        "</CodriverVoiceActive><CodriverVoiceScripts>Sfx\\Voice\\Messages.xml"
                                        "</CodriverVoiceScripts></CodriverVoiceConfig></AudioConfig>");
        WriteCarScript("Sfx/Cars/Quiet.car", "NONE", "NONE");
        WriteBinding(Vehicle("A", "Sfx\\Cars\\Quiet.car"));
        // Split lines every 100 m; "TIME" just past the first.
        WriteXml("Tracks/Stage/Pacenotes.xml",
                 "<Stage><PacenotesList>"
                 "<Pacenotes distance=\"60\"><Note type=\"L4\"/><Note type=\"Long\"/></Pacenotes>"
                 "<Pacenotes distance=\"104\"><Note type=\"TIME\"/></Pacenotes>"
                 "<Pacenotes distance=\"160\"><Note type=\"R3\"/></Pacenotes>"
                 "</PacenotesList><CurveFlagList><Flag type=\"L4\" distance=\"60\"/></CurveFlagList></Stage>");
        WriteXml("Data/SplitTimes.xml",
                 "<SplitTimeList><SplitTime><SplitTime messageGroupId=\"LEADING\"><QueryCondition "
                 "Query=\"CodriverSplitTimeController/Info/CurrentPosition\" Operand=\"1\" Comparaison=\"equals\"/>"
                 "</SplitTime></SplitTime></SplitTimeList>");
        WriteXml("Data/CodriverRallyChampionship.xml", "<CodriverRallyChampionship/>");
    }
};

TEST_F(CodriverVoiceChain, TheCarsCodriverIsHeardAsTheCarReachesEachCallPoint)
{
    WriteInstallation();
    CXR_SoundManager* manager = StartManager();
    ASSERT_TRUE(manager->IsCodriverVoiceActive());
    CXR_SoundComponent* focus = manager->CreateVehicleSound(4);
    manager->SetFocusVehicleSound(focus, false);
    manager->StartRaceSounds();
    manager->SetupRace("", {Id("A")}, nullptr, false, 1);
    CodriverVoicePlayer* player = focus->GetCodriverVoicePlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->HasMessage(Kind::kPacenote));
    ASSERT_TRUE(player->HasMessage(Kind::kSplitTime));
    manager->SetRaceActive(true);

    RaceStandings standings; // the player leads at the first split
    standings.Entries.resize(2);
    standings.Entries[0].SplitTimes[0] = 30.0f;
    standings.Entries[1].SplitTimes[0] = 31.0f;

    CodriverTest::StraightStage stage;
    {
        CXR_BaseVehicle car(nullptr);
        car.SetPlayComponent(&stage.play);
        CodriverComponent component;
        CodriverComponent* codriver = &component;
        codriver->Owner = &car;
        car.PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotCodriver, codriver);
        codriver->SetPacenoteFile("Tracks\\Stage\\Pacenotes.xml");
        codriver->Prepare();
        codriver->ResetControllers();
        CodriverVoiceInputProvider provider(&car, focus);
        provider.Attach();

        CodriverVoiceInputProvider::RaceState race;
        race.ClockRunning = true;
        CodriverPacenotesController::CarState moving;
        moving.PhysicsActive = true;
        moving.Speed = 25.0f;
        // (frame, kind, recording) each time a new recording starts.
        std::vector<std::tuple<int, int, int>> heard;
        const CXR_Sound* last = nullptr;
        for (int frame = 0; frame < 260; ++frame) {
            stage.DriveTo(float(frame)); // 1 m a frame
            moving.StageDistance = stage.play.GetStageDistance();
            codriver->GetPacenotesController()->Step(moving);
            codriver->Update();
            provider.Step(0.016f, race, {});
            manager->Update(0.016f, false);
            if (VoiceMessage* m = player->GetCurrentMessage()) {
                const CXR_Sound* now = m->GetSound(m->GetCurrentSound());
                if (now && now->IsPlaying() && now != last)
                    heard.emplace_back(frame, player->GetCurrentKind(), m->GetCurrentSound());
                if (now && now->IsPlaying()) last = now;
            }
            m_device.Advance(16);
        }
        ASSERT_EQ(heard.size(), 4u);
        // "L4 Long" from 60 m, one word after the other (a word lasts about 19 frames).
        EXPECT_EQ(std::get<1>(heard[0]), Kind::kPacenote);
        EXPECT_EQ(std::get<2>(heard[0]), 0);
        EXPECT_GE(std::get<0>(heard[0]), 60);
        EXPECT_LE(std::get<0>(heard[0]), 62);
        EXPECT_EQ(std::get<2>(heard[1]), 2);
        EXPECT_GE(std::get<0>(heard[1]) - std::get<0>(heard[0]), 18);
        // The split at 104: the leader hears "LEADING" once the call before has ended.
        EXPECT_EQ(std::get<1>(heard[2]), Kind::kSplitTime);
        EXPECT_EQ(std::get<2>(heard[2]), 1);
        EXPECT_GE(std::get<0>(heard[2]), 104);
        // "R3" at 160.
        EXPECT_EQ(std::get<1>(heard[3]), Kind::kPacenote);
        EXPECT_EQ(std::get<2>(heard[3]), 1);
        EXPECT_GE(std::get<0>(heard[3]), 160);
        EXPECT_LE(std::get<0>(heard[3]), 162);
    }
    manager->ClearAll();
}

} // namespace
