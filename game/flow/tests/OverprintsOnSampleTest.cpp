// The race HUD of the sample installation: the single-stage race's set-up shows the base
// overprint, the navigator's screen and the single-stage overprint from the sample's own
// movies, through the program's view factory; each view finds its parts in its movie and
// the texts it shows come from the sample's dictionaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/flow/director/GDController.h"
#include "game/gamedata/config/OverprintConfig.h"
#include "game/flow/race/OverprintManagerHost.h"
#include "game/flow/race/RaceMacroController.h"
#include "game/flow/tests/ProgramTestSupport.h"
#include "game/overprints/GapWidget.h"
#include "game/overprints/GaugeControllers.h"
#include "game/overprints/GenericOverprintView.h"
#include "game/overprints/HotSeatView.h"
#include "game/overprints/NavigatorMapView.h"
#include "game/overprints/OverprintManager.h"
#include "game/overprints/OverprintVisibility.h"
#include "game/overprints/RaceParticipants.h"
#include "game/overprints/SingleStageView.h"
#include "game/overprints/RespawnController.h"
#include "game/overprints/RespawnView.h"
#include "game/overprints/ZVGOGaugeDynamicRPM.h"
#include "game/overprints/ZVGOStartingGrid.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/gamelib/tests/PlayTestSupport.h"
#include "libs/plixplayer/Action.h"
#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/Text.h"
#include "game/registration/FrontEndCreatorRows.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Player.h"
#include "libs/text/ZTextDictionary.h"
#include "libs/widget/racing/PilotEvent.h"
#include "libs/widget/racing/SplitTimeBar.h"
#include "libs/widget/racing/Standings.h"
#include "ui/render/MT_Renderer.h"

namespace overprints_on_sample_test {

class OverprintsOnSample : public StartedProgram {
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        if (HasFatalFailure()) return;
        // The menu dictionaries go into the player as the program's start-up puts them.
        director.SetUIPlayer(&player);
        director.Init();
        Registration::RegisterMovieViewCreators();
        player.AttachCBView(&Registration::MakeMovieView);
        manager.SetPlayer(&player);
        RaceMacroController::SetOverprintHost(&host);
    }
    void TearDown() override
    {
        controller.TearDownRaceView();
        RaceMacroController::SetOverprintHost(nullptr);
        // The race views set up here hid the HUD until a start that never came.
        Overprints::ResetVisibility();
        StartedProgram::TearDown();
    }

    // The text a label shows, looked up in the player's dictionaries.
    std::u16string Shown(const Widgets::Label& label)
    {
        const char16_t* text = label.GetText().GetRawText(&player.GetTextDictionarySet());
        return text ? text : u"(none)";
    }

    CXR_ZPlayer player;
    CGDController director;
    OverprintManager manager;
    OverprintManagerHost host{&manager};
    // The race flow's controller of a single stage (the mode the configuration starts in).
    RaceMacroController controller{nullptr, 0};
};

