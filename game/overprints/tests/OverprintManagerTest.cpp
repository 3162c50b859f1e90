// The HUD of one race: the overprint movies opened over the race with the views the
// player's factory makes for them, the data providers of the mode handed to those views
// (and gone with them), the online race's providers made by whoever installed their maker,
// the opacity and the navigator's lost signal. The movies are written into this run's
// folder, which is the installation while a test runs.
#include "game/overprints/OverprintManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "HudRaceSupport.h"
#include "cmake/TestTempFolder.h"
#include "game/codriver/CodriverComponent.h"
#include "game/codriver/CodriverPacenotesController.h"
#include "game/gamedata/config/Options.h"
#include "game/gamedata/config/OverprintConfig.h"
#include "game/gamedata/tests/GameDataTestSupport.h"
#include "game/overprints/ChallengeSplitTimeBarDataProvider.h"
#include "game/overprints/ChallengeView.h"
#include "game/overprints/DefaultSplitTimeBarDataProvider.h"
#include "game/overprints/HotSeatView.h"
#include "game/overprints/DefaultStandingsDataProvider.h"
#include "game/overprints/FlagImage.h"
#include "game/overprints/GenericOverprintView.h"
#include "game/overprints/NavigatorMapView.h"
#include "game/overprints/OverprintVisibility.h"
#include "game/overprints/RaceControllerLink.h"
#include "game/overprints/ZVGOGaugeDynamicRPM.h"
#include "game/overprints/ZVGOStartingGrid.h"
#include "game/overprints/SingleStageView.h"
#include "game/overprints/SuperSpecialStageSplitTimeDataProvider.h"
#include "game/overprints/ZOGOTrackMapDefaultDataProvider.h"
#include "game3d/graphic_component/dressing/GameFileMng.h"
#include "libs/plixplayer/Action.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/plixplayer/Z2dManager.h"
#include "libs/widget/View.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Engine.h"
#include "platform/render/RenderDevice.h"
#include "game/overprints/tests/OverprintTestViews.h"

namespace overprint_manager_test {

// What the providers saw, and how many of them are gone.
struct Journal {
    // Raised in the destructor of each recording provider. The providers hold a reference to this
    // journal, so they have to be gone before the journal is.
    int destroyed = 0;
    // Calls of SetTarget on any split-time provider. The tests read a rise of one as a split-time
    // controller having been given its provider again.
    int targets = 0;
    int refreshes = 0;
    // Size of the field last handed to a standings provider. The configurations themselves are not
    // kept.
    int participants = 0;
    // One text for each call of the online maker, in call order, so that a test can compare both
    // the order and the arguments.
    std::vector<std::string> made;
};

// Answers as a source with three bars but nothing to show: no bar is active, no name or colour is
// found and the distances are zero. A controller can run on it without a race, and the test looks
// at the journal instead of at figures.
struct RecordingSplitTimes : SplitTimeBarController::IDataProvider {
    explicit RecordingSplitTimes(Journal& j) : journal(j) {}
    ~RecordingSplitTimes() override { ++journal.destroyed; }
    bool IsBarActive(int) override { return false; }
    float GetDistance(int) override { return 0.0f; }
    float GetSectorStart(int) override { return 0.0f; }
    float GetSectorEnd(int) override { return 0.0f; }
    float GetProgress(int) override { return 0.0f; }
    int GetSector(int) override { return 0; }
    // Assigns false to the out parameter and returns that same false, so the caller learns both
    // that the player is not the fastest and that the answer holds no valid figure.
    bool IsPlayerFastest(int, bool& valid) override { return valid = false; }
    bool GetName(int, TextLib::TextEntry&, bool) override { return false; }
    bool GetColour(int, uint32_t&) override { return false; }
    int GetBarCount() override { return 3; }
    void RefreshSector() override {}
    void SetTarget(int) override { ++journal.targets; }
    void RefreshResults() override {}
    void SortBySplit(int) override {}
    int GetPlayerBar() override { return 0; }
    Journal& journal;
};

// An empty table: no entry, no times, and a roster index of -1. It records three things, namely
// the refreshes, the size of the field, and whether it was told of a super special stage.
struct RecordingStandings : SingleStageStandingsController::IDataProvider {
    explicit RecordingStandings(Journal& j) : journal(j) {}
    ~RecordingStandings() override { ++journal.destroyed; }
    bool HasTime(const CVehicleCfg*, int) override { return false; }
    int GetPosition(const CVehicleCfg*, int) override { return 0; }
    CVehicleCfg* GetEntry(int, int, int) override { return nullptr; }
    float GetTime(const CVehicleCfg*, int) override { return 0.0f; }
    int GetRosterIndex(const CVehicleCfg*) override { return -1; }
    int GetShowDelay() override { return 0; }
    void Refresh() override { ++journal.refreshes; }
    void Sort(int) override {}
    void SetParticipants(const ZUN::CGrowableArray<CVehicleCfg*>& p) override { journal.participants = int(p.Count()); }
    void SetSuperSpecialStage(bool on) override { superSpecial = on; }
    bool superSpecial = false;
    Journal& journal;
};

// A map source without opponents. The position and direction calls hand the caller's vector back
// as it came in, so whatever the caller put there stays.
struct RecordingTrackMap : CXR_ZOGOTrackMap::IDataProvider {
    explicit RecordingTrackMap(Journal& j) : journal(j) {}
    ~RecordingTrackMap() override { ++journal.destroyed; }
    ZUN::GVector3& GetPlayerPosition(ZUN::GVector3& out) override { return out; }
    ZUN::GVector3& GetPlayerDirection(ZUN::GVector3& out) override { return out; }
    int GetOpponentCount() override { return 0; }
    ZUN::GVector3& GetOpponentPosition(ZUN::GVector3& out, int) override { return out; }
    Journal& journal;
};

// The online library's maker, as it would install it.
struct RecordingOnlineProviders : OverprintManager::IOnlineProviders {
    CXR_ZOGOTrackMap::IDataProvider* MakeTrackMapProvider() override
    {
        journal.made.push_back("track map");
        return new RecordingTrackMap(journal);
    }
    // The flag is printed as a number, so a super special stage with three splits is logged as
    // "split times 1 3" and an ordinary one as "split times 0 3".
    SplitTimeBarController::IDataProvider* MakeSplitTimeProvider(bool superSpecial, int splits) override
    {
        journal.made.push_back("split times " + std::to_string(superSpecial) + " " + std::to_string(splits));
        return new RecordingSplitTimes(journal);
    }
    // Compares the race handed in with the one SetUp stored. The manager must pass on exactly the
    // pointer it got from SetRaceMacroController; any other pointer puts "? " into the log and
    // fails the comparison of the whole list.
    SingleStageStandingsController::IDataProvider* MakeStandingsProvider(void* race, bool superSpecial) override
    {
        journal.made.push_back(std::string("standings ") + (race == raceController ? "of the race " : "? ") +
                               std::to_string(superSpecial));
        return new RecordingStandings(journal);
    }
    Journal journal;
    void* raceController = nullptr;
};

// Runs one manager against a player that has no rendering set up, with real movie files in a
// temporary installation. The tests change video and config directly: config was given the address
// of video, so a later change there is seen at the next load or ApplyVideoOptions without being
// handed over again.
class OverprintManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The installation root is shared by the whole process, so the old value is kept for
        // TearDown to put back.
        m_savedRoot = ZUN::GetInstallRoot();
        const std::string root = QelTest::TempFolder() + "overprint-manager-installation";
        std::filesystem::create_directories(root + "/Menu");
        // Each movie is written afresh for each test. A test may therefore delete one of them, as
        // the missing movie's test does, without disturbing those that run after it.
        for (const char* name : {"SS_overprint.mwf", "navigator_map.mwf", "hot_seat_overprint.mwf",
                                 "challenge_overprint.mwf", "semaphore_lights.mwf", "rpm_gauge.mwf"})
            WriteMovie(root + "/Menu/" + name);
        // The base overprint has its damage clip.
        WriteMovie(root + "/Menu/base_overprint.mwf", GenericOverprintView::kDamageClip);
        ASSERT_TRUE(ZUN::SetInstallRoot(root.c_str()));
        // The factory turns an opened movie into the view class that belongs to it. It has to be
        // attached before the first load, or the manager would open movies without the views these
        // tests ask for.
        player.AttachCBView(&OverprintTest::MakeOverprintView);
        manager.SetPlayer(&player);
        // The manager treats the race controller as an opaque pointer here. The address of a plain
        // int is enough, because the recording maker compares the address and does not look behind
        // it.
        manager.SetRaceMacroController(&raceController);
        online.raceController = &raceController;
        OverprintManager::SetOnlineProviders(&online);
        video.m_bSplitTimeBar = true;
        video.m_bOpponentGaps = true;
        // There is no full options record, just the video options. The co-driver timing test
        // passes a record of its own.
        config.SetOptions(nullptr, &video);
        // A HUD piece needs the consent of both sides: the player's option in video and the race
        // mode's setting here. Both are switched on so that a test can take away one at a time.
        config.m_HudSettings.m_bSplitTimeBar = true;
        config.m_HudSettings.m_bOpponentGaps = true;
        Overprints::ResetVisibility();
    }
    void TearDown() override
    {
        // The test's own locals, among them its race, are already destroyed when this runs, so
        // detaching and unloading have to work with no race current.
        manager.DetachFromRace();
        manager.UnloadSemaphore();
        manager.UnloadBaseOverprint();
        // The views' providers write to the journal inside online when they are destroyed. The
        // player is declared before online and so dies after it, which is why the movies are
        // closed here and not left to the player's destructor.
        manager.UnloadRaceOverprint();
        manager.UnloadNavigatorMap();
        // The maker is held statically, beyond this fixture's life. Left installed, it would point
        // to a destroyed object when the next test loads an online race.
        OverprintManager::SetOnlineProviders(nullptr);
        Overprints::ResetVisibility();
        ZUN::SetInstallRoot(m_savedRoot.c_str());
    }

    // One shape, and with a clip name a two-frame clip of it placed under that name.
    static void WriteMovie(const std::string& path, const char* clip = nullptr)
    {
        // All the HUD movies share this one white square. The drawing-order test at the end relies
        // on that colour to tell the HUD's draws from the page's.
        MovieWriter writer(1280, 720, 30.0f);
        writer.DefineShape(1, 0, 0, 10, 10, 0xFFFFFFFFu);
        MovieWriter::Place place;
        place.character = 1;
        writer.PlaceObject2(place);
        if (clip) {
            // The clip needs more than one frame to be something that can be played, and the name
            // it is placed under is what a view looks it up by. It gets depth 2, as a depth of a
            // Flash display list holds one character at a time.
            writer.BeginSprite(2);
            MovieWriter::Place inner;
            inner.character = 1;
            writer.PlaceObject2(inner);
            writer.ShowFrame();
            writer.ShowFrame();
            writer.EndSprite();
            MovieWriter::Place named;
            named.depth = 2;
            named.character = 2;
            named.name = clip;
            writer.PlaceObject2(named);
        }
        for (int i = 0; i < 3; ++i) writer.ShowFrame();
        const std::vector<uint8_t> bytes = writer.Finish(false);
        // Opened as binary so that no byte is translated as a line end. The stream is a temporary,
        // so the file is flushed and closed at the end of this statement and complete before a
        // test opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // Sets the values that the first test finds again in the views: stage 2 becomes the row of the
    // stage's acronym, and the 3 laps become the splits and sectors. The pieces load in a fixed
    // order, which decides the order of the maker's log. Calling it twice is allowed and is itself
    // tested.
    void ShowOnlineRace()
    {
        config.m_eHudMode = OverprintManager::kOnline;
        config.m_uiCurrentStage = 2;
        config.m_bSuperSpecial = true;
        config.m_iLapCount = 3;
        manager.LoadBaseOverprint(&config);
        manager.LoadNavigatorMap(&config);
        manager.LoadRaceOverprint(participants, &config);
    }

    // Members are destroyed in reverse order, so the manager, declared last, goes while the
    // player, the options and the configuration it points to still exist.
    CXR_ZPlayer player;
    int raceController = 0;
    RecordingOnlineProviders online;
    GameData::VideoOptions video;
    GameData::OverprintConfig config;
    OverprintManager::Participants participants;
    OverprintManager manager;

private:
    std::string m_savedRoot;
};

