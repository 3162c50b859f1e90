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

// Supplies the voice files that a test runs on, while the sound manager and the recording device
// come from the audio fixture beneath it. A message script ties an id such as "L4" to a position
// in a pack, and the player reports that same position while it speaks, so a test can tell which
// word was said without listening to any samples.
class CodriverVoiceChain : public AudioTest::Fixture {
protected:
    // Makes one pack: a bank of count recordings, each lasting ms milliseconds, and an XML listing
    // the waves in the same order as the bank. WritePack("Notes", 3, 300) gives Notes0, Notes1 and
    // Notes2, so the ResourceIndex in a message script is the number at the end of the wave's
    // name.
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
        // The qualified name is needed because the three-argument WritePack of this class hides
        // the inherited one; without it the two-argument call would not compile.
        AudioTest::Fixture::WritePack("Sfx/Voice/UkEnglish/Male/" + name + ".xml", waves);
    }
    void WriteInstallation()
    {
        // The length of 300 ms matters to the timing checks: at 16 ms a frame a word lasts 300 /
        // 16 = 18.75 frames, and at 1 m a frame two words begun at 60 m are over near 98 m, before
        // the split note at 104 m.
        WritePack("Notes", 3, 300);
        WritePack("Split", 2, 300);
        // The Dictionary path leaves out the UkEnglish/Male folders in which WritePack puts the
        // pack; the plain path is that of this message script itself. Paths inside the XML use
        // backslashes although the files are written with forward slashes, so the lookup has to
        // treat both alike.
        WriteXml("Sfx/Voice/Notes.xml",
                 "<Message><Dictionary>Sfx\\Voice\\Notes.xml</Dictionary><MessageConfig>"
                 "<m_pauseBetweenNotes>5</m_pauseBetweenNotes><NoteEvents>"
                 "<NoteEvent id=\"L4\"><ResourceIndex>0</ResourceIndex></NoteEvent>"
                 "<NoteEvent id=\"R3\"><ResourceIndex>1</ResourceIndex></NoteEvent>"
                 "<NoteEvent id=\"Long\"><ResourceIndex>2</ResourceIndex></NoteEvent>"
                 "</NoteEvents></MessageConfig></Message>");
        // LEADING points at the second recording, so a player that merely began with the first one
        // of the pack would fail the check for 1.
        WriteXml("Sfx/Voice/Split.xml", "<Message><Dictionary>Sfx\\Voice\\Split.xml</Dictionary><MessageConfig>"
                                        "<SplitTimeEvent id=\"LEADING\"><ResourceIndex>1</ResourceIndex></SplitTimeEvent>"
                                        "</MessageConfig></Message>");
        // Start and standing-car messages are not listed, which keeps such comments out of the
        // recordings the test counts. The crash entry names no script file, and no collision is
        // reported in the test that uses this list.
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
        // The message id LEADING is chosen only when the split-time controller reports position 1,
        // so hearing it also shows that the standings reached the query.
        WriteXml("Data/SplitTimes.xml",
                 "<SplitTimeList><SplitTime><SplitTime messageGroupId=\"LEADING\"><QueryCondition "
                 "Query=\"CodriverSplitTimeController/Info/CurrentPosition\" Operand=\"1\" Comparaison=\"equals\"/>"
                 "</SplitTime></SplitTime></SplitTimeList>");
        WriteXml("Data/CodriverRallyChampionship.xml", "<CodriverRallyChampionship/>");
    }
};

