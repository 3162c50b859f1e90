// The water-interaction section: which objects join the water simulation, the nearest
// visible water chosen each step, the wheels handed over once, and the chosen water
// drawing itself ahead of the section's list.
#include "libs/renderlib/sections/WaterInteractionRenderSection.h"

#include <gtest/gtest.h>

#include <vector>

#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/tests/WorldFixture.h"
#include "platform/render/Engine.h"
#include "platform/render/WaterMeshController.h"
#include "platform/render/WaterSimulation.h"

using namespace RenderLib;
using ZUN::WaterMeshController;

namespace {


class WaterSection : public TWorldFixture<> {
protected:
    void SetUp() override
    {
        TWorldFixture<>::SetUp();
        ZUN::WaterSimulation::GetInstance().Reset();
        m_env = SceneEnvSettings::Create();
        m_env->WaterSimulation.EnableSimulation = true;
        m_env->WaterSimulation.MaxWaveDepth = -0.35f;
        m_env->WaterSimulation.MaxWaveHeight = 0.45f;
        m_world->SetSceneEnvSettings(m_env);
        m_camera = Hold(new ZUN::CCamera());
        m_camera->SetProjection(1.0f, 1.5f, 0.5f, 1000.0f);
        m_wheels.PushBack(ZUN::GVector4{1, 0, 2, 0.3f});
        m_wheels.PushBack(ZUN::GVector4{3, 0, 2, 0.3f});
    }
    void TearDown() override
    {
        if (m_section) {
            m_section->ReleaseLinks();
            ZUN::ObjectRef::Release(m_section);
        }
        m_held.clear();
        TWorldFixture<>::TearDown();
        ZUN::WaterSimulation::GetInstance().Reset();
    }
    template <typename T>
    T* Hold(T* object)
    {
        m_held.emplace_back(object);
        return object;
    }
    WaterInteractionRenderSection* NewSection()
    {
        m_section = MemNew<WaterInteractionRenderSection>();
        ZUN::ObjectRef::AddRef(m_section);
        m_section->SetPlugIn(CreatePlugInWithSorter(kPlugInSort, kSorterNone));
        m_section->SetEnableFlags(kEnableUpdate | kEnableRender);
        m_section->Initialize(m_engine->GetRenderDevice(), m_engine->GetThreadManager(), m_world);
        return m_section;
    }
    // A water surface `distance` units ahead of the camera along x.
    ZUN::CObject3d* Water(float distance, bool withMesh = true)
    {
        auto* o = Hold(new ZUN::CObject3d());
        if (withMesh) o->AddMesh(Hold(new ZUN::CMesh()));
        ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
        m.SetTranslation({distance, 0.0f, 0.0f});
        o->SetLocalMatrix(m);
        return o;
    }
    int Step(float elapsed = 0.02f)
    {
        m_section->SetWheelPositions(&m_wheels);
        return m_section->UpdateWaterInteraction(m_camera, elapsed);
    }

