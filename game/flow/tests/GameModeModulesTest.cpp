// The game-mode modules: every one found through its interfaces in the controller that
// owns it, the options and choices the menus set, the music's tracks, the academy
// challenge's target and best time, the race-behaviour notices and the super special
// stage's fade of the other car.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/flow/modules/DUNSettings.h"
#include "game/flow/modes/GameModeMacroController.h"
#include "game/flow/director/InitPhaseMacroController.h"
#include "game/flow/director/MainMenuMacroController.h"
#include "game/flow/modules/CamSettingsModule.h"
#include "game/flow/modules/ChallengeModule.h"
#include "game/flow/modules/DefaultRaceOptionsModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/flow/modules/SequenceModule.h"
#include "game/flow/modules/DefaultOptionsModule.h"
#include "game/flow/modules/DefaultDynamicGameStyleModule.h"
#include "game/flow/modules/DefaultDynamicPhotoAfxPresetModule.h"
#include "game/flow/modules/DefaultGlobalDynamicPresetModule.h"
#include "game/flow/modules/DefaultVehicleBoxSettingsModule.h"
#include "game/components/BoxSettings.h"
#include "game/gamedata/playermade/DynamicGameStyleAddon.h"
#include "game/gamedata/playermade/DynamicPhotoAfxPresetAddon.h"
#include "game/gamedata/playermade/DynamicPresetAddon.h"
#include "libs/db/Queries.h"
#include "game/flow/modules/DefaultPhantomModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/DataQueryModule.h"
#include "game/flow/modules/GameModeRaceBehaviourContainerModule.h"
#include "game/flow/modules/StartupModules.h"
#include "game/flow/modules/VehicleStatusModule.h"
#include "game/components/DamageComponent.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/genericlib/IObject.h"
#include "game/gamedata/config/Options.h"
#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/tests/GameDataTestSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/iolib/FileLayer.h"