TEST_F(OverprintsOnSample, TheSingleStageRaceShowsTheSamplesThreeOverprintsWithTheirParts)
{
    ASSERT_EQ(controller.GetOverprintConfig().m_eHudMode, OverprintManager::kSingleStage);
    controller.SetUpRaceView();
    GenericOverprintView* base = manager.GetBaseView();
    NavigatorMapView* navigator = manager.GetNavigatorView();
    SingleStageView* main = manager.GetSingleStageView();
    ASSERT_NE(base, nullptr) << "the sample ships " << OverprintManager::kBaseMovie;
    ASSERT_NE(navigator, nullptr) << "the sample ships " << OverprintManager::kNavigatorMovie;
    ASSERT_NE(main, nullptr) << "the sample ships " << OverprintManager::kSingleStageMovie;
    // Beside the three, the start lights and the respawn page (the test's car names no gauge).
    std::vector<std::string> open;
    for (size_t i = 0; i < player.GetMovieCount(); ++i) open.push_back(player.GetMovieAt(i)->GetFileName());
    std::sort(open.begin(), open.end());
    EXPECT_EQ(open, (std::vector<std::string>{"Menu\\SS_overprint.mwf", "Menu\\base_overprint.mwf",
                                              "Menu\\navigator_map.mwf", "Menu\\respawn.mwf",
                                              "Menu\\semaphore_lights.mwf"}));
    player.Update(0.04f);

    // Each view found its parts in the sample's movie.
    struct Part {
        const char* name;
        const CXR_ZCallbackInterface* widget;
    };
    const Part parts[] = {
        {"single stage: MOV_progress", &main->GetProgress()},
        {"single stage: MOV_standings", &main->GetStandings()},
        {"single stage: MOV_player_gap", &main->GetGap()},
        {"single stage: TXT_stage", &main->GetStageLabel()},
        {"single stage: MOV_SS", &main->GetRallyInfo()},
        {"base: MOV_wrongway", base->GetWrongWayController().GetWidget()},
        {"base: MOV_laptime", &base->GetLapTime()},
        {"base: TXT_titletime", &base->GetLapTime().GetTitleLabel()},
        {"base: Mov_Map", &base->GetTrackMapWidget()},
        {"navigator: TXT_lost_signal", &navigator->GetLostSignal()},
    };
    for (const Part& part : parts) {
        ASSERT_NE(part.widget, nullptr) << part.name;
        EXPECT_TRUE(part.widget->IsBound()) << part.name;
    }
    // The strip's player marker is the single-player one; the stage's first split bar is in.
    ASSERT_NE(main->GetProgress().GetObject(), nullptr);
    EXPECT_NE(main->GetProgress().GetObject()->FindByName("MOV_your_pos_SP"), nullptr);

    // The texts come from each movie's own dictionary, open while the movie is.
    EXPECT_EQ(Shown(main->GetStageLabel()), u"SS1") << "the first stage's acronym";
    EXPECT_EQ(Shown(base->GetLapTime().GetTitleLabel()), u"Time");
    EXPECT_EQ(Shown(navigator->GetLostSignal()), u"Signal lost");

    // Shown, the three draw over the race; hidden, only the navigator's screen still draws.
    auto drawn = [&] {
        player.Draw(0.0f);
        size_t calls = 0;
        for (const UI::MT_Renderer::Record& r : player.GetRenderer().GetRecords())
            calls += r.call == UI::MT_Renderer::kQuad || r.call == UI::MT_Renderer::kCharacter;
        return calls;
    };
    Overprints::ResetVisibility();
    const size_t shown = drawn();
    Overprints::IncrementOnlineModalCount(false);
    const size_t hidden = drawn();
    Overprints::ResetVisibility();
    EXPECT_GT(hidden, 0u) << "the navigator's screen";
    EXPECT_GT(shown, hidden) << "the base and single-stage overprints draw while the HUD is shown";

    controller.TearDownRaceView();
    EXPECT_EQ(player.GetMovieCount(), 0u);
    EXPECT_EQ(drawn(), 0u);
    EXPECT_EQ(player.GetTextDictionarySet().GetString(ZUN::CObjectId("LOST_SIGNAL"), 0),
              CXR_ZTextDictionary::GetMissingText())
        << "the navigator's texts leave with its movie";
}