TEST_F(OverprintManagerTest, AnOnlineRaceGetsTheOnlineProvidersInTheSingleStageOverprintsOnlineLayout)
{
    ShowOnlineRace();
    // Five objects in all: two track maps, two split-time sources and one set of standings. Both
    // split-time entries carry the super special flag and the lap count of 3. The later tests'
    // counts of 5 and 10 come from this list.
    EXPECT_EQ(online.journal.made,
              (std::vector<std::string>{"track map", "split times 1 3", "track map", "standings of the race 1",
                                        "split times 1 3"}))
        << "the navigator's pair, the base overprint's map, then the main overprint's";
    GenericOverprintView* base = manager.GetBaseView();
    NavigatorMapView* navigator = manager.GetNavigatorView();
    SingleStageView* main = manager.GetSingleStageView();
    ASSERT_NE(base, nullptr);
    ASSERT_NE(navigator, nullptr);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(manager.GetMode(), OverprintManager::kOnline);
    // The view the manager hands out must be the very object attached to the movie in the player,
    // not a second one.
    EXPECT_EQ(player.FindMovie(manager.GetMainKey())->GetView(), main);

    // The casts to the recording types prove where a provider came from: an offline default
    // provider in its place would make the cast give null.
    EXPECT_NE(dynamic_cast<RecordingTrackMap*>(base->GetTrackMapDataProvider()), nullptr);
    EXPECT_EQ(base->GetTrackMap().GetDataProvider(), base->GetTrackMapDataProvider());
    EXPECT_NE(dynamic_cast<RecordingTrackMap*>(navigator->GetTrackMapDataProvider()), nullptr);
    EXPECT_NE(dynamic_cast<RecordingSplitTimes*>(navigator->GetSplitTimeDataProvider()), nullptr);
    EXPECT_NE(dynamic_cast<RecordingSplitTimes*>(main->GetSplitTimeDataProvider()), nullptr);
    auto* standings = dynamic_cast<RecordingStandings*>(main->GetStandingsDataProvider());
    ASSERT_NE(standings, nullptr);
    // The manager keeps its own pointer to the standings' provider, which the view owns. The next
    // test checks that this pointer is cleared when the view goes.
    EXPECT_EQ(manager.GetStandingsProvider(), standings);
    EXPECT_TRUE(standings->superSpecial);
    EXPECT_NE(dynamic_cast<OnlineNamesSource*>(main->GetNamesSource()), nullptr);

    // The online layout puts the "_MP" clips first and the "_SP" clips second. The offline modes'
    // test finds "_SP" in first place.
    EXPECT_STREQ(main->GetFirstMarkerName(), "MOV_your_pos_MP");
    EXPECT_STREQ(main->GetSecondMarkerName(), "MOV_your_pos_SP");
    EXPECT_STREQ(main->GetProgress().GetPlayerMarkerName(), "MOV_your_pos_MP");
    EXPECT_STREQ(main->GetFirstNewsBoxName(), "MOV_newsbox_MP");
    EXPECT_STREQ(main->GetSecondNewsBoxName(), "MOV_newsbox_SP");
    EXPECT_TRUE(main->IsOnlineLayout());
    EXPECT_TRUE(main->AreRowsOnline());
    // Online the strip counts laps instead of stage splits, so the lap count of 3 turns up as the
    // number of splits and as the number of sectors.
    EXPECT_TRUE(main->GetSplitTimeController().lapMode);
    EXPECT_EQ(main->GetSplitTimeController().splitCount, 3);
    EXPECT_EQ(main->GetProgress().GetSectors(), 3u);
    EXPECT_TRUE(main->GetStageLabel().GetText().HasId(ZUN::CObjectId("STAGE_ACRONYMS")));
    EXPECT_EQ(main->GetStageLabel().GetText().GetRow(), 2) << "the stage's acronym";
}