namespace {

// Look-ups are asked of race, the innermost controller, and have to climb to the one that holds
// the module. A module thus has to be reachable from below, report the controller it was
// registered in as its handler, and carry the expected type name.
TEST(GameModeModules, EveryModuleIsFoundByEachOfItsInterfacesInTheControllerAbove)
{
    // No call links the four controllers, yet race is later asked for modules held by the other
    // three. Keep these declarations in this order, outermost first.
    CInitPhaseMacroController startUp;
    CMainMenuMacroController menu;
    GameModeMacroController mode;
    CMacroController race;
    DefaultOptionsModule options;
    CamSettingsModule cameras;
    // The race options take the camera module by pointer, so cameras is declared before them and
    // destroyed after them. The record may be null here because the look-ups never read an option.
    DefaultRaceOptionsModule raceOptions(nullptr, &cameras);
    SequenceModule sequence;
    DefaultPlayerChoicesModule choices;
    ChallengeModule challenge;
    DefaultPhantomModule phantoms(2);
    GameModeRaceBehaviourContainerModule behaviours;
    InRaceResultsModule results;
    VehicleStatusModule status;
    // Locals are destroyed in reverse order: the preset modules go first, then the slots they
    // point to, then this database. Moving a declaration would change that order.
    gamedatatest::TestDatabase db;
    GameData::DynamicPresetAddon presetSlots(GameData::DynamicPresetAddon::kPlayerSlots);
    GameData::DynamicGameStyleAddon styleSlots(GameData::DynamicGameStyleAddon::kPlayerSlots);
    GameData::DynamicPhotoAfxPresetAddon photoSlots(GameData::DynamicPhotoAfxPresetAddon::kPlayerSlots);
    DefaultGlobalDynamicPresetModule presets(&presetSlots);
    DefaultDynamicGameStyleModule styles(&styleSlots);
    DefaultDynamicPhotoAfxPresetModule photoPresets(&photoSlots);
    DefaultVehicleBoxSettingsModule box;
    for (IModule* m : std::initializer_list<IModule*>{&options, &cameras, &raceOptions, &sequence, &presets, &styles,
                                                      &photoPresets})
        ASSERT_TRUE(menu.RegisterModule(m));
    for (IModule* m : std::initializer_list<IModule*>{&choices, &phantoms, &behaviours, &results})
        ASSERT_TRUE(mode.RegisterModule(m));
    ASSERT_TRUE(race.RegisterModule(&status));
    ASSERT_TRUE(race.RegisterModule(&box));
    // One look-up: the interface asked for, the module that must answer, the controller that must
    // own it, and the name that module's own type descriptor must have.
    struct Row {
        const ZUN::TypeDescriptor* type;
        IModule* expected;
        CMacroController* owner;
        const char* name;
    };
    // SequenceModule has two rows because it answers to two interfaces with one object and one
    // name. The last four rows expect an interface's name, since those modules report the
    // descriptor of their interface rather than one of their own.
    const Row rows[] = {
        {&IOptionsModule::kType, &options, &menu, "DefaultOptionsModule"},
        {&ICamSettingsModule::kType, &cameras, &menu, "CamSettingsModule"},
        {&IRaceOptionsModule::kType, &raceOptions, &menu, "DefaultRaceOptionsModule"},
        {&IViewSequenceModule::kType, &sequence, &menu, "SequenceModule"},
        {&ISequenceModule::kType, &sequence, &menu, "SequenceModule"},
        {&IInRaceResults::kType, &results, &mode, "InRaceResultsModule"},
        {&IVehicleStatusModule::kType, &status, &race, "VehicleStatusModule"},
        {&ISaveSystemModule::kType, startUp.GetSaveSystem(), &startUp, "SaveSystemModule"},
        {&IMusicGame::kType, &startUp.GetMusic(), &startUp, "MusicGame"},
        {&IPlayerChoices::kType, &choices, &mode, "DefaultPlayerChoicesModule"},
        {&IPhantomModule::kType, &phantoms, &mode, "DefaultPhantomModule"},
        {&IGameModeRaceBehaviourModule::kType, &behaviours, &mode, "GameModeRaceBehaviourContainerModule"},
        {&IGlobalDynamicPresetModule::kType, &presets, &menu, "IGlobalDynamicPresetModule"},
        {&IDynamicGameStyleModule::kType, &styles, &menu, "IDynamicGameStyleModule"},
        {&IDynamicPhotoAfxPresetModule::kType, &photoPresets, &menu, "IDynamicPhotoAfxPresetModule"},
        {&IVehicleBoxSettingsModule::kType, &box, &race, "IVehicleBoxSettingsModule"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The search starts at race for every row, even for modules registered three levels up,
        // such as the save system held by startUp.
        IModule* found = race.GetModule(*r.type);
        // This has to be an ASSERT: the next two checks dereference found, so a failed look-up
        // must end the test here.
        ASSERT_EQ(found, r.expected);
        EXPECT_EQ(found->GetHandler(), r.owner);
        EXPECT_TRUE(found->GetTypeDescriptor()->GetId().EqualsName(r.name));
    }
    // The main menu below does not see the mode's modules, and no replay exists outside a race.
    EXPECT_EQ(menu.GetModule<IPlayerChoices>(), nullptr);
    EXPECT_EQ(menu.GetModule(ZUN::kIReplayModuleTypeDescriptor), nullptr);
    EXPECT_EQ(mode.GetModule(ZUN::kIReplayModuleTypeDescriptor), nullptr);
    // Look-ups climb and do not descend: status sits in race, below the mode, so the mode gets
    // null although the module is registered.
    EXPECT_EQ(mode.GetModule<IVehicleStatusModule>(), nullptr);

    // The academy's challenge module is a race-behaviour module as well as a challenge one.
    GameModeMacroController academy;
    // The mode above already holds behaviours, which answers IGameModeRaceBehaviourModule too. The
    // challenge therefore gets a controller of its own, where it is the nearest answer to both
    // look-ups below.
    ASSERT_TRUE(academy.RegisterModule(&challenge));
    EXPECT_EQ(academy.GetModule<IChallengeModule>(), &challenge);
    EXPECT_EQ(academy.GetModule<IGameModeRaceBehaviourModule>(), &challenge);
    // This parent link between the descriptors is what lets the look-up by
    // IGameModeRaceBehaviourModule accept a module of type IChallengeModule.
    EXPECT_TRUE(IChallengeModule::kType.IsA(IGameModeRaceBehaviourModule::kType));
}

// Constructing a module makes its slots visible to the DB queries and destroying it withdraws
// them. The inner block exists to end the modules' lives while the slots and the database are
// still there.
TEST(GameModeModules, ThePlayersPresetsAndStylesAreLookedUpWhileTheirModulesLive)
{
    gamedatatest::TestDatabase db;
    GameData::DynamicPresetAddon presetSlots(2);
    GameData::DynamicGameStyleAddon styleSlots(1);
    GameData::DynamicPhotoAfxPresetAddon photoSlots(3);
    // One slot is marked empty and the other filled explicitly, so the cases below do not depend
    // on the state a new slot starts in.
    presetSlots.GetAt(1)->SetEmpty(true);
    presetSlots.GetAt(0)->SetEmpty(false);
    // The counts are taken before a module exists, and later checks are relative to them, so the
    // test holds however many stock entries the database has.
    const size_t stockStyles = DB::GetGameStyleCount(true);
    // The second argument is false here and true in the later counts. With the module alive that
    // count is 3 higher, one per photo slot; with it gone both forms give the same number.
    const size_t stockPhotos = DB::GetPhotoAfxPresetCount(true, false);
    {
        DefaultGlobalDynamicPresetModule presets(&presetSlots);
        DefaultDynamicGameStyleModule styles(&styleSlots);
        DefaultDynamicPhotoAfxPresetModule photos(&photoSlots);
        // Pointer equality: the query hands out the slot itself, so a change made through the
        // result is a change of the player's slot.
        EXPECT_EQ(DB::GetIdealSettings(0), presetSlots.GetAt(0));
        // Slot 1 is marked empty and still counts, so the number is that of slots, not of filled
        // presets.
        EXPECT_EQ(DB::GetIdealSettingsCount(), 2u);
        EXPECT_EQ(DB::GetGameStyleCount(true), stockStyles + 1);
        EXPECT_EQ(DB::GetPhotoAfxPresetCount(true, true), stockPhotos + 3);
        // Index 2 is one past the two slots: it neither exists nor reports empty. A false from
        // IsPresetEmpty therefore does not prove there is a preset; HasPreset has to be asked as
        // well.
        const struct {
            size_t index;
            bool exists;
            bool empty;
        } cases[] = {{0, true, false}, {1, true, true}, {2, false, false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.index);
            EXPECT_EQ(presets.HasPreset(c.index), c.exists);
            EXPECT_EQ(presets.IsPresetEmpty(c.index), c.empty);
        }
    }
    // Gone with their modules: no look-up reaches the slots any more.
    EXPECT_EQ(DB::GetIdealSettingsCount(), 0u);
    EXPECT_EQ(DB::GetGameStyleCount(true), stockStyles);
    EXPECT_EQ(DB::GetPhotoAfxPresetCount(true, true), stockPhotos);
    // With a null slot container both questions answer false for index 0, the same answers an
    // index past the end gets.
    DefaultGlobalDynamicPresetModule none(nullptr);
    EXPECT_FALSE(none.HasPreset(0));
    EXPECT_FALSE(none.IsPresetEmpty(0));
}

// Values are matched to sliders by id. A pair without a slider is skipped, and a slider's position
// plays no part.
TEST(GameModeModules, BoxSettingsTakeThePairsWhoseSliderTheyHold)
{
    // The car's box has two sliders of 10 values each, so the 7 and the 4 applied below lie within
    // their range. BoxSettings is given a pointer to this description, which is declared first and
    // so outlives it.
    BoxSettings::Properties car;
    for (const char* id : {"Springs", "Gearbox"}) {
        BoxSettings::Setting::Properties slider;
        slider.id = ZUN::CObjectId(id);
        slider.numValues = 10;
        car.Setting.PushBack(slider);
    }
    BoxSettings settings(&car);
    DefaultVehicleBoxSettingsModule box;
    // The order is deliberately not that of the sliders, and Wings has none. Applied by position,
    // Springs would end up with 7 and Gearbox with 3; by id they get 4 and 7.
    const IVehicleBoxSettingsModule::SettingValue values[] = {
        {ZUN::CObjectId("Gearbox"), 7}, {ZUN::CObjectId("Wings"), 3}, {ZUN::CObjectId("Springs"), 4}};
    box.ApplySettings(values); // nothing bound: nothing happens
    box.SetBoxSettings(&settings);
    EXPECT_EQ(box.GetBoxSettings(), &settings);
    box.ApplySettings(values);
    // Sliders are searched by the 64-bit form of their id, hence the Get64 call.
    EXPECT_EQ(settings.FindSetting(ZUN::CObjectId("Springs").Get64())->GetValue(), 4u);
    EXPECT_EQ(settings.FindSetting(ZUN::CObjectId("Gearbox").Get64())->GetValue(), 7u);
    // Still two: the unmatched Wings pair was dropped and did not create a slider.
    EXPECT_EQ(settings.GetCount(), 2u);
}

// The changed mark lives in the record and the module reports it. A setter compares before it
// marks, so a menu that writes back what it read causes no change.
TEST(GameModeModules, AnOptionSetToItsOwnValueLeavesTheChangedMarkAsItWas)
{
    GameData::Options record;
    DefaultOptionsModule options(&record);
    // The mark is cleared after binding, so whatever construction did to it cannot influence the
    // first check.
    record.ClearChanged();
    options.SetStageTime(options.GetStageTime());
    EXPECT_FALSE(options.IsChanged());
    // Negating the current value guarantees a difference, whichever default the record has.
    options.SetStageTime(!options.GetStageTime());
    EXPECT_TRUE(options.IsChanged());
    record.ClearChanged();
    options.SetGammaCorrection(0.7f);
    EXPECT_TRUE(options.IsChanged());
    EXPECT_FLOAT_EQ(record.GetGammaCorrectionValue(), 0.7f);
    // GetProcessGamma is static: the gamma set through one module is visible process-wide and is
    // not tied to this module's lifetime.
    EXPECT_FLOAT_EQ(DefaultOptionsModule::GetProcessGamma(), 0.7f);
    options.SetSelectedCamera(2, 5);
    EXPECT_EQ(options.GetSelectedCamera(2), 5);
    // Nothing was stored for 4, and the getter answers -1 rather than the 5 kept for 2.
    EXPECT_EQ(options.GetSelectedCamera(4), -1);
    // Without a record nothing changes and nothing breaks.
    DefaultOptionsModule unbound;
    unbound.SetStageTime(true);
    EXPECT_FALSE(unbound.IsChanged());
}

TEST(GameModeModules, RaceOptionsMarkTheRecordOnlyWhenChangedAndTheApexSwitchReachesTheCameras)
{
    GameData::RaceOptions record;
    CamSettingsModule cameras;
    DefaultRaceOptionsModule options(&record, &cameras);
    record.ClearChanged();
    // Both values are read from the record itself, so these calls write what is already there and
    // must leave the mark cleared.
    options.SetBrakeAssistance(record.m_iBrakeAssistance);
    options.SetTractionHelp(record.GetTractionHelp());
    EXPECT_FALSE(options.IsChanged());
    // The apex switch goes two ways: into the record, and inverted into the cameras. Looking to
    // the apex turns freeLook off, and switching it off turns freeLook on.
    options.SetLookToApex(true);
    EXPECT_TRUE(options.IsChanged());
    EXPECT_TRUE(record.GetLookToApex());
    EXPECT_FALSE(cameras.GetSettings().freeLook);
    options.SetLookToApex(false);
    EXPECT_TRUE(cameras.GetSettings().freeLook);
    record.ClearChanged();
    options.SetESC(!record.m_bESC);
    EXPECT_TRUE(options.IsChanged());
    // An id that names no driving style is refused with false instead of being selected.
    EXPECT_FALSE(options.SelectDrivingStyle(ZUN::CObjectId("NO_STYLE")));
}

// Base for tests that need drivers, tracks and a challenge in the database. It switches the global
// file source to disk, fills the database in SetUp and puts the former source back at the end.
class ChoicesTest : public ::testing::Test {
protected:
    // The records are read from files on disk, whatever an earlier test left mounted.
    ChoicesTest() : m_iSource(GetGlobalFileSource()) { SetGlobalFileSource(kFileSourceDisk); }
    // Doing this in the destructor restores the process-wide source even when a test stops at a
    // failed ASSERT, so later tests are not affected.
    ~ChoicesTest() override { SetGlobalFileSource(m_iSource); }
    // Initialised from the global before the constructor body overwrites it; reading it any later
    // would save the disk source instead of the former one.
    int m_iSource;

    void SetUp() override
    {
        DB::Database& d = db.Get();
        // Drivers the data gives no team drive for the placeholder team; D3's team is unknown.
        db.Read(d.m_PilotList, "<Pilot Key=\"D1\"/><Pilot Key=\"D2\"/><Pilot Key=\"D3\"><Team>NOTEAM</Team></Pilot>");
        // D1 and D2 name no team and get this one. Without it their team would be unknown and
        // SetPilot would refuse them as it refuses D3.
        db.Read(d.m_TeamList, "<Team Key=\"FakeTeam\"/>");
        db.Read(d.m_TrackList, "<Track key=\"T1\"/>");
        // CH is the challenge the judging tests use: 90 seconds to beat on T1.
        db.Read(d.m_ChallengeList, "<Challenge Key=\"CH\"><Track>T1</Track><Driver>D2</Driver>"
                                   "<TimeToBeat>90</TimeToBeat></Challenge>");
    }
    gamedatatest::XmlFiles files;
    // Declared after files, so the database is destroyed first.
    gamedatatest::TestDatabase db;
};

// The module keeps a current record and is given a source record. A valid pilot or track goes to
// both; a refused one leaves both as they were, which is why each refusal is followed by a look at
// the earlier value.
TEST_F(ChoicesTest, ASetterWithAnUnknownIdAnswersFalseAndChangesNeitherRecord)
{
    GameData::PlayerChoice source;
    DefaultPlayerChoicesModule choices;
    // Binding the source comes first: the following setters write through to it.
    choices.SetChoices(&source);
    ASSERT_TRUE(choices.SetPilot(0, ZUN::CObjectId("D1")));
    EXPECT_TRUE(source.m_aoPilotKey[0].EqualsName("D1"));
    EXPECT_TRUE(choices.GetPilotKey(0).EqualsName("D1"));
    EXPECT_FALSE(choices.SetPilot(0, ZUN::CObjectId("NOBODY")));
    EXPECT_TRUE(source.m_aoPilotKey[0].EqualsName("D1"));
    EXPECT_TRUE(choices.GetPilotKey(0).EqualsName("D1"));
    EXPECT_FALSE(choices.SetOpponent(ZUN::CObjectId("NOBODY")));
    // Still the empty id: the refused opponent was not stored even for a moment's later reading.
    EXPECT_TRUE(choices.GetOpponent().IsEqual(ZUN::CObjectId()));
    EXPECT_FALSE(choices.SetTrack(ZUN::CObjectId("NOWHERE")));
    EXPECT_TRUE(choices.SetTrack(ZUN::CObjectId("T1")));
    EXPECT_TRUE(source.m_oTrackKey.EqualsName("T1"));
    // The opponent is the current record's only.
    EXPECT_TRUE(choices.SetOpponent(ZUN::CObjectId("D2")));
    EXPECT_TRUE(choices.GetOpponent().EqualsName("D2"));
    EXPECT_FALSE(source.m_aoOpponent[0].EqualsName("D2"));
    EXPECT_TRUE(choices.IsPilotChosen(ZUN::CObjectId("D1")));
    // D2 is the opponent, not a pilot. IsPilotChosen looks at the pilot slots alone, so the answer
    // stays false.
    EXPECT_FALSE(choices.IsPilotChosen(ZUN::CObjectId("D2")));
    choices.ClearPilots();
    EXPECT_FALSE(choices.IsPilotChosen(ZUN::CObjectId("D1")));
}

// A participant record that keeps only its race time.
class TimedItem : public GameData::ItemResults {
public:
    float time = 0.0f;
    // Left empty on purpose: this record never sums events, so the time is that of the last
    // assignment.
    void Accumulate(const GameData::EventResult&) override {}
    // The base part takes the participant and the driver, without which the item could not be
    // found by participant; this class adds the race time.
    void SetFromVehicleResults(const ParticipantId& participant, const ZUN::CObjectId& driver,
                               const CAbsVehicleResults& v) override
    {
        ItemResults::SetFromVehicleResults(participant, driver, v);
        time = v.fRaceTime;
    }
    void WriteVehicleResults(CAbsVehicleResults& v) const override { v.fRaceTime = time; }
    void Clear() override { time = 0.0f; }
    // The copy comes from MemNew, so whoever owns it has to release it through the matching delete
    // function rather than plain delete.
    ItemResults* Clone() const override { return MemNew<TimedItem>(*this); }
    // An item of another type is refused before anything is written, so a false result leaves this
    // item unchanged.
    bool CopyFrom(const ItemResults& other) override
    {
        const auto* o = dynamic_cast<const TimedItem*>(&other);
        if (!o) return false;
        // The base fields have to be copied separately; without this line the time would arrive
        // without the participant it belongs to.
        CopyBaseFrom(other);
        time = o->time;
        return true;
    }
};

// Results with the player at that time.
struct PlayerResults {
    GameData::EventResult results;
    ParticipantId player{ZUN::CObjectId("PLAYER")};
    // Makes room for four items, enters the player as driver D1 and then plants the time directly,
    // with no vehicle involved. The checks are EXPECT because a constructor cannot use ASSERT,
    // which returns from the function.
    explicit PlayerResults(float time)
    {
        EXPECT_TRUE(results.CreateItems<TimedItem>(4));
        EXPECT_TRUE(results.AddResult(player, ZUN::CObjectId("D1")));
        // The static_cast holds because CreateItems was told to make TimedItem objects; another
        // item type there would make it invalid.
        static_cast<TimedItem*>(results.FindResult(player))->time = time;
    }
};

TEST_F(ChoicesTest, AChallengeTimeEqualToTheTargetDoesNotBeatIt)
{
    ChallengeModule challenge;
    challenge.SetChallenge(ZUN::CObjectId("CH"));
    struct Case {
        float time;
        bool beaten;
    };
    for (const Case& c : {Case{89.9f, true}, Case{90.0f, false}, Case{90.1f, false}}) {
        PlayerResults r(c.time);
        EXPECT_EQ(challenge.CheckResult(r.results, r.player), c.beaten) << c.time;
    }
    // 80 would beat the target, so the two refusals below can come only from the absent
    // participant and from the unknown challenge.
    PlayerResults r(80.0f);
    EXPECT_FALSE(challenge.CheckResult(r.results, ParticipantId(ZUN::CObjectId("SOMEONE"))));
    challenge.SetChallenge(ZUN::CObjectId("UNKNOWN"));
    EXPECT_FALSE(challenge.CheckResult(r.results, r.player));
}

// CheckBest needs no challenge, so no database is set up. It only judges and hands out the time;
// Record is the step that stores it, and the next CheckBest compares with what was stored.
TEST(ChallengeModule, TheFirstTimeIsTheBestAndOnlyALowerOneReplacesIt)
{
    ChallengeModule challenge;
    // Output of CheckBest: the player's time as read from the results, which is then passed on to
    // Record.
    float time = 0.0f;
    PlayerResults first(95.0f);
    EXPECT_TRUE(challenge.CheckBest(first.results, first.player, time));
    EXPECT_FLOAT_EQ(time, 95.0f);
    // The first argument says whether the target was beaten, the second whether the time is a new
    // best. Here the best becomes 95 while the challenge stays unbeaten.
    challenge.Record(false, true, time);
    EXPECT_FLOAT_EQ(challenge.GetBestTime(), 95.0f);
    EXPECT_FALSE(challenge.IsSucceeded());
    PlayerResults equal(95.0f);
    // Equal is not better: 95 against a best of 95 answers false, as with the target.
    EXPECT_FALSE(challenge.CheckBest(equal.results, equal.player, time));
    PlayerResults better(94.0f);
    EXPECT_TRUE(challenge.CheckBest(better.results, better.player, time));
    challenge.Record(true, true, time);
    EXPECT_TRUE(challenge.IsSucceeded());
    // 10 is lower than the best of 94 but is not kept, because the second argument is false:
    // Record trusts that flag and does not compare for itself.
    challenge.Record(false, false, 10.0f); // a beaten target stays beaten
    EXPECT_TRUE(challenge.IsSucceeded());
    EXPECT_FLOAT_EQ(challenge.GetBestTime(), 94.0f);
    // Resetting drops both results, the success as well as the time, and the best returns to the
    // marker for none.
    challenge.ResetResult();
    EXPECT_FALSE(challenge.IsSucceeded());
    EXPECT_FLOAT_EQ(challenge.GetBestTime(), ChallengeModule::kNoBest);
}

// Follows the current and the previous track through play, stop and resume, with -1 meaning no
// track. Stop moves the current track to the previous one, and Resume plays the previous one.
TEST(MusicGame, TheTrackStoppedIsTheOneResumed)
{
    MusicGame music;
    music.Stop(); // nothing playing: the previous track stays none
    EXPECT_EQ(music.GetPreviousTrack(), -1);
    // With nothing playing before, the first track becomes the previous one too, so both read 5.
    music.PlayTrack(5);
    EXPECT_EQ(music.GetCurrentTrack(), 5);
    EXPECT_EQ(music.GetPreviousTrack(), 5);
    // Now a track is replaced: 5 moves to previous and 7 becomes current.
    music.PlayTrack(7);
    EXPECT_EQ(music.GetCurrentTrack(), 7);
    EXPECT_EQ(music.GetPreviousTrack(), 5);
    music.PlayTrack(-1); // ignored
    EXPECT_EQ(music.GetCurrentTrack(), 7);
    music.Stop();
    EXPECT_EQ(music.GetCurrentTrack(), -1);
    EXPECT_EQ(music.GetPreviousTrack(), 7);
    music.Stop(); // a second stop keeps the previous track
    EXPECT_EQ(music.GetPreviousTrack(), 7);
    // Works because the second Stop did not overwrite the previous track with -1; otherwise there
    // would be nothing to resume.
    music.Resume();
    EXPECT_EQ(music.GetCurrentTrack(), 7);
}

// Writes its tag and the notice into a log shared with other listeners, so one list shows the
// order across listeners and not just the order within each.
class LoggingListener : public IGameModeRaceBehaviourListener {
public:
    std::vector<std::string>* log;
    std::string tag;
    LoggingListener(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void OnRacePrepared(CRace*, GameData::EventContainer*, GameData::RaceEvent*) override { log->push_back(tag + " prepared"); }
    void OnRaceLeft() override { log->push_back(tag + " left"); }
    void OnRaceInterrupted() override { log->push_back(tag + " interrupted"); }
    void OnRaceStarted() override { log->push_back(tag + " started"); }
    void OnRaceEnded() override { log->push_back(tag + " ended"); }
};

TEST(RaceBehaviourContainer, EachNoticeReachesEveryListenerInTheOrderAdded)
{
    std::vector<std::string> log;
    // The container is given pointers to these, so they and the log are declared before it and
    // outlive it.
    LoggingListener a(&log, "a"), b(&log, "b");
    GameModeRaceBehaviourContainerModule container;
    // A null listener is refused at the door, so the notices below do not meet one.
    EXPECT_FALSE(container.AddListener(nullptr));
    ASSERT_TRUE(container.AddListener(&a));
    ASSERT_TRUE(container.AddListener(&b));
    // Null race and event are enough, since LoggingListener ignores its arguments.
    container.OnRacePrepared(nullptr, nullptr);
    container.OnRaceStarted();
    container.OnRaceEnded();
    container.OnRaceLeft();
    container.OnRaceInterrupted();
    // The pairs show that one notice is delivered to both listeners before the next goes out. The
    // order between notices is simply that of the calls above.
    EXPECT_EQ(log, (std::vector<std::string>{"a prepared", "b prepared", "a started", "b started", "a ended", "b ended",
                                             "a left", "b left", "a interrupted", "b interrupted"}));
}

} // namespace

namespace {

// Counts the events an observed object tells its observers.
class EventCounter : public IObject {
public:
    std::vector<int32_t> events;
    // Keeps the event number and drops the sender and the argument.
    void OnNotify(IObject*, int32_t event, uintptr_t) override { events.push_back(event); }
};

// The path of a wreck: the damage publisher tells the module, the module notifies its listener,
// and the listener passes the event to its observers, where the counter records it.
TEST(VehicleStatus, AWreckOfTheWatchedVehicleReachesTheListenersObservers)
{
    IObject listener;
    EventCounter observer;
    ASSERT_TRUE(listener.AddObserver(&observer));
    // The publishers outlive the module that subscribes to them.
    PublisherHelper<DamageObserver> damage{4};
    // A second publisher, for the step where the module is moved from one to the other.
    PublisherHelper<DamageObserver> other{4};
    VehicleStatusModule status;
    status.SetObservedVehicle(&listener, nullptr); // no vehicle: only the listener
    EXPECT_EQ(status.GetListener(), &listener);
    EXPECT_EQ(status.GetWatched(), nullptr);
    // Subscribes to a publisher directly, which spares the test a vehicle with a damage component.
    status.SetObservedDamage(&listener, &damage);
    ASSERT_EQ(status.GetWatched(), &damage);
    damage.NotifyAll(&DamageObserver::OnScratch);
    // A scratch is published to the module as well but is not passed on.
    EXPECT_TRUE(observer.events.empty());
    damage.NotifyAll(&DamageObserver::OnWrecked);
    EXPECT_EQ(observer.events, std::vector<int32_t>{VehicleStatusModule::kWreckedEvent});
    // Watching another vehicle leaves the first one.
    status.SetObservedDamage(&listener, &other);
    damage.NotifyAll(&DamageObserver::OnWrecked);
    // Still one event: had the module stayed subscribed to the first publisher, its second wreck
    // would have made two.
    EXPECT_EQ(observer.events.size(), 1u);
    CMacroController race;
    // Registration comes last here: the module watches and reports without belonging to a
    // controller.
    ASSERT_TRUE(race.RegisterModule(&status));
    EXPECT_EQ(race.GetModule<IVehicleStatusModule>(), &status);
}

// The listener itself: every (event, argument) the module hands it.
class RecordingListener : public IObject {
public:
    std::vector<std::pair<int32_t, uintptr_t>> calls;
    // Overriding Notify takes the call at the listener itself, before any passing on to observers,
    // and so also shows how often the module calls it.
    void Notify(int32_t event, uintptr_t argument) override { calls.emplace_back(event, argument); }
};

// The listener and the watched publisher are replaced independently: a vehicle that has no damage
// component changes the first and leaves the second.
TEST(VehicleStatus, AVehicleWithoutDamageComponentKeepsTheWatchedOneAndAWreckCallsTheListenerOnce)
{
    RecordingListener listener;
    RecordingListener later;
    // The damage components outlive the vehicles that carry them and the module.
    DamageComponent damage;
    CXR_BaseVehicle damaged(nullptr);
    // Only this vehicle gets a component. The other stays without one, which the ASSERT below
    // confirms before the test relies on it.
    damaged.SetDamageComponent(&damage);
    CXR_BaseVehicle bare(nullptr);
    ASSERT_EQ(bare.GetDamageComponent(), nullptr);
    VehicleStatusModule status;

    status.SetObservedVehicle(&listener, &damaged);
    // The module watches the publisher inside the damage component, not the vehicle, so the
    // addresses can be compared.
    ASSERT_EQ(status.GetWatched(), &damage.GetObservers());
    EXPECT_EQ(damage.GetObservers().Count(), 1u);
    // The same vehicle again: still one subscription.
    status.SetObservedVehicle(&listener, &damaged);
    // A second subscription would deliver a single wreck twice.
    EXPECT_EQ(damage.GetObservers().Count(), 1u) << "the same publisher twice keeps one subscription";
    // A vehicle without damage component changes the listener only.
    status.SetObservedVehicle(&later, &bare);
    EXPECT_EQ(status.GetWatched(), &damage.GetObservers());
    // From here on a wreck of the first vehicle is reported to later, because the publisher stayed
    // and the listener changed.
    EXPECT_EQ(status.GetListener(), &later);
    EXPECT_EQ(damage.GetObservers().Count(), 1u);

    damage.GetObservers().NotifyAll(&DamageObserver::OnScratch);
    damage.GetObservers().NotifyAll(&DamageObserver::OnCollisionDamage);
    EXPECT_TRUE(later.calls.empty()) << "only the wreck reaches the listener";
    damage.GetObservers().NotifyAll(&DamageObserver::OnWrecked);
    // Spelled as the number 2 instead of kWreckedEvent, so changing the value the listener
    // receives fails here. One entry also means one call.
    const std::vector<std::pair<int32_t, uintptr_t>> wreck{{2, 0}};
    EXPECT_EQ(later.calls, wreck);
    EXPECT_TRUE(listener.calls.empty()) << "the listener given before no longer hears";
}

// The module must unsubscribe in its destructor. If it did not, the publisher would call a
// destroyed object at the next wreck.
TEST(VehicleStatus, DestroyingTheModuleLeavesTheWatchedPublisher)
{
    RecordingListener listener;
    PublisherHelper<DamageObserver> damage{4};
    // Created on the heap so that the test decides when it dies, ahead of the publisher and the
    // listener.
    VehicleStatusModule* status = MemNew<VehicleStatusModule>();
    ASSERT_NE(status, nullptr);
    status->SetObservedDamage(&listener, &damage);
    ASSERT_EQ(damage.Count(), 1u);
    IVehicleStatusModule* asInterface = status;
    // Deleted through the interface pointer, so this also depends on the destructor being reached
    // from IVehicleStatusModule.
    MemDeleteObject(asInterface);
    // Checked before the next wreck is sent: with no subscriber left, that call reaches nobody.
    EXPECT_EQ(damage.Count(), 0u);
    damage.NotifyAll(&DamageObserver::OnWrecked);
    EXPECT_TRUE(listener.calls.empty());
}

} // namespace

namespace {

// D3 exists in the pilot list, but its team NOTEAM does not exist in the team list. Both ways of
// choosing a driver must refuse it, by key and by index.
TEST_F(ChoicesTest, ADriverWhoseTeamIsUnknownIsRefusedAndChangesNothing)
{
    GameData::PlayerChoice source;
    DefaultPlayerChoicesModule choices;
    choices.SetChoices(&source);
    ASSERT_TRUE(choices.SetPilot(0, ZUN::CObjectId("D1")));
    EXPECT_FALSE(choices.SetPilot(0, ZUN::CObjectId("D3")));
    // Indices start at 0 in the order the pilots were read: D1, D2, D3.
    EXPECT_FALSE(choices.SetPilotByIndex(0, 2)) << "D3 by its running index";
    EXPECT_TRUE(choices.GetPilotKey(0).EqualsName("D1"));
    EXPECT_TRUE(source.m_aoPilotKey[0].EqualsName("D1"));
    // The first number is the player's slot and the second the driver's index, so slot 1 gets D2,
    // also in the source.
    EXPECT_TRUE(choices.SetPilotByIndex(1, 1));
    EXPECT_TRUE(source.m_aoPilotKey[1].EqualsName("D2"));
}

// Adds a roster R1 for category C1, made official for that category, and a module already bound to
// a source. C2 is left without a roster.
class CategoryChoicesTest : public ChoicesTest {
protected:
    void SetUp() override
    {
        // The base has to run first: the roster names D1 and D2, which it puts into the database.
        ChoicesTest::SetUp();
        // D2 stands first here although D1 is first in the pilot list. When tests expect D2 as the
        // replacement, it is therefore the roster's order that counts.
        db.Read(db.Get().m_RosterMng, "<Roster Key=\"R1\"><Category>C1</Category>"
                                      "<Item Driver=\"D2\" Vehicle=\"V\"/><Item Driver=\"D1\" Vehicle=\"V\"/></Roster>");
        dbtest::XmlText official("Official.xml", "<OfficialRosters><Roster key=\"R1\" category=\"C1\"/></OfficialRosters>");
        // Root is checked before it is handed to the reader, so malformed XML stops the set-up
        // here.
        ASSERT_NE(official.Root(), nullptr);
        db.Get().m_OfficialRosters.Read(official.Root());
        choices.SetChoices(&source);
    }
    // Declared before choices, which holds a pointer to it, so the source is destroyed last.
    GameData::PlayerChoice source;
    DefaultPlayerChoicesModule choices;
};

TEST_F(CategoryChoicesTest, ACategoryWithoutRosterSetsOnlyItself)
{
    ASSERT_TRUE(choices.SetPilot(0, ZUN::CObjectId("D1")));
    // Remembered rather than spelled out: the test needs only that the roster does not change,
    // whatever it is.
    const ZUN::CObjectId roster = choices.GetCurrentRosterKey();
    // Answers true although no roster was found: a category without one is a valid choice.
    EXPECT_TRUE(choices.SetTeamCategory(ZUN::CObjectId("C2")));
    EXPECT_TRUE(choices.GetTeamCategoryKey().EqualsName("C2"));
    EXPECT_TRUE(source.m_oTeamCategoryKey.EqualsName("C2"));
    EXPECT_TRUE(choices.GetCurrentRosterKey().IsEqual(roster));
    EXPECT_TRUE(choices.GetPilotKey(0).EqualsName("D1"));
}

TEST_F(CategoryChoicesTest, ACategoryWithAnOfficialRosterTakesItAndItsFirstDriverForThoseOutside)
{
    // D1 is in the roster and stays; an empty slot is outside it and takes D2.
    ASSERT_TRUE(choices.SetPilot(0, ZUN::CObjectId("D1")));
    // C1 leads to R1 through the official rosters. With one player, each slot is then compared
    // with R1: a driver in it stays, and anything else becomes D2.
    EXPECT_TRUE(choices.SetTeamCategory(ZUN::CObjectId("C1")));
    EXPECT_TRUE(choices.GetCurrentRosterKey().EqualsName("R1"));
    EXPECT_TRUE(choices.GetPilotKey(0).EqualsName("D1"));
    EXPECT_TRUE(choices.GetPilotKey(1).EqualsName("D2"));
    EXPECT_TRUE(source.m_oTeamCategoryKey.EqualsName("C1"));
    // Player 1's driver outside the roster: the first driver, in the source as well.
    choices.GetCurrent().m_aoPilotKey[0] = ZUN::CObjectId("D3");
    // The category is already C1, yet the drivers are checked again, so setting the same category
    // is not skipped as no change.
    EXPECT_TRUE(choices.SetTeamCategory(ZUN::CObjectId("C1")));
    EXPECT_TRUE(choices.GetPilotKey(0).EqualsName("D2"));
    EXPECT_TRUE(source.m_aoPilotKey[0].EqualsName("D2"));
    // With two players every driver is to be chosen again.
    ASSERT_TRUE(choices.SetNumPlayers(2));
    // With one player the slots would be refilled from the roster; with two they are emptied
    // instead, although D2 is a valid driver of R1.
    EXPECT_TRUE(choices.SetTeamCategory(ZUN::CObjectId("C1")));
    for (int32_t i = 0; i < GameData::PlayerChoice::kPlayerSlots; ++i)
        EXPECT_TRUE(choices.GetPilotKey(i).IsEmpty()) << i;
}

TEST_F(CategoryChoicesTest, ARosterKeepsInEverySlotOnlyItsOwnDriversAndTellsTheFirstPlayersSource)
{
    // One player, yet every slot is held to the roster: a slot the count does not reach
    // keeps no driver from outside it either.
    GameData::PlayerChoice& current = choices.GetCurrent();
    // One slot for each situation: two outsiders, one member of the roster and one empty slot. D3
    // is written straight into the record because SetPilot would refuse it.
    const char* before[] = {"D3", "D1", "", "D3"};
    for (int32_t i = 0; i < GameData::PlayerChoice::kPlayerSlots; ++i) current.m_aoPilotKey[i] = ZUN::CObjectId(before[i]);
    ASSERT_EQ(choices.GetNumPlayers(), 1);
    EXPECT_TRUE(choices.SetRoster(ZUN::CObjectId("R1")));
    EXPECT_TRUE(choices.GetCurrentRosterKey().EqualsName("R1"));
    // Slot by slot: D3 is outside and becomes D2, D1 is in R1 and stays, the empty slot takes D2,
    // and so does the last D3.
    const char* after[] = {"D2", "D1", "D2", "D2"};
    for (int32_t i = 0; i < GameData::PlayerChoice::kPlayerSlots; ++i)
        EXPECT_TRUE(choices.GetPilotKey(i).EqualsName(after[i])) << i;
    EXPECT_TRUE(source.m_aoPilotKey[0].EqualsName("D2")) << "the first player's driver reaches the source";
    // A roster the database does not hold: the key alone, the drivers stay.
    EXPECT_TRUE(choices.SetRoster(ZUN::CObjectId("NO_ROSTER")));
    EXPECT_TRUE(choices.GetCurrentRosterKey().EqualsName("NO_ROSTER"));
    for (int32_t i = 0; i < GameData::PlayerChoice::kPlayerSlots; ++i)
        EXPECT_TRUE(choices.GetPilotKey(i).EqualsName(after[i])) << i;
}

// The module owns no list for custom stages or rallies: it works on arrays bound by pointer.
// Without them its setters and getters answer false.
TEST(PlayerChoicesCustomLists, TheOwnListsTakeIdsOnlyWhileBoundAndGiveThemBack)
{
    DefaultPlayerChoicesModule choices;
    ZUN::CGrowableArray<ZUN::CObjectId> given, out;
    given.PushBack(ZUN::CObjectId("S_A"));
    given.PushBack(ZUN::CObjectId("S_B"));
    // Left-over content shows whether a getter replaces the output or appends to it.
    out.PushBack(ZUN::CObjectId("OLD"));
    EXPECT_FALSE(choices.SetCustomStages(given));
    EXPECT_FALSE(choices.SetCustomChampionship(given));
    EXPECT_FALSE(choices.GetCustomStages(out));
    EXPECT_EQ(out.Count(), 0u) << "the output is replaced, also by nothing";

    ZUN::CGrowableArray<ZUN::CObjectId> stages, rallies;
    // Both bound lists start with an old entry, so the counts below also prove that a setter
    // replaces the content.
    stages.PushBack(ZUN::CObjectId("OLD_STAGE"));
    rallies.PushBack(ZUN::CObjectId("OLD_RALLY"));
    choices.SetCustomStageList(&stages);
    choices.SetCustomChampionshipList(&rallies);
    ASSERT_TRUE(choices.SetCustomStages(given));
    ASSERT_TRUE(choices.GetCustomStages(out));
    ASSERT_EQ(out.Count(), 2u);
    EXPECT_TRUE(out[0].EqualsName("S_A"));
    EXPECT_TRUE(out[1].EqualsName("S_B"));
    EXPECT_EQ(stages.Count(), 2u) << "the bound list itself holds them";
    // A third id makes the two lists differ in length, 3 against 2, so a setter that wrote to the
    // wrong list would show in the counts.
    given.PushBack(ZUN::CObjectId("S_C"));
    ASSERT_TRUE(choices.SetCustomChampionship(given));
    // GetRallyIds reads the custom championship list, which the next test shows to go before the
    // chosen championship.
    ASSERT_TRUE(choices.GetRallyIds(out));
    ASSERT_EQ(out.Count(), 3u);
    EXPECT_TRUE(out[2].EqualsName("S_C"));
    EXPECT_EQ(stages.Count(), 2u) << "each setter its own list";
}

TEST_F(ChoicesTest, RallyIdsComeFromTheCustomChampionshipElseFromTheChampionship)
{
    db.Read(db.Get().m_ChampionshipList, "<Championship Key=\"CHAMP\"><Rally>R_A</Rally><Rally>R_B</Rally></Championship>");
    DefaultPlayerChoicesModule choices;
    ZUN::CGrowableArray<ZUN::CObjectId> ids;
    ids.PushBack(ZUN::CObjectId("OLD"));
    EXPECT_FALSE(choices.GetRallyIds(ids)) << "no championship chosen";
    // The key is written into the current record directly; the test is about reading the rallies,
    // not about choosing a championship.
    choices.GetCurrent().m_oChampionshipKey = ZUN::CObjectId("CHAMP");
    ASSERT_TRUE(choices.GetRallyIds(ids));
    ASSERT_EQ(ids.Count(), 2u);
    EXPECT_TRUE(ids[0].EqualsName("R_A"));
    EXPECT_TRUE(ids[1].EqualsName("R_B"));
    ZUN::CGrowableArray<ZUN::CObjectId> custom;
    custom.PushBack(ZUN::CObjectId("R_C"));
    // CHAMP is still chosen, so the single R_C proves that a bound custom list takes precedence
    // and is not merged with the championship's two rallies.
    choices.SetCustomChampionshipList(&custom);
    ASSERT_TRUE(choices.GetRallyIds(ids));
    ASSERT_EQ(ids.Count(), 1u);
    EXPECT_TRUE(ids[0].EqualsName("R_C"));
}

// An event holding the race's results.
constexpr ZUN::TypeDescriptor kJudgedEventType{"JudgedEvent", &GameData::kEventContainerType};
// Overrides what a container needs to be instantiated here, with fixed answers. Its descriptor
// names the container type as parent, so it can still be recognised as one.
class JudgedEvent : public GameData::EventContainer {
public:
    const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return kJudgedEventType; }
    bool ResetRaceSetup() override { return true; }
    bool IsLastEvent() override { return true; }
};

// The module judges by itself: it remembers the event given by OnRacePrepared and, at OnRaceEnded,
// looks up player one's time in that event's results.
TEST_F(ChoicesTest, AChallengeRaceIsJudgedAtItsEndForPlayerOne)
{
    // PLAYER is the key PlayerResults uses for its participant. This entry, with number 0, ties
    // player one to that result; without it the module would not know whose time to judge.
    db.Read(db.Get().m_PlayerConfigList, "<PlayerConfig Key=\"PLAYER\"><Number>0</Number></PlayerConfig>");
    ChallengeModule challenge;
    challenge.SetChallenge(ZUN::CObjectId("CH")); // 90 s to beat
    // Ending a race with none prepared must do nothing, hence the best time is still unset.
    challenge.OnRaceEnded();
    EXPECT_FLOAT_EQ(challenge.GetBestTime(), ChallengeModule::kNoBest) << "no race prepared";
    // The time driven in one race, and the success and best time the module must hold after it.
    // The module is not reset between steps, so each builds on the last.
    struct Step {
        float time;
        bool succeeded;
        float best;
    };
    // Slower first: a best time, no success; then beaten; then slower again: both kept.
    const Step steps[] = {{95.0f, false, 95.0f}, {96.0f, false, 95.0f}, {85.0f, true, 85.0f}, {99.0f, true, 85.0f}};
    for (const Step& step : steps) {
        PlayerResults run(step.time);
        JudgedEvent event;
        // The event holds a pointer to the results, which are declared before it and outlive it.
        event.SetResults(&run.results);
        challenge.OnRacePrepared(nullptr, &event);
        challenge.OnRaceEnded();
        EXPECT_EQ(challenge.IsSucceeded(), step.succeeded) << step.time;
        EXPECT_FLOAT_EQ(challenge.GetBestTime(), step.best) << step.time;
        // Takes the event away from the module before run and event are destroyed at the end of
        // this pass; otherwise it would keep a pointer to a dead object until the next race.
        challenge.OnRacePrepared(nullptr, nullptr);
    }
    challenge.ResetResult();
    EXPECT_FALSE(challenge.IsSucceeded());
    EXPECT_FLOAT_EQ(challenge.GetBestTime(), ChallengeModule::kNoBest);
}

// A provider that knows one question. It also counts how often it was asked, which shows where the
// module stopped.
class Answers : public IQueryDataProvider {
public:
    Answers(const char* question, const char16_t* answer) : m_question(question), m_answer(answer) {}
    bool Query(const char* question, std::u16string& answer) const override
    {
        // Counted before the comparison, so questions it cannot answer count too. The counter is
        // mutable because Query is const.
        ++asked;
        // On a miss the answer is left alone, so the next provider starts from what the caller
        // passed in.
        if (m_question != question) return false;
        answer = m_answer;
        return true;
    }
    mutable int asked = 0;

private:
    std::string m_question;
    std::u16string m_answer;
};

// Providers are asked in the order added, and the first true ends the search, so an earlier
// provider hides a later one for the same question.
TEST(DataQueryModule, TheProvidersAreAskedInTurnUntilOneKnows)
{
    DataQueryModule queries;
    std::u16string answer = u"untouched";
    EXPECT_FALSE(queries.Query("Name", answer)) << "no providers";
    EXPECT_EQ(answer, u"untouched");
    Answers first("Name", u"first"), second("Name", u"second"), other("Rally", u"other");
    // This one is first in line but does not know Name, so the module has to go on past a false
    // before it reaches first.
    queries.AddQueryProvider(&other);
    queries.AddQueryProvider(&first);
    queries.AddQueryProvider(&second);
    ASSERT_TRUE(queries.Query("Name", answer));
    EXPECT_EQ(answer, u"first");
    EXPECT_EQ(second.asked, 0) << "the first that knows answers";
    EXPECT_FALSE(queries.Query("Stage", answer));
    // No one knows Stage, so the search went through all three and second was asked for the first
    // time.
    EXPECT_EQ(second.asked, 1);
    // Removing one keeps the others' order; an absent one changes nothing.
    queries.RemoveQueryProvider(&first);
    // The repeated removal is the case of an absent provider: the count stays at 2 instead of
    // falling to 1.
    queries.RemoveQueryProvider(&first);
    EXPECT_EQ(queries.GetProviderCount(), 2u);
    ASSERT_TRUE(queries.Query("Name", answer));
    EXPECT_EQ(answer, u"second");
    ASSERT_TRUE(queries.Query("Rally", answer));
    EXPECT_EQ(answer, u"other");
    // The main menu offers one.
    CInitPhaseMacroController startUp;
    CMainMenuMacroController mainMenu;
    // Nothing was registered by the test, so the menu controller brings this module along itself.
    EXPECT_NE(mainMenu.GetModule<IDataQueryModule>(), nullptr);
}

} // namespace

namespace {

// The audio options live in three places: the record, the module's working copy and the bound
// settings that are heard. A setter changes the last two; CommitAudio carries the copy to the
// record, and RevertAudio carries the record back to both.
TEST(GameModeModules, PreviewedVolumesAreHeardAndRevertingTakesTheRecordsBack)
{
    GameData::Options record;
    // The four volumes all differ, so a value that lands in a neighbour's place is noticed.
    record.SetMusic(4);
    record.SetRaceSfx(6);
    record.SetMenuSfx(3);
    record.SetCoDriverVol(9);
    record.SetCoDriverTiming(1);
    record.ClearChanged();
    CDUNSettings settings;
    DefaultOptionsModule options(&record);
    // After this, previews reach the settings object as well as the working copy.
    options.BindSettings(&settings);
    EXPECT_EQ(options.GetMusic(), 4) << "the working copy starts from the record";
    EXPECT_EQ(options.GetCoDriverTiming(), 1);
    options.SetMusic(8);
    options.SetRaceSfx(2);
    options.SetMenuSfx(7);
    options.SetCoDriverVol(1);
    options.SetCoDriverTiming(3);
    EXPECT_EQ(options.GetMusic(), 8);
    EXPECT_EQ(record.GetMusic(), 4) << "the record waits for the commit";
    EXPECT_FALSE(record.IsChanged());
    // The names differ between the two sides: race effects go to m_iSoundFXVolume, menu effects to
    // m_iMenuFXVolume and the co-driver's volume to m_iVoiceVolume.
    EXPECT_EQ(settings.m_iMusicVolume, 8);
    EXPECT_EQ(settings.m_iSoundFXVolume, 2);
    EXPECT_EQ(settings.m_iMenuFXVolume, 7);
    EXPECT_EQ(settings.m_iVoiceVolume, 1);
    options.RevertAudio();
    EXPECT_EQ(options.GetMusic(), 4);
    EXPECT_EQ(options.GetRaceSfx(), 6);
    EXPECT_EQ(options.GetMenuSfx(), 3);
    EXPECT_EQ(options.GetCoDriverVol(), 9);
    EXPECT_EQ(options.GetCoDriverTiming(), 1);
    EXPECT_EQ(settings.m_iMusicVolume, 4);
    EXPECT_EQ(settings.m_iSoundFXVolume, 6);
    EXPECT_EQ(settings.m_iMenuFXVolume, 3);
    EXPECT_EQ(settings.m_iVoiceVolume, 9);
    // Previewing and reverting never touched the record, so leaving the page without a commit
    // gives nothing to save.
    EXPECT_FALSE(record.IsChanged());
    // Committed, the record takes the copy.
    options.SetMusic(10);
    options.SetCoDriverTiming(2);
    options.CommitAudio();
    EXPECT_EQ(record.GetMusic(), 10);
    EXPECT_EQ(record.GetCoDriverTiming(), 2);
    EXPECT_TRUE(record.IsChanged());
    // The settings keep 0 to 10.
    options.SetMusic(40);
    // 40 exceeds the range and arrives in the settings as 10.
    EXPECT_EQ(settings.m_iMusicVolume, 10);
}

// The mark only ever goes up through the setters: writing an equal value neither sets it nor takes
// back an earlier change.
TEST(GameModeModules, AnEqualValueKeepsAChangedMark)
{
    GameData::Options record;
    DefaultOptionsModule options(&record);
    record.ClearChanged();
    options.SetGauge(!options.GetGauge());
    ASSERT_TRUE(options.IsChanged());
    options.SetGauge(options.GetGauge());
    options.SetWheelValue(1, options.GetWheelValue(1));
    EXPECT_TRUE(options.IsChanged()) << "only a save clears the mark";
}

// Unlike the audio options, a wheel value goes into the record at once. The working copy is a
// snapshot to return to: CopyWheelToWorkingCopy takes it and ApplyWheelWorkingCopy writes it back.
TEST(GameModeModules, WheelValuesPreviewThroughTheWorkingCopyAndResetToTheDefaults)
{
    GameData::Options record;
    DefaultOptionsModule options(&record);
    record.ClearChanged();
    // Positions count from 1, not from 0, and each default is 50.
    for (int32_t i = 1; i <= DefaultOptionsModule::kWheelValues; ++i) EXPECT_EQ(options.GetWheelValue(i), 50) << i;
    options.SetWheelValue(1, 30);
    options.SetWheelValue(5, 70);
    options.SetWheelValue(7, 10); // no seventh value
    EXPECT_EQ(record.GetAccDeadzone(), 30);
    EXPECT_EQ(record.GetSteeringLinearity(), 70);
    // A position past the last is ignored by the setter and reads as 0, a value that differs from
    // the default of 50.
    EXPECT_EQ(options.GetWheelValue(7), 0);
    EXPECT_TRUE(record.IsChanged());
    // The copy keeps what the page opened with until it is applied.
    options.SetWheelValue(1, 10);
    options.CopyWheelToWorkingCopy();
    // The copy is a plain array counted from 0, so its element 0 is wheel position 1.
    EXPECT_EQ(options.GetWheelWorkingCopy()[0], 10);
    // 90 reaches the record but not the snapshot, which still holds 10; applying the snapshot
    // brings the 10 back.
    options.SetWheelValue(1, 90);
    options.ApplyWheelWorkingCopy();
    EXPECT_EQ(record.GetAccDeadzone(), 10);
    // Back to the defaults: a value that differs marks the record.
    record.ClearChanged();
    // The values are 10 at position 1 and 70 at position 5 here, so the reset really changes
    // something and has to set the mark.
    options.ResetWheelToDefaults();
    EXPECT_TRUE(record.IsChanged());
    for (int32_t i = 1; i <= DefaultOptionsModule::kWheelValues; ++i) EXPECT_EQ(options.GetWheelValue(i), 50) << i;
    record.ClearChanged();
    options.ResetWheelToDefaults();
    EXPECT_FALSE(record.IsChanged()) << "already the defaults";
}

// The named setters and getters are one route and the record's own getters another. Reading back
// by both shows that each name is wired to the intended field, not merely that a setter and its
// getter agree.
TEST(GameModeModules, EachNamedWheelValueIsItsOwnPositionOfTheRecord)
{
    GameData::Options record;
    DefaultOptionsModule options(&record);
    using Setter = void (IOptionsModule::*)(int32_t);
    using Getter = int32_t (IOptionsModule::*)() const;
    using RecordGetter = int32_t (GameData::Options::*)() const;
    // Pointers to member functions for one position: the interface's setter and getter, and the
    // record's getter for the field it must reach.
    const struct {
        Setter set;
        Getter get;
        RecordGetter stored;
    } rows[] = {
        {&IOptionsModule::SetWheelValue1, &IOptionsModule::GetWheelValue1, &GameData::Options::GetAccDeadzone},
        {&IOptionsModule::SetWheelValue2, &IOptionsModule::GetWheelValue2, &GameData::Options::GetAccSensitivity},
        {&IOptionsModule::SetWheelValue3, &IOptionsModule::GetWheelValue3, &GameData::Options::GetBrakeDeadzone},
        {&IOptionsModule::SetWheelValue4, &IOptionsModule::GetWheelValue4, &GameData::Options::GetBrakeSensitivity},
        {&IOptionsModule::SetWheelValue5, &IOptionsModule::GetWheelValue5, &GameData::Options::GetSteeringLinearity},
        {&IOptionsModule::SetWheelValue6, &IOptionsModule::GetWheelValue6, &GameData::Options::GetSteeringDeadzone},
    };
    // Starts at 11 and grows by 13, giving 11, 24, 37, 50, 63 and 76, so no two positions hold the
    // same value written here.
    int32_t value = 11;
    for (const auto& row : rows) {
        SCOPED_TRACE(value);
        (options.*row.set)(value);
        EXPECT_EQ((record.*row.stored)(), value);
        EXPECT_EQ((options.*row.get)(), value);
        value += 13;
    }
    // Same address: the caller gets the record's own settings, not a copy.
    EXPECT_EQ(options.GetWheelAxisConfiguration(), &record.GetWheelAxisSettings());
    // Without a record there is nothing to point to, so callers have to expect null.
    EXPECT_EQ(DefaultOptionsModule().GetWheelAxisConfiguration(), nullptr);
}

struct CountingOptionsListener : IOptionsListener {
    std::vector<std::string>* log;
    std::string name;
    CountingOptionsListener(std::vector<std::string>* l, const char* n) : log(l), name(n) {}
    void OnOptionsChanged() override { log->push_back(name); }
};

TEST(GameModeModules, OptionsListenersAreToldInTheirOrder)
{
    std::vector<std::string> log;
    CountingOptionsListener a(&log, "a"), b(&log, "b");
    DefaultOptionsModule options;
    options.AddListener(&a);
    options.AddListener(&b);
    // Added a second time on purpose: the list keeps duplicates, and a is told twice.
    options.AddListener(&a);
    options.NotifyListeners();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));
    log.clear();
    // Removes one entry, the first: a, b, a becomes b, a. A listener added twice has to be removed
    // twice.
    options.RemoveListener(&a);
    CountingOptionsListener absent(&log, "x");
    // Removing a listener that was never added leaves the list as it is.
    options.RemoveListener(&absent);
    options.NotifyListeners();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
}

} // namespace

