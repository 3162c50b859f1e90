// The start-up's game-data work and the online statistics: the online manager is made before
// the database is loaded, so its stage keys know no rally until the work sets the statistics
// up again over the loaded database.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/flow/director/InitPhaseMacroController.h"
#include "game/flow/modules/StartReport.h"
#include "game3d/resources/LoadDB.h"
#include "game3d/resources/WorkingThread.h"
#include "libs/db/Database.h"
#include "libs/network/service/GS_Stats.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineTrackKeys.h"
#include "libs/onlinelib/tests/NamedInstallation.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {


// Runs the game-data work for the start-up controller as the worker would.
void RunGameDataWork(CInitPhaseMacroController& startUp)
{
    LoadDB::Register();
    WorkBase* work = WorksRegistry::GetInstance()->Create(LoadDB::kTypeId);
    auto* load = dynamic_cast<LoadDB*>(work);
    ASSERT_NE(load, nullptr);
    const uint32_t none = 0;
    load->Bind(&none, static_cast<IGameDataLoadOwner*>(&startUp));
    EXPECT_TRUE(work->Run());
    MemDeleteObject(work);
}

class OnlineStatisticsStartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        DB::DestroyDatabase();
        // The installation's text files are read as they stand (no built images here).
        m_options = GetXmlManager()->GetOptions();
        m_root = ZUN::GetInstallRoot();
        GetXmlManager()->SetOptions(m_options | CXR_AbsXmlMng::kOptionParseXml);
        ASSERT_TRUE(ZUN::SetInstallRoot(OnlineTest::NamedInstallation("online-statistics-start-up").c_str()));
        StartReport::Get().Clear();
    }
    void TearDown() override
    {
        if (ONLINE::CXR_OnlineManager::GetInstance()) ONLINE::DestroyOnlineManager();
        ONLINE::ClearTrackKeys();
        NET::CGS_Stats::SetRuleset(nullptr);
        DB::DestroyDatabase();
        StartReport::Get().Clear();
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot(m_root.c_str());
    }

private:
    uint32_t m_options = 0;
    std::string m_root;
};

} // namespace

TEST_F(OnlineStatisticsStartUp, TheStageKeysAreMadeAgainOnceTheDatabaseIsLoaded)
{
    const int32_t up = int32_t(ZUN::CObjectId("TRACK_TEST_UP").Hash32());
    ASSERT_NE(ONLINE::CreateOnlineManager(std::make_unique<SessionTest::ScriptedMatchMaker>()), nullptr);
    EXPECT_EQ(ONLINE::FindTrackByKey("Sample_TestUp"), 0) << "made before the database: no rally known";

    CInitPhaseMacroController startUp;
    RunGameDataWork(startUp);
    EXPECT_TRUE(startUp.IsGameDataLoaded());
    EXPECT_EQ(ONLINE::FindTrackByKey("Sample_TestUp"), up);
    const StartReport::Step* step = StartReport::Get().Find("online statistics");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->state, StartReport::State::kDone) << step->note;
}

TEST_F(OnlineStatisticsStartUp, WithoutTheOnlineManagerNothingIsSetUp)
{
    CInitPhaseMacroController startUp;
    RunGameDataWork(startUp);
    EXPECT_TRUE(startUp.IsGameDataLoaded());
    EXPECT_EQ(ONLINE::FindTrackByKey("Sample_TestUp"), 0) << "set up when the manager is made";
    EXPECT_EQ(StartReport::Get().Find("online statistics"), nullptr);
}