TEST_F(OverprintManagerTest, EachPieceLoadsOncePerShowAndItsProvidersGoWithItsMovie)
{
    ShowOnlineRace();
    // The keys are noted so that the second show can be compared with the first. An unchanged key
    // means that the movie was neither closed nor opened again.
    const int32_t base = manager.GetBaseKey(), main = manager.GetMainKey(), navigator = manager.GetNavigatorKey();
    const size_t movies = player.GetMovieCount();
    ASSERT_EQ(movies, 3u);
    ShowOnlineRace();
    EXPECT_EQ(manager.GetBaseKey(), base);
    EXPECT_EQ(manager.GetMainKey(), main);
    EXPECT_EQ(manager.GetNavigatorKey(), navigator);
    EXPECT_EQ(player.GetMovieCount(), movies);
    EXPECT_EQ(online.journal.made.size(), 5u) << "a second show makes nothing";

    // A piece is unloaded by itself: the main movie's two providers die here, while the other
    // three live on in the base and navigator views.
    manager.UnloadRaceOverprint();
    EXPECT_EQ(manager.GetMainKey(), 0);
    EXPECT_EQ(manager.GetStandingsProvider(), nullptr);
    EXPECT_EQ(player.FindMovie(main), nullptr);
    EXPECT_EQ(online.journal.destroyed, 2) << "the main view's split times and standings";
    manager.UnloadNavigatorMap();
    manager.UnloadBaseOverprint();
    // The 2 from the main view, the navigator's map and split times, and the base overprint's map
    // add up to 5, so each provider made was destroyed exactly once.
    EXPECT_EQ(online.journal.destroyed, 5);
    EXPECT_EQ(player.GetMovieCount(), 0u);

    ShowOnlineRace();
    EXPECT_NE(manager.GetMainKey(), 0) << "the next show loads again";
    // The 5 objects of the first show and 5 new ones. Nothing is kept from the views that were
    // closed.
    EXPECT_EQ(online.journal.made.size(), 10u);
}

TEST_F(OverprintManagerTest, TheOfflineModesTakeTheirOwnProvidersAndNames)
{
    struct Case {
        int32_t mode;
        bool superSpecial;
        bool timeAttackNames;
    };
    // The field's entry is on the stack and the list holds just its address, so it has to live as
    // long as the loop below.
    CVehicleCfg first;
    first.SetPilot(ZUN::CObjectId("PILOT_ONE"));
    participants.PushBack(&first);
    // Time attack is the case that runs as a super special stage, so both ways of choosing the
    // split-time provider are covered: the super special flag selects the special one and the
    // other two modes get the default.
    for (const Case& c : {Case{OverprintManager::kSingleStage, false, false}, Case{OverprintManager::kTimeAttack, true, true},
                          Case{OverprintManager::kHotSeat, false, false}}) {
        SCOPED_TRACE(c.mode);
        config.m_eHudMode = c.mode;
        config.m_bSuperSpecial = c.superSpecial;
        manager.LoadBaseOverprint(&config);
        manager.LoadRaceOverprint(participants, &config);
        SingleStageView* main = manager.GetSingleStageView();
        ASSERT_NE(main, nullptr);
        EXPECT_NE(dynamic_cast<DefaultStandingsDataProvider*>(main->GetStandingsDataProvider()), nullptr);
        if (c.superSpecial)
            EXPECT_NE(dynamic_cast<SuperSpecialStageSplitTimeDataProvider*>(main->GetSplitTimeDataProvider()), nullptr);
        else
            EXPECT_NE(dynamic_cast<DefaultSplitTimeBarDataProvider*>(main->GetSplitTimeDataProvider()), nullptr);
        // This line and the next form a pair: exactly one of the two name sources must be in
        // place, time attack's own or the database's.
        EXPECT_EQ(dynamic_cast<TimeAttackNamesSource*>(main->GetNamesSource()) != nullptr, c.timeAttackNames);
        EXPECT_EQ(dynamic_cast<DatabaseNamesSource*>(main->GetNamesSource()) != nullptr, !c.timeAttackNames);
        EXPECT_STREQ(main->GetFirstMarkerName(), "MOV_your_pos_SP");
        EXPECT_STREQ(main->GetFirstNewsBoxName(), "MOV_newsbox_SP");
        EXPECT_FALSE(main->IsOnlineLayout());
        EXPECT_FALSE(main->AreRowsOnline());
        EXPECT_EQ(dynamic_cast<HotSeatView*>(main) != nullptr, c.mode == OverprintManager::kHotSeat)
            << "the hot seat's own movie and view";
        EXPECT_EQ(player.FindMovie(manager.GetMainKey())->GetView(), main);
        EXPECT_NE(dynamic_cast<CXR_ZOGOTrackMapDefaultDataProvider*>(manager.GetBaseView()->GetTrackMapDataProvider()),
                  nullptr)
            << "the offline map";
        // Loading does nothing while a piece is up. Without these two calls the next case would
        // still see the views and providers of the mode before it.
        manager.UnloadRaceOverprint();
        manager.UnloadBaseOverprint();
    }
    EXPECT_TRUE(online.journal.made.empty()) << "offline nothing of the online library's";
}

TEST_F(OverprintManagerTest, WithoutTheOnlineMakerAnOnlineRaceShowsItsOverprintWithoutFigures)
{
    // Takes back what SetUp installed, before anything is loaded. The maker is asked at load time,
    // so removing it after the show would leave providers in the views.
    OverprintManager::SetOnlineProviders(nullptr);
    ShowOnlineRace();
    SingleStageView* main = manager.GetSingleStageView();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetSplitTimeDataProvider(), nullptr);
    EXPECT_EQ(main->GetStandingsDataProvider(), nullptr);
    EXPECT_EQ(manager.GetNavigatorView()->GetTrackMapDataProvider(), nullptr);
    // Nothing is checked after these two calls. The point is that handing on the field and
    // rebinding the controllers both get through with null providers.
    manager.OnRaceStarted(participants);
    manager.RebindDataProviders();
}

TEST_F(OverprintManagerTest, TheRaceStartHandsTheFieldToTheStandingsAndTheProvidersAgainToTheControllers)
{
    ShowOnlineRace();
    // Loading the overprints may already have set targets and refreshed the standings, so the test
    // compares with the counts at this moment and not with zero.
    const int targets = online.journal.targets, refreshes = online.journal.refreshes;
    CVehicleCfg a, b;
    participants.PushBack(&a);
    participants.PushBack(&b);
    manager.OnRaceStarted(participants);
    EXPECT_EQ(online.journal.participants, 2);
    // Exactly one more of each is expected. The navigator's strip has a split-time provider too,
    // so a rebind that also reached it would raise the count of targets by two.
    manager.RebindDataProviders();
    EXPECT_EQ(online.journal.targets, targets + 1) << "the split-time controller took its provider again";
    EXPECT_EQ(online.journal.refreshes, refreshes + 1) << "the standings controller refreshed from it";
}

TEST_F(OverprintManagerTest, TheOpacityReachesTheBaseAndTheMainOverprintsRoot)
{
    ShowOnlineRace();
    // The percentage is scaled to 0..255 and cut to a whole number: 50 * 255 / 100 is 127.5 and
    // becomes 127. The two ends, 0 and 100, come out exact.
    for (const auto& [percent, alpha] : std::vector<std::pair<int, int>>{{100, 255}, {0, 0}, {50, 127}}) {
        manager.SetOverprintAlpha(percent);
        for (int32_t key : {manager.GetBaseKey(), manager.GetMainKey()}) {
            CXR_ZColorTransform colour;
            // The opacity sits in the alpha multiplier of the movie's root. The colour multipliers
            // stay at 256, which stands for unchanged, and nothing is added, so dimming does not
            // tint the HUD.
            ASSERT_TRUE(player.FindMovie(key)->GetDisplayList()->GetRootColorTransform(&colour));
            EXPECT_EQ(colour.mul[3], alpha) << percent;
            EXPECT_EQ(colour.mul[0], 256);
            EXPECT_EQ(colour.add[3], 0);
        }
        CXR_ZColorTransform navigator;
        // The call returns false when no root transform was ever set, which is a stricter check
        // than finding a neutral one.
        EXPECT_FALSE(player.FindMovie(manager.GetNavigatorKey())->GetDisplayList()->GetRootColorTransform(&navigator))
            << "the navigator is not an overprint of the race view";
    }
}

