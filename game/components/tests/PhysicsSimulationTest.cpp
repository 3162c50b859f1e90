// The order of one physics step, the vehicles it steps and its step length.
#include "game/components/PhysicsSimulation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/Vehicle.h"

namespace PhysicsSimulationTest {

std::vector<std::string> g_calls;

// A world that records its steps.
class RecordingWorld : public Physics::World {
public:
    RecordingWorld() : Physics::World(nullptr) {}
    void Step() override { g_calls.push_back("world"); }
};

// A vehicle that records its hooks and the step length it was given.
class RecordingVehicle : public PhysicsSimulation::SimulatedVehicle {
public:
    explicit RecordingVehicle(std::string name) : name(std::move(name)), physics(4) {}
    Physics::Vehicle* GetSimulatedPhysics() override { return &physics; }
    bool IsSimulationActive() const override { return active; }
    void PhysicsPreStep(float dt) override { Record("pre", dt); }
    void PhysicsStep(float dt) override { Record("step", dt); }
    void PhysicsPostStep(float dt) override { Record("post", dt); }
    void Record(const char* what, float dt)
    {
        g_calls.push_back(std::string(what) + " " + name);
        lastDt = dt;
    }

    std::string name;
    Physics::Vehicle physics;
    bool active = true;
    float lastDt = 0.0f;
};

TEST(PhysicsSimulation, OneStepRunsEachPhaseOverAllVehiclesInTurn)
{
    auto* world = MemNew<RecordingWorld>();
    world->SetDynamicsEnabled(true);
    PhysicsSimulation simulation(40, world);
    simulation.SetTimeStep(0.04f);
    RecordingVehicle a("a"), b("b"), c("c");
    EXPECT_FALSE(simulation.AddVehicle(&a));
    EXPECT_FALSE(simulation.AddVehicle(&b));
    EXPECT_FALSE(simulation.AddVehicle(&c));
    EXPECT_TRUE(simulation.AddVehicle(&b)) << "already simulated";
    EXPECT_EQ(simulation.GetVehicleCount(), 3u);
    EXPECT_EQ(a.physics.GetWorld(), world) << "bound to the world";

    // An inactive vehicle keeps its state: none of its hooks run.
    b.active = false;
    const float wind = world->GetWind().m_fElapsed;
    g_calls.clear();
    simulation.Step();
    const std::vector<std::string> expected = {"pre a", "pre c", "world", "step a", "step c", "post a", "post c"};
    EXPECT_EQ(g_calls, expected);
    EXPECT_GT(world->GetWind().m_fElapsed, wind) << "the wind moves after the vehicles";

    // Without world dynamics the world step is left out.
    world->SetDynamicsEnabled(false);
    g_calls.clear();
    simulation.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"pre a", "pre c", "step a", "step c", "post a", "post c"}));
}

TEST(PhysicsSimulation, TheStepLengthSetIsTheOneEveryPartUses)
{
    auto* world = MemNew<RecordingWorld>();
    PhysicsSimulation simulation(4, world);
    simulation.Init(nullptr, 0.04f, 0);
    EXPECT_FLOAT_EQ(simulation.GetTimeStep(), 0.04f);
    simulation.SetTimeStep(0.01f);
    EXPECT_FLOAT_EQ(simulation.GetTimeStep(), 0.01f);
    EXPECT_FLOAT_EQ(world->GetFixedStep(), 0.01f);
    RecordingVehicle a("a");
    simulation.AddVehicle(&a);
    const float elapsed = world->GetWind().m_fElapsed;
    simulation.Step();
    EXPECT_FLOAT_EQ(a.lastDt, 0.01f);
    EXPECT_FLOAT_EQ(world->GetWind().m_fElapsed - elapsed, 0.01f);

    simulation.SetFocusVehicle(&a);
    EXPECT_EQ(simulation.GetFocusVehicle(), &a);
    EXPECT_FALSE(simulation.AddVehicle(nullptr));
    EXPECT_EQ(simulation.GetVehicleCount(), 1u);
}

} // namespace PhysicsSimulationTest
