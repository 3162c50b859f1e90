// The race's dynamics world steps every body to the same bits as Bullet's own discrete
// dynamics world: slow bodies, fast bodies that sweep and miss, fast bodies whose sweep
// makes a predictive contact, kinematic and sleeping bodies beside them.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "SurfaceTestSupport.h"
#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/RaceDynamicsWorld.h"
#include "libs/collisionlib/TerrainMeshShape.h"

namespace {

struct BodySpec {
    btVector3 position;
    btVector3 velocity;
    btVector3 spin;
    float ccdThreshold;
    float sweptRadius;
    bool kinematic;
    bool sleeping;
};

struct Case {
    const char* name;
    std::vector<BodySpec> bodies;
    // Whether some step of the case makes a predictive contact (Bullet's sweep finds a hit).
    bool predicts;
    // The wall a trigger (no contact response), or in a group the moving bodies' masks leave out.
    bool wallIsTrigger = false;
    bool wallFilteredOut = false;
    // The static bodies left to settle into the broadphase's second tree.
    bool staticsSettle = false;
    // A grid of this many resting boxes beside the moving bodies.
    int restingBoxes = 0;
    // The moving bodies' swept spheres take this radius after the first rounds (0: they keep theirs).
    float laterSweptRadius = 0.0f;
    // The floor is the track terrain's shape over rolling hills, not a box.
    bool hills = false;
};

constexpr int kWallGroup = 1 << 6;

const btVector3 kZero(0, 0, 0);

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A Bullet world of either kind with a static floor and a wall, the case's bodies in it.
struct Scene {
    Scene(const Case& c, bool race)
    {
        if (race) world = MakeWorld<btRaceDynamicsWorld>();
        else world = MakeWorld<btDiscreteDynamicsWorld>();
        world->setGravity(btVector3(0, -9.81f, 0));
        if (c.staticsSettle) world->setForceUpdateAllAabbs(false);
        if (c.hills) {
            SurfaceTest::EnsureTestMaterials();
            const std::vector<uint8_t> bytes = SurfaceTest::RollingHillsMap();
            EXPECT_EQ(map.LoadFromMemory(bytes.data(), bytes.size()), 0) << map.GetLoadError();
            terrain = std::make_unique<btTerrainMeshShape>(&map);
            EXPECT_TRUE(terrain->GetIndexError().empty()) << terrain->GetIndexError();
            AddStatic(*terrain, kZero, 0);
        } else {
            AddStatic(floorShape, btVector3(0, -0.5f, 0), 0);
        }
        btRigidBody* wall = AddStatic(wallShape, btVector3(6, 1, 0), c.wallFilteredOut ? kWallGroup : 0);
        if (c.wallIsTrigger) wall->setCollisionFlags(wall->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        std::vector<BodySpec> specs = c.bodies;
        for (int i = 0; i < c.restingBoxes; ++i)
            specs.push_back({btVector3(-30.0f + 6.0f * float(i % 10), 0.31f, -40.0f + 8.0f * float(i / 10)), kZero, kZero,
                             0.15f, 0.0f, false, false});
        for (const BodySpec& spec : specs) {
            btTransform pose(btQuaternion(btVector3(0.3f, 1, 0.2f).normalized(), 0.4f), spec.position);
            btRigidBody::btRigidBodyConstructionInfo info(spec.kinematic ? 0.0f : 800.0f, nullptr, &boxShape);
            if (!spec.kinematic) boxShape.calculateLocalInertia(800.0f, info.m_localInertia);
            info.m_startWorldTransform = pose;
            info.m_angularDamping = 0.5f;
            auto body = std::make_unique<btRigidBody>(info);
            if (spec.kinematic) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setLinearVelocity(spec.velocity);
            body->setAngularVelocity(spec.spin);
            body->setCcdMotionThreshold(spec.ccdThreshold);
            body->setCcdSweptSphereRadius(spec.sweptRadius);
            if (spec.kinematic || !spec.sleeping) body->setActivationState(DISABLE_DEACTIVATION);
            if (c.wallFilteredOut) world->addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter & ~kWallGroup);
            else world->addRigidBody(body.get());
            if (spec.sleeping) body->setActivationState(ISLAND_SLEEPING);
            moving.push_back(body.get());
            bodies.push_back(std::move(body));
        }
    }
    ~Scene()
    {
        for (auto& body : bodies) world->removeRigidBody(body.get());
    }