TEST_F(OverprintsOnSample, TheStandingsRowsComeInOneAfterTheOtherAndTheGapShowsThePosition)
{
    controller.SetUpRaceView();
    SingleStageView* main = manager.GetSingleStageView();
    ASSERT_NE(main, nullptr);
    player.Update(0.04f);
    // A frame of the movies' 30 a second (a little over, so that each update runs one).
    const float frame = 1.0f / 30.0f + 1e-4f;

    // Each row's clip runs to its end before the next row's may start: none waits for long.
    Widgets::Racing::Standings& standings = main->GetStandings();
    ASSERT_TRUE(standings.IsBound());
    for (int row = 0; row < SingleStageView::kStandingsRows; ++row) {
        Widgets::Racing::Standings::Record record;
        record.participantKey = row == 2 ? Widgets::Racing::PilotEvent::kPlayerKey : uint32_t(10 + row);
        record.position = row + 1;
        record.time = 1.5f * float(row);
        record.isGap = row > 0;
        standings.ShowRow(record, row);
        for (int i = 0; i < 4; ++i) player.Update(frame);
        EXPECT_EQ(standings.GetPendingCount(), 0u)
            << "row " << row << " waits, last played " << standings.GetLastPlayedLabel();
        Widgets::Racing::PilotEvent& line = row == 2 ? standings.GetOwnLine(row) : standings.GetLine(row);
        EXPECT_TRUE(line.IsBound()) << "row " << row;
        EXPECT_TRUE(line.IsVisible()) << "row " << row;
    }
    EXPECT_GE(standings.GetSeenCount(), 8u) << "the four rows' start and end labels";
    // Hidden, the table takes its rows off; shown again, the first row starts it anew.
    standings.Hide();
    for (int i = 0; i < 2; ++i) player.Update(frame);
    EXPECT_FALSE(standings.GetLine(0).IsVisible());
    EXPECT_EQ(standings.GetSeenCount(), 0u) << "the hidden table forgot its rows' labels";
    Widgets::Racing::Standings::Record first;
    first.participantKey = 10;
    first.position = 1;
    standings.ShowRow(first, 0);
    for (int i = 0; i < 4; ++i) player.Update(frame);
    first.participantKey = 11;
    first.position = 2;
    standings.ShowRow(first, 1);
    EXPECT_EQ(standings.GetPendingCount(), 0u) << "the first row's clip ended again";

    // The gap is off screen until it shows a position, then its parts are in.
    GapWidget& gap = main->GetGap();
    gap.Hide();
    player.Update(frame);
    CXR_ZPlacedObj* clip = gap.GetObject();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->FindByName("TXT_your_pos"), nullptr);
    gap.ShowPosition(3, 5, -1.25f, true, true);
    player.Update(frame);
    EXPECT_NE(clip->FindByName("TXT_your_pos"), nullptr);
    EXPECT_TRUE(gap.GetGreen().IsBound()) << "a place gained";
    EXPECT_TRUE(gap.GetGreen().IsVisible());
    for (int i = 0; i < 30; ++i) player.Update(frame);
    EXPECT_NE(clip->FindByName("TXT_your_pos"), nullptr) << "the gap stays until it is hidden";
}

// The gap's time text shows what the standings give it once its clip is on: the player's own
// time when he leads alone, the signed gap to the driver he is measured against otherwise.
TEST_F(OverprintsOnSample, TheGapsTimeTextShowsThePlayersTimeOrHisSignedGap)
{
    controller.SetUpRaceView();
    SingleStageView* main = manager.GetSingleStageView();
    ASSERT_NE(main, nullptr);
    player.Update(0.04f);
    GapWidget& gap = main->GetGap();
    Widgets::Label& time = gap.GetSplitTime().GetTimeLabel();
    // The composed text, placeholders filled from the sample's dictionaries.
    auto composed = [&] {
        TextLib::TextEntry text = time.GetText();
        text.Resolve(&player.GetTextDictionarySet());
        const char16_t* shown = text.GetRawText(&player.GetTextDictionarySet());
        return std::u16string(shown ? shown : u"(none)");
    };
    const struct {
        float gap;
        bool relative;
        const char16_t* shown;
    } cases[] = {{8.32f, false, u"00:08.32"}, {-1.25f, true, u"-00:01.25"}, {65.5f, true, u"+01:05.50"},
                 {0.5f, false, u"00:00.50"}};
    // The first shown on the clip as it comes on, the others on the clip already showing.
    gap.Hide();
    player.Update(1.0f / 30.0f);
    for (const auto& c : cases) {
        gap.ShowPosition(1, 1, c.gap, c.relative, true);
        player.Update(1.0f / 30.0f);
        ASSERT_TRUE(time.IsBound()) << "the time text in the gap's clip, showing " << c.gap;
        EXPECT_EQ(composed(), c.shown) << c.gap << (c.relative ? " relative" : " as a time");
    }
}