TEST_F(OverprintManagerTest, TheHudDrawsWhileShownAndTheNavigatorAlways)
{
    ShowOnlineRace();
    SingleStageView* main = manager.GetSingleStageView();
    NavigatorMapView* navigator = manager.GetNavigatorView();
    // A view's OnBeforeFrame answers whether its movie is drawn in this frame. No rendering is
    // needed to read that answer.
    EXPECT_TRUE(main->OnBeforeFrame(0.0f));
    // The argument says which way the count goes: false hides the HUD and true shows it again. The
    // count does not belong to this manager, which is why SetUp and TearDown reset it.
    Overprints::IncrementOnlineModalCount(false);
    EXPECT_FALSE(main->OnBeforeFrame(0.0f)) << "hidden HUD";
    EXPECT_FALSE(manager.GetBaseView()->OnBeforeFrame(0.0f));
    EXPECT_TRUE(navigator->OnBeforeFrame(0.0f));
    Overprints::IncrementOnlineModalCount(true);
    EXPECT_TRUE(main->OnBeforeFrame(0.0f));
}

TEST_F(OverprintManagerTest, TheRaceFlowsExitsAreTakenInAnyLetterCase)
{
    ShowOnlineRace();
    SingleStageView* main = manager.GetSingleStageView();
    // The mixed spelling is deliberate. The four names differ in case so that a comparison that
    // heeds case would miss at least one of them.
    for (const char* exit : {"EXIT", "restart", "Replay", "ENDRACE"}) {
        CXR_ZTransitionSlot slot;
        slot.Set(exit, CXR_ZTransitionMng::kViewKind, nullptr);
        EXPECT_EQ(main->OnTransition(slot), CXR_ZTransitionMng::kExit) << exit;
    }
    CXR_ZTransitionSlot other;
    // A name outside the list must be reported as not handled, so that it is not mistaken for the
    // end of the race view.
    other.Set("NEXT_PAGE", CXR_ZTransitionMng::kViewKind, nullptr);
    EXPECT_EQ(main->OnTransition(other), CXR_ZTransitionMng::kNotHandled);
}

TEST_F(OverprintManagerTest, TheOptionsShowTheStripStandingsAndMap)
{
    // Both values lie outside the range the map accepts and are pulled to its ends: 0 becomes 0.01
    // and 500 becomes 100. A scale of zero would leave nothing of the map to see.
    config.m_fMapScaleX = 0.0f;
    config.m_fMapScaleY = 500.0f;
    // 1 chooses the map. It has to be set before the show, since the options are applied while the
    // pieces load.
    video.m_iDirectionalAssistance = 1;
    ShowOnlineRace();
    SingleStageView* main = manager.GetSingleStageView();
    GenericOverprintView* base = manager.GetBaseView();
    EXPECT_FLOAT_EQ(base->GetTrackMap().GetScaleX(), 0.01f);
    EXPECT_FLOAT_EQ(base->GetTrackMap().GetScaleY(), 100.0f);
    EXPECT_TRUE(main->GetProgress().IsVisible());
    EXPECT_TRUE(main->GetStandings().IsVisible());
    EXPECT_TRUE(main->GetGap().IsVisible());
    EXPECT_TRUE(base->GetTrackMapWidget().IsVisible());
    EXPECT_FALSE(base->GetLapTime().IsVisible()) << "the stage-time option is off";
    EXPECT_TRUE(base->GetLapTimeController().IsShowingRaceTime()) << "a super special stage shows the race time";

    // Each piece is switched off from a different side: the strip by the player, the standings by
    // the mode, and the map by the assistance value. One ApplyVideoOptions then has to pick up all
    // of them from the records the configuration points to.
    video.m_bSplitTimeBar = false;
    config.m_HudSettings.m_bOpponentGaps = false;
    video.m_iDirectionalAssistance = 2;
    video.m_bYourGap = false;
    manager.ApplyVideoOptions();
    EXPECT_FALSE(main->GetGap().IsVisible());
    // The stage time was off on both sides until now. It appears after both the player's option
    // and the mode's setting are on.
    video.m_bStageTime = true;
    config.m_HudSettings.m_bStageTime = true;
    manager.ApplyVideoOptions();
    EXPECT_TRUE(base->GetLapTime().IsVisible()) << "the player and the mode both show the time";
    EXPECT_FALSE(main->GetProgress().IsVisible()) << "the player's option is off";
    EXPECT_FALSE(main->GetStandings().IsVisible()) << "the mode does not allow it";
    EXPECT_FALSE(base->GetTrackMapWidget().IsVisible()) << "assistance 2 shows no map";
}

TEST_F(OverprintManagerTest, TheNavigatorLosesItsSignalAboveTheThreshold)
{
    ShowOnlineRace();
    NavigatorMapView* navigator = manager.GetNavigatorView();
    // Read from the view instead of written down here, so the test goes on checking the edge
    // itself if the value is changed.
    const float threshold = navigator->GetSignalLossThreshold();
    EXPECT_FALSE(navigator->GetLostSignal().IsVisible());
    // The comparison is strict: a level equal to the threshold keeps the signal, and 0.01 more
    // loses it.
    manager.OnShortCircuit(threshold);
    EXPECT_FALSE(navigator->IsSignalLost()) << "at the threshold the signal holds";
    // Counted just before the loss. Losing the signal must not hand the strip its provider, while
    // getting it back must do so exactly once.
    const int targets = online.journal.targets;
    manager.OnShortCircuit(threshold + 0.01f);
    EXPECT_TRUE(navigator->IsSignalLost());
    EXPECT_TRUE(navigator->GetLostSignal().IsVisible());
    EXPECT_FALSE(navigator->GetTrackMap().AreMarkersShown());
    EXPECT_FALSE(navigator->GetTrackMap().IsRotating());
    EXPECT_EQ(online.journal.targets, targets) << "the strip gets no figures";
    manager.OnShortCircuit(0.0f);
    EXPECT_FALSE(navigator->IsSignalLost());
    EXPECT_FALSE(navigator->GetLostSignal().IsVisible());
    EXPECT_TRUE(navigator->GetTrackMap().AreMarkersShown());
    EXPECT_EQ(online.journal.targets, targets + 1) << "the strip has its provider again";
}

// A navigator world whose texture the test names.
struct TextureWorld : I3dWorld {
    // The texture is an address and nothing more. The navigator passes it to the display list as
    // the render target, and the test compares pointers without reading through them.
    explicit TextureWorld(const void* texture) : target(texture) {}
    ZUN::GMatrix GetViewMatrix() override { return ZUN::GMatrix::IDENTITY; }
    ZUN::GMatrix GetProjectionMatrix() override { return ZUN::GMatrix::IDENTITY; }
    const void* GetRenderTarget() const override { return target; }
    const void* target;
};

TEST_F(OverprintManagerTest, TheNavigatorDrawsIntoTheGPSWorldsTextureUntilItIsDetached)
{
    // Without a "GPSWorld" the navigator's movie keeps its own target.
    manager.LoadNavigatorMap(&config);
    ASSERT_NE(manager.GetNavigatorView(), nullptr);
    EXPECT_EQ(manager.GetNavigatorView()->GetMovie()->GetDisplayList()->GetRenderTarget(0), nullptr);
    // It is drawn in the UI's render-texture layer, not over the race as the HUD is.
    EXPECT_TRUE(manager.GetNavigatorView()->GetMovie()->GetRenderSection() == CXR_Z2dManager::RenderTextureLayerId());
    // The world is looked up when the navigator loads, so the piece has to be closed and loaded
    // again after the world is registered.
    manager.UnloadNavigatorMap();

    // Static because the world that holds this address is handed over to the player, and the
    // player, a member of the fixture, lives on after the test's body has ended.
    static const int s_texture = 0;
    ASSERT_TRUE(player.RegisterWorldInterface(ZUN::CObjectId("GPSWorld"), std::unique_ptr<I3dWorld>(new TextureWorld(&s_texture))));
    manager.LoadNavigatorMap(&config);
    NavigatorMapView* navigator = manager.GetNavigatorView();
    ASSERT_NE(navigator, nullptr);
    // The display list belongs to the movie, and OnDetach does not close the movie, so this
    // pointer can still be used after the detach to see that the target was taken back.
    CXR_ZDisplayList* stage = navigator->GetMovie()->GetDisplayList();
    EXPECT_EQ(stage->GetRenderTarget(0), &s_texture);
    navigator->OnDetach();
    EXPECT_EQ(stage->GetRenderTarget(0), nullptr);
}