namespace {

TEST(GameModeModules, RaceOptionsReadBackWhatTheirSettersStored)
{
    GameData::RaceOptions record;
    CamSettingsModule cameras;
    DefaultRaceOptionsModule options(&record, &cameras);
    DefaultRaceOptionsModule unbound(nullptr, nullptr);
    // Compared by its own defaults instead of by literal numbers, so the test stays valid if a
    // default changes.
    const GameData::RaceOptions fresh;
    EXPECT_EQ(unbound.GetBrakeAssistance(), fresh.m_iBrakeAssistance);
    EXPECT_EQ(unbound.GetRewindEffect(), fresh.m_iRewindEffect);
    options.SetBrakeAssistance(3);
    options.SetBrakeHelp(false);
    options.SetTractionHelp(false);
    options.SetESC(false);
    options.SetAutomaticTransmission(false);
    options.SetRewindEffect(7);
    options.SetLookToApex(true);
    options.SetOpponentsLevel(4);
    options.SetDamageMultiplier(ZUN::CObjectId("DAMAGE_HARD"));
    options.SetDrivingStyle(ZUN::CObjectId("STYLE_PRO"));
    EXPECT_EQ(options.GetBrakeAssistance(), 3);
    EXPECT_FALSE(options.GetBrakeHelp());
    EXPECT_FALSE(options.GetTractionHelp());
    EXPECT_FALSE(options.GetESC());
    EXPECT_FALSE(options.GetAutomaticTransmission());
    EXPECT_EQ(options.GetRewindEffect(), 7);
    EXPECT_TRUE(options.GetLookToApex());
    EXPECT_EQ(options.GetOpponentsLevel(), 4);
    EXPECT_TRUE(options.GetDamageMultiplier().EqualsName("DAMAGE_HARD"));
    EXPECT_TRUE(options.GetDrivingStyle().IsEqual(record.m_oDrivingStyle));
    // Checked again after all the writes above: they went into the bound record and did not leak
    // into what an unbound module reads.
    EXPECT_EQ(unbound.GetBrakeAssistance(), fresh.m_iBrakeAssistance) << "a module without a record reads a fresh one";
}

} // namespace

