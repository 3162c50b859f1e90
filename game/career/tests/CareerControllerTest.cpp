// The career mode's controller on the sample game: the modules it offers, the pages'
// salary query, the player's pilot, and what it publishes and binds while it lives.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

#include "game/career/ICareerOffice.h"
#include "game/career/CareerMacroController.h"
#include "game/flow/modules/StartupModules.h"
#include "game/flow/tests/SampleModeTestSupport.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/savesystem/MetadataTargetBinder.h"

namespace {

using modetest::SampleModeGame;
using ZUN::CObjectId;

class CareerController : public SampleModeGame {
protected:
    void SetUp() override
    {
        SampleModeGame::SetUp();
        dblib::GetGameStatsRegistry()->Register("GameStats_StatsContainer", &stats, GameStats::StatsContainer::GetMetaClass());
        // The phase below the career: the save system with the career's two files.
        below = std::make_unique<CMacroController>();
        below->RegisterModule(&saves);
        saves.BindFile(CObjectId("Career"), CObjectId("Header"));
        saves.BindFile(CObjectId("Career"), CObjectId("Body"));
    }
    void TearDown() override
    {
        below.reset();
        dblib::GetGameStatsRegistry()->Unregister(&stats, GameStats::StatsContainer::GetMetaClass());
        SampleModeGame::TearDown();
    }
    SaveSystem::MetadataTargetBinder* Binder(const char* file) const
    {
        return saves.FindBinding(CObjectId("Career"), CObjectId(file));
    }

    GameStats::StatsContainer stats;
    SaveSystemModule saves;
    std::unique_ptr<CMacroController> below;
};

TEST_F(CareerController, EveryCareerInterfaceIsTheControllersOwnModule)
{
    std::unique_ptr<CareerMacroController> career = CareerMacroController::Create();
    ASSERT_NE(career, nullptr);
    const ZUN::TypeDescriptor* interfaces[] = {
        &CareerTypes::kICareerProgram, &CareerTypes::kICareerState, &CareerTypes::kICareerStats,
        &CareerTypes::kICareerCars, &CareerTypes::kICareerTutorial, &CareerTypes::kICareerOffice,
        &CareerTypes::kICareerUnlockableItemsModule, &CareerTypes::kICareerBuyableItemsModule,
        &CareerTypes::kICareerCustomCharactersModule, &CareerTypes::kICareerCustomTeamModule};
    for (size_t i = 0; i < std::size(interfaces); ++i) {
        IModule* module = career->GetModule(*interfaces[i]);
        ASSERT_NE(module, nullptr) << "interface " << i;
        EXPECT_EQ(module->GetHandler(), career.get()) << "interface " << i;
        EXPECT_TRUE(module->GetTypeDescriptor()->IsA(*interfaces[i])) << "interface " << i;
    }
    EXPECT_EQ(career->GetModule<ISaveSystemModule>(), &saves) << "the phase below answers what the career lacks";
    // The pilot of the career is its own driver.
    EXPECT_EQ(career->GetModule<IPlayerChoices>()->GetDriver(0), CareerMacroController::kPlayerPilot);
    EXPECT_EQ(career->GetConfig().m_PlayerChoice.m_aoPilotKey[0], CObjectId("CUSTOM_DRIVER"));
}

TEST_F(CareerController, TheSalaryCostIsTheWageTotalInAnyLetterCase)
{
    std::unique_ptr<CareerMacroController> career = CareerMacroController::Create();
    ASSERT_NE(career, nullptr);
    GameData::CareerOffice& office = career->GetConfig().m_CareerOffice;
    office.Staffs.Hire(GameData::CareerIds::kOffice, CObjectId("STAFF_DUPONT"), 0);   // 1200
    office.Staffs.Hire(GameData::CareerIds::kGarage, CObjectId("MECHANIC_LEROY"), 0); // 1000
    std::u16string answer = u"kept";
    for (const char* key : {"SALARY_COST", "salary_cost", "Salary_Cost"}) {
        ASSERT_TRUE(career->Query(key, answer)) << key;
        EXPECT_EQ(answer, u"2200") << key;
    }
    answer = u"kept";
    EXPECT_FALSE(career->Query("SALARY", answer));
    EXPECT_FALSE(career->Query("SALARY_COSTS", answer));
    EXPECT_FALSE(career->Query(nullptr, answer));
    EXPECT_EQ(answer, u"kept");
}

TEST_F(CareerController, WhileItLivesTheCareerIsPublishedBoundAndCountedAsTheMode)
{
    ZUN::CXR_MetadataRegistryContext* registry = ::GetGlobalMetadataRegistry();
    {
        std::unique_ptr<CareerMacroController> career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
        EXPECT_NE(registry->Find("AchievData.Champ"), nullptr);
        EXPECT_EQ(stats.m_oAchievementStats.m_uiModeHash, ZUN::Hash64("Career"));
        EXPECT_TRUE(career->IsSaveBound());
        ASSERT_NE(Binder("Body"), nullptr);
        EXPECT_EQ(Binder("Body")->GetObject(), &career->GetConfig());
        EXPECT_EQ(Binder("Header")->GetObject(), &career->GetSaveHeader());
    }
    EXPECT_EQ(registry->Find("AchievData.Champ"), nullptr);
    EXPECT_EQ(stats.m_oAchievementStats.m_uiModeHash, 0u);
    EXPECT_FALSE(Binder("Body")->HasObject());
    EXPECT_FALSE(Binder("Header")->HasObject());
}

} // namespace
