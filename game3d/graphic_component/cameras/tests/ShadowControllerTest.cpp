/*
 * Checks how shadow fade settings travel from the record the game side writes, through the frame's
 * synchronisation, to the values a MaterialManager receives. The first tests drive the controller
 * directly, with RunFrame as the hand-over step; the fixture tests at the end reach it through a
 * whole race world. GetShadowController shares one controller across the program, and that
 * controller dies with the thread manager it was made on. Each test therefore relies on no
 * manager, and so no controller, being left alive by an earlier one.
 */
#include <gtest/gtest.h>

#include "libs/gamelib/tests/EngineWorldTestSupport.h"

#include "game3d/graphic_component/cameras/ShadowController.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/genericlib/Registry.h"
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "libs/renderlib/settings/MaterialManager.h"
#include "platform/engine/Object.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Engine.h"
#include "platform/render/WorldManager.h"

namespace {

TEST(ShadowControllerTest, NewRecordsFadeFromTwoHundredOverTwo)
{
    // Built without a thread manager, so no synchronisation has run and the values below can only
    // come from construction.
    CXR_ShadowController controller;
    RenderLib::MaterialManager materials;
    controller.ApplyToMaterials(&materials);
    EXPECT_EQ(materials.GetShadowFadeCalls(), 1);
    EXPECT_FLOAT_EQ(materials.GetShadowFadeDistance(), 200.0f);
    EXPECT_FLOAT_EQ(materials.GetShadowFadeRange(), 2.0f);
    for (int position = 0; position < CXR_ShadowController::kRecordCount; ++position) {
        EXPECT_EQ(controller.GetSettings(position), RenderLib::ShadowMapSettings{}) << position;
    }
    // Nothing is expected of the null call except that it returns.
    controller.ApplyToMaterials(nullptr);
}

TEST(ShadowControllerTest, TheRenderSideSeesTheGameSideOnlyAfterTheSynchronisationPoint)
{
    ZUN::CThreadManager threads;
    CXR_ShadowController* controller = GetShadowController(&threads);
    ASSERT_NE(controller, nullptr);
    RenderLib::MaterialManager materials;

    // The getter gives a reference, so this writes the game side's record in place; the 200 still
    // applied next shows that the render side reads another record.
    controller->GetGameSideSettings() = RenderLib::ShadowMapSettings{150.0f, 12.0f};
    controller->ApplyToMaterials(&materials);
    EXPECT_FLOAT_EQ(materials.GetShadowFadeDistance(), 200.0f) << "before the synchronisation point";

    // One frame runs the hooks, the synchronisation point among them.
    threads.RunFrame();
    controller->ApplyToMaterials(&materials);
    EXPECT_FLOAT_EQ(materials.GetShadowFadeDistance(), 150.0f);
    EXPECT_FLOAT_EQ(materials.GetShadowFadeRange(), 12.0f);
    // The game side kept its record; the plain slots were not touched.
    EXPECT_EQ(controller->GetGameSideSettings(), (RenderLib::ShadowMapSettings{150.0f, 12.0f}));
    EXPECT_EQ(controller->GetSettings(3), RenderLib::ShadowMapSettings{});
    // It never asks to be removed.
    EXPECT_EQ(threads.GetSyncCount(), 1u);
}

TEST(ShadowControllerTest, BufferIndicesAreTheManagersIdentityWordsLowBits)
{
    ZUN::CThreadManager threads;
    CXR_ShadowController* controller = GetShadowController(&threads);
    ASSERT_NE(controller, nullptr);
    // Only the lowest bit counts: a word of 6 would give index 0, a word of 7 index 1. The two
    // indices must differ, so they are 0 and 1 in either order.
    EXPECT_EQ(controller->GetFirstIndex(), static_cast<int>(threads.GetIdentityWord(0) & 1u));
    EXPECT_EQ(controller->GetSecondIndex(), static_cast<int>(threads.GetIdentityWord(1) & 1u));
    EXPECT_NE(controller->GetFirstIndex(), controller->GetSecondIndex());
    EXPECT_EQ(controller->GetIdentityWord(0), threads.GetIdentityWord(0));
    // Out-of-range positions stay inside the six records.
    EXPECT_EQ(&controller->GetSettings(99), &controller->GetSettings(5));
    // Addresses are compared because untouched records hold equal values, which could not tell one
    // slot from another.
    EXPECT_EQ(&controller->GetSettings(-3), &controller->GetSettings(0));
}

TEST(ShadowControllerTest, OneControllerPerProgramUntilItsManagerFreesIt)
{
    EXPECT_EQ(GetShadowController(nullptr), nullptr) << "nothing made without a manager";
    {
        ZUN::CThreadManager threads;
        CXR_ShadowController* first = GetShadowController(&threads);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(GetShadowController(&threads), first);
        // Once a controller exists the argument no longer matters, so even null finds it.
        EXPECT_EQ(GetShadowController(nullptr), first);
        threads.RunFrame();
        // The repeated requests above added no second hook.
        EXPECT_EQ(threads.GetSyncCount(), 1u);
    }
    // The manager freed it with itself; the next call makes a fresh one.
    EXPECT_EQ(GetShadowController(nullptr), nullptr);
    ZUN::CThreadManager again;
    CXR_ShadowController* second = GetShadowController(&again);
    ASSERT_NE(second, nullptr);
    again.RunFrame();
    EXPECT_EQ(again.GetSyncCount(), 1u);
}

// A race world on the engine, handing its shadow settings to the program's controller as
// the game's start-up arranges.
class WorldShadowHandOver : public ::testing::Test, protected GameWorldTest::EngineWorld<> {
protected:
    // Static, so it can be registered as the source without a fixture object.
    static RenderLib::ShadowHandOver* Program(ZUN::CThreadManager* threads) { return GetShadowController(threads); }