// The single-stage overprint serves the time attack and the online race too: each finds the
// player's marker and the news box of its layout in the sample's movie.
TEST_F(OverprintsOnSample, EachLayoutFindsItsPlayerMarkerAndNewsBoxInTheSingleStageMovie)
{
    const struct {
        int32_t mode;
        const char* marker;
        const char* other;
    } cases[] = {
        {OverprintManager::kSingleStage, "MOV_your_pos_SP", "MOV_your_pos_MP"},
        {OverprintManager::kTimeAttack, "MOV_your_pos_SP", "MOV_your_pos_MP"},
        {OverprintManager::kOnline, "MOV_your_pos_MP", "MOV_your_pos_SP"},
    };
    GameData::OverprintConfig config;
    OverprintManager::Participants participants;
    manager.SetRaceMacroController(&controller);
    for (const auto& c : cases) {
        config.m_eHudMode = c.mode;
        manager.LoadRaceOverprint(participants, &config);
        SingleStageView* main = manager.GetSingleStageView();
        ASSERT_NE(main, nullptr) << c.mode;
        player.Update(0.04f);
        Widgets::Racing::SplitTimeBar::Marker* own = main->GetProgress().GetMarker(0);
        ASSERT_NE(own, nullptr) << c.mode;
        ASSERT_TRUE(own->image.IsBound()) << c.mode;
        EXPECT_STREQ(own->image.GetObject()->GetInstanceName(), c.marker) << c.mode;
        EXPECT_TRUE(own->label.IsBound()) << c.mode << ": the marker's position";
        Widgets::Widget& plain = main->GetProgress().GetPlainWidget();
        ASSERT_TRUE(plain.IsBound()) << c.mode;
        EXPECT_STREQ(plain.GetObject()->GetInstanceName(), c.other) << c.mode;
        EXPECT_TRUE(main->GetSecondNewsBox().IsBound()) << c.mode << ": the other layout's news box, kept hidden";
        manager.UnloadRaceOverprint();
    }
    manager.SetRaceMacroController(nullptr);
}

// The start lights, the respawn page and the pause over it, from the sample's own movies and
// page descriptor: each respawn of the race plays the page's clip, the page's first refresh
// does not, and a pause holds the page's navigation until the resume.
TEST_F(OverprintsOnSample, TheRaceShowsItsStartLightsAndItsRespawnPagePlaysOnEachRespawn)
{
    RaceTest::PlayRig rig(1);
    rig.race.Activate();
    controller.SetUpRaceView();
    CXR_ZVGOStartingGrid* lights = manager.GetStartLightsView();
    ASSERT_NE(lights, nullptr) << "the sample ships " << OverprintManager::kStartLightsMovie;
    EXPECT_EQ(lights->GetConfig(), &controller.GetOverprintConfig());
    auto* page = dynamic_cast<RespawnView*>(manager.GetRespawnView());
    ASSERT_NE(page, nullptr) << "the sample's \"Respawn\" page";
    ASSERT_NE(manager.GetRespawnController(), nullptr);
    ASSERT_NE(manager.GetRespawnKey(), 0);
    player.Update(0.04f);
    EXPECT_TRUE(lights->GetLights().IsBound());
    ASSERT_NE(page->GetClip(), nullptr);
    ASSERT_TRUE(page->GetClip()->IsBound());
    CXR_ZFlashFile* movie = page->GetMovie();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->GetPendingActions(), nullptr) << "the first refresh plays nothing";

    // Each respawn queues one play of the clip; the flag is down again after it.
    auto plays = [&] {
        int n = 0;
        for (CXR_ZAction* a = movie->GetPendingActions(); a; a = a->GetNext()) n += dynamic_cast<CXR_ZActionPlay*>(a) != nullptr;
        return n;
    };
    EXPECT_EQ(page->GetPlayCount(), 0);
    rig.race.Notify(RaceEvent_PitBox, 0);
    EXPECT_EQ(plays(), 1);
    EXPECT_EQ(page->GetPlayCount(), 1);
    EXPECT_FALSE(manager.GetRespawnController()->GetPlayRespawnAnimation());
    player.Update(0.04f);
    rig.race.Notify(RaceEvent_PitBox, 0);
    EXPECT_EQ(plays(), 1) << "the second respawn plays it again";
    manager.GetRespawnController()->SendEvent("REFRESH", ZUN::GVariant(), ZUN::CObjectId());
    EXPECT_EQ(plays(), 1) << "a plain refresh plays nothing more";
    EXPECT_EQ(page->GetPlayCount(), 2) << "two respawns, two plays";

    // The pause holds the page's navigation; the resume gives it back. A pause told by
    // anything but the race changes nothing.
    ASSERT_TRUE(movie->IsNavigationEnabled());
    IObject stranger;
    manager.OnNotify(&stranger, RaceEvent_Paused, 0);
    EXPECT_FALSE(movie->IsPaused()) << "not the race's pause";
    EXPECT_TRUE(movie->IsNavigationEnabled());
    rig.race.Notify(RaceEvent_Paused, 0);
    EXPECT_TRUE(movie->IsPaused());
    EXPECT_FALSE(movie->IsNavigationEnabled());
    rig.race.Notify(RaceEvent_Paused, 0);
    rig.race.Notify(RaceEvent_Resumed, 0);
    EXPECT_FALSE(movie->IsPaused());
    EXPECT_TRUE(movie->IsNavigationEnabled());

    controller.TearDownRaceView();
    EXPECT_EQ(manager.GetRespawnView(), nullptr);
    EXPECT_EQ(manager.GetStartLightsKey(), 0);
    EXPECT_EQ(player.GetMovieCount(), 0u);
    CurrentRace = nullptr;
}