    btRigidBody* AddStatic(btCollisionShape& shape, const btVector3& at, int group)
    {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &shape);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        if (group) world->addRigidBody(bodies.back().get(), group, btBroadphaseProxy::AllFilter);
        else world->addRigidBody(bodies.back().get());
        return bodies.back().get();
    }

    // A world of the kind that tells how many predictive contacts its last step made.
    template <typename World>
    std::unique_ptr<btDiscreteDynamicsWorld> MakeWorld()
    {
        struct Probe : World {
            using World::World;
            int Predictive() const { return this->m_predictiveManifolds.size(); }
        };
        auto made = std::make_unique<Probe>(&dispatcher, &broadphase, &solver, &configuration);
        Probe* probe = made.get();
        predictiveCount = [probe] { return probe->Predictive(); };
        return made;
    }

    // Steps the world as the race does (one internal step a call); true when some step made a
    // predictive contact.
    bool Run(int steps)
    {
        bool predicted = false;
        for (int i = 0; i < steps; ++i) {
            world->stepSimulation(1.0f / 100.0f, 1, 1.0f / 100.0f);
            if (predictiveCount() > 0) predicted = true;
        }
        return predicted;
    }

    // The moving bodies' poses and velocities, as bytes.
    std::vector<unsigned char> State() const
    {
        std::vector<unsigned char> bytes;
        auto put = [&bytes](const void* data, size_t size) {
            const auto* p = static_cast<const unsigned char*>(data);
            bytes.insert(bytes.end(), p, p + size);
        };
        for (const btRigidBody* body : moving) {
            const btTransform& t = body->getWorldTransform();
            for (int r = 0; r < 3; ++r) put(t.getBasis()[r].m_floats, 3 * sizeof(btScalar));
            put(t.getOrigin().m_floats, 3 * sizeof(btScalar));
            put(body->getLinearVelocity().m_floats, 3 * sizeof(btScalar));
            put(body->getAngularVelocity().m_floats, 3 * sizeof(btScalar));
            put(body->getInterpolationWorldTransform().getOrigin().m_floats, 3 * sizeof(btScalar));
            const float fraction = body->getHitFraction();
            put(&fraction, sizeof fraction);
        }
        return bytes;
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btBoxShape boxShape{btVector3(0.9f, 0.3f, 2.0f)};
    btBoxShape floorShape{btVector3(50, 0.5f, 50)};
    btBoxShape wallShape{btVector3(0.05f, 3, 10)};
    CXR_AdjMap map;
    std::unique_ptr<btTerrainMeshShape> terrain;
    std::function<int()> predictiveCount;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> moving;
};

const Case kCases[] = {
    {"SlowBodiesNeverSweep", {{btVector3(0, 1, 0), btVector3(1, 0, 0.5f), btVector3(0, 0.3f, 0), 0.15f, 0.0f, false, false},
                              {btVector3(-4, 0.3f, 3), btVector3(0, -2, 0), kZero, 0.15f, 0.0f, false, false}},
     false},
    {"FastBodiesSweepAndMiss", {{btVector3(-20, 2, 0), btVector3(0, 0, 40), btVector3(0.5f, 2, 0), 0.15f, 0.0f, false, false},
                                {btVector3(0, 0.3f, -8), btVector3(0, 0, 30), kZero, 0.15f, 0.0f, false, false}},
     false},
    {"FastBodyThroughTheWall", {{btVector3(0, 1, 0), btVector3(120, 0, 0), btVector3(0, 1, 0), 0.1f, 0.2f, false, false},
                                {btVector3(0, 1, 5), btVector3(-80, 3, 0), kZero, 0.1f, 0.25f, false, false}},
     true},
    {"FastBodyIntoTheFloor", {{btVector3(0, 3, 0), btVector3(0, -150, 0), btVector3(2, 0, 1), 0.1f, 0.2f, false, false}}, true},
    {"KinematicAndSleepingBeside",
     {{btVector3(2, 0.4f, 4), btVector3(1, 0, 0), kZero, 0.15f, 0.0f, true, false},
      {btVector3(-2, 0.3f, -4), kZero, kZero, 0.15f, 0.0f, false, true},
      {btVector3(-10, 1, 0), btVector3(150, 0, 0), kZero, 0.1f, 0.2f, false, false}},
     true},
    {"ThroughATriggerWall", {{btVector3(0, 1, 0), btVector3(120, 0, 0), btVector3(0, 1, 0), 0.1f, 0.2f, false, false}}, false,
     true, false},
    {"ThroughAWallTheFilterLeavesOut",
     {{btVector3(0, 1, 0), btVector3(120, 0, 0), btVector3(0, 1, 0), 0.1f, 0.2f, false, false}}, false, false, true},
    {"FastBodiesIntoEachOther",
     {{btVector3(-3, 1, 0), btVector3(90, 0, 0), kZero, 0.1f, 0.2f, false, false},
      {btVector3(3, 1, 0.3f), btVector3(-90, 0, 0), btVector3(0, 1, 0), 0.1f, 0.2f, false, false},
      {btVector3(0.2f, 1, -4), btVector3(0, 0, 140), kZero, 0.1f, 0.25f, false, false}},
     true},
    {"WallAndFloorInTheSecondTree",
     {{btVector3(0, 1, 0), btVector3(120, 0, 0), btVector3(0, 1, 0), 0.1f, 0.2f, false, false},
      {btVector3(0, 3, 3), btVector3(0, -150, 0), btVector3(2, 0, 1), 0.1f, 0.2f, false, false}},
     true, false, false, true},
    {"MoreBodiesThanListed",
     {{btVector3(0, 1, 0), btVector3(120, 0, 0), btVector3(0, 1, 0), 0.1f, 0.2f, false, false},
      {btVector3(-30, 1, -40.2f), btVector3(0, 0, 150), kZero, 0.1f, 0.2f, false, false}},
     true, false, false, false, btRaceDynamicsWorld::kMostBodiesListed},
    // Flying past the wall's end without turning, the grown sphere clips it.
    {"SweptSphereGrowsPastTheWall",
     {{btVector3(-20, 3, 12.5f), btVector3(60, 0, 0), kZero, 0.1f, 0.2f, false, false}},
     false, false, false, false, 0, 3.0f},
    // Over the terrain's triangles: one body dropped into the hills, one skimming over them,
    // one driving along them, past the sweeps' ceiling and below it.
    {"IntoAndOverTheHills",
     {{btVector3(30, 6, 30), btVector3(0, -150, 0), btVector3(2, 0, 1), 0.1f, 0.2f, false, false},
      {btVector3(10, 2.5f, 20), btVector3(45, 0, 8), kZero, 0.1f, 0.2f, false, false},
      {btVector3(20, 1.6f, 45), btVector3(0, -1, -40), btVector3(0, 0.5f, 0), 0.1f, 0.2f, false, false}},
     true, false, false, false, 0, 0.0f, true},
};

class RaceDynamicsWorldTest : public ::testing::TestWithParam<Case> {};

TEST_P(RaceDynamicsWorldTest, StepsToBulletsOwnBits)
{
    const Case& c = GetParam();
    Scene bullet(c, false), race(c, true);
    bool predictedGrown = false;
    for (int round = 0; round < 6; ++round) {
        if (round == 3 && c.laterSweptRadius > 0.0f)
            for (Scene* scene : {&bullet, &race})
                for (btRigidBody* body : scene->moving) body->setCcdSweptSphereRadius(c.laterSweptRadius);
        const bool bulletPredicted = bullet.Run(10);
        const bool racePredicted = race.Run(10);
        EXPECT_EQ(racePredicted, bulletPredicted) << "round " << round;
        if (round >= 3) predictedGrown = predictedGrown || racePredicted;
        ASSERT_EQ(race.State(), bullet.State()) << "round " << round;
    }
    // The cases stand for what they name: the statics settled, or more bodies than are listed.
    if (c.staticsSettle) EXPECT_GT(race.broadphase.m_sets[1].m_leaves, 0);
    if (c.laterSweptRadius > 0.0f) EXPECT_TRUE(predictedGrown);
    if (c.restingBoxes)
        EXPECT_GT(race.broadphase.m_sets[0].m_leaves + race.broadphase.m_sets[1].m_leaves,
                  btRaceDynamicsWorld::kMostBodiesListed);
}

TEST_P(RaceDynamicsWorldTest, SweepsWhereBulletSweeps)
{
    // The cases with a predictive contact make one in Bullet's world and in the race's, so
    // the comparison above covers the sweep and its contact.
    const Case& c = GetParam();
    Scene bullet(c, false), race(c, true);
    EXPECT_EQ(bullet.Run(60), c.predicts);
    EXPECT_EQ(race.Run(60), c.predicts);
}

INSTANTIATE_TEST_SUITE_P(Cases, RaceDynamicsWorldTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
