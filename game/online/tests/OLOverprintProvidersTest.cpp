// An online race's HUD as the program sets it up: the online library's maker installed in
// the overprint manager, whose single-stage, base and navigator views then read the online
// participants' figures. The movies are written into this run's folder, which is the
// installation while a test runs.
#include "game/online/race/OLOverprintProviders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/gamedata/config/OverprintConfig.h"
#include "game/online/race/OLSplitTimeBarDataProvider.h"
#include "game/online/race/OLStandingsDataProvider.h"
#include "game/online/race/OLTrackMapDataProvider.h"
#include "game/overprints/GenericOverprintView.h"
#include "game/overprints/NavigatorMapView.h"
#include "game/overprints/SingleStageView.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "platform/engine/FilePaths.h"
#include "game/overprints/tests/OverprintTestViews.h"

namespace ol_overprint_providers_test {

class OLOverprintProvidersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedRoot = ZUN::GetInstallRoot();
        const std::string root = QelTest::TempFolder() + "ol-overprint-providers-installation";
        // The overprint movies need to exist for the views to be opened; what they draw plays no
        // part here.
        OverprintTest::WriteBlankOverprintMovies(root);
        ASSERT_TRUE(ZUN::SetInstallRoot(root.c_str()));
        // The callback is attached before anything is loaded, since it is what makes the view that
        // belongs to an opened movie.
        player.AttachCBView(&OverprintTest::MakeOverprintView);
        manager.SetPlayer(&player);
        // The controller is a plain int. Only its address matters: a test later compares it with
        // the source the standings provider was given.
        manager.SetRaceMacroController(&raceController);
        // A static setting, shared by the overprint managers of the whole process. It points at a
        // member of this fixture, so it must be taken back before the fixture is destroyed.
        OverprintManager::SetOnlineProviders(&providers);
        config.SetOptions(nullptr, &video);
    }
    void TearDown() override
    {
        // The views go first, while the maker of their data providers is still installed, and only
        // then is the maker taken out. The root comes last, once nothing is left to load.
        manager.UnloadRaceOverprint();
        manager.UnloadNavigatorMap();
        manager.UnloadBaseOverprint();
        OverprintManager::SetOnlineProviders(nullptr);
        ZUN::SetInstallRoot(m_savedRoot.c_str());
    }

    CXR_ZPlayer player;
    int raceController = 0;
    OLOverprintProviders providers;
    GameData::VideoOptions video;
    GameData::OverprintConfig config;
    // Declared last and so destroyed first: the player, the controller, the providers and the
    // configuration it was given are still there when it goes.
    OverprintManager manager;

private:
    std::string m_savedRoot;
};

TEST_F(OLOverprintProvidersTest, AnOnlineRacesViewsReadTheOnlineParticipants)
{
    // The mode has to be set before the three loads, because it decides whose data providers the
    // views receive.
    config.m_eHudMode = GameData::OverprintConfig::kOnline;
    config.m_iLapCount = 4;
    manager.LoadBaseOverprint(&config);
    manager.LoadNavigatorMap(&config);
    manager.LoadRaceOverprint({}, &config);

    SingleStageView* main = manager.GetSingleStageView();
    ASSERT_NE(main, nullptr);
    // The cast proves the provider's type. It is an assertion and not an expectation because the
    // pointer is used again below; the other casts are only compared with null.
    auto* standings = dynamic_cast<OLStandingsDataProvider*>(main->GetStandingsDataProvider());
    ASSERT_NE(standings, nullptr);
    EXPECT_EQ(standings->GetSource(), &raceController) << "made for the race's controller";
    EXPECT_NE(dynamic_cast<OLSplitTimeBarDataProvider*>(main->GetSplitTimeDataProvider()), nullptr);
    EXPECT_NE(dynamic_cast<OnlineNamesSource*>(main->GetNamesSource()), nullptr);
    EXPECT_NE(dynamic_cast<OLTrackMapDataProvider*>(manager.GetBaseView()->GetTrackMapDataProvider()), nullptr);
    EXPECT_NE(dynamic_cast<OLTrackMapDataProvider*>(manager.GetNavigatorView()->GetTrackMapDataProvider()), nullptr);
    EXPECT_NE(dynamic_cast<OLSplitTimeBarDataProvider*>(manager.GetNavigatorView()->GetSplitTimeDataProvider()), nullptr);
    // Without a race there are no online participants: nothing to show, nothing to fail.
    manager.OnRaceStarted({});
    // The views pick up their providers again after the race start, as they would in a real race,
    // and then run one update on an empty list.
    manager.RebindDataProviders();
    main->Update(0.1f);
    EXPECT_TRUE(standings->GetList().Count() == 0);
}

// The online maker stays installed here and only the HUD mode differs, so the test shows that the
// mode makes the choice and not the mere presence of the maker.
TEST_F(OLOverprintProvidersTest, AnOfflineRaceAsksTheOnlineMakerNothing)
{
    config.m_eHudMode = GameData::OverprintConfig::kSinglePlayer;
    manager.LoadBaseOverprint(&config);
    manager.LoadRaceOverprint({}, &config);
    ASSERT_NE(manager.GetSingleStageView(), nullptr);
    // A null result means that the provider is of another type or that there is none. Either way
    // it is not the online one.
    EXPECT_EQ(dynamic_cast<OLStandingsDataProvider*>(manager.GetSingleStageView()->GetStandingsDataProvider()), nullptr);
    EXPECT_EQ(dynamic_cast<OLTrackMapDataProvider*>(manager.GetBaseView()->GetTrackMapDataProvider()), nullptr);
}

} // namespace ol_overprint_providers_test