// The sample's dashboard gauge reads the car in every frame of a game running at 10 ms a
// frame (the online runs' frames): each frame's speed and gear read-outs are the car's of
// that frame, the car's speed and gear changing every frame.
TEST_F(OverprintsOnSample, TheGaugeShowsTheCarsSpeedAndGearOfEachTenMillisecondFrame)
{
    RaceTest::PlayRig rig(1);
    rig.race.Activate();
    GameData::VideoOptions video;
    video.m_bGauge = true;
    video.m_bKMSpeedUnitActive = true;
    GameData::OverprintConfig config;
    config.SetOptions(nullptr, &video);
    config.m_szGaugeName = "Menu\\rpm_gauge.mwf";
    manager.LoadBaseOverprint(&config);
    GenericOverprintView* base = manager.GetBaseView();
    ASSERT_NE(base, nullptr);
    CXR_ZVGOGaugeDynamicRPM* gauge = base->GetGauge();
    ASSERT_NE(gauge, nullptr) << "the sample ships the gauge's movie";
    ASSERT_EQ(gauge->GetVehicle(), rig.manager->GetVehicle(0));
    CXR_PhysicsComponent& car = rig.Physics(0);
    player.Update(0.01f);
    int late = 0;
    for (int frame = 0; frame < 60; ++frame) {
        car.m_fSpeed = 5.0f + 0.3f * float(frame);
        car.GetEngine().m_sData.iGear = 2 + frame % 5;
        player.Update(0.01f);
        const int32_t kmh = int32_t(car.m_fSpeed * SpeedController::kKmhPerMs);
        const std::string gear = std::to_string(car.GetEngine().m_sData.iGear - 1);
        if (gauge->GetSpeed().GetSpeed() != kmh || gauge->GetGear().GetGearText() != gear) ++late;
    }
    EXPECT_EQ(late, 0) << "frames whose read-outs were a frame behind the car";
    manager.UnloadBaseOverprint();
    CurrentRace = nullptr;
}