namespace {

TEST_F(ChoicesTest, AGameStyleGivesTheOptionsItsDirectionalAssistance)
{
    // The style carries one value, a directional assistance of 2, which applying the style has to
    // copy into the options.
    db.Read(db.Get().m_GameStyleList, "<GameStyle Key=\"STYLE_A\"><DirectionalAssistance>2</DirectionalAssistance>"
                                      "</GameStyle>");
    GameData::Options record;
    DefaultOptionsModule options(&record);
    record.ClearChanged();
    // An unknown style answers false and does not even mark the record, so nothing would be saved.
    EXPECT_FALSE(options.ApplyGameStyle(ZUN::CObjectId("NO_STYLE")));
    EXPECT_FALSE(record.IsChanged());
    ASSERT_TRUE(options.ApplyGameStyle(ZUN::CObjectId("STYLE_A")));
    EXPECT_EQ(options.GetDirectionalAssistance(), 2);
    EXPECT_TRUE(record.IsChanged());
}

} // namespace

namespace {

TEST_F(ChoicesTest, AStageOfTheChosenRallyBecomesTheTrackInBothRecords)
{
    db.Read(db.Get().m_TrackList, "<Track key=\"T2\"/>", ZUN::CObjectId("MorePack"));
    // The stages are listed T2, T1, although T1 was read into the track list first. Index 0
    // therefore tells a position in the rally from one in the track list.
    db.Read(db.Get().m_RallyList, "<Rally Key=\"R1\"><Stage>T2</Stage><Stage>T1</Stage><Stage>GONE</Stage></Rally>");
    GameData::PlayerChoice source;
    DefaultPlayerChoicesModule choices;
    choices.SetChoices(&source);
    // Index 0 would be valid in R1; it fails here because the rally has not been set yet.
    EXPECT_FALSE(choices.SetTrackFromRally(0)) << "no rally chosen";
    ASSERT_TRUE(choices.SetRally(ZUN::CObjectId("R1")));
    // The cases run on one module, so track is what must be held after each. Index 1 gives T1; 2
    // names the missing GONE, and 3 and -1 lie outside, so all three keep T1; 0 then gives T2,
    // showing that a refusal does not block later choices.
    struct Case {
        int32_t index;
        bool result;
        const char* track;
    };
    // A stage whose track the database lacks, or past the rally, changes nothing.
    for (const Case& c : {Case{1, true, "T1"}, Case{2, false, "T1"}, Case{3, false, "T1"}, Case{-1, false, "T1"},
                          Case{0, true, "T2"}}) {
        EXPECT_EQ(choices.SetTrackFromRally(c.index), c.result) << c.index;
        EXPECT_TRUE(choices.GetTrackKey().EqualsName(c.track)) << c.index;
        EXPECT_TRUE(source.m_oTrackKey.EqualsName(c.track)) << c.index;
    }
}

} // namespace