    void SetUp() override
    {
        // The source is shared by all worlds, so the old one is kept for TearDown to put back.
        previous = ZUN::CGameWorld::GetShadowHandOverSource();
        ZUN::CGameWorld::SetShadowHandOverSource(&Program);
        ASSERT_TRUE(OpenWorld(true));
    }
    void TearDown() override
    {
        ZUN::CGameWorld::SetShadowHandOverSource(previous);
        CloseWorld();
    }

    ZUN::CGameWorld::ShadowHandOverSource previous = nullptr;
};

TEST_F(WorldShadowHandOver, TheSetUpCopiesTheWorldsSettingsIntoSlotThreeAndEachDrawnFrameFadesTheMaterials)
{
    world->GetShadowMapSettings() = RenderLib::ShadowMapSettings{150.0f, 12.0f};
    world->SetupRaceScenes();
    // Passing null can only find a controller, never make one, so this proves that the set-up made
    // it.
    CXR_ShadowController* controller = GetShadowController(nullptr);
    ASSERT_NE(controller, nullptr) << "the set-up makes the controller on the world's thread manager";
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(controller->GetSettings(CXR_ShadowController::kWorldRecord), (RenderLib::ShadowMapSettings{150.0f, 12.0f}));
    for (int position : {0, 1, 2, 4, 5})
        EXPECT_EQ(controller->GetSettings(position), RenderLib::ShadowMapSettings{}) << position;

    Frame();
    EXPECT_EQ(world->GetMaterialManager().GetShadowFadeCalls(), 0) << "nothing is drawn before the activation";

    world->ActivateForRace();
    // Values unlike the world's 150 and 12 show that the fade comes from the game side's record,
    // not from slot three.
    controller->GetGameSideSettings() = RenderLib::ShadowMapSettings{90.0f, 5.0f};
    Frame();
    Frame();
    const RenderLib::MaterialManager& materials = world->GetMaterialManager();
    EXPECT_GE(materials.GetShadowFadeCalls(), 1);
    EXPECT_FLOAT_EQ(materials.GetShadowFadeDistance(), 90.0f) << "the game side's record after the synchronisation";
    EXPECT_FLOAT_EQ(materials.GetShadowFadeRange(), 5.0f);
}

TEST_F(WorldShadowHandOver, WithoutASourceTheWorldKeepsItsSettingsToItself)
{
    // Undoes the registration from SetUp before the scenes are set up, which is when the hand-over
    // would happen.
    ZUN::CGameWorld::SetShadowHandOverSource(nullptr);
    world->GetShadowMapSettings() = RenderLib::ShadowMapSettings{150.0f, 12.0f};
    world->SetupRaceScenes();
    world->ActivateForRace();
    Frame();
    Frame();
    EXPECT_EQ(GetShadowController(nullptr), nullptr);
    EXPECT_EQ(world->GetMaterialManager().GetShadowFadeCalls(), 0);
}

} // namespace