// The wrong-way notice of the base overprint: while the car goes the right way its static
// text "Wrong way" does not draw; turned round, from the play rules' fourth wrong-way step
// the notice shows and its text draws where the notice stands, laid out 40 high from the
// top-left corner of its bounds.
TEST_F(OverprintsOnSample, TheWrongWayNoticeDrawsItsTextOnceTheCarIsTurnedRound)
{
    RaceTest::PlayRig rig(1);
    rig.race.Activate();
    RaceTest::Circuit c;
    c.Draw(rig.play->EditTrackSpline(0));
    rig.play->UpdateSplineRecords();
    rig.Place(0, c.At(50.0f), c.Heading(50.0f));
    rig.play->StartRace();
    GameData::OverprintConfig config;
    manager.LoadBaseOverprint(&config);
    GenericOverprintView* base = manager.GetBaseView();
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(base->GetWrongWayController().GetTarget(), rig.manager->GetVehicle(0));
    CXR_ZFlashFile* movie = nullptr;
    for (size_t i = 0; i < player.GetMovieCount(); ++i)
        if (std::string(player.GetMovieAt(i)->GetFileName()) == "Menu\\base_overprint.mwf") movie = player.GetMovieAt(i);
    ASSERT_NE(movie, nullptr);
    Overprints::ResetVisibility();
    // Where the frame drew the notice's text (its world position), or nothing.
    auto drawnAt = [&]() -> std::vector<std::pair<float, float>> {
        player.Draw(0.0f);
        std::vector<std::pair<float, float>> at;
        for (const UI::MT_Renderer::Record& r : player.GetRenderer().GetRecords())
            if (r.call == UI::MT_Renderer::kCharacter && r.kind == CXR_ZCharacter::kText && r.id == 2)
                at.emplace_back(r.matrix[4], r.matrix[5]);
        return at;
    };
    for (int i = 0; i < 3; ++i) {
        rig.Place(0, c.At(50.0f + 2.0f * float(i)), c.Heading(50.0f));
        rig.Step();
        player.Update(0.04f);
        EXPECT_TRUE(drawnAt().empty()) << "step " << i << " the right way";
    }
    auto* notice = dynamic_cast<CXR_ZText*>(movie->GetCharacterMng()->GetCharacter(2));
    ASSERT_NE(notice, nullptr) << "the notice's text is character 2 of the sample's movie";
    const ZUN::GVector3 h = c.Heading(56.0f);
    std::vector<std::pair<int, bool>> seen;
    for (int i = 0; i < 5; ++i) {
        rig.Place(0, c.At(56.0f), {-h.x, -h.y, -h.z});
        rig.Step();
        player.Update(0.04f);
        const auto at = drawnAt();
        seen.emplace_back(rig.plays[0].GetWrongWayCounter(), !at.empty());
        if (!at.empty()) {
            EXPECT_EQ(at, (std::vector<std::pair<float, float>>{{480.0f, 160.0f}})) << "MOV_wrongway's place";
        }
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{1, false}, {2, false}, {3, false}, {4, true}, {4, true}}));
    const std::vector<CXR_ZGlyph>* glyphs = notice->GetRecordGlyphs(0);
    ASSERT_NE(glyphs, nullptr);
    ASSERT_EQ(glyphs->size(), 9u) << "\"Wrong way\", its blank included";
    EXPECT_NEAR(glyphs->front().m_vPosition.x, 20.0f, 0.01f);
    EXPECT_NEAR(glyphs->front().m_vPosition.y, 16.0f, 0.01f);
    for (const CXR_ZGlyph& g : *glyphs) EXPECT_NEAR(g.m_vSize.y, 40.0f, 0.01f) << "code " << g.m_uiCode;
    manager.UnloadBaseOverprint();
    CurrentRace = nullptr;
}

