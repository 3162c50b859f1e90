// Bushes and grass a car drives through, on Bullet bodies: how far they bend, which rise
// again and how fast, which touches count, and what happens when the table of bent bushes
// is full.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/race/animators/GrassManager.h"
#include "libs/collisionlib/CollisionReport.h"
#include "libs/collisionlib/BulletObject.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/genericlib/Memory.h"
#include "libs/collisionlib/tests/PhysicsTestSupport.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

using PhysicsAnimators::GrassManager;

constexpr float kFullBend = 1.5707964f * 1.2f;

struct Forwarded : Physics::VehicleCollisionsObserver {
    void OnCollision(const Physics::CollisionReport&) override { ++count; }
    int count = 0;
};

class Grass : public ::testing::Test {
protected:
    Grass()
    {
        car = world.AddBox({2, 1, 4}, 0.0f, {0, 1, 0});
        link.SetPublisher(&grass.GetObservers());
    }
    Physics::Object* Bush(int behaviour, const ZUN::GVector3& at = {0, 1, 0})
    {
        return world.AddBox({0.5f, 1, 0.5f}, 0.0f, at, false, 0, behaviour);
    }
    // The car touches the object, its centre `offset` from it, at the velocity.
    void Touch(Physics::Object* object, const ZUN::GVector3& velocity = {0, 0, 10}, float offset = 0.0f)
    {
        ZUN::GVector3 p;
        ZUN::GQuaternion q;
        object->GetPose(p, q);
        car->Teleport({p.x + offset, p.y, p.z}, ZUN::GQuaternion::IDENTITY);
        car->SetLinearVelocity(velocity);
        Physics::CollisionReport report;
        report.thisObject = car;
        report.otherObject = object;
        grass.OnCollision(report);
    }

    PhysicsTest::TestWorld world;
    Physics::Object* car;
    GrassManager grass;
    Forwarded forwarded;
    SubscriberHelper<Physics::VehicleCollisionsObserver> link{&forwarded};
};

TEST_F(Grass, AYelderBendsAndStaysBent)
{
    Physics::Object* yelder = Bush(0x0A);
    Touch(yelder);
    EXPECT_NEAR(GrassManager::BendAngle(*yelder), kFullBend, 2e-3f);
    for (int i = 0; i < 100; ++i) grass.Update(0.02f);
    EXPECT_NEAR(GrassManager::BendAngle(*yelder), kFullBend, 2e-3f);
    EXPECT_EQ(grass.GetBush(0).object, nullptr);
    EXPECT_EQ(forwarded.count, 1);
    // The body never moves.
    ZUN::GVector3 p;
    ZUN::GQuaternion q;
    yelder->GetPose(p, q);
    EXPECT_TRUE(q.Equals(ZUN::GQuaternion::IDENTITY));
}

TEST_F(Grass, ABenderRisesOnceTheTouchesStopAndSnapsUprightAtTheEnd)
{
    Physics::Object* bender = Bush(0x09);
    for (int frame = 0; frame < 5; ++frame) {
        Touch(bender);
        grass.Update(0.02f);
        EXPECT_NEAR(GrassManager::BendAngle(*bender), kFullBend, 2e-3f) << frame;
    }
    grass.Update(0.5f); // a long frame raises it no further than a short one
    EXPECT_NEAR(GrassManager::BendAngle(*bender), kFullBend - 0.03f, 2e-3f);
    int frames = 1;
    while (grass.GetBush(0).object && frames < 200) {
        grass.Update(0.02f);
        ++frames;
    }
    EXPECT_EQ(frames, 63); // 1.885 rad at 0.03 a frame: the 63rd frame finds less than a step
    EXPECT_NEAR(GrassManager::BendAngle(*bender), 0.0f, 1e-3f);
}