// Drives 260 m through the whole chain and notes every recording that starts. Four are expected:
// two words of the call at 60 m, the split comment after 104 m and the single word at 160 m.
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
        // The car, its co-driver and the provider share this inner block, so they are gone before
        // the manager is cleared. Being declared last, the provider is destroyed first, while the
        // car it was given still exists.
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
        // The order inside the loop follows the data: the car moves, the pace-note controller sees
        // the new distance, the component passes on its notices, the provider writes requests and
        // the manager lets the player act on them. A call can thus be heard in the frame that
        // reaches its distance; the checks allow two frames more.
        for (int frame = 0; frame < 260; ++frame) {
            stage.DriveTo(float(frame)); // 1 m a frame
            moving.StageDistance = stage.play.GetStageDistance();
            codriver->GetPacenotesController()->Step(moving);
            codriver->Update();
            provider.Step(0.016f, race, {});
            manager->Update(0.016f, false);
            if (VoiceMessage* m = player->GetCurrentMessage()) {
                // A start is recognised by a playing sound that differs from the last one seen
                // playing. Because last is kept through silence, the pause between two words adds
                // no entry, and one sound object playing twice in a row would count once.
                const CXR_Sound* now = m->GetSound(m->GetCurrentSound());
                if (now && now->IsPlaying() && now != last)
                    heard.emplace_back(frame, player->GetCurrentKind(), m->GetCurrentSound());
                if (now && now->IsPlaying()) last = now;
            }
            // The device's clock moves by the same 16 ms as the provider and the manager. Without
            // this the first word would never end and the second would not follow.
            m_device.Advance(16);
        }
        // The count must hold before the entries are indexed, hence an assertion that stops the
        // test. The drive runs on to 259 m, well past the last call, so a repeated or stray word
        // also shows up here.
        ASSERT_EQ(heard.size(), 4u);
        // "L4 Long" from 60 m, one word after the other (a word lasts about 19 frames).
        EXPECT_EQ(std::get<1>(heard[0]), Kind::kPacenote);
        EXPECT_EQ(std::get<2>(heard[0]), 0);
        EXPECT_GE(std::get<0>(heard[0]), 60);
        EXPECT_LE(std::get<0>(heard[0]), 62);
        EXPECT_EQ(std::get<2>(heard[1]), 2);
        // 18 is the word length of 18.75 frames rounded down: the second word may not begin while
        // the first is still being spoken.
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

// Tests the provider alone. The manager is never updated here, so a request stays in the voice
// input until Take collects it, and each test can see exactly what one Step wrote.
class CodriverVoiceProvider : public CodriverVoiceChain {
protected:
    // Every kind of message on one pack; the thresholds of the standing car (2 s), the crash
    // (intensity 10, gap 1 s) and the wrong way (0.5 s, then 3 s).
    CodriverVoicePlayer* StartVoice()
    {
        // One pack serves all eleven messages, since these tests look at requests and not at the
        // recordings chosen.
        WritePack("Any", 2, 300);
        const char* const elements[] = {"CrashMsg",       "DamageMsg",      "PacenoteMsg",    "RallyChampionshipMsg",
                                        "RandomEventsMsg", "SplitTimeMsg",  "StageArrivalMsg", "StageFinishMsg",
                                        "StandingCarMsg",  "StartMsg",       "WrongWayMsg"};
        // Runs parallel to elements: entry k configures message k. The filled entries are 0 for
        // the crash, 8 for the standing car and 10 for the wrong way, so adding or moving an
        // element means moving its configuration as well.
        const std::string configs[] = {
            "<IntensityThreshold>10</IntensityThreshold><PauseTimeThreshold>1</PauseTimeThreshold>", "", "", "", "", "",
            "", "", "<PauseTimeThreshold>2</PauseTimeThreshold>", "",
            "<FirstPauseTimeThreshold>0.5</FirstPauseTimeThreshold><PauseTimeThreshold>3</PauseTimeThreshold>"};
        std::string list = "<Messages>";
        // The loop bound is the length of both arrays. Every message gets a script of its own,
        // Kind0.xml to Kind10.xml, because the thresholds differ.
        for (int k = 0; k < 11; ++k) {
            const std::string file = "Sfx/Voice/Kind" + std::to_string(k) + ".xml";
            WriteXml(file, "<Message><Dictionary>Sfx\\Voice\\Any.xml</Dictionary><MessageConfig>" + configs[k] +
                               "</MessageConfig></Message>");
            list += std::string("<") + elements[k] + ">Sfx\\Voice\\Kind" + std::to_string(k) + ".xml</" +
                    elements[k] + ">";
        }
        WriteXml("Sfx/Voice/Messages.xml", list + "</Messages>");
        WriteXml("sfx/AudioConfig.xml", "<AudioConfig><CodriverVoiceConfig><CodriverVoiceActive>true"
                                        "</CodriverVoiceActive><CodriverVoiceScripts>Sfx\\Voice\\Messages.xml"
                                        "</CodriverVoiceScripts></CodriverVoiceConfig></AudioConfig>");
        WriteCarScript("Sfx/Cars/Quiet.car", "NONE", "NONE");
        WriteBinding(Vehicle("A", "Sfx\\Cars\\Quiet.car"));
        m_manager = StartManager();
        m_focus = m_manager->CreateVehicleSound(4);
        m_manager->SetFocusVehicleSound(m_focus, false);
        m_manager->StartRaceSounds();
        m_manager->SetupRace("", {Id("A")}, nullptr, false, 1);
        return m_focus->GetCodriverVoicePlayer();
    }
    // The kinds with a request waiting, each then taken as the player would.
    std::vector<int> Take()
    {
        // The result is in rising order of kind, whatever the order of publishing, and the
        // expected lists in the tests are written that way. Collecting has an effect: a second
        // call without a Step between them returns an empty list.
        std::vector<int> pending;
        CodriverVoiceInput* input = m_focus->GetCodriverVoiceInput();
        for (int k = 0; k < CodriverVoiceInput::kKindCount; ++k)
            if (!input->IsHandled(k)) {
                pending.push_back(k);
                // Marking the request handled frees its kind for the next one; a pace-note request
                // left pending would hold back later calls.
                input->SetHandled(k, true);
            }
        return pending;
    }
    // Both pointers are set by StartVoice, so it has to run before Take or before a provider is
    // made.
    CXR_SoundManager* m_manager = nullptr;
    CXR_SoundComponent* m_focus = nullptr;
};

