// The co-driver's voice: the request record, the message list and the messages it makes
// (library under the language and voice folders, the view's gain), the queue by priority,
// messages cutting in, and the focused car's component driving the player.
#include "game/audio/CodriverVoicePlayer.h"

#include "game/audio/CodriverVoiceInput.h"
#include "game/audio/StandingCarVoiceMessage.h"
#include "game/audio/StartVoiceMessage.h"
#include "game/audio/VoiceMessage.h"
#include "game/audio/WrongWayVoiceMessage.h"
#include "game/audio/tests/AudioTestSupport.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/SoundLib.h"

using SoundTest::Entry;

namespace {

class CodriverVoiceTest : public AudioTest::Fixture {
protected:
    // A voice pack of `count` recordings of `ms` each, under the language and voice folders.
    void WriteVoicePack(const std::string& name, int count, uint32_t ms = 1000,
                        const std::string& folders = "UkEnglish/Male/")
    {
        std::vector<ZUN::WaveBankFile::SourceEntry> entries;
        std::string waves;
        for (int i = 0; i < count; ++i) {
            const std::string wave = name + std::to_string(i);
            entries.push_back(Entry(wave, 22050, ms));
            waves += Wave(wave, wave + ".wav", 5, false);
        }
        WriteBank("Sfx/Voice/" + folders + name + ".xwb", entries);
        WritePack("Sfx/Voice/" + folders + name + ".xml", waves);
    }
    // A message configuration naming the pack `name`, with extra elements.
    void WriteMessageConfig(const std::string& file, const std::string& name, const std::string& extra = "")
    {
        WriteXml("Sfx/Voice/" + file, "<Message><Dictionary>Sfx\\Voice\\" + name + ".xml</Dictionary>" + extra +
                                          "</Message>");
    }
    // The standing-car, start and wrong-way messages with their packs, and a list naming them.
    void WriteVoice(const std::string& listBody)
    {
        WriteVoicePack("Standing", 2);
        WriteVoicePack("Start", 3);
        WriteVoicePack("WrongWay", 1, 500);
        WriteMessageConfig("StandingCar.xml", "Standing",
                           "<MessageConfig><PauseTimeThreshold>8.5</PauseTimeThreshold></MessageConfig>");
        WriteMessageConfig("Start.xml", "Start",
                           "<MessageAttenuator>0.5</MessageAttenuator>"
                           "<RaceLimiterAttenuators><ViewOutside>0.9</ViewOutside><ViewOutsideFar>0.6</ViewOutsideFar>"
                           "<ViewCockpit>0.8</ViewCockpit><Other>0.1</Other></RaceLimiterAttenuators>"
                           "<ReplayLimiterAttenuators><ViewOutsideFar>0.3</ViewOutsideFar></ReplayLimiterAttenuators>");
        WriteMessageConfig("WrongWay.xml", "WrongWay",
                           "<MessageConfig><FirstPauseTimeThreshold>2</FirstPauseTimeThreshold>"
                           "<PauseTimeThreshold>6</PauseTimeThreshold></MessageConfig>");
        WriteXml("Sfx/Voice/Messages.xml", "<Messages>" + listBody + "</Messages>");
    }
    static std::string Standard(int standingPriority = 5, int startPriority = 7, int wrongWayImmediately = 0)
    {
        return "<StandingCarMsg priority=\"" + std::to_string(standingPriority) +
               "\">Sfx\\Voice\\StandingCar.xml</StandingCarMsg>"
               "<startmsg priority=\"" + std::to_string(startPriority) + "\">Sfx\\Voice\\Start.xml</startmsg>"
               "<WrongWayMsg priority=\"1\" play_immediately=\"" + std::to_string(wrongWayImmediately) +
               "\">Sfx\\Voice\\WrongWay.xml</WrongWayMsg>"
               "<CrashMsg priority=\"9\">Sfx\\Voice\\Crash.xml</CrashMsg>"
               "<DamageMsg>unused</DamageMsg><Unknown>Sfx\\Voice\\Start.xml</Unknown>";
    }
    static void Request(CodriverVoiceInput& input, int kind)
    {
        if (kind == CodriverVoiceInput::kStandingCar) input.SetStandingCarRequest(1);
        if (kind == CodriverVoiceInput::kStart) input.SetStartRequest(1);
        if (kind == CodriverVoiceInput::kWrongWay) input.SetWrongWayRequest(1);
        input.SetHandled(kind, false);
    }
    // One frame of the player: requests, then speech.
    static void Frame(CodriverVoicePlayer& player)
    {
        player.CollectRequests();
        player.Update(16);
    }
};

TEST(CodriverVoiceInputRecord, KindsStartHandledAndEachBlockEmptiesOnItsOwn)
{
    CodriverVoiceInput input;
    for (int kind = -1; kind <= CodriverVoiceInput::kKindCount; ++kind) EXPECT_TRUE(input.IsHandled(kind)) << kind;
    EXPECT_FALSE(input.GetReplay());

    VoiceEventRequest event;
    event.Active = 1;
    event.Id = ZUN::CObjectId("GenericCrash");
    input.SetCrashRequest(event);
    input.SetSplitTimeRequest(event);
    VoiceStageFinishRequest finish;
    finish.Requested = 1;
    finish.Position = 2;
    finish.Outcome = 2;
    input.SetStageFinishRequest(finish);
    VoiceStageArrivalRequest arrival;
    arrival.FirstStage = 1;
    arrival.Position = 3;
    input.SetStageArrivalRequest(arrival);
    VoiceRandomEventRequest random;
    random.Id = ZUN::CObjectId("Jump");
    random.Value = 4;
    input.SetRandomEventRequest(random);
    input.SetWrongWayRequest(1);
    input.SetHandled(CodriverVoiceInput::kCrash, false);
    input.SetHandled(99, false);
    EXPECT_FALSE(input.IsHandled(CodriverVoiceInput::kCrash));

    input.ResetBlock(CodriverVoiceInput::kCrash);
    EXPECT_EQ(input.GetCrashRequest().Active, 0);
    EXPECT_TRUE(input.GetCrashRequest().Id.IsEqual(kInvalidVoiceRequestId));
    EXPECT_EQ(input.GetSplitTimeRequest().Active, 1) << "only the kind asked for empties";
    EXPECT_FALSE(input.IsHandled(CodriverVoiceInput::kCrash)) << "emptying a block leaves its flag";
    input.ResetBlock(CodriverVoiceInput::kStageFinish);
    EXPECT_EQ(input.GetStageFinishRequest().Requested, 0);
    EXPECT_EQ(input.GetStageFinishRequest().Position, -1);
    EXPECT_EQ(input.GetStageFinishRequest().Outcome, -1);
    input.ResetBlock(CodriverVoiceInput::kStageArrival);
    EXPECT_EQ(input.GetStageArrivalRequest().FirstStage, 0);
    EXPECT_EQ(input.GetStageArrivalRequest().Position, -1);
    input.ResetBlock(CodriverVoiceInput::kRandomEvent);
    EXPECT_TRUE(input.GetRandomEventRequest().Id.IsEqual(kInvalidVoiceRequestId));
    EXPECT_EQ(input.GetRandomEventRequest().Value, 0);
    input.ResetBlock(CodriverVoiceInput::kWrongWay);
    EXPECT_EQ(input.GetWrongWayRequest(), 0);
}

TEST_F(CodriverVoiceTest, FoldersFollowTheLanguageAndTheVoiceType)
{
    Start();
    CodriverVoiceInput input;
    const struct {
        int type;
        const char* folder;
    } cases[] = {{0, ""}, {1, "Male\\"}, {2, "Female\\"}, {7, "Male\\"}};
    for (const auto& c : cases) {
        CodriverVoicePlayer player(&input, c.type);
        EXPECT_EQ(player.GetLanguageFolder(), "UkEnglish\\") << "no language chosen";
        EXPECT_EQ(player.GetVoiceFolder(), c.folder) << c.type;
        EXPECT_EQ(player.GetView(), 2);
        for (int t = 0; t < CodriverVoicePlayer::kThresholdCount; ++t) EXPECT_FLOAT_EQ(player.GetThreshold(t), -1.0f);
    }
}

TEST_F(CodriverVoiceTest, TheListMakesTheMessagesItNamesWithTheirLibrariesAndThresholds)
{
    WriteVoice(Standard() + "<STANDINGCARMSG priority=\"4\" play_immediately=\"x\">Sfx\\Voice\\StandingCar.xml"
                            "</STANDINGCARMSG>");
    Start();
    CodriverVoiceInput input;
    CodriverVoicePlayer player(&input, 1);
    ASSERT_TRUE(player.Load("Sfx\\Voice\\Messages.xml"));
    EXPECT_EQ(player.GetPriority(CodriverVoiceInput::kStandingCar), 4) << "a later element replaces the values";
    EXPECT_FALSE(player.IsPlayImmediately(CodriverVoiceInput::kStandingCar)) << "an unreadable flag stays";
    EXPECT_EQ(player.GetPriority(CodriverVoiceInput::kStart), 7);
    EXPECT_EQ(player.GetPriority(CodriverVoiceInput::kDamage), -1);
    EXPECT_EQ(player.GetConfigurationPath(CodriverVoiceInput::kDamage), "unused");
    for (int kind : {CodriverVoiceInput::kStandingCar, CodriverVoiceInput::kStart, CodriverVoiceInput::kWrongWay})
        EXPECT_TRUE(player.HasMessage(kind)) << kind;
    EXPECT_FALSE(player.HasMessage(CodriverVoiceInput::kDamage)) << "\"unused\" makes none";
    EXPECT_FALSE(player.HasMessage(CodriverVoiceInput::kCrash)) << "its configuration does not exist";
    EXPECT_FALSE(player.HasMessage(-1));
    EXPECT_FALSE(player.HasMessage(11));

    VoiceMessage* start = player.GetMessage(CodriverVoiceInput::kStart);
    ASSERT_NE(start->GetSoundLib(), nullptr);
    EXPECT_STREQ(start->GetSoundLib()->GetName(), "Sfx\\Voice\\UkEnglish\\Male\\Start.xml");
    EXPECT_EQ(start->GetSoundCount(), 3);
    EXPECT_EQ(start->GetKind(), CodriverVoiceInput::kStart);
    EXPECT_FLOAT_EQ(start->GetMessageAttenuator(), 0.5f);
    EXPECT_FLOAT_EQ(start->GetRaceLimiter(VoiceMessage::kViewBonnet), 1.0f);
    EXPECT_FLOAT_EQ(start->GetRaceLimiter(VoiceMessage::kViewTV), 0.0f);
    EXPECT_FLOAT_EQ(start->GetReplayLimiter(VoiceMessage::kViewOutsideFar), 0.3f);
    EXPECT_EQ(player.GetMessage(CodriverVoiceInput::kWrongWay)->GetSoundCount(), 1);

    EXPECT_FLOAT_EQ(player.GetThreshold(CodriverVoicePlayer::kStandingCarPause), 8.5f);
    EXPECT_FLOAT_EQ(player.GetThreshold(CodriverVoicePlayer::kWrongWayFirstPause), 2.0f);
    EXPECT_FLOAT_EQ(player.GetThreshold(CodriverVoicePlayer::kWrongWayPause), 6.0f);
    EXPECT_FLOAT_EQ(player.GetThreshold(CodriverVoicePlayer::kCrashIntensity), -1.0f) << "no crash message";
}

TEST_F(CodriverVoiceTest, WithoutAnyMessageOrListOrAudioTheLoadFails)
{
    WriteVoice("<StartMsg>unused</StartMsg><WrongWayMsg></WrongWayMsg><StandingCarMsg>unused</StandingCarMsg>");
    Start();
    CodriverVoiceInput input;
    EXPECT_FALSE(CodriverVoicePlayer(&input, 1).Load("Sfx\\Voice\\Messages.xml")) << "every path unused";
    EXPECT_FALSE(CodriverVoicePlayer(&input, 1).Load("Sfx\\Voice\\Missing.xml"));
    // A female voice the installation does not have: the libraries do not load.
    WriteVoice(Standard());
    EXPECT_FALSE(CodriverVoicePlayer(&input, 2).Load("Sfx\\Voice\\Messages.xml"));
    EXPECT_TRUE(CodriverVoicePlayer(&input, 1).Load("Sfx\\Voice\\Messages.xml"));
    m_device.GetParams().m_bDisableSound = true;
    CXR_AudioManager::ShutdownManager();
    Start(false);
    EXPECT_FALSE(CodriverVoicePlayer(&input, 1).Load("Sfx\\Voice\\Messages.xml")) << "audio off";
}

TEST_F(CodriverVoiceTest, TheHigherPriorityPlaysFirstAndEqualOnesByKind)
{
    WriteVoice(Standard(5, 7));
    Start();
    CodriverVoiceInput input;
    CodriverVoicePlayer player(&input, 1);
    ASSERT_TRUE(player.Load("Sfx\\Voice\\Messages.xml"));
    Request(input, CodriverVoiceInput::kStandingCar);
    Request(input, CodriverVoiceInput::kStart);
    Frame(player);
    EXPECT_TRUE(input.IsHandled(CodriverVoiceInput::kStart));
    EXPECT_EQ(input.GetStartRequest(), 0) << "the block is emptied once taken";
    EXPECT_EQ(player.GetCurrentKind(), CodriverVoiceInput::kStart) << "priority 7 before 5";
    VoiceMessage* start = player.GetMessage(CodriverVoiceInput::kStart);
    ASSERT_TRUE(start->IsPlaying());
    EXPECT_FLOAT_EQ(start->GetSound(start->GetCurrentSound())->GetGain(), 0.6f * 0.5f)
        << "view 2: outside far, times the message's own gain";
    EXPECT_EQ(player.GetQueueSize(), 1u);

    m_device.Advance(1000);
    Frame(player); // the start call ended
    EXPECT_EQ(player.GetCurrentKind(), -1);
    Frame(player);
    EXPECT_EQ(player.GetCurrentKind(), CodriverVoiceInput::kStandingCar) << "the next one starts a frame later";

    // Equal priorities: the lower kind, collected first, speaks first.
    WriteVoice(Standard(3, 3));
    CodriverVoicePlayer equal(&input, 1);
    ASSERT_TRUE(equal.Load("Sfx\\Voice\\Messages.xml"));
    Request(input, CodriverVoiceInput::kStart);
    Request(input, CodriverVoiceInput::kStandingCar);
    Frame(equal);
    EXPECT_EQ(equal.GetCurrentKind(), CodriverVoiceInput::kStandingCar);
}

TEST_F(CodriverVoiceTest, ARequestOfTheKindSpeakingWaitsAndAPlayImmediatelyOneCutsIn)
{
    WriteVoice(Standard(5, 7, 1));
    Start();
    CodriverVoiceInput input;
    CodriverVoicePlayer player(&input, 1);
    ASSERT_TRUE(player.Load("Sfx\\Voice\\Messages.xml"));
    Request(input, CodriverVoiceInput::kStart);
    Frame(player);
    ASSERT_EQ(player.GetCurrentKind(), CodriverVoiceInput::kStart);
    Request(input, CodriverVoiceInput::kStart);
    Frame(player);
    EXPECT_FALSE(input.IsHandled(CodriverVoiceInput::kStart)) << "pending while its kind speaks";
    EXPECT_EQ(player.GetQueueSize(), 0u);

    VoiceMessage* start = player.GetMessage(CodriverVoiceInput::kStart);
    CXR_Sound* startSound = start->GetSound(start->GetCurrentSound());
    Request(input, CodriverVoiceInput::kWrongWay);
    Frame(player);
    EXPECT_EQ(player.GetCurrentKind(), CodriverVoiceInput::kWrongWay) << "cut in at once";
    EXPECT_FALSE(startSound->IsPlaying()) << "the message cut off stops";
    EXPECT_EQ(start->GetCurrentSound(), -1) << "and does not resume";
    EXPECT_FALSE(input.IsHandled(CodriverVoiceInput::kStart)) << "collected before the start call was cut off";
    Frame(player);
    EXPECT_EQ(player.GetQueueSize(), 1u) << "the waiting start request is taken once another kind speaks";

    m_device.Advance(500);
    Frame(player);
    Frame(player);
    EXPECT_EQ(player.GetCurrentKind(), CodriverVoiceInput::kStart) << "the second start request";
}

TEST_F(CodriverVoiceTest, TheQueueHoldsTwelveAndTheViewAndReplayChooseTheGain)
{
    WriteVoice(Standard(1, 7));
    Start();
    CodriverVoiceInput input;
    CodriverVoicePlayer player(&input, 1);
    ASSERT_TRUE(player.Load("Sfx\\Voice\\Messages.xml"));
    Request(input, CodriverVoiceInput::kStart);
    Frame(player);
    ASSERT_EQ(player.GetCurrentKind(), CodriverVoiceInput::kStart);
    for (int i = 0; i < 14; ++i) {
        Request(input, CodriverVoiceInput::kStandingCar);
        Frame(player);
        EXPECT_TRUE(input.IsHandled(CodriverVoiceInput::kStandingCar)) << "a dropped request is handled all the same";
    }
    EXPECT_EQ(player.GetQueueSize(), CodriverVoicePlayer::kMaxQueue);

    VoiceMessage* start = player.GetMessage(CodriverVoiceInput::kStart);
    CXR_Sound* sound = start->GetSound(start->GetCurrentSound());
    const struct {
        int view;
        bool replay;
        float gain;
    } cases[] = {{10, false, 0.8f}, {1, false, 0.9f}, {3, false, 1.0f}, {7, false, 0.0f}, {2, true, 0.3f}};
    for (const auto& c : cases) {
        player.SetView(c.view);
        input.SetReplay(c.replay);
        Frame(player);
        EXPECT_FLOAT_EQ(sound->GetGain(), c.gain * 0.5f) << "view " << c.view << (c.replay ? " in replay" : "");
    }
}

TEST_F(CodriverVoiceTest, TheFocusedCarsComponentMakesAndDrivesTheVoiceWhenTheSettingsSwitchItOn)
{
    WriteVoice(Standard());
    WriteXml("sfx/AudioConfig.xml", "<AudioConfig><CodriverVoiceConfig><CodriverVoiceActive>true</CodriverVoiceActive>"
                                    "<CodriverVoiceScripts>Sfx\\Voice\\Messages.xml</CodriverVoiceScripts>"
                                    "</CodriverVoiceConfig></AudioConfig>");
    WriteCarScript("Sfx/Cars/Quiet.car", "NONE", "NONE");
    CXR_SoundManager* manager = StartManager();
    ASSERT_TRUE(manager->IsCodriverVoiceActive());
    CXR_SoundComponent* focus = manager->CreateVehicleSound(4);
    CXR_SoundComponent* other = manager->CreateVehicleSound(4);
    ASSERT_NE(focus->GetCodriverVoiceInput(), nullptr);
    WriteBinding(Vehicle("A", "Sfx\\Cars\\Quiet.car") + Vehicle("B", "Sfx\\Cars\\Quiet.car"));
    manager->SetFocusVehicleSound(focus, false);
    manager->StartRaceSounds();
    manager->SetupRace("", {Id("A"), Id("B")}, nullptr, false, 1);
    ASSERT_NE(focus->GetCodriverVoicePlayer(), nullptr);
    EXPECT_EQ(other->GetCodriverVoicePlayer(), nullptr) << "only the focused car speaks";
    EXPECT_TRUE(focus->HasCodriverMessage(CodriverVoiceInput::kWrongWay));
    EXPECT_FALSE(focus->HasCodriverMessage(CodriverVoiceInput::kDamage));
    EXPECT_FALSE(other->HasCodriverMessage(CodriverVoiceInput::kWrongWay));
    EXPECT_FLOAT_EQ(focus->GetCodriverVoicePlayer()->GetThreshold(CodriverVoicePlayer::kStandingCarPause), 8.5f);

    manager->SetRaceActive(true);
    focus->GetInput()->SetCameraMode(10);
    Request(*focus->GetCodriverVoiceInput(), CodriverVoiceInput::kStart);
    manager->Update(0.016f, false);
    EXPECT_TRUE(focus->GetCodriverVoiceInput()->IsHandled(CodriverVoiceInput::kStart));
    EXPECT_EQ(focus->GetCodriverVoicePlayer()->GetView(), 10) << "the component's view";
    EXPECT_EQ(focus->GetCodriverVoicePlayer()->GetCurrentKind(), CodriverVoiceInput::kStart);
    manager->ClearAll(); // frees the components with their voice
}

TEST_F(CodriverVoiceTest, WithTheVoiceOffNoCarGetsARecordOrAPlayer)
{
    WriteVoice(Standard());
    WriteXml("sfx/AudioConfig.xml", "<AudioConfig><CodriverVoiceConfig><CodriverVoiceActive>false</CodriverVoiceActive>"
                                    "<CodriverVoiceScripts>Sfx\\Voice\\Messages.xml</CodriverVoiceScripts>"
                                    "</CodriverVoiceConfig></AudioConfig>");
    WriteCarScript("Sfx/Cars/Quiet.car", "NONE", "NONE");
    CXR_SoundManager* manager = StartManager();
    CXR_SoundComponent* focus = manager->CreateVehicleSound(4);
    EXPECT_EQ(focus->GetCodriverVoiceInput(), nullptr);
    WriteBinding(Vehicle("A", "Sfx\\Cars\\Quiet.car"));
    manager->SetFocusVehicleSound(focus, false);
    manager->SetupRace("", {Id("A")}, nullptr, false, 1);
    EXPECT_EQ(focus->GetCodriverVoicePlayer(), nullptr);
    EXPECT_FALSE(focus->HasCodriverMessage(CodriverVoiceInput::kStart));
}

} // namespace