TEST_F(Grass, ASlowOrFarTouchBendsNothingButPostponesTheRise)
{
    Physics::Object* bender = Bush(0x09);
    Touch(bender);
    EXPECT_EQ(grass.GetBush(0).object, bender);
    grass.Update(0.02f); // clears the touch
    const float bent = GrassManager::BendAngle(*bender);
    struct Case {
        ZUN::GVector3 velocity;
        float offset;
    } cases[] = {{{0, 0, 0.09f}, 0.0f}, {{0, 0, 10}, 2.6f}};
    for (const Case& c : cases) {
        Physics::Object* fresh = Bush(0x09, {10, 1, 0});
        Touch(fresh, c.velocity, c.offset);
        EXPECT_NEAR(GrassManager::BendAngle(*fresh), 0.0f, 1e-3f);
        Touch(bender, c.velocity, c.offset);
        grass.Update(0.02f);
        EXPECT_NEAR(GrassManager::BendAngle(*bender), bent, 2e-3f) << c.offset;
    }
    EXPECT_EQ(forwarded.count, 1);
    grass.Update(0.02f); // untouched at last: it rises
    EXPECT_NEAR(GrassManager::BendAngle(*bender), bent - 0.03f, 2e-3f);
}

TEST_F(Grass, CloserTouchesBendFurtherInTheWayTheCarGoes)
{
    Physics::Object* bender = Bush(0x09);
    Touch(bender, {0, 0, 10}, 1.26f); // half the reach: half the full bend
    const float half = GrassManager::BendAngle(*bender);
    EXPECT_NEAR(half, kFullBend * (1.0f - 1.26f / 2.5214f), 5e-3f);
    const ZUN::GMatrix g = bender->GetGraphicMatrix();
    EXPECT_GT(g.m[1][2], 0.1f); // leaning towards +z, where the car goes
    Touch(bender, {0, 0, 10}, 2.0f); // farther: asks for less, changes nothing
    EXPECT_NEAR(GrassManager::BendAngle(*bender), half, 2e-3f);
    Touch(bender, {10, 0, 0}, 0.0f); // nearer: further in its own direction
    EXPECT_NEAR(GrassManager::BendAngle(*bender), kFullBend, 2e-3f);
    EXPECT_GT(bender->GetGraphicMatrix().m[1][2], 0.5f);
    EXPECT_NEAR(bender->GetGraphicMatrix().m[1][0], 0.0f, 1e-3f);
}

TEST_F(Grass, AThirtyFirstBushTakesTheFirstUntouchedEntry)
{
    std::vector<Physics::Object*> bushes;
    for (int i = 0; i < 31; ++i) bushes.push_back(Bush(0x09, {float(i) * 10, 1, 0}));
    for (int i = 0; i < 30; ++i) Touch(bushes[size_t(i)]);
    // Every entry touched since the last update: the newcomer bends but is not tracked.
    Touch(bushes[30]);
    EXPECT_NEAR(GrassManager::BendAngle(*bushes[30]), kFullBend, 2e-3f);
    for (size_t i = 0; i < GrassManager::kBushCount; ++i) EXPECT_NE(grass.GetBush(i).object, bushes[30]);
    grass.Update(0.02f);
    for (int i = 0; i < 5; ++i) Touch(bushes[size_t(i)]);
    Touch(bushes[30]);
    EXPECT_EQ(grass.GetBush(5).object, bushes[30]);
    EXPECT_NEAR(GrassManager::BendAngle(*bushes[5]), 0.0f, 1e-3f); // snapped upright
    EXPECT_NEAR(GrassManager::BendAngle(*bushes[6]), kFullBend, 2e-3f);
}

TEST(GrassManagerFile, TheSampleFileGivesTheDefaults)
{
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
    auto* loaded = static_cast<GrassManager*>(
        XmlMetadataSerializer().LoadObject("Data/Physics/Animators/GrassManager.xml", GrassManager::GetMetaClass()));
    ZUN::SetInstallRoot("/");
    GetXmlManager()->SetOptions(options);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FLOAT_EQ(loaded->RaiseRadPerFrame, 0.03f);
    EXPECT_FLOAT_EQ(loaded->BushDistanceMultiplier, 1.1f);
    EXPECT_FLOAT_EQ(loaded->MaxBendMultiplier, 1.2f);
    EXPECT_FLOAT_EQ(loaded->AngleDirectionThreshold, 0.02f);
    MemDeleteObject(loaded);
}

} // namespace
