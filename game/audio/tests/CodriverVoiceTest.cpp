// The co-driver's voice: the request record, the message list and the messages it makes
// (library under the language and voice folders, the view's gain), the queue by priority,
// messages cutting in, and the focused car's component driving the player.
#include "game/audio/CodriverVoicePlayer.h"

#include "game/audio/CodriverVoiceInput.h"
#include "game/audio/CrashVoiceMessage.h"
#include "game/audio/DamagesVoiceMessage.h"
#include "game/audio/PacenoteVoiceMessage.h"
#include "game/audio/SplitTimesVoiceMessage.h"
#include "game/audio/StageArrivalVoiceMessage.h"
#include "game/audio/StageFinishVoiceMessage.h"
#include "game/audio/StandingCarVoiceMessage.h"
#include "game/audio/StartVoiceMessage.h"
#include "game/audio/VoiceMessage.h"
#include "game/audio/WrongWayVoiceMessage.h"
#include "game/audio/tests/AudioTestSupport.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/SoundLib.h"

using SoundTest::Entry;

namespace {

// Builds a small voice installation from generated banks and XML, loads a CodriverVoicePlayer from
// it and checks what is spoken frame by frame. A test writes the packs, message configurations and
// list, starts the audio and loads the player. It then posts requests into the shared
// CodriverVoiceInput, from which the player's CollectRequests takes them before Update speaks.
// Time has two sources: Update counts player frames, while recordings end when the test advances
// m_device, so a message keeps speaking until that clock is moved. The derived fixture adds a
// configuration for every kind of speech, with indices that reveal which recording was chosen.
class CodriverVoiceTest : public AudioTest::Fixture {
protected:
    // A voice pack of `count` recordings of `ms` each, under the language and voice folders.
    void WriteVoicePack(const std::string& name, int count, uint32_t ms = 1000,
                        const std::string& folders = "UkEnglish/Male/")
    {
        // The loop index becomes both the name suffix and the position in the bank, so a
        // ResourceIndex in a configuration picks the recording with that number: "Start" with a
        // count of 3 gives Start0, Start1 and Start2, reached as 0, 1 and 2.
        std::vector<ZUN::WaveBankFile::SourceEntry> entries;
        std::string waves;
        for (int i = 0; i < count; ++i) {
            const std::string wave = name + std::to_string(i);
            entries.push_back(Entry(wave, 22050, ms));
            waves += Wave(wave, wave + ".wav", 5, false);
        }
        // Bank and library share folder and base name. The default folders match voice type 1 with
        // no language chosen, so a player built with another type looks for these packs elsewhere.
        WriteBank("Sfx/Voice/" + folders + name + ".xwb", entries);
        WritePack("Sfx/Voice/" + folders + name + ".xml", waves);
    }
    // A message configuration naming the pack `name`, with extra elements.
    void WriteMessageConfig(const std::string& file, const std::string& name, const std::string& extra = "")
    {
        // The dictionary path leaves out the language and voice folders. The player puts them in
        // while loading, so the same configuration serves every voice: Sfx\Voice\Start.xml becomes
        // Sfx\Voice\UkEnglish\Male\Start.xml for type 1.
        WriteXml("Sfx/Voice/" + file, "<Message><Dictionary>Sfx\\Voice\\" + name + ".xml</Dictionary>" + extra +
                                          "</Message>");
    }
    // The standing-car, start and wrong-way messages with their packs, and a list naming them.
    void WriteVoice(const std::string& listBody)
    {
        // The three counts and lengths matter to the tests: sound counts of 2, 3 and 1 tell the
        // libraries apart, and the wrong-way call lasts 500 ms where the others last 1000 ms.
        WriteVoicePack("Standing", 2);
        WriteVoicePack("Start", 3);
        WriteVoicePack("WrongWay", 1, 500);
        WriteMessageConfig("StandingCar.xml", "Standing",
                           "<MessageConfig><PauseTimeThreshold>8.5</PauseTimeThreshold></MessageConfig>");
        // The limiters are deliberately incomplete. No bonnet or TV value is given for the race,
        // so the tests can see the defaults of 1 and 0, and the values that are given differ from
        // each other so that a gain identifies the view it came from.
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
    // Makes a list that also covers the awkward entries: an element name in lower case, a path of
    // "unused", an element of no known kind, and a crash configuration that WriteVoice itself does
    // not write. The wrong-way message has the lowest priority given here by default, 1, so if it
    // speaks over another message that must come from play_immediately.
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
        // A request has two parts, the data in its block and the handled flag that makes the
        // player look at it. For a kind other than these three just the flag is cleared, and the
        // caller has to fill the block itself.
        if (kind == CodriverVoiceInput::kStandingCar) input.SetStandingCarRequest(1);
        if (kind == CodriverVoiceInput::kStart) input.SetStartRequest(1);
        if (kind == CodriverVoiceInput::kWrongWay) input.SetWrongWayRequest(1);
        input.SetHandled(kind, false);
    }
    // One frame of the player: requests, then speech.
    static void Frame(CodriverVoicePlayer& player)
    {
        // Collecting comes first so that a request posted before the frame can be spoken in that
        // same frame. The device clock is not moved here, so any number of frames may pass without
        // a recording coming to its end.
        player.CollectRequests();
        player.Update(16);
    }
};

TEST(CodriverVoiceInputRecord, KindsStartHandledAndEachBlockEmptiesOnItsOwn)
{
    CodriverVoiceInput input;
    // The loop runs one step past both ends on purpose: -1 and kKindCount are not kinds, yet they
    // must read as handled, so a bad index never looks like a waiting request.
    for (int kind = -1; kind <= CodriverVoiceInput::kKindCount; ++kind) EXPECT_TRUE(input.IsHandled(kind)) << kind;
    EXPECT_FALSE(input.GetReplay());

    VoiceEventRequest event;
    event.Active = 1;
    event.Id = ZUN::CObjectId("GenericCrash");
    input.SetCrashRequest(event);
    // Crash and split time take the same record type, so filling both with one event shows whether
    // their blocks are stored apart when the crash block is emptied below.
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
    // A kind outside the range must be accepted without effect, for writing as well as for
    // reading.
    input.SetHandled(99, false);
    EXPECT_FALSE(input.IsHandled(CodriverVoiceInput::kCrash));

    input.ResetBlock(CodriverVoiceInput::kCrash);
    EXPECT_EQ(input.GetCrashRequest().Active, 0);
    EXPECT_TRUE(input.GetCrashRequest().Id.IsEqual(kInvalidVoiceRequestId));
    EXPECT_EQ(input.GetSplitTimeRequest().Active, 1) << "only the kind asked for empties";
    EXPECT_FALSE(input.IsHandled(CodriverVoiceInput::kCrash)) << "emptying a block leaves its flag";
    input.ResetBlock(CodriverVoiceInput::kStageFinish);
    EXPECT_EQ(input.GetStageFinishRequest().Requested, 0);
    // An emptied position goes back to -1 rather than 0, while the plain flags and the random
    // event's value go back to 0.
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
    // Type 0 adds no voice folder, and a type that is not known, here 7, falls back to the male
    // one.
    const struct {
        int type;
        const char* folder;
    } cases[] = {{0, ""}, {1, "Male\\"}, {2, "Female\\"}, {7, "Male\\"}};
    for (const auto& c : cases) {
        CodriverVoicePlayer player(&input, c.type);
        EXPECT_EQ(player.GetLanguageFolder(), "UkEnglish\\") << "no language chosen";
        EXPECT_EQ(player.GetVoiceFolder(), c.folder) << c.type;
        EXPECT_EQ(player.GetView(), 2);
        // Before Load no configuration has supplied a threshold, and -1 marks each as not set. The
        // same -1 remains after loading for a message that could not be made.
        for (int t = 0; t < CodriverVoicePlayer::kThresholdCount; ++t) EXPECT_FLOAT_EQ(player.GetThreshold(t), -1.0f);
    }
}

TEST_F(CodriverVoiceTest, TheListMakesTheMessagesItNamesWithTheirLibrariesAndThresholds)
{
    // The repeated element is in capitals, so it counts as the same kind only if names are matched
    // without regard to case. Its priority of 4 takes the place of the 5 from Standard, while the
    // flag "x" cannot be read and leaves the earlier value alone.
    WriteVoice(Standard() + "<STANDINGCARMSG priority=\"4\" play_immediately=\"x\">Sfx\\Voice\\StandingCar.xml"
                            "</STANDINGCARMSG>");
    Start();
    CodriverVoiceInput input;
    CodriverVoicePlayer player(&input, 1);
    ASSERT_TRUE(player.Load("Sfx\\Voice\\Messages.xml"));
    EXPECT_EQ(player.GetPriority(CodriverVoiceInput::kStandingCar), 4) << "a later element replaces the values";
    EXPECT_FALSE(player.IsPlayImmediately(CodriverVoiceInput::kStandingCar)) << "an unreadable flag stays";
    EXPECT_EQ(player.GetPriority(CodriverVoiceInput::kStart), 7);
    // The damage element has no priority attribute, which leaves -1. Its path is still stored
    // although no message is made from it, so a stored path is no proof that HasMessage will be
    // true.
    EXPECT_EQ(player.GetPriority(CodriverVoiceInput::kDamage), -1);
    EXPECT_EQ(player.GetConfigurationPath(CodriverVoiceInput::kDamage), "unused");
    for (int kind : {CodriverVoiceInput::kStandingCar, CodriverVoiceInput::kStart, CodriverVoiceInput::kWrongWay})
        EXPECT_TRUE(player.HasMessage(kind)) << kind;
    EXPECT_FALSE(player.HasMessage(CodriverVoiceInput::kDamage)) << "\"unused\" makes none";
    EXPECT_FALSE(player.HasMessage(CodriverVoiceInput::kCrash)) << "its configuration does not exist";
    EXPECT_FALSE(player.HasMessage(-1));
    EXPECT_FALSE(player.HasMessage(11));

    VoiceMessage* start = player.GetMessage(CodriverVoiceInput::kStart);
    // A null library would make the name comparison below crash, so the test has to stop here if
    // the message has none.
    ASSERT_NE(start->GetSoundLib(), nullptr);
    EXPECT_STREQ(start->GetSoundLib()->GetName(), "Sfx\\Voice\\UkEnglish\\Male\\Start.xml");
    EXPECT_EQ(start->GetSoundCount(), 3);
    EXPECT_EQ(start->GetKind(), CodriverVoiceInput::kStart);
    EXPECT_FLOAT_EQ(start->GetMessageAttenuator(), 0.5f);
    // Neither the bonnet nor the TV view appears in the configuration, so these are the defaults:
    // full gain for the bonnet, silence for TV.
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
    // An empty element counts like "unused". With no message left to make, the load as a whole
    // fails.
    WriteVoice("<StartMsg>unused</StartMsg><WrongWayMsg></WrongWayMsg><StandingCarMsg>unused</StandingCarMsg>");
    Start();
    CodriverVoiceInput input;
    EXPECT_FALSE(CodriverVoicePlayer(&input, 1).Load("Sfx\\Voice\\Messages.xml")) << "every path unused";
    EXPECT_FALSE(CodriverVoicePlayer(&input, 1).Load("Sfx\\Voice\\Missing.xml"));
    // A female voice the installation does not have: the libraries do not load.
    WriteVoice(Standard());
    EXPECT_FALSE(CodriverVoicePlayer(&input, 2).Load("Sfx\\Voice\\Messages.xml"));
    // The same list loads with type 1, which shows that the failure just before came from the
    // missing female packs and not from the list.
    EXPECT_TRUE(CodriverVoicePlayer(&input, 1).Load("Sfx\\Voice\\Messages.xml"));
    // The device parameter is changed before the manager is shut down and started again, so the
    // last load runs with sound disabled on files that have just loaded successfully.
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
    // The message with the lower priority is requested first, so the order of the requests cannot
    // explain why the start call wins.
    Request(input, CodriverVoiceInput::kStandingCar);
    Request(input, CodriverVoiceInput::kStart);
    Frame(player);
    EXPECT_TRUE(input.IsHandled(CodriverVoiceInput::kStart));
    EXPECT_EQ(input.GetStartRequest(), 0) << "the block is emptied once taken";
    EXPECT_EQ(player.GetCurrentKind(), CodriverVoiceInput::kStart) << "priority 7 before 5";
    VoiceMessage* start = player.GetMessage(CodriverVoiceInput::kStart);
    ASSERT_TRUE(start->IsPlaying());
    // View 2 is the player's initial view. The expected gain is the race limiter 0.6 times the
    // message attenuator 0.5, which gives 0.3.
    EXPECT_FLOAT_EQ(start->GetSound(start->GetCurrentSound())->GetGain(), 0.6f * 0.5f)
        << "view 2: outside far, times the message's own gain";
    // The message speaking has left the queue, so just the standing-car request is counted.
    EXPECT_EQ(player.GetQueueSize(), 1u);

    // The default recording length is 1000 ms, so this takes the start call exactly to its end.
    // The next frame notices the end and clears the current kind, and the frame after that takes
    // the next message from the queue.
    m_device.Advance(1000);
    Frame(player); // the start call ended
    EXPECT_EQ(player.GetCurrentKind(), -1);
    Frame(player);
    EXPECT_EQ(player.GetCurrentKind(), CodriverVoiceInput::kStandingCar) << "the next one starts a frame later";

    // Equal priorities: the lower kind, collected first, speaks first.
    WriteVoice(Standard(3, 3));
    // A second player is needed because the list is read by Load. Both share the input, but the
    // first gets no more frames, so the new requests are left for this one.
    CodriverVoicePlayer equal(&input, 1);
    ASSERT_TRUE(equal.Load("Sfx\\Voice\\Messages.xml"));
    // Posted in the reverse of the kind order, so that the result shows the kind deciding and not
    // which request was made first.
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
    // The kind already speaking is not queued behind itself. Its request stays unhandled in the
    // input and is looked at again in later frames.
    Request(input, CodriverVoiceInput::kStart);
    Frame(player);
    EXPECT_FALSE(input.IsHandled(CodriverVoiceInput::kStart)) << "pending while its kind speaks";
    EXPECT_EQ(player.GetQueueSize(), 0u);

    VoiceMessage* start = player.GetMessage(CodriverVoiceInput::kStart);
    // The sound is fetched before the cut-in because the message's current index becomes -1 when
    // it is cut off, and the recording could no longer be found through it.
    CXR_Sound* startSound = start->GetSound(start->GetCurrentSound());
    // Wrong way has priority 1 against 7 for the start call, so it would have to wait if priority
    // alone decided. The play_immediately flag overrides that.
    Request(input, CodriverVoiceInput::kWrongWay);
    Frame(player);
    EXPECT_EQ(player.GetCurrentKind(), CodriverVoiceInput::kWrongWay) << "cut in at once";
    EXPECT_FALSE(startSound->IsPlaying()) << "the message cut off stops";
    EXPECT_EQ(start->GetCurrentSound(), -1) << "and does not resume";
    EXPECT_FALSE(input.IsHandled(CodriverVoiceInput::kStart)) << "collected before the start call was cut off";
    // One more frame is needed: in the frame of the cut-in, requests were collected while the
    // start call was still the current one, so its second request was passed over.
    Frame(player);
    EXPECT_EQ(player.GetQueueSize(), 1u) << "the waiting start request is taken once another kind speaks";

    // The wrong-way recording lasts 500 ms. As before, one frame sees it end and the next starts
    // the queued start call.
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
    // The device clock stands still, so the start call speaks through all 14 frames and nothing
    // leaves the queue. Requests of one kind are not merged while another kind speaks: 12 are kept
    // and the last 2 are dropped. Marking those as handled too keeps them from coming back every
    // frame.
    for (int i = 0; i < 14; ++i) {
        Request(input, CodriverVoiceInput::kStandingCar);
        Frame(player);
        EXPECT_TRUE(input.IsHandled(CodriverVoiceInput::kStandingCar)) << "a dropped request is handled all the same";
    }
    EXPECT_EQ(player.GetQueueSize(), CodriverVoicePlayer::kMaxQueue);

    VoiceMessage* start = player.GetMessage(CodriverVoiceInput::kStart);
    CXR_Sound* sound = start->GetSound(start->GetCurrentSound());
    // Each row gives the limiter before the message's own 0.5 is applied: view 10 expects 0.8 *
    // 0.5 = 0.4. View 2 in replay uses the replay table, giving 0.3 where the race table has 0.6.
    const struct {
        int view;
        bool replay;
        float gain;
    } cases[] = {{10, false, 0.8f}, {1, false, 0.9f}, {3, false, 1.0f}, {7, false, 0.0f}, {2, true, 0.3f}};
    for (const auto& c : cases) {
        player.SetView(c.view);
        input.SetReplay(c.replay);
        // The sound is already playing, so the gain has to be worked out again in each frame for a
        // change of camera or replay to be heard in the middle of a message.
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
    // The request record exists as soon as the component is created, before any car is bound or
    // focused. The player belongs to the focused component alone, so a record without a player is
    // a normal state.
    ASSERT_NE(focus->GetCodriverVoiceInput(), nullptr);
    WriteBinding(Vehicle("A", "Sfx\\Cars\\Quiet.car") + Vehicle("B", "Sfx\\Cars\\Quiet.car"));
    // Focus is given before the race is set up, and after the set-up the focused component has its
    // player and the other has none.
    manager->SetFocusVehicleSound(focus, false);
    manager->StartRaceSounds();
    manager->SetupRace("", {Id("A"), Id("B")}, nullptr, false, 1);
    ASSERT_NE(focus->GetCodriverVoicePlayer(), nullptr);
    EXPECT_EQ(other->GetCodriverVoicePlayer(), nullptr) << "only the focused car speaks";
    EXPECT_TRUE(focus->HasCodriverMessage(CodriverVoiceInput::kWrongWay));
    EXPECT_FALSE(focus->HasCodriverMessage(CodriverVoiceInput::kDamage));
    // Asking a component that has no player is allowed and gives false.
    EXPECT_FALSE(other->HasCodriverMessage(CodriverVoiceInput::kWrongWay));
    EXPECT_FLOAT_EQ(focus->GetCodriverVoicePlayer()->GetThreshold(CodriverVoicePlayer::kStandingCarPause), 8.5f);

    manager->SetRaceActive(true);
    // Mode 10 differs from the player's initial view of 2, so the check below shows that the
    // camera mode was really passed on.
    focus->GetInput()->SetCameraMode(10);
    Request(*focus->GetCodriverVoiceInput(), CodriverVoiceInput::kStart);
    // One manager update does the work of Frame: it hands over the view, collects the request and
    // starts the speech.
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
    // With the voice switched off there is not even a record, so code that posts requests has to
    // check this pointer first.
    EXPECT_EQ(focus->GetCodriverVoiceInput(), nullptr);
    WriteBinding(Vehicle("A", "Sfx\\Cars\\Quiet.car"));
    manager->SetFocusVehicleSound(focus, false);
    manager->SetupRace("", {Id("A")}, nullptr, false, 1);
    EXPECT_EQ(focus->GetCodriverVoicePlayer(), nullptr);
    EXPECT_FALSE(focus->HasCodriverMessage(CodriverVoiceInput::kStart));
}

// Every kind of speech with a pack and a configuration of its own: one recording per
// event, group or table entry, so the sound playing tells which was chosen.
class CodriverVoiceKindsTest : public CodriverVoiceTest {
protected:
    // Builds one element for each event. {"Jump", 1} under "RandomEvent" gives a RandomEvent
    // element with id "Jump" and a ResourceIndex of 1. The element name is a parameter because the
    // message kinds use different ones.
    static std::string Events(const char* element, std::initializer_list<std::pair<const char*, int>> events)
    {
        std::string out;
        for (const auto& [id, index] : events)
            out += std::string("<") + element + " id=\"" + id + "\"><ResourceIndex>" + std::to_string(index) +
                   "</ResourceIndex></" + element + ">";
        return out;
    }
    // The place in the name table is also the recording number, so the sound heard in a test
    // equals the group chosen. The table must hold at least `count` names.
    static std::string Groups(const char* const* names, int count)
    {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += std::string("<Group name=\"") + names[i] + "\"><ResourceIndex>" + std::to_string(i) +
                   "</ResourceIndex></Group>";
        return out;
    }
    // The pace-note words last `noteMs`; their pack holds `noteSounds` recordings.
    void WriteAllKinds(uint32_t noteMs = 500, int noteSounds = 120, int pause = 10)
    {
        // Pack sizes are tied to the indices below. Damage needs at least 13 recordings for its
        // generic entry 12, and the split pack stays at 4 so that an index of 40 falls outside it.
        // Making a pack larger can turn a silent case into one that plays.
        WriteVoicePack("Crash", 3);
        WriteVoicePack("Damage", 14);
        WriteVoicePack("Notes", noteSounds, noteMs);
        WriteVoicePack("Rally", 2);
        WriteVoicePack("Random", 2);
        WriteVoicePack("Split", 4);
        WriteVoicePack("Arrival", 6);
        WriteVoicePack("Finish", 10);
        WriteMessageConfig("Crash.xml", "Crash",
                           "<MessageConfig><IntensityThreshold>40</IntensityThreshold><PauseTimeThreshold>3"
                           "</PauseTimeThreshold><CrashEvents>" +
                               Events("Event", {{"GenericCrash", 0}, {"FlyingOutScream", 1}}) +
                               "</CrashEvents></MessageConfig>");
        // The third part repeats the engine in lower case with sample 9. If names were compared
        // without regard to case, it would replace the 0 set by the first.
        WriteMessageConfig("Damage.xml", "Damage",
                           "<MessageConfig><Part name=\"ENGINE\" LowDamage_sample=\"0\" HighDamage_sample=\"6\"/>"
                           "<Part name=\"GEARS\" LowDamage_sample=\"5\" HighDamage_sample=\"11\"/>"
                           "<Part name=\"engine\" LowDamage_sample=\"9\"/><GenericMessage>12</GenericMessage>"
                           "</MessageConfig>");
        // "Far" points at 500, beyond even the 120 recordings, and "R3" sits in an element of
        // another name that must not be counted as a note event.
        WriteMessageConfig("Notes.xml", "Notes",
                           "<MessageConfig><m_pauseBetweenNotes>" + std::to_string(pause) +
                               "</m_pauseBetweenNotes><NoteEvents>" +
                               Events("NoteEvent", {{"L4", 0}, {"Long", 1}, {"Caution", 2}, {"Far", 500}}) +
                               "<Other id=\"R3\"><ResourceIndex>3</ResourceIndex></Other></NoteEvents></MessageConfig>");
        WriteMessageConfig("Rally.xml", "Rally",
                           "<MessageConfig>" + Events("RallyChampionshipEvent", {{"RALLY_LEAD", 1}}) + "</MessageConfig>");
        WriteMessageConfig("Random.xml", "Random",
                           "<MessageConfig>" + Events("RandomEvent", {{"Jump", 1}}) + "</MessageConfig>");
        WriteMessageConfig("Split.xml", "Split",
                           "<MessageConfig>" + Events("SplitTimeEvent", {{"LEADING", 2}, {"", 3}, {"FAR", 40}}) +
                               "</MessageConfig>");
        // The extra group "tenth" points at recording 5, which none of the arrival cases expects
        // to hear.
        WriteMessageConfig("Arrival.xml", "Arrival",
                           "<MessageConfig>" + Groups(StageArrivalVoiceMessage::kGroupNames, 5) +
                               "<Group name=\"tenth\"><ResourceIndex>5</ResourceIndex></Group></MessageConfig>");
        WriteMessageConfig("Finish.xml", "Finish",
                           "<MessageConfig>" + Groups(StageFinishVoiceMessage::kGroupNames, 9) + "</MessageConfig>");
        // The list starts with Standard, so damage appears first as "unused" and then with a real
        // path. The later element replaces the earlier one, which is why every kind ends up with a
        // message here.
        WriteVoice(Standard() +
                   "<CrashMsg priority=\"9\">Sfx\\Voice\\Crash.xml</CrashMsg>"
                   "<DamageMsg priority=\"2\">Sfx\\Voice\\Damage.xml</DamageMsg>"
                   "<PacenoteMsg priority=\"8\">Sfx\\Voice\\Notes.xml</PacenoteMsg>"
                   "<RallyChampionshipMsg priority=\"3\">Sfx\\Voice\\Rally.xml</RallyChampionshipMsg>"
                   "<RandomEventsMsg>Sfx\\Voice\\Random.xml</RandomEventsMsg>"
                   "<SplitTimeMsg priority=\"3\">Sfx\\Voice\\Split.xml</SplitTimeMsg>"
                   "<StageArrivalMsg>Sfx\\Voice\\Arrival.xml</StageArrivalMsg>"
                   "<StageFinishMsg>Sfx\\Voice\\Finish.xml</StageFinishMsg>");
    }
};

TEST_F(CodriverVoiceKindsTest, EveryKindLoadsItsPackCappedAtItsMostSounds)
{
    WriteAllKinds();
    Start();
    CodriverVoiceInput input;
    CodriverVoicePlayer player(&input, 1);
    ASSERT_TRUE(player.Load("Sfx\\Voice\\Messages.xml"));
    // Both checks matter: a message could exist under the wrong index, and the casts further down
    // rely on each index holding the class of its kind.
    for (int kind = 0; kind < CodriverVoiceInput::kKindCount; ++kind) {
        ASSERT_TRUE(player.HasMessage(kind)) << kind;
        EXPECT_EQ(player.GetMessage(kind)->GetKind(), kind);
    }
    EXPECT_EQ(player.GetMessage(CodriverVoiceInput::kPacenote)->GetSoundCount(), 96) << "120 recordings, 96 kept";
    EXPECT_EQ(player.GetMessage(CodriverVoiceInput::kDamage)->GetSoundCount(), 14);
    EXPECT_EQ(player.GetMessage(CodriverVoiceInput::kSplitTime)->GetSoundCount(), 4) << "fewer than its most";
    EXPECT_FLOAT_EQ(player.GetThreshold(CodriverVoicePlayer::kCrashIntensity), 40.0f);
    EXPECT_FLOAT_EQ(player.GetThreshold(CodriverVoicePlayer::kCrashPause), 3.0f);
    auto* notes = static_cast<PacenoteVoiceMessage*>(player.GetMessage(CodriverVoiceInput::kPacenote));
    EXPECT_EQ(notes->GetPauseBetweenNotes(), 10u);
    EXPECT_EQ(notes->GetEvents().GetCount(), 4u) << "only NoteEvent elements";
    auto* damage = static_cast<DamagesVoiceMessage*>(player.GetMessage(CodriverVoiceInput::kDamage));
    // Part names are compared exactly: "engine" is no part.
    const int32_t table[13] = {0, -1, -1, -1, -1, 5, 6, -1, -1, -1, -1, 11, 12};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(damage->GetTableEntry(i), table[i]) << "entry " << i;
}

TEST_F(CodriverVoiceKindsTest, EachKindChoosesTheRecordingOfItsRequest)
{
    WriteAllKinds();
    Start();
    CodriverVoiceInput input;
    CodriverVoicePlayer player(&input, 1);
    ASSERT_TRUE(player.Load("Sfx\\Voice\\Messages.xml"));
    // Speaks a message directly, without the player's queue, and gives the index of the recording
    // that plays, or -1 for silence. The index is read before Stop, and stopping each time lets
    // the next case begin with a message that is not speaking.
    auto said = [&](VoiceMessage* m) {
        m->Start();
        const int sound = m->GetSound(m->GetCurrentSound()) && m->IsPlaying() ? m->GetCurrentSound() : -1;
        m->Stop();
        return sound;
    };

    auto* crash = static_cast<CrashVoiceMessage*>(player.GetMessage(CodriverVoiceInput::kCrash));
    VoiceEventRequest event;
    event.Id = ZUN::CObjectId("FlyingOutScream");
    crash->SetRequest(event);
    EXPECT_EQ(said(crash), -1) << "a crash request without the active flag";
    event.Active = 1;
    crash->SetRequest(event);
    EXPECT_EQ(said(crash), 1);

    auto* split = static_cast<SplitTimesVoiceMessage*>(player.GetMessage(CodriverVoiceInput::kSplitTime));
    const struct {
        ZUN::CObjectId id;
        int sound;
    } splits[] = {{ZUN::CObjectId("LEADING"), 2}, {ZUN::CObjectId(), -1}, {ZUN::CObjectId("FAR"), -1},
                  {ZUN::CObjectId("UNKNOWN"), -1}};
    for (const auto& c : splits) {
        event.Id = c.id;
        // The active flag is cleared, yet "LEADING" is still expected to play: the split-time
        // message does not depend on that flag as the crash message does.
        event.Active = 0;
        split->SetRequest(event);
        EXPECT_EQ(said(split), c.sound) << "empty group, index outside the pack and unknown ids are silent";
    }

    auto* damage = static_cast<DamagesVoiceMessage*>(player.GetMessage(CodriverVoiceInput::kDamage));
    // The entry is part + 6 * level: part 0 at level 1 reads entry 6. Part 6 at level 0 would land
    // on that same entry and wrongly report the engine, so the part needs its own range check.
    // Part 1 at level 2 would give 13, past the table. Part 2 is valid but has no sample. The
    // generic flag overrides part and level and gives 12.
    const struct {
        int32_t part, level;
        uint8_t generic;
        int sound;
    } damages[] = {{0, 1, 1, 12}, {0, 1, 0, 6}, {5, 0, 0, 5}, {6, 0, 0, -1}, {1, 2, 0, -1}, {2, 0, 0, -1}};
    for (const auto& c : damages) {
        VoiceDamageRequest d;
        d.Valid = 1;
        d.Part = c.part;
        d.Level = c.level;
        d.Generic = c.generic;
        damage->SetRequest(d);
        EXPECT_EQ(said(damage), c.sound) << c.part << "/" << c.level << "/" << int(c.generic);
    }

    auto* arrival = static_cast<StageArrivalVoiceMessage*>(player.GetMessage(CodriverVoiceInput::kStageArrival));
    // The positions test the edges of the groups: 3 is in group 2, 4 and 8 are in group 3, and 9
    // and 30 are in group 4. The first-stage flag gives group 0 even at position 0, which is
    // silent without it.
    const struct {
        uint8_t first;
        int32_t position;
        int sound; // = the group
    } arrivals[] = {{0, 0, -1}, {0, -3, -1}, {1, 0, 0}, {0, 1, 1}, {0, 3, 2}, {0, 4, 3}, {0, 8, 3}, {0, 9, 4}, {0, 30, 4}};
    for (const auto& c : arrivals) {
        VoiceStageArrivalRequest a;
        a.FirstStage = c.first;
        a.Position = c.position;
        arrival->SetRequest(a);
        EXPECT_EQ(said(arrival), c.sound) << "position " << c.position;
    }
    auto* finish = static_cast<StageFinishVoiceMessage*>(player.GetMessage(CodriverVoiceInput::kStageFinish));
    // Outcome 2 decides by itself, at position 1 as at 12. With -1 the position decides: 1, 2, 5
    // and 9 give groups 5, 6, 7 and 8, and position 0 is silent. Outcome 5 at position 1 expects
    // the same recording as -1 does there.
    const struct {
        int32_t outcome, position;
        int sound;
    } finishes[] = {{2, 1, 2}, {2, 12, 2}, {-1, 1, 5}, {-1, 2, 6}, {-1, 5, 7}, {-1, 9, 8}, {-1, 0, -1}, {5, 1, 5}};
    for (const auto& c : finishes) {
        VoiceStageFinishRequest f;
        f.Requested = 1;
        f.Outcome = c.outcome;
        f.Position = c.position;
        finish->SetRequest(f);
        EXPECT_EQ(said(finish), c.sound) << c.outcome << " at " << c.position;
    }
}

// The frames at which each pace-note word started, for a call of those words.
std::vector<std::pair<int, int>> SayNotes(CodriverVoiceInput& input, CodriverVoicePlayer& player,
                                          ZUN::CSoundManager& device, std::initializer_list<const char*> words,
                                          int frames)
{
    // Words are appended by NoteCount, so the call must fit the record's Notes array. A null word
    // becomes an empty id. The player must be loaded with a pace-note message, since the pointer
    // to it is used below without a check.
    VoicePacenoteRequest request;
    for (const char* w : words) request.Notes[size_t(request.NoteCount++)].Id = w ? ZUN::CObjectId(w) : ZUN::CObjectId();
    input.SetPacenoteRequest(request);
    input.SetHandled(CodriverVoiceInput::kPacenote, false);
    std::vector<std::pair<int, int>> starts;
    VoiceMessage* notes = player.GetMessage(CodriverVoiceInput::kPacenote);
    CXR_Sound* last = nullptr;
    for (int f = 0; f < frames; ++f) {
        player.CollectRequests();
        player.Update(16);
        CXR_Sound* now = notes->GetSound(notes->GetCurrentSound());
        // A start is seen as a change of the playing sound, and `last` keeps its value through
        // silence. The same word twice in a row would therefore be listed once, so neighbouring
        // words in a call must differ.
        if (now && now->IsPlaying() && now != last) starts.emplace_back(f, notes->GetCurrentSound());
        last = now && now->IsPlaying() ? now : last;
        // The clock moves after the sound has been sampled, by the same 16 ms given to Update. A
        // word that starts in frame 0 and lasts 500 ms is thus past its end in frame 32, after 512
        // ms.
        device.Advance(16);
    }
    return starts;
}

TEST_F(CodriverVoiceKindsTest, PaceNoteWordsFollowEachOtherAfterThePauseAndNeverOverlap)
{
    // A pause of 10 means a start every 11 frames when the words are short. It is counted from the
    // start of the previous word: counted from its end, the second 500 ms word would come around
    // frame 42 instead of 32.
    const struct {
        uint32_t ms;
        std::vector<std::pair<int, int>> starts; // (frame, recording)
    } cases[] = {
        {10, {{0, 0}, {11, 1}, {22, 2}}},   // short words: the pause of 10 frames decides
        {500, {{0, 0}, {32, 1}, {64, 2}}},  // long words: each waits for the previous to end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        WriteAllKinds(c.ms, 96, 10);
        Start();
        {
            // The inner scope destroys the player and its messages before the manager is shut down
            // for the next case, which writes new packs and starts the audio again.
            CodriverVoiceInput input;
            CodriverVoicePlayer player(&input, 1);
            ASSERT_TRUE(player.Load("Sfx\\Voice\\Messages.xml"));
            // The long words end near frame 96, so 120 frames leave room to see the call finish.
            const auto starts = SayNotes(input, player, m_device, {"L4", "Long", "Caution"}, 120);
            ASSERT_EQ(starts.size(), 3u);
            for (size_t i = 0; i < 3; ++i) {
                EXPECT_EQ(starts[i].second, c.starts[i].second);
                // One frame of tolerance either way allows for rounding of recording lengths to
                // frames. The gap check below has no such tolerance downwards, so the pause may
                // not be shortened.
                EXPECT_GE(starts[i].first, c.starts[i].first - 1) << "word " << i;
                EXPECT_LE(starts[i].first, c.starts[i].first + 1) << "word " << i;
                if (i) EXPECT_GE(starts[i].first - starts[i - 1].first, 11);
            }
            EXPECT_EQ(player.GetCurrentKind(), -1) << "the call ended";
        }
        CXR_AudioManager::ShutdownManager();
    }
}

TEST_F(CodriverVoiceKindsTest, AnEmptyWordIsAPauseAndAnUnknownFirstWordSaysNothing)
{
    WriteAllKinds(10, 96, 2);
    Start();
    CodriverVoiceInput input;
    CodriverVoicePlayer player(&input, 1);
    ASSERT_TRUE(player.Load("Sfx\\Voice\\Messages.xml"));
    // With a pause of 2 each place takes 3 frames: "L4" at 0, the empty word at 3, "Caution" at 6.
    // If the empty word were skipped, the third would start at 3.
    auto starts = SayNotes(input, player, m_device, {"L4", nullptr, "Caution"}, 40);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].second, 2);
    EXPECT_GE(starts[1].first - starts[0].first, 6) << "two pauses: the empty word holds its place";
    // The known word after the unknown one is not spoken either, and the player must return to
    // having no current kind, or later calls would be held up.
    starts = SayNotes(input, player, m_device, {"Nope", "L4"}, 10);
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(player.GetCurrentKind(), -1);
    // Reusing the same player shows that the failed call before left nothing behind that blocks a
    // new one.
    starts = SayNotes(input, player, m_device, {"L4"}, 10);
    ASSERT_EQ(starts.size(), 1u) << "one word: a message like any other";
    EXPECT_EQ(player.GetCurrentKind(), -1);
}

} // namespace