// The base overprint's track map lays its window out over its clip in the clip's own units
// ("Mov_Map": 200 x 160 from its corner, half as tall again below), zooms by the stage's map
// scales and puts the player's marker at the window's centre, where the map draws the car.
TEST_F(OverprintsOnSample, TheTrackMapsWindowAndPlayersMarkerStandInItsClipsOwnUnits)
{
    controller.SetUpRaceView();
    GenericOverprintView* base = manager.GetBaseView();
    ASSERT_NE(base, nullptr);
    ASSERT_NE(base->GetTrackMapDataProvider(), nullptr);
    player.Update(0.04f);
    const CXR_ZOGOTrackMap& map = base->GetTrackMap();
    ASSERT_TRUE(map.IsLaidOut());
    CXR_ZPlacedObj* clip = base->GetTrackMapWidget().GetObject();
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->GetLocalMatrix().m[3][0], 0.0f) << "the clip stands away from its movie's corner";
    EXPECT_FLOAT_EQ(map.GetWindowWidth(), 200.0f);
    EXPECT_FLOAT_EQ(map.GetWindowHeight(), 240.0f);
    EXPECT_FLOAT_EQ(map.GetStripPosition(4).x, 200.0f) << "the window's outer bottom right corner";
    EXPECT_FLOAT_EQ(map.GetStripPosition(4).y, 240.0f);
    EXPECT_FLOAT_EQ(map.GetScaleX(), 1.0f) << "the stage's map scale";
    EXPECT_FLOAT_EQ(map.GetScaleY(), 1.0f) << "the stage's map scale";
    ASSERT_TRUE(map.IsPlayerMarkerShown());
    const CXR_ZOGOTrackMap::Quad& marker = map.GetPlayerMarker();
    EXPECT_FLOAT_EQ((marker[0].x + marker[3].x) / 2.0f, 100.0f) << "the window's centre across";
    EXPECT_FLOAT_EQ((marker[0].y + marker[3].y) / 2.0f, 120.0f) << "the window's centre down";
    EXPECT_FLOAT_EQ(marker[3].x - marker[0].x, 8.0f) << "eight units across at zoom 1";
}

// The single-stage overprint's rally information block holds the stage's acronym and the
// rally's flag: the two show and hide with it.
TEST_F(OverprintsOnSample, TheRallyInformationBlockHoldsTheStagesAcronymAndTheRallysFlag)
{
    controller.SetUpRaceView();
    SingleStageView* main = manager.GetSingleStageView();
    ASSERT_NE(main, nullptr);
    player.Update(0.04f);
    CXR_ZPlacedObj* block = main->GetRallyInfo().GetObject();
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->IsVisible()) << "the sample's options show the rally information";
    ASSERT_NE(main->GetStageLabel().GetObject(), nullptr);
    ASSERT_NE(main->GetFlag().GetObject(), nullptr);
    EXPECT_EQ(main->GetStageLabel().GetObject()->GetParent(), block) << "TXT_stage";
    EXPECT_EQ(main->GetFlag().GetObject()->GetParent(), block) << "IMG_flag";
    EXPECT_EQ(Shown(main->GetStageLabel()), u"SS1");
}