// Follows notices from the component's Publish to the requests in the voice input, under changing
// phases, pending requests, a crash gap and a finished car. Speed stays at 30 so that no
// standing-still comment gets into the lists.
TEST_F(CodriverVoiceProvider, NoticesBecomeRequestsOfTheirKindsAndTheGameModesPhaseGatesThem)
{
    CodriverVoicePlayer* player = StartVoice();
    ASSERT_NE(player, nullptr);
    for (int k = 0; k < CodriverVoiceInput::kKindCount; ++k) ASSERT_TRUE(player->HasMessage(k)) << k;
    CXR_BaseVehicle car(nullptr);
    CodriverComponent codriver;
    // The component goes into the car before the provider attaches, because the provider is given
    // only the car and the focused sound and has to reach the co-driver through them.
    car.PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotCodriver, &codriver);
    CodriverVoiceInputProvider provider(&car, m_focus);
    provider.Attach();
    EXPECT_FLOAT_EQ(provider.GetGapTimer(), 10.0f) << "the first comment may come at once";
    CodriverVoiceInput* input = m_focus->GetCodriverVoiceInput();
    CodriverVoiceInputProvider::RaceState race;
    race.ClockRunning = true;
    CodriverVoiceInputProvider::CarState fast;
    fast.Speed = 30.0f;

    // The start call is collected here, so the later lists hold nothing but what each step is
    // meant to cause.
    provider.Step(0.016f, race, fast);
    EXPECT_EQ(Take(), (std::vector<int>{Kind::kStart})) << "the start call, once";

    CodriverDamagesNotification damage;
    damage.Type = CodriverDamagesNotification::kGeneral;
    damage.Severity = CodriverDamagesNotification::kHigh;
    damage.Flag = 1;
    CodriverPacenotesNotification notes;
    notes.NoteCount = 1;
    notes.Notes[0].Id = ZUN::CObjectId("L4");
    CodriverSplitTimeNotification split;
    split.MessageGroupId = ZUN::CObjectId("LEADING");
    split.Valid = 1;
    CodriverRaceNotification rally;
    rally.MessageGroupId = ZUN::CObjectId("RALLY_LEAD");
    rally.Valid = 1;
    // Four notices of different kinds go out before a single step, which shows that one step can
    // write several kinds together.
    for (const CodriverNotification* n : std::initializer_list<const CodriverNotification*>{&damage, &notes, &split, &rally})
        codriver.Publish(*n);
    provider.Step(0.016f, race, fast);
    // The rally standing is heard only in the phases that allow it: dropped at phase -1.
    EXPECT_EQ(Take(), (std::vector<int>{Kind::kDamage, Kind::kPacenote, Kind::kSplitTime}));
    EXPECT_EQ(input->GetDamageRequest().Generic, 1);
    EXPECT_EQ(input->GetPacenoteRequest().Notes[0].Id, ZUN::CObjectId("L4"));
    EXPECT_EQ(input->GetSplitTimeRequest().Id, ZUN::CObjectId("LEADING"));

    // The phase changes between publishing and stepping: both notices are sent in phase 3, yet the
    // step taken in phase 7 writes neither.
    provider.SetPhase(3);
    codriver.Publish(rally);
    codriver.Publish(split);
    provider.SetPhase(7);
    provider.Step(0.016f, race, fast);
    EXPECT_EQ(Take(), std::vector<int>{}) << "phase 7 silences both";
    // Back in phase 3 only the newly published rally notice appears. The split notice from before
    // does not return, so a silenced notice is dropped and not kept for a later phase.
    provider.SetPhase(3);
    codriver.Publish(rally);
    provider.Step(0.016f, race, fast);
    EXPECT_EQ(Take(), (std::vector<int>{Kind::kRallyChampionship}));
    EXPECT_EQ(input->GetRallyChampionshipRequest().Id, ZUN::CObjectId("RALLY_LEAD"));

    // A pace-note call waits for a request of its kind to be taken, then the newest is written.
    codriver.Publish(notes);
    // This first call is written but deliberately not taken, so that the next one meets a pending
    // request.
    provider.Step(0.016f, race, fast);
    notes.Notes[0].Id = ZUN::CObjectId("R3");
    codriver.Publish(notes);
    provider.Step(0.016f, race, fast);
    EXPECT_EQ(input->GetPacenoteRequest().Notes[0].Id, ZUN::CObjectId("L4")) << "not overwritten while pending";
    EXPECT_EQ(Take(), (std::vector<int>{Kind::kPacenote}));
    // Nothing is published before this step: the R3 call has been waiting in the provider and is
    // written now that its kind is free.
    provider.Step(0.016f, race, fast);
    EXPECT_EQ(Take(), (std::vector<int>{Kind::kPacenote}));
    EXPECT_EQ(input->GetPacenoteRequest().Notes[0].Id, ZUN::CObjectId("R3"));

    // A crash comment's gap holds back other comments, never the calls: those passed within
    // it are written, and two passed while the first still waits are written together.
    provider.OnCollision(50.0f);
    // An intensity of 50 is far above the threshold of 10, so one collision is enough for a
    // comment, and that comment starts the gap tested next.
    provider.Step(0.016f, race, fast);
    EXPECT_EQ(Take(), (std::vector<int>{Kind::kCrash}));
    notes.Notes[0].Id = ZUN::CObjectId("LONG");
    codriver.Publish(notes);
    notes.Notes[0].Id = ZUN::CObjectId("CAUTION");
    codriver.Publish(notes);
    provider.Step(0.016f, race, fast);
    EXPECT_LT(provider.GetGapTimer(), 1.0f) << "still within the gap";
    EXPECT_EQ(Take(), (std::vector<int>{Kind::kPacenote}));
    ASSERT_EQ(input->GetPacenoteRequest().NoteCount, 2);
    EXPECT_EQ(input->GetPacenoteRequest().Notes[0].Id, ZUN::CObjectId("LONG"));
    EXPECT_EQ(input->GetPacenoteRequest().Notes[1].Id, ZUN::CObjectId("CAUTION"));

    // No pace notes once the car finished.
    notes.Notes[0].Id = ZUN::CObjectId("R3");
    codriver.Publish(notes);
    // The flag is set after publishing, so a call already waiting when the car finishes is held
    // back too.
    race.VehicleFinished = true;
    provider.Step(0.016f, race, fast);
    EXPECT_EQ(Take(), std::vector<int>{});
    m_manager->ClearAll();
}