    SceneEnvSettings* m_env = nullptr;
    ZUN::CCamera* m_camera = nullptr;
    WaterInteractionRenderSection* m_section = nullptr;
    ZUN::CGrowableArray<ZUN::GVector4> m_wheels;
    std::vector<ZUN::TRef<ZUN::Object>> m_held;
};

TEST_F(WaterSection, WaterJoinsTheSimulationOnlyWhenBothSwitchesAreOnAndTakesTheWaveLimits)
{
    struct Case {
        bool environment, engine, mesh;
        bool registered;
    } cases[] = {
        {true, true, true, true},
        {false, true, true, false},
        {true, false, true, false},
        {true, true, false, false},
    };
    for (const Case& c : cases) {
        m_env->WaterSimulation.EnableSimulation = c.environment;
        ZUN::WaterSimulation::GetInstance().SetEnabled(c.engine);
        auto* s = MemNew<WaterInteractionRenderSection>();
        ZUN::ObjectRef::AddRef(s);
        s->SetPlugIn(CreatePlugInWithSorter(kPlugInSort, kSorterNone));
        s->Initialize(m_engine->GetRenderDevice(), m_engine->GetThreadManager(), m_world);
        ZUN::CObject3d* water = Water(10.0f, c.mesh);
        // Every object joins the section as it would join the default section.
        EXPECT_TRUE(s->TryAddObject(water));
        EXPECT_EQ(c.registered ? 1u : 0u, s->GetWaterObjectCount());
        WaterMeshController* controller = WaterMeshController::Of(water);
        EXPECT_EQ(c.registered, controller != nullptr);
        if (controller) {
            EXPECT_FLOAT_EQ(-0.35f, controller->GetParameters().values[1]);
            EXPECT_FLOAT_EQ(0.45f, controller->GetParameters().values[2]);
            EXPECT_FLOAT_EQ(WaterMeshController().GetParameters().values[0], controller->GetParameters().values[0]);
        }
        EXPECT_EQ(c.environment && c.engine, s->IsSimulationStarted());
        s->ReleaseLinks();
        ZUN::ObjectRef::Release(s);
    }
}

TEST_F(WaterSection, NearestVisibleWaterTakesTheWheelsAndTheOldOneForgetsThem)
{
    auto* s = NewSection();
    ZUN::CObject3d* far = Water(40.0f);
    ZUN::CObject3d* near = Water(25.0f);
    s->TryAddObject(far);
    s->TryAddObject(near);
    WaterMeshController* farWater = WaterMeshController::Of(far);
    WaterMeshController* nearWater = WaterMeshController::Of(near);
    nearWater->SetVisible(false);

    // Only the far water is seen; its mesh is not prepared yet: chosen and simulated, no wheels.
    ASSERT_EQ(1, Step(0.02f));
    EXPECT_EQ(far, s->GetActiveWaterObject(s->GetChoiceSlot()));
    EXPECT_EQ(0u, farWater->GetWheelHandOvers());
    EXPECT_EQ(1u, farWater->GetMeshUpdates());
    EXPECT_FLOAT_EQ(0.02f, farWater->GetLastElapsed());
    EXPECT_FLOAT_EQ(-0.35f, farWater->GetWaveDepth());
    EXPECT_FLOAT_EQ(0.45f, farWater->GetWaveHeight());
    EXPECT_EQ(m_world, farWater->GetWorld());
    EXPECT_EQ(&m_world->GetTaskScheduler(), ZUN::WaterSimulation::GetInstance().GetFirstScheduler());
    EXPECT_EQ(&m_world->GetSecondScheduler(), ZUN::WaterSimulation::GetInstance().GetSecondScheduler());
    Frame();
    EXPECT_EQ(far, s->GetActiveWaterObject(s->GetDrawSlot()));
    EXPECT_TRUE(farWater->IsMeshPrepared());

    // Prepared now: the wheels as the race stored them.
    Step();
    ASSERT_EQ(1u, farWater->GetWheelHandOvers());
    ASSERT_EQ(2u, farWater->GetWheelsPos().size());
    EXPECT_FLOAT_EQ(3.0f, farWater->GetWheelsPos()[1].x);
    EXPECT_FLOAT_EQ(0.3f, farWater->GetWheelsPos()[1].w);
    Frame();

    // Both seen: 25 is nearer than 40; the far water's wheels are reset.
    nearWater->SetVisible(true);
    Step();
    EXPECT_EQ(near, s->GetActiveWaterObject(s->GetChoiceSlot()));
    EXPECT_EQ(1u, farWater->GetWheelResets());
    EXPECT_TRUE(farWater->GetWheelsPos().empty());
    EXPECT_EQ(2u, farWater->GetMeshUpdates());
    EXPECT_EQ(1u, nearWater->GetMeshUpdates());
    Frame();
    EXPECT_EQ(near, s->GetActiveWaterObject(s->GetDrawSlot()));

    // Nothing seen: nothing chosen, the drawn one forgets its wheels.
    nearWater->SetVisible(false);
    farWater->SetVisible(false);
    Step();
    EXPECT_EQ(nullptr, s->GetActiveWaterObject(s->GetChoiceSlot()));
    EXPECT_EQ(1u, nearWater->GetWheelResets());
}

// The section's slot holds the car whose wheels the race hands over: another car there makes
// the water drawn so far forget the former car's wheels once, before it takes the new car's.
TEST_F(WaterSection, AnotherCarInTheSlotMakesTheWaterForgetTheFormerCarsWheelsOnce)
{
    auto* s = NewSection();
    ZUN::CObject3d* water = Water(10.0f);
    s->TryAddObject(water);
    WaterMeshController* controller = WaterMeshController::Of(water);
    ZUN::CObject3d* first = Hold(new ZUN::CObject3d());
    ZUN::CObject3d* second = Hold(new ZUN::CObject3d());
    s->SetSlotObject(first);
    Step();
    Frame();
    ASSERT_EQ(water, s->GetActiveWaterObject(s->GetDrawSlot()));
    struct Case {
        ZUN::CObject3d* car;
        uint32_t resets;
    } cases[] = {{first, 0}, {first, 0}, {second, 1}, {second, 1}, {first, 2}};
    for (const Case& c : cases) {
        s->SetSlotObject(c.car);
        Step();
        Frame();
        EXPECT_EQ(c.resets, controller->GetWheelResets()) << c.resets;
        // The new car's wheels are in the water after the reset.
        EXPECT_EQ(2u, controller->GetWheelsPos().size());
    }
}

TEST_F(WaterSection, WheelPositionsAreUsedOnce)
{
    auto* s = NewSection();
    ZUN::CObject3d* water = Water(10.0f);
    s->TryAddObject(water);
    Step();
    EXPECT_EQ(nullptr, s->GetWheelPositions());
    EXPECT_EQ(1u, WaterMeshController::Of(water)->GetMeshUpdates());
    // A frame without a new array skips the step, as without a camera.
    EXPECT_EQ(1, s->UpdateWaterInteraction(m_camera, 0.02f));
    s->SetWheelPositions(&m_wheels);
    EXPECT_EQ(1, s->UpdateWaterInteraction(nullptr, 0.02f));
    EXPECT_EQ(1u, WaterMeshController::Of(water)->GetMeshUpdates());
}

TEST_F(WaterSection, ChosenWaterDrawsItselfOnceAndKeepsItsFlags)
{
    auto* s = NewSection();
    // A mesh without a material: the section's list would draw the object by itself too.
    ZUN::CObject3d* water = Water(10.0f);
    water->SetFlags(0x40, ~0u);
    s->PostAddObject(water);
    Frame();
    Step();
    Frame();
    ASSERT_EQ(water, s->GetActiveWaterObject(s->GetDrawSlot()));
    ASSERT_TRUE(WaterMeshController::Of(water)->IsMeshPrepared());
    const uint32_t before = water->GetRenderCount();
    s->SetEnableFlags(kEnableUpdate);
    s->Render(m_engine->GetRenderDevice(), m_camera, nullptr, 0, 0.0f, 0.0f);
    EXPECT_EQ(before, water->GetRenderCount());
    s->SetEnableFlags(kEnableUpdate | kEnableRender);
    EXPECT_EQ(1, s->Render(m_engine->GetRenderDevice(), m_camera, nullptr, 0, 0.0f, 0.0f));
    EXPECT_EQ(before + 1, water->GetRenderCount());
    EXPECT_EQ(0x40u, water->GetFlags());
    // An unprepared mesh is left to the list, which draws it like any other object.
    WaterMeshController::Of(water)->SetMeshPrepared(false);
    const size_t events = m_engine->GetRenderDevice()->GetEventCount();
    s->Render(m_engine->GetRenderDevice(), m_camera, nullptr, 0, 0.0f, 0.0f);
    EXPECT_EQ(before + 2, water->GetRenderCount());
    EXPECT_GT(m_engine->GetRenderDevice()->GetEventCount(), events);
}

} // namespace
