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

// A world that records its steps and their lengths.
class RecordingWorld : public Physics::World {
public:
    RecordingWorld() : Physics::World(nullptr) {}
    void StepFor(float seconds) override
    {
        g_calls.push_back("world");
        stepped += seconds;
    }
    float stepped = 0.0f;
};

// A vehicle that records its hooks and the step length it was given. Its physics has no
// wheels: the vehicles' stepper leaves it alone (its own tests step real cars).
class RecordingVehicle : public PhysicsSimulation::SimulatedVehicle {
public:
    explicit RecordingVehicle(std::string name) : name(std::move(name)), physics(0) {}
    Physics::Vehicle* GetSimulatedPhysics() override { return &physics; }
    bool IsSimulationActive() const override { return active; }
    void PhysicsPreStep(float dt) override { Record("pre", dt); }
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
    // The world steps once in each of the race step's substeps, between the pre- and
    // post-steps, and covers the race step.
    const int n = Physics::Vehicle::SubStepCount(0.04f);
    ASSERT_GT(n, 1);
    std::vector<std::string> expected = {"pre a", "pre c"};
    expected.insert(expected.end(), size_t(n), "world");
    expected.insert(expected.end(), {"post a", "post c"});
    EXPECT_EQ(g_calls, expected);
    EXPECT_NEAR(world->stepped, 0.04f, 1e-6f);
    EXPECT_GT(world->GetWind().m_fElapsed, wind) << "the wind moves after the vehicles";

    // Without world dynamics the world step is left out.
    world->SetDynamicsEnabled(false);
    g_calls.clear();
    simulation.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"pre a", "pre c", "post a", "post c"}));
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
    // A shorter step (slow motion) is what the world and the vehicles advance by: the
    // world's substeps add up to it.
    world->SetDynamicsEnabled(true);
    simulation.SetTimeStep(0.02f);
    world->stepped = 0.0f;
    simulation.Step();
    EXPECT_FLOAT_EQ(a.lastDt, 0.02f);
    EXPECT_NEAR(world->stepped, 0.02f, 1e-6f);

    simulation.SetFocusVehicle(&a);
    EXPECT_EQ(simulation.GetFocusVehicle(), &a);
    EXPECT_FALSE(simulation.AddVehicle(nullptr));
    EXPECT_EQ(simulation.GetVehicleCount(), 1u);
}

} // namespace PhysicsSimulationTest
