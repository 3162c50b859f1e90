// The race flow shows the race's HUD through the overprint manager: the race view's set-up
// loads the base overprint, the navigator screen and the mode's main overprint from the race
// controller's overprint configuration, the race start hands the field to the standings,
// and leaving the race closes them all. The movies are written into this run's folder,
// which is the installation while a test runs.
#include "game/flow/race/OverprintManagerHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/flow/modules/VehicleDamageModule.h"
#include "game/gamedata/damage/VehicleDamages.h"
#include "game/overprints/GenericOverprintView.h"
#include "game/overprints/NavigatorMapView.h"
#include "game/overprints/OverprintManager.h"
#include "game/overprints/OverprintVisibility.h"
#include "game/overprints/SingleStageView.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "platform/engine/FilePaths.h"
#include "game/overprints/tests/OverprintTestViews.h"

namespace overprint_manager_host_test {

// The host, with what the race flow asked of it.
struct CountingHost : OverprintManagerHost {
    using OverprintManagerHost::OverprintManagerHost;
    void OnRaceStarted(RaceMacroController& controller) override
    {
        ++starts;
        OverprintManagerHost::OnRaceStarted(controller);
    }
    int starts = 0;
};

class OverprintManagerHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedRoot = ZUN::GetInstallRoot();
        const std::string root = QelTest::TempFolder() + "overprint-host-installation";
        OverprintTest::WriteBlankOverprintMovies(root);
        ASSERT_TRUE(ZUN::SetInstallRoot(root.c_str()));
        player.AttachCBView(&OverprintTest::MakeOverprintView);
        manager.SetPlayer(&player);
        RaceMacroController::SetOverprintHost(&host);
    }
    void TearDown() override
    {
        RaceMacroController::SetOverprintHost(nullptr);
        // The race views set up here hid the HUD until a start that never came.
        Overprints::ResetVisibility();
        ZUN::SetInstallRoot(m_savedRoot.c_str());
    }

    CXR_ZPlayer player;
    OverprintManager manager;
    CountingHost host{&manager};

private:
    std::string m_savedRoot;
};

TEST_F(OverprintManagerHostTest, TheRaceViewShowsTheHudOfTheControllersConfigurationAndTheLeaveClosesIt)
{
    RaceMacroController controller(nullptr, 0);
    controller.SetUpRaceView();
    EXPECT_EQ(manager.GetRaceMacroController(), &controller);
    ASSERT_NE(manager.GetBaseView(), nullptr);
    ASSERT_NE(manager.GetNavigatorView(), nullptr);
    SingleStageView* main = manager.GetSingleStageView();
    ASSERT_NE(main, nullptr) << "a single stage by the controller's configuration";
    EXPECT_EQ(main->GetConfig(), &controller.GetOverprintConfig());
    EXPECT_EQ(manager.GetMode(), OverprintManager::kSingleStage);
    EXPECT_NE(main->GetStandingsDataProvider(), nullptr);
    EXPECT_EQ(player.GetMovieCount(), 3u);

    controller.SetUpRaceView();
    EXPECT_EQ(player.GetMovieCount(), 3u) << "a restart's set-up loads nothing again";

    controller.TearDownRaceView();
    EXPECT_EQ(manager.GetBaseKey(), 0);
    EXPECT_EQ(manager.GetMainKey(), 0);
    EXPECT_EQ(manager.GetNavigatorKey(), 0);
    EXPECT_EQ(player.GetMovieCount(), 0u);
    EXPECT_EQ(manager.GetRaceMacroController(), nullptr) << "the manager forgets the controller that goes";
}

TEST_F(OverprintManagerHostTest, TheRaceStartReachesTheHost)
{
    RaceMacroController controller(nullptr, 0);
    controller.SetUpRaceView();
    controller.StartRace();
    EXPECT_EQ(host.starts, 1);
    controller.TearDownRaceView();
}

TEST_F(OverprintManagerHostTest, TheHudHearsTheModesCarDamageWhileTheRaceIsShown)
{
    using Observer = GameData::VehicleDamages::DamageObserver;
    GameData::VehicleDamages record;
    VehicleDamageModule damage;
    damage.BindRecord(&record);
    RaceMacroController controller(nullptr, 0);
    ASSERT_TRUE(controller.RegisterModule(&damage));
    controller.SetUpRaceView();
    ASSERT_NE(manager.GetNavigatorView(), nullptr);
    EXPECT_EQ(manager.GetDamagePublisher(), &record.GetObservers());
    record.GetObservers().NotifyAll(&Observer::OnShortCircuit, 0.95f);
    EXPECT_TRUE(manager.GetNavigatorView()->IsSignalLost()) << "the electrics' damage cuts the navigator";
    controller.TearDownRaceView();
    EXPECT_EQ(manager.GetDamagePublisher(), nullptr);
}

} // namespace overprint_manager_host_test