// Both track maps mark the player in the UI's named colour, or in their own without it.
TEST_F(OverprintManagerTest, TheTrackMapsMarkThePlayerInTheUIsNamedColour)
{
    manager.LoadBaseOverprint(&config);
    manager.LoadNavigatorMap(&config);
    ASSERT_TRUE(manager.GetBaseView() && manager.GetNavigatorView());
    EXPECT_EQ(manager.GetBaseView()->GetTrackMap().GetPlayerMarkerColour(), CXR_ZOGOTrackMap::kPlayerColour);
    EXPECT_EQ(manager.GetNavigatorView()->GetTrackMap().GetPlayerMarkerColour(), CXR_ZOGOTrackMap::kPlayerColour);
    // The colour is taken from the dictionary at load time. Both pieces are closed and loaded
    // again so that the entry set below can take effect.
    manager.UnloadBaseOverprint();
    manager.UnloadNavigatorMap();

    player.GetColorsDictionary().Set(ZUN::CObjectId("TRACK_MAP_PLAYER_COLOR"), 0xFF102030u);
    manager.LoadBaseOverprint(&config);
    manager.LoadNavigatorMap(&config);
    ASSERT_TRUE(manager.GetBaseView() && manager.GetNavigatorView());
    EXPECT_EQ(manager.GetBaseView()->GetTrackMap().GetPlayerMarkerColour(), 0xFF102030u);
    EXPECT_EQ(manager.GetNavigatorView()->GetTrackMap().GetPlayerMarkerColour(), 0xFF102030u);
}

TEST_F(OverprintManagerTest, AMissingMovieLeavesItsPieceEmpty)
{
    // SetUp has just written this file. Its absence must cost the main overprint and nothing more:
    // the key stays 0, the view and standings stay null, and the base overprint still opens.
    std::filesystem::remove(ZUN::GetInstallRoot() + std::string("/Menu/SS_overprint.mwf"));
    ShowOnlineRace();
    EXPECT_EQ(manager.GetMainKey(), 0);
    EXPECT_EQ(manager.GetSingleStageView(), nullptr);
    EXPECT_EQ(manager.GetStandingsProvider(), nullptr);
    EXPECT_NE(manager.GetBaseKey(), 0);
    // Both calls normally reach into the main view as well and must now pass over it.
    manager.RebindDataProviders();
    manager.SetOverprintAlpha(40);
}

TEST_F(OverprintManagerTest, TheViewsFollowTheRacesFirstHumanCarAndTheOfflineMapMarksNoOtherCar)
{
    // The fixture race makes itself the current one, and its first car is the local human. It has
    // to exist before the loads, since the views' targets are checked with no further call in
    // between.
    HudTest::HudRace race(3);
    config.m_eHudMode = OverprintManager::kSingleStage;
    manager.LoadBaseOverprint(&config);
    manager.LoadNavigatorMap(&config);
    manager.LoadRaceOverprint(participants, &config);
    ASSERT_NE(manager.GetSingleStageView(), nullptr);
    EXPECT_EQ(manager.GetSingleStageView()->GetTarget(), race.Car(0));
    EXPECT_EQ(manager.GetNavigatorView()->GetTarget(), race.Car(0));
    EXPECT_EQ(manager.GetBaseView()->GetTarget(), race.Car(0));
    EXPECT_EQ(manager.GetBaseView()->GetLapTimeController().GetTarget(), race.Car(0));
    EXPECT_EQ(manager.GetBaseView()->GetWrongWayController().GetTarget(), race.Car(0));
    manager.GetBaseView()->Update(0.1f); // the controllers run on the race
    EXPECT_EQ(manager.GetSingleStageView()->GetProgress().GetPlayerIndex(), 0u);

    CXR_ZOGOTrackMap::IDataProvider* map = manager.GetNavigatorView()->GetTrackMapDataProvider();
    ASSERT_NE(dynamic_cast<CXR_ZOGOTrackMapDefaultDataProvider*>(map), nullptr);
    // The race has three cars, so a provider that marked the others would answer 2 here.
    EXPECT_EQ(map->GetOpponentCount(), 0) << "offline no car is marked";
    // Starts at 5 so that a provider that merely returned the vector untouched would be noticed.
    // Index 0 is already out of range with a count of 0, and the answer has to be the origin.
    ZUN::GVector3 at{5.0f, 5.0f, 5.0f};
    map->GetOpponentPosition(at, 0);
    EXPECT_EQ(at.x, 0.0f);
}

TEST_F(OverprintManagerTest, TheCarsShortCircuitReachesTheNavigatorUntilTheBaseOverprintGoes)
{
    using Observer = GameData::VehicleDamages::DamageObserver;
    // Stands in for the car's list of damage observers. It is local to the test, so the manager
    // has to have left it before the test ends; closing the base overprint sees to that.
    PublisherHelper<Observer> damage;
    ShowOnlineRace();
    manager.SetDamagePublisher(&damage);
    EXPECT_EQ(damage.Count(), 1u);
    NavigatorMapView* navigator = manager.GetNavigatorView();
    damage.NotifyAll(&Observer::OnShortCircuit, 0.9f);
    EXPECT_TRUE(navigator->IsSignalLost());
    damage.NotifyAll(&Observer::OnShortCircuit, 0.0f);
    EXPECT_FALSE(navigator->IsSignalLost()) << "repaired";
    manager.UnloadBaseOverprint();
    EXPECT_EQ(damage.Count(), 0u) << "no longer heard";
    // The navigator is still open at this point. It keeps its signal because the manager has
    // stopped listening, not because there is no view left to tell.
    damage.NotifyAll(&Observer::OnShortCircuit, 0.9f);
    EXPECT_FALSE(navigator->IsSignalLost());
}

// A rise of the car's damage replays the base overprint's damage clip, once per rise, while
// the manager hears the car's damage and the base overprint is up.
TEST_F(OverprintManagerTest, EachDamageRiseReplaysTheBaseOverprintsDamageClip)
{
    using Observer = GameData::VehicleDamages::DamageObserver;
    PublisherHelper<Observer> damage;
    manager.LoadBaseOverprint(&config);
    GenericOverprintView* base = manager.GetBaseView();
    ASSERT_NE(base, nullptr);
    // The clip is looked up by the name it was written under in SetUp. The check below makes sure
    // that the view found it, since without a bound clip the counts that follow would say nothing.
    player.Update(0.04f);
    ASSERT_TRUE(base->GetDamageStatus().IsBound());
    CXR_ZFlashFile* movie = base->GetMovie();
    // Counts the play actions waiting in the movie's queue. The player is not updated again in
    // this test, so the queue is not worked off and each replay adds one to the count for good.
    auto plays = [&] {
        int n = 0;
        for (CXR_ZAction* a = movie->GetPendingActions(); a; a = a->GetNext()) n += dynamic_cast<CXR_ZActionPlay*>(a) != nullptr;
        return n;
    };
    // The movie may already have play actions of its own waiting, so the rises are counted from
    // here.
    const int before = plays();
    damage.NotifyAll(&Observer::OnDamageRise, ZUN::CObjectId("engine"), 0.2f);
    EXPECT_EQ(plays(), before) << "not heard before the publisher is given";
    manager.SetDamagePublisher(&damage);
    damage.NotifyAll(&Observer::OnDamageRise, ZUN::CObjectId("engine"), 0.2f);
    EXPECT_EQ(plays(), before + 1);
    // Another part and a smaller rise than before: the clip is replayed for each notice, without
    // regard to the part or to how the amounts compare.
    damage.NotifyAll(&Observer::OnDamageRise, ZUN::CObjectId("wheels"), 0.1f);
    EXPECT_EQ(plays(), before + 2) << "each rise plays it again";
    damage.NotifyAll(&Observer::OnShortCircuit, 0.3f);
    EXPECT_EQ(plays(), before + 2) << "a short circuit is no rise";
    manager.UnloadBaseOverprint();
    EXPECT_EQ(damage.Count(), 0u);
}