// Checks the comments that depend on elapsed time, in steps of 0.1 s so that limits in seconds can
// be counted as steps. No co-driver component is put into the car; these comments arise from the
// collisions, race state and car state handed to the provider.
TEST_F(CodriverVoiceProvider, CrashesStandingStillAndTheWrongWayAreTimed)
{
    StartVoice();
    CXR_BaseVehicle car(nullptr);
    CodriverVoiceInputProvider provider(&car, m_focus);
    provider.Attach();
    CodriverVoiceInputProvider::RaceState race;
    race.ClockRunning = true;
    CodriverVoiceInputProvider::CarState still;
    provider.Step(0.1f, race, still);
    EXPECT_EQ(Take(), (std::vector<int>{Kind::kStart}));

    // Neither collision reaches the threshold of 10 by itself; only the sum 4 + 7 = 11 does, so
    // intensities must add up between steps.
    provider.OnCollision(4.0f);
    provider.OnCollision(7.0f);
    provider.Step(0.1f, race, still);
    EXPECT_EQ(Take(), (std::vector<int>{Kind::kCrash})) << "11 reaches the intensity 10";
    EXPECT_EQ(m_focus->GetCodriverVoiceInput()->GetCrashRequest().Id, ZUN::CObjectId("GenericCrash"));
    // Within a second of a comment nothing else is said; the standing-still timer waits too.
    int standing = -1;
    // The expected step is 28: ten steps of gap, then 18 steps for the 2 - 0.2 = 1.8 s still to
    // stand. One step either way covers the rounding of 0.1.
    for (int step = 1; step <= 40 && standing < 0; ++step) {
        provider.OnCollision(20.0f);
        provider.Step(0.1f, race, still);
        for (int k : Take()) {
            EXPECT_NE(k, Kind::kCrash) << "collisions inside the gap are forgotten";
            if (k == Kind::kStandingCar) standing = step;
        }
        // Intensities add up, so once the first 20 is forgotten inside the gap, this -20 leaves
        // later steps a total of 20 - 20 = 0. Were the first 20 kept, the total would still be 20
        // when the gap ends, and a crash would be reported.
        provider.OnCollision(-20.0f);
    }
    // One second of gap, then the rest of two seconds standing still (0.2 s of it ran
    // before the crash).
    EXPECT_GE(standing, 27);
    EXPECT_LE(standing, 29);

    CodriverVoiceInputProvider::CarState wrong;
    // A moving car keeps the standing-still comment out of this part.
    wrong.Speed = 10.0f;
    wrong.WrongWayCounter = 4;
    std::vector<int> warnings;
    // 70 steps are 7 s, room for warnings near 0.5, 3.5 and 6.5 s, that is steps 5, 35 and 65, and
    // for no fourth.
    for (int step = 1; step <= 70; ++step) {
        provider.Step(0.1f, race, wrong);
        for (int k : Take())
            if (k == Kind::kWrongWay) warnings.push_back(step);
    }
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NEAR(warnings[0], 5, 1) << "first after 0.5 s";
    EXPECT_NEAR(warnings[1] - warnings[0], 30, 1) << "then every 3 s";
    // A single step at 3 ends the wrong-way state. The last warning is then barely half a second
    // old, so under the 3 s pause the eight steps that follow would stay silent; only a restarted
    // first delay of 0.5 s gives a warning within them.
    wrong.WrongWayCounter = 3;
    provider.Step(0.1f, race, wrong);
    wrong.WrongWayCounter = 4;
    warnings.clear();
    for (int step = 1; step <= 8; ++step) {
        provider.Step(0.1f, race, wrong);
        for (int k : Take())
            if (k == Kind::kWrongWay) warnings.push_back(step);
    }
    EXPECT_EQ(warnings.size(), 1u) << "turned round and back: the first delay again";
    m_manager->ClearAll();
}

} // namespace