// The single-stage and the party's hot-seat overprints each hold the rally information block,
// its acronym the one of the stage's number in its rally, its flag beside it.
TEST_F(OverprintsOnSample, EachMainOverprintsRallyBlockShowsTheAcronymOfTheStagesNumberInItsRally)
{
    controller.SetUpRaceView();
    OverprintManager::Participants participants;
    RaceParticipants::CollectCurrentRace(participants);
    const struct {
        int32_t mode;
        int32_t stage;
        const char16_t* acronym;
    } cases[] = {{GameData::OverprintConfig::kSinglePlayer, 2, u"SS3"},
                 {GameData::OverprintConfig::kHotSeat, 0, u"SS1"},
                 {GameData::OverprintConfig::kHotSeat, 1, u"SS2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", stage " << c.stage);
        // The race's own main overprint goes; the one of the case comes for the same race.
        manager.UnloadRaceOverprint();
        GameData::OverprintConfig config = controller.GetOverprintConfig();
        config.m_eHudMode = c.mode;
        config.m_uiCurrentStage = c.stage;
        manager.LoadRaceOverprint(participants, &config);
        SingleStageView* main = manager.GetSingleStageView();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(dynamic_cast<HotSeatView*>(main) != nullptr, c.mode == GameData::OverprintConfig::kHotSeat);
        player.Update(0.04f);
        CXR_ZPlacedObj* block = main->GetRallyInfo().GetObject();
        ASSERT_NE(block, nullptr) << "MOV_SS";
        EXPECT_TRUE(block->IsVisible()) << "the sample's options show the rally information";
        ASSERT_NE(main->GetStageLabel().GetObject(), nullptr) << "TXT_stage";
        ASSERT_NE(main->GetFlag().GetObject(), nullptr) << "IMG_flag";
        EXPECT_EQ(main->GetStageLabel().GetObject()->GetParent(), block) << "TXT_stage";
        EXPECT_EQ(main->GetFlag().GetObject()->GetParent(), block) << "IMG_flag";
        EXPECT_EQ(Shown(main->GetStageLabel()), c.acronym);
        // The view holds the case's configuration: it goes before the configuration does.
        manager.UnloadRaceOverprint();
    }
}


// The single-stage and the party's hot-seat overprints each hold the progress strip with the
// player's marker, the standings with their rows and the player's gap with its parts, each
// clip shown and hidden by its own option.
TEST_F(OverprintsOnSample, EachMainOverprintHoldsTheProgressStripTheStandingsAndThePlayersGap)
{
    controller.SetUpRaceView();
    OverprintManager::Participants participants;
    RaceParticipants::CollectCurrentRace(participants);
    const float frame = 1.0f / 30.0f + 1e-4f;
    for (const int32_t mode : {GameData::OverprintConfig::kSinglePlayer, GameData::OverprintConfig::kHotSeat}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        manager.UnloadRaceOverprint();
        GameData::OverprintConfig config = controller.GetOverprintConfig();
        config.m_eHudMode = mode;
        // The player wants every part of the HUD.
        GameData::VideoOptions video;
        video.SetAllHudElements(true);
        config.m_pPlayerVideo = &video;
        manager.LoadRaceOverprint(participants, &config);
        SingleStageView* main = manager.GetSingleStageView();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(dynamic_cast<HotSeatView*>(main) != nullptr, mode == GameData::OverprintConfig::kHotSeat);
        player.Update(0.04f);
        Widgets::Racing::SplitTimeBar& progress = main->GetProgress();
        ASSERT_TRUE(progress.IsBound()) << "MOV_progress";
        Widgets::Racing::SplitTimeBar::Marker* own = progress.GetMarker(0);
        ASSERT_NE(own, nullptr);
        ASSERT_TRUE(own->image.IsBound()) << "the player's marker";
        EXPECT_STREQ(own->image.GetObject()->GetInstanceName(), "MOV_your_pos_SP");
        EXPECT_TRUE(own->label.IsBound()) << "the marker's position";
        Widgets::Racing::Standings& standings = main->GetStandings();
        ASSERT_TRUE(standings.IsBound()) << "MOV_standings";
        for (int row = 0; row < SingleStageView::kStandingsRows; ++row) {
            EXPECT_TRUE(standings.GetLine(row).IsBound()) << "row " << row;
            EXPECT_TRUE(standings.GetOwnLine(row).IsBound()) << "the player's row " << row;
        }
        GapWidget& gap = main->GetGap();
        ASSERT_TRUE(gap.IsBound()) << "MOV_player_gap";
        gap.ShowPosition(2, 3, -1.25f, true, true);
        player.Update(frame);
        EXPECT_NE(gap.GetObject()->FindByName("TXT_your_pos"), nullptr) << "the gap's position";
        EXPECT_TRUE(gap.GetGreen().IsBound()) << "a place gained";
        EXPECT_TRUE(gap.GetGreen().IsVisible());
        // The race's permissions switch each clip off alone, then all back on.
        const struct {
            const char* name;
            bool GameData::VideoOptions::*option;
            Widgets::Widget* widget;
        } clips[] = {{"MOV_progress", &GameData::VideoOptions::m_bSplitTimeBar, &progress},
                     {"MOV_standings", &GameData::VideoOptions::m_bOpponentGaps, &standings},
                     {"MOV_player_gap", &GameData::VideoOptions::m_bYourGap, &gap}};
        for (const auto& off : clips) {
            for (const auto& c : clips) config.m_HudSettings.*c.option = &c != &off;
            main->ApplyVideoOptions();
            for (const auto& c : clips)
                EXPECT_EQ(c.widget->GetObject()->IsVisible(), &c != &off) << c.name << " with " << off.name << " off";
        }
        for (const auto& c : clips) config.m_HudSettings.*c.option = true;
        main->ApplyVideoOptions();
        for (const auto& c : clips) EXPECT_TRUE(c.widget->GetObject()->IsVisible()) << c.name;
        // The view holds the case's configuration: it goes before the configuration does.
        manager.UnloadRaceOverprint();
    }
}

} // namespace overprints_on_sample_test