TEST_F(OverprintManagerTest, TheStartLightsLoadOncePerShowWithTheRacesConfigurationAndCloseWithTheHide)
{
    const size_t before = player.GetMovieCount();
    manager.LoadSemaphore(&config);
    const int32_t key = manager.GetStartLightsKey();
    ASSERT_NE(key, 0);
    // The second load must neither open another movie nor change the key.
    manager.LoadSemaphore(&config);
    EXPECT_EQ(manager.GetStartLightsKey(), key) << "loaded once per show";
    EXPECT_EQ(player.GetMovieCount(), before + 1);
    CXR_ZVGOStartingGrid* lights = manager.GetStartLightsView();
    ASSERT_NE(lights, nullptr);
    EXPECT_EQ(player.FindMovie(key)->GetView(), lights);
    // Compared by address: the lights work on the race's own configuration and not on a copy, so
    // the configuration has to outlive them.
    EXPECT_EQ(lights->GetConfig(), &config);
    manager.UnloadSemaphore();
    EXPECT_EQ(manager.GetStartLightsKey(), 0);
    EXPECT_EQ(player.FindMovie(key), nullptr);
    EXPECT_EQ(player.GetMovieCount(), before);
}

TEST_F(OverprintManagerTest, TheManagerFollowsTheRaceControllerOnceAndThePauseWithoutARespawnPageChangesNothing)
{
    HudTest::HudRace race;
    // Hides the fixture's int of the same name. Here a real object is needed, one that can be
    // observed and can send events.
    IObject raceController;
    // Published before the show so that the HUD's own controllers find it while they are being
    // loaded. The second argument, the rewind state, may be null.
    RaceControllerLink::Publish(&raceController, nullptr);
    ShowOnlineRace();
    manager.LoadSemaphore(&config);
    // The HUD's own controllers follow the race controller too.
    const size_t controllerObservers = raceController.GetObserverCount();
    manager.AttachToRace();
    // The second call must not add the manager again. Otherwise one event would reach it twice and
    // one detach would not be enough to remove it.
    manager.AttachToRace();
    EXPECT_TRUE(manager.IsObservingRaceController());
    EXPECT_EQ(raceController.GetObserverCount(), controllerObservers + 1) << "observed once";
    // Taken with the manager attached, so after the detach one observer fewer is expected. The
    // count for the race controller was taken before the attach and has to come back to the same
    // number.
    const size_t raceObservers = race.Race().GetObserverCount();

    // Every movie open keeps its navigation and runs on, whoever pauses.
    auto unchanged = [&] {
        // A pause may stop the movies under a respawn page. As none is open here, no movie in the
        // player may be paused.
        for (size_t i = 0; i < player.GetMovieCount(); ++i)
            if (player.GetMovieAt(i)->IsPaused()) return false;
        return true;
    };
    race.Send(RaceEvent_Paused);
    EXPECT_TRUE(unchanged()) << "no respawn page";
    race.Send(RaceEvent_Resumed);
    // The same event from the race controller instead of the race. The manager observes both, so
    // it has to tell the senders apart.
    raceController.Notify(RaceEvent_Paused, 0);
    EXPECT_TRUE(unchanged()) << "not the race";
    EXPECT_EQ(manager.GetRespawnKey(), 0);

    manager.DetachFromRace();
    EXPECT_FALSE(manager.IsObservingRaceController());
    EXPECT_EQ(raceController.GetObserverCount(), controllerObservers);
    EXPECT_EQ(race.Race().GetObserverCount(), raceObservers - 1);
    // The link holds a pointer to an object on this test's stack and must let go of it before the
    // test returns.
    RaceControllerLink::Withdraw(&raceController);
}

TEST_F(OverprintManagerTest, TheCarsGaugeOpensUnderTheOverprintsAndGoesWithTheBaseOverprint)
{
    HudTest::HudRace race;
    // The path is in the game's form with a backslash, relative to the installation, and has to
    // lead to the file SetUp wrote with a forward slash.
    config.m_szGaugeName = "Menu\\rpm_gauge.mwf";
    video.m_bGauge = true;
    // Must be set before the load. The gauge picks the miles picture and hides the kilometres one.
    video.m_bKMSpeedUnitActive = false;
    manager.LoadBaseOverprint(&config);
    GenericOverprintView* base = manager.GetBaseView();
    ASSERT_NE(base, nullptr);
    CXR_ZVGOGaugeDynamicRPM* gauge = base->GetGauge();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->GetVehicle(), race.Car(0));
    CXR_ZFlashFile* movie = player.FindMovie(gauge->GetMovieKey());
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->GetLayer(), 0) << "under the race's other overprints";
    EXPECT_TRUE(gauge->IsGaugeShown());
    EXPECT_FALSE(gauge->IsKilometreUnit()) << "the player's unit";
    EXPECT_TRUE(gauge->GetMileImage().IsVisible());
    EXPECT_FALSE(gauge->GetKilometreImage().IsVisible());

    video.m_bGauge = false;
    manager.ApplyVideoOptions();
    EXPECT_FALSE(gauge->IsGaugeShown());
    EXPECT_FALSE(gauge->OnBeforeFrame(0.02f)) << "option off: never drawn, whatever the show count";

    // The key and the number of movies are read while the gauge is still there, because unloading
    // the base overprint takes the gauge with it.
    const int32_t key = gauge->GetMovieKey();
    const size_t open = player.GetMovieCount();
    manager.UnloadBaseOverprint();
    EXPECT_EQ(player.FindMovie(key), nullptr) << "the gauge closes with its base overprint";
    // Two movies close with one call: the gauge and the base overprint.
    EXPECT_EQ(player.GetMovieCount(), open - 2);
}

TEST_F(OverprintManagerTest, AShortCircuitHoldsTheGaugeAndALevelOfZeroGivesItBackInTheSameFrame)
{
    HudTest::HudRace race;
    config.m_szGaugeName = "Menu\\rpm_gauge.mwf";
    manager.LoadBaseOverprint(&config);
    GenericOverprintView* base = manager.GetBaseView();
    ASSERT_NE(base, nullptr);
    CXR_ZVGOGaugeDynamicRPM* gauge = base->GetGauge();
    ASSERT_NE(gauge, nullptr);
    using Gauge = CXR_ZVGOGaugeDynamicRPM;

    // The manager passes the level on to the base view, whose effect stores it. The gauge itself
    // is touched in the update that follows.
    manager.OnShortCircuit(0.8f);
    EXPECT_TRUE(base->IsShortCircuitActive());
    EXPECT_FLOAT_EQ(base->GetShortCircuitEffect().level, 0.8f);
    base->Update(0.02f);
    // The first step finds every steady spell over: all five elements are taken over.
    for (int held = 0; held < Gauge::kHeldCount; ++held) EXPECT_TRUE(gauge->IsHeld(Gauge::Held(held))) << held;

    // No update comes between this call and the checks. A level of zero has to undo the effect
    // itself, or the gauge would be shown once more in a half-faded state.
    manager.OnShortCircuit(0.0f);
    EXPECT_FALSE(base->IsShortCircuitActive());
    for (int held = 0; held < Gauge::kHeldCount; ++held) EXPECT_FALSE(gauge->IsHeld(Gauge::Held(held))) << held;
    EXPECT_FALSE(gauge->GetChangeLight().IsVisible());
    // The effect fades these three by their alpha multiplier, so each must be back at full
    // opacity, including the change light, which is hidden at the same time.
    for (Widgets::Widget* w : {static_cast<Widgets::Widget*>(&gauge->GetChangeLight()),
                               static_cast<Widgets::Widget*>(&gauge->GetGear()),
                               static_cast<Widgets::Widget*>(&gauge->GetSpeed())})
        EXPECT_EQ(w->GetColorTransform().mul[3], 255);
    // The effect's own channels are reset along with the widgets. A channel left in the middle of
    // a fade would carry its old alpha into the next short circuit.
    for (const ShortCircuitEffect::FadeChannel& f : base->GetShortCircuitEffect().fades) {
        EXPECT_EQ(f.state, ShortCircuitEffect::kSteady);
        EXPECT_EQ(f.alpha, 255);
    }
}