// Two players choose in turn on one module. SetCurrentSlot says whose turn it is, and SetPreset
// and GetPreset act on that player's slot in the record.
TEST(PlayerChoicesTurns, APresetSetOnAPlayersTurnIsHisAloneAndEachTurnReadsItsOwn)
{
    GameData::PlayerChoice record;
    DefaultPlayerChoicesModule choices;
    // The module is made to work on the test's own record, so the slots can be inspected directly
    // after each turn.
    choices.SetCurrentRecord(&record);
    GameData::DynamicPreset first;
    first.Initialize(ZUN::CObjectId("FIRST"), u"First");
    GameData::DynamicPreset second;
    second.Initialize(ZUN::CObjectId("SECOND"), u"Second");
    struct Turn {
        int32_t slot;
        const GameData::DynamicPreset* preset;
        const char* expected[2]; // each player's preset after the turn ("" none yet)
    };
    // The turns start with player 1 and let him change his mind twice, from SECOND to FIRST and
    // back, while player 0's FIRST has to stay.
    const Turn turns[] = {
        {1, &second, {"", "SECOND"}},
        {0, &first, {"FIRST", "SECOND"}},
        {1, &first, {"FIRST", "FIRST"}},
        {1, &second, {"FIRST", "SECOND"}},
    };
    for (const Turn& turn : turns) {
        choices.SetCurrentSlot(turn.slot);
        ASSERT_TRUE(choices.SetPreset(*turn.preset)) << turn.slot;
        EXPECT_TRUE(choices.GetPreset().GetId().IsEqual(turn.preset->GetId())) << turn.slot;
        // Both players are checked after each turn, the one who chose and the one who did not,
        // since a write to the wrong slot would show in the other.
        for (int32_t slot = 0; slot < 2; ++slot)
            EXPECT_TRUE(record.GetPreset(slot)->GetId().IsEqual(ZUN::CObjectId(turn.expected[slot])))
                << "turn of player " << turn.slot << ", player " << slot;
    }
    // A turn outside the players' slots changes no one's and reads the first player's.
    choices.SetCurrentSlot(GameData::PlayerChoice::kPlayerSlots);
    // kPlayerSlots is one past the last slot. Writing is refused there, while reading falls back
    // to slot 0, so a successful GetPreset does not mean the slot is valid.
    EXPECT_FALSE(choices.SetPreset(second));
    EXPECT_TRUE(record.GetPreset(0)->GetId().EqualsName("FIRST"));
    EXPECT_TRUE(choices.GetPreset().GetId().EqualsName("FIRST"));
}