TEST_F(OverprintManagerTest, TheChallengesCountDownStartsWithTheRaceAndAPauseHoldsIt)
{
    HudTest::HudRace race;
    config.m_eHudMode = OverprintManager::kChallenge;
    // The fraction is dropped when the count starts, so 42.7 seconds begin at 42.
    config.m_fTargetTime = 42.7f;
    video.m_bStageTime = true;
    manager.LoadRaceOverprint(participants, &config);
    ChallengeView* challenge = manager.GetChallengeView();
    ASSERT_NE(challenge, nullptr);
    EXPECT_EQ(manager.GetSingleStageView(), nullptr);
    EXPECT_NE(dynamic_cast<ChallengeSplitTimeBarDataProvider*>(challenge->GetSplitTimeDataProvider()), nullptr);
    TimerController& timer = challenge->GetTimerController();
    EXPECT_FALSE(timer.IsEnabled()) << "off until the race goes";

    // State 2 comes before the start and must leave the timer alone. State 3 is the race going: it
    // enables the timer and starts it in one step.
    race.Send(RaceEvent_StateChanged, 2);
    EXPECT_FALSE(timer.IsRunning());
    race.Send(RaceEvent_StateChanged, 3);
    EXPECT_TRUE(timer.IsEnabled());
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_EQ(timer.GetRemaining(), 42u) << "whole seconds";
    challenge->Update(1.5f);
    // The exact value after 1.5 seconds is left open. What matters is that it has fallen, and that
    // it is the value the pause has to hold.
    const uint32_t left = timer.GetRemaining();
    EXPECT_LT(left, 42u);
    race.Send(RaceEvent_Paused);
    // Five seconds are fed in during the pause. If the controller went on counting, the remaining
    // time would drop well below the value noted above.
    challenge->Update(5.0f);
    EXPECT_EQ(timer.GetRemaining(), left) << "held while paused";
    race.Send(RaceEvent_Resumed);
    challenge->Update(2.0f);
    EXPECT_LT(timer.GetRemaining(), left);

    IObject stranger;
    stranger.AddObserver(challenge);
    // State 1 ends the count when the race sends it, as shown below. From another sender the same
    // event must have no effect, although the view is registered as its observer.
    stranger.Notify(RaceEvent_StateChanged, 1);
    EXPECT_TRUE(timer.IsRunning()) << "only the race's events count";
    // The stranger is destroyed at the end of the test, before TearDown, so the two are parted by
    // hand.
    stranger.RemoveObserver(challenge);
    race.Send(RaceEvent_StateChanged, 1);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_FALSE(challenge->GetTimer().IsVisible());
    manager.UnloadRaceOverprint();
    EXPECT_EQ(manager.GetChallengeView(), nullptr);
}

// Each main overprint takes the race's flag texture for its "IMG_flag"; without one it
// keeps the movie's own picture.
TEST_F(OverprintManagerTest, TheMainOverprintsShowTheRacesFlagOrKeepTheirOwnPicture)
{
    // Each mode runs with a flag and then with an empty name. The second case also shows that
    // nothing of the first view's texture carries over to the next one.
    const struct {
        int32_t mode;
        const char* flag;
    } cases[] = {
        {OverprintManager::kSingleStage, "Flag_FRA.dds"}, {OverprintManager::kSingleStage, ""},
        {OverprintManager::kHotSeat, "Flag_GBR.dds"},     {OverprintManager::kHotSeat, ""},
        {OverprintManager::kChallenge, "Flag_FIN.dds"},   {OverprintManager::kChallenge, ""},
    };
    for (const auto& c : cases) {
        config.m_eHudMode = c.mode;
        config.m_szFlagTexture = c.flag;
        manager.LoadRaceOverprint(participants, &config);
        FlagImage* flag = nullptr;
        // Two different view classes carry the flag. The manager returns null from
        // GetChallengeView in the other modes, so the first getter that answers tells which one is
        // up.
        if (ChallengeView* challenge = manager.GetChallengeView()) flag = &challenge->GetFlag();
        else if (SingleStageView* main = manager.GetSingleStageView()) flag = &main->GetFlag();
        ASSERT_NE(flag, nullptr) << c.mode;
        EXPECT_EQ(c.mode == OverprintManager::kHotSeat, dynamic_cast<HotSeatView*>(manager.GetSingleStageView()) != nullptr);
        EXPECT_EQ(flag->IsFlagSet(), c.flag[0] != '\0') << c.mode << " " << c.flag;
        EXPECT_EQ(flag->GetFlagName(), c.flag) << c.mode;
        // Without a flag the texture id has to equal the one built from a null name, meaning that
        // no texture is set, and not the id of some empty file name.
        EXPECT_TRUE(flag->GetTextureId() == ZUN::CObjectId(c.flag[0] ? c.flag : nullptr)) << c.mode << " " << c.flag;
        manager.UnloadRaceOverprint();
    }
}

TEST_F(OverprintManagerTest, TheDirectionalAssistanceShowsTheMapTheArrowsOrNeither)
{
    manager.LoadBaseOverprint(&config);
    GenericOverprintView* base = manager.GetBaseView();
    ASSERT_NE(base, nullptr);
    // The columns are the player's choice, the mode's setting, and what should be seen. With the
    // mode at 0 the player's value decides: 0 shows the arrows, 1 the map and 2 neither. With the
    // mode at 1 both stay hidden, whichever of the two the player chose.
    const struct {
        int32_t player;
        int32_t mode;
        bool map;
        bool arrows;
    } cases[] = {{0, 0, false, true}, {1, 0, true, false}, {2, 0, false, false}, {0, 1, false, false}, {1, 1, false, false}};
    for (const auto& c : cases) {
        video.m_iDirectionalAssistance = c.player;
        config.m_HudSettings.m_iDirectionalAssistance = c.mode;
        manager.ApplyVideoOptions();
        EXPECT_EQ(base->GetTrackMapWidget().IsVisible(), c.map) << c.player << " " << c.mode;
        EXPECT_EQ(base->GetPaceNotes().IsVisible(), c.arrows) << c.player << " " << c.mode;
        // The controller has to be switched along with its widget. A controller left enabled would
        // go on working for arrows that nobody sees.
        EXPECT_EQ(base->GetPaceNoteController().IsEnabled(), c.arrows) << c.player << " " << c.mode;
    }
    EXPECT_FALSE(base->GetHiddenRewinds().IsVisible()) << "the plain rewind clip is never shown";
    EXPECT_FALSE(base->GetRewinds().IsVisible()) << "no race allows rewinds here";
    EXPECT_FALSE(base->GetRewindController().IsEnabled());
}


// The player's co-driver timing picks the game configuration's metres for it: the arrows and
// the car's co-driver both take them, at set-up and again when the options change.
TEST_F(OverprintManagerTest, TheCoDriverTimingOptionGivesTheArrowsAndTheCoDriverTheConfiguredMetres)
{
    HudTest::HudRace race(1);
    CodriverComponent codriver;
    // The component is put together by hand: it needs its car as owner before Prepare, which makes
    // the pacenotes controller that this test reads.
    codriver.Owner = race.Car(0);
    codriver.Prepare();
    ASSERT_NE(codriver.GetPacenotesController(), nullptr);
    race.Car(0)->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotCodriver, &codriver);
    // A reference into the game-wide configuration, not a copy. The table is replaced for this
    // test and the saved one is put back at the end, so other tests find their own delays.
    std::map<int32_t, int32_t>& delays = CXR_GameFileMng::GetInstance()->GetGameConfig()->m_NoteDelays;
    const std::map<int32_t, int32_t> saved = delays;
    // The metres may have either sign. In this table the late setting is positive, at 40, and the
    // early one negative, at -25.
    delays = {{GameData::AudioOptions::kVeryDelayed, 40}, {GameData::AudioOptions::kInGreatAdvance, -25}};
    GameData::Options options;
    options.SetCoDriverTiming(GameData::AudioOptions::kVeryDelayed);
    config.SetOptions(&options, &video);
    manager.LoadBaseOverprint(&config);
    GenericOverprintView* base = manager.GetBaseView();
    ASSERT_NE(base, nullptr);
    EXPECT_FLOAT_EQ(base->GetPaceNoteController().GetTimingOffset(), 40.0f) << "at set-up";
    EXPECT_FLOAT_EQ(codriver.GetPacenotesController()->GetTimingOffset(), 40.0f) << "at set-up";
    // Goes from one extreme to the other by way of a timing that the table lacks. That one must
    // give 0 and not keep the -25 of the step before.
    const struct {
        int32_t timing;
        float metres;
    } cases[] = {{GameData::AudioOptions::kInGreatAdvance, -25.0f},
                 {GameData::AudioOptions::kNormal, 0.0f}, // no delay listed
                 {GameData::AudioOptions::kVeryDelayed, 40.0f}};
    for (const auto& c : cases) {
        options.SetCoDriverTiming(c.timing);
        manager.ApplyVideoOptions();
        EXPECT_FLOAT_EQ(base->GetPaceNoteController().GetTimingOffset(), c.metres) << c.timing;
        EXPECT_FLOAT_EQ(codriver.GetPacenotesController()->GetTimingOffset(), c.metres) << c.timing;
    }
    // With the options record gone there is no timing to look up, so the 40 of the last case has
    // to fall back to 0.
    config.SetOptions(nullptr, &video);
    manager.ApplyVideoOptions();
    EXPECT_FLOAT_EQ(base->GetPaceNoteController().GetTimingOffset(), 0.0f) << "no options record";
    manager.UnloadBaseOverprint();
    delays = saved;
    // The component is destroyed before the race, since it was declared after it. The slot is
    // emptied first, so that the car does not keep a pointer to it.
    race.Car(0)->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotCodriver, nullptr);
}

TEST_F(OverprintManagerTest, TheHotSeatOverprintShowsTheIconOfThePlayerAtTheWheel)
{
    const uint32_t options = GetXmlManager()->GetOptions();
    // Lets the records be parsed from their XML text. The option belongs to the shared XML
    // manager, so the old value is put back at the end.
    GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
    // The records are read from a text in the test's folder, outside the installation.
    const std::string installation = ZUN::GetInstallRoot();
    ASSERT_TRUE(ZUN::SetInstallRoot("/"));
    gamedatatest::TestDatabase db;
    db.Read(db.Get().m_PlayerConfigList,
            "<PlayerConfig Key=\"PlayerA\"><Number>0</Number><Icon>PictureA.dds</Icon></PlayerConfig>"
            "<PlayerConfig Key=\"PlayerB\"><Number>1</Number><Icon>PictureB.dds</Icon></PlayerConfig>"
            "<PlayerConfig Key=\"PlayerC\"><Number>2</Number></PlayerConfig>");
    // Back to the test's installation before the loop, as the hot seat's movie is loaded from
    // there.
    ASSERT_TRUE(ZUN::SetInstallRoot(installation.c_str()));
    // The second player at the wheel shows his own icon; a driver who is no player of the
    // party, or a player without an icon, leaves the movie's own picture.
    const struct {
        const char* participant;
        const char* icon;
    } cases[] = {{"PlayerA", "PictureA.dds"}, {"PlayerB", "PictureB.dds"}, {"PlayerC", ""}, {"PILOT_ONE", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.participant);
        HudTest::HudRace race(2);
        // Car 0 is the one the view follows, so its participant decides the picture. The name has
        // to be in place before the overprint is loaded, because the picture is checked right
        // after the load.
        race.Entry(0)->participant = ParticipantId(ZUN::CObjectId(c.participant));
        config.m_eHudMode = OverprintManager::kHotSeat;
        manager.LoadRaceOverprint(participants, &config);
        auto* hotSeat = dynamic_cast<HotSeatView*>(manager.GetSingleStageView());
        ASSERT_NE(hotSeat, nullptr);
        ASSERT_EQ(hotSeat->GetTarget(), race.Car(0));
        // The two cases without an icon get there in different ways, one by a record that has none
        // and one by a name without a record, yet both must leave the picture unset.
        EXPECT_EQ(hotSeat->GetPlayerPicture().IsFlagSet(), c.icon[0] != '\0');
        EXPECT_EQ(hotSeat->GetPlayerPicture().GetFlagName(), c.icon);
        EXPECT_TRUE(hotSeat->GetPlayerPicture().GetTextureId() == ZUN::CObjectId(c.icon[0] ? c.icon : nullptr));
        manager.UnloadRaceOverprint();
    }
    GetXmlManager()->SetOptions(options);
}

} // namespace overprint_manager_test

namespace overprint_manager_test {

// The page's movie: three blue squares (the HUD's movies show one white square).
std::vector<uint8_t> PageMovie()
{
    MovieWriter writer(1280, 720, 30.0f);
    writer.DefineShape(1, 0, 0, 10, 10, 0xFF336699u);
    // One depth for each square, as a second shape placed at the same depth would not be added
    // beside the first. They stand at x = 20, 40 and 60, so with a width of 10 none covers
    // another.
    for (uint16_t depth = 1; depth <= 3; ++depth) {
        MovieWriter::Place place;
        place.character = 1;
        place.depth = depth;
        place.hasMatrix = true;
        place.matrix.tx = 20.0f * depth;
        writer.PlaceObject2(place);
    }
    writer.ShowFrame();
    return writer.Finish(false);
}


// The HUD opens at the bottom of the always-on-top layer: a page of that layer (the pages
// after the finish) draws over it, its drawing reaching the device after the HUD's, while a
// standard page lies under it. The order is the movie player's, from the page's layer words.
TEST_F(OverprintManagerTest, APageAlwaysOnTopDrawsOverTheHudAndAStandardPageUnderIt)
{
    // "standard" lies below the HUD's layer. "always_on_top" is the HUD's own layer, where the
    // page still wins because the HUD sits at its bottom. "dialog" also ends up above the HUD.
    struct Case {
        const char* layer;
        bool pageOverHud;
    } const cases[] = {{"standard", false}, {"always_on_top", true}, {"dialog", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        // This test has to see real draws, so each case gets its own engine and a player with
        // rendering set up. The fixture's player has none.
        ZUN::CEngine engine{ZUN::SEngineParams()};
        CXR_ZPlayer drawing;
        ASSERT_TRUE(drawing.InitRendering(&engine)) << drawing.GetLastError();
        // A new player has no view factory yet. Without it the base overprint would open without
        // the view that is asked for below.
        drawing.AttachCBView(&OverprintTest::MakeOverprintView);
        manager.SetPlayer(&drawing);
        manager.LoadBaseOverprint(&config);
        ASSERT_NE(nullptr, manager.GetBaseView());
        ASSERT_TRUE(manager.GetBaseView()->OnBeforeFrame(0.0f)) << "the HUD is shown";
        const std::vector<uint8_t> bytes = PageMovie();
        const int32_t page = drawing.OpenMovieImage("Menu\\Page.mwf", bytes.data(), bytes.size(), true);
        ASSERT_NE(0, page) << drawing.GetLastError();
        // The layer goes in as the word a page would use, so the translation from text to layer is
        // tested together with the order.
        drawing.SetMovieOrder(drawing.FindMovie(page), Widgets::View::LayerTypeFromText(c.layer),
                              Widgets::View::kPositionDefault);
        // The steps build on each other: the player is updated and drawn, the engine's hooks run,
        // and the 2D manager then renders into the begun frame. The device's event list is read
        // after that.
        drawing.Update(0.0f);
        drawing.Draw(0.0f);
        engine.GetThreadManager()->RunThirdHooks();
        ZUN::CRenderDevice& device = *engine.GetRenderDevice();
        device.BeginFrame();
        drawing.Get2dManager()->Render(&device, 0.0f, 0.016f);
        // Each square one draw, told by its vertices' colour: "H" the HUD's white (its alpha
        // the HUD's opacity), "P" the page's blue.
        std::string order;
        for (const ZUN::RenderEvent& e : device.GetEvents()) {
            if (e.kind != ZUN::RenderEventKind::kDraw) continue;
            // The position of a draw in the event list is its position on screen from back to
            // front, since what is drawn later covers what came before.
            const ZUN::SBufferDraw& draw = e.GetBufferDraw();
            ASSERT_NE(nullptr, draw.pBuffer);
            uint32_t colour = 0;
            // The draw's first vertex starts at firstVertex * stride, and its colour lies 16 bytes
            // into it. The four bytes are copied because the buffer is raw bytes and need not be
            // aligned for a 32-bit read.
            std::memcpy(&colour, draw.pBuffer->GetData() + size_t(draw.firstVertex) * draw.stride + 16, 4);
            order += (colour & 0xFFFFFFu) == 0xFFFFFFu ? "H" : "P";
        }
        // One letter for the HUD's square and three for the page's. In "HPPP" the page comes later
        // and so covers the HUD; in "PPPH" the HUD comes last.
        EXPECT_EQ(c.pageOverHud ? "HPPP" : "PPPH", order);
        // The local player dies at the end of this pass. Its movies are closed and the manager is
        // pointed back to the fixture's player first, so that neither the next pass nor TearDown
        // reaches a player that is gone.
        drawing.CloseMovie(page);
        manager.UnloadBaseOverprint();
        manager.SetPlayer(&player);
    }
}

} // namespace overprint_manager_test
