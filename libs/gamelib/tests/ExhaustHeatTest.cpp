#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicConfigHandle.h"
#include "libs/gamelib/ExhaustHeat.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/physics/Vehicle.h"
#include "platform/render/Object3d.h"

namespace {

// A car's body as the exhaust heat sees it: its chassis (a body box 1.8 m wide, 1.4 m high and
// 4 m long) turned a quarter round and moved, the exhaust's dummy hanging from it.
class ExhaustBody : public GCLib::GraphicComponentInterface {
public:
    ExhaustBody(const ZUN::GVector3& exhaust, bool withExhaust)
    {
        // The body holds a reference of each object for as long as it lives.
        m_chassis = new ZUN::CObject3d();
        ZUN::ObjectRef::AddRef(m_chassis);
        m_chassis->SetBoundingBox(ZUN::GBox{{-0.9f, 0.0f, -2.0f}, {0.9f, 1.4f, 2.0f}});
        // A quarter turn about y (the car's forward, z, along the world's x), at (10, 2, 30).
        ZUN::GMatrix placed = ZUN::GMatrix::IDENTITY;
        placed.m[0][0] = 0.0f, placed.m[0][2] = -1.0f;
        placed.m[2][0] = 1.0f, placed.m[2][2] = 0.0f;
        placed.m[3][0] = 10.0f, placed.m[3][1] = 2.0f, placed.m[3][2] = 30.0f;
        m_chassis->SetLocalMatrix(placed);
        if (withExhaust) {
            m_exhaust = new ZUN::CObject3d();
            ZUN::ObjectRef::AddRef(m_exhaust);
            ZUN::GMatrix local = ZUN::GMatrix::IDENTITY;
            local.m[3][0] = exhaust.x, local.m[3][1] = exhaust.y, local.m[3][2] = exhaust.z;
            m_exhaust->SetLocalMatrix(local);
            m_chassis->AddChild(m_exhaust);
        }
        m_config.Adopt("Data\\Cars\\TestCar\\Car.xml", nullptr, nullptr);
    }
    ~ExhaustBody() override
    {
        if (m_exhaust) ZUN::ObjectRef::Release(m_exhaust);
        ZUN::ObjectRef::Release(m_chassis);
    }
    ZUN::CObject3d* FindObject3d(const ZUN::CObjectId& id) const override
    {
        if (id == ZUN::CObjectId("Chassis_Main")) return m_chassis;
        if (id == ZUN::CObjectId(ExhaustHeat::kExhaustName)) return m_exhaust;
        return nullptr;
    }
    GCLib::GraphicConfigHandle* GetGraphicConfig() const override { return &m_config; }

private:
    ZUN::CObject3d* m_chassis = nullptr;
    ZUN::CObject3d* m_exhaust = nullptr;
    mutable GCLib::GraphicConfigHandle m_config;
};

// The exhaust's place comes from the car's data: inside the body or up to half a metre out of
// it, it is found where the car stands, the car's tail behind it; further out or at no number
// it is refused with the graphic configuration's file and the key; a car without one gives no
// heat and no error.
TEST(ExhaustHeatPlace, FoundInTheCarsBodyOrJustOutOfItElseRefusedByFileAndKey)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        ZUN::GVector3 exhaust;
        bool withExhaust, found, refused;
    } cases[] = {
        {"under the rear bumper", {0.55f, 0.28f, -2.02f}, true, true, false},
        {"half a metre behind the tail", {0.0f, 0.3f, -2.45f}, true, true, false},
        {"a metre behind the tail", {0.0f, 0.3f, -3.0f}, true, false, true},
        {"high over the roof", {0.0f, 4.0f, 0.0f}, true, false, true},
        {"at no number", {nan, 0.3f, -2.0f}, true, false, true},
        {"no exhaust", {0.0f, 0.0f, 0.0f}, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExhaustBody body(c.exhaust, c.withExhaust);
        ZUN::GVector3 place{7, 7, 7}, back{7, 7, 7};
        std::string error;
        ASSERT_EQ(ExhaustHeat::Find(&body, place, back, &error), c.found);
        EXPECT_EQ(!error.empty(), c.refused) << error;
        if (c.refused) {
            EXPECT_NE(error.find("Data\\Cars\\TestCar\\Car.xml"), std::string::npos) << error;
            EXPECT_NE(error.find("\"Exhaust\""), std::string::npos) << error;
            // What is wrong with it: a place too far out, or none a number.
            const bool number = std::isfinite(c.exhaust.x) && std::isfinite(c.exhaust.y) && std::isfinite(c.exhaust.z);
            EXPECT_NE(error.find(number ? "outside its body" : "is no number"), std::string::npos) << error;
        }
        if (!c.found) continue;
        // The car's z (forward) lies along the world's x: its local (x, y, z) stands at
        // (10 + z, 2 + y, 30 - x), its tail towards -x.
        EXPECT_NEAR(place.x, 10.0f + c.exhaust.z, 1e-4f);
        EXPECT_NEAR(place.y, 2.0f + c.exhaust.y, 1e-4f);
        EXPECT_NEAR(place.z, 30.0f - c.exhaust.x, 1e-4f);
        EXPECT_NEAR(back.x, -1.0f, 1e-5f);
        EXPECT_NEAR(back.z, 0.0f, 1e-5f);
    }
    ZUN::GVector3 place, back;
    EXPECT_FALSE(ExhaustHeat::Find(nullptr, place, back, nullptr));
}

// The exhaust runs hot while the engine turns: from the idle's strength with the throttle shut
// up to the full strength wide open; none with the engine stopped or switched off, and a
// throttle at no number counts as shut.
TEST(ExhaustHeatStrength, FromIdleToFullThrottleNoneWithTheEngineStopped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float idle = ExhaustHeat::kIdleStrength, full = ExhaustHeat::kFullStrength;
    const struct {
        const char* what;
        float rpm, throttle;
        bool switchedOff;
        float strength;
    } cases[] = {
        {"stopped", 0.0f, 1.0f, false, 0.0f},
        {"idling", 900.0f, 0.0f, false, idle},
        {"half throttle", 5000.0f, 0.5f, false, idle + 0.5f * (full - idle)},
        {"wide open", 7500.0f, 1.0f, false, full},
        {"past wide open", 7500.0f, 3.0f, false, full},
        {"a throttle at no number", 900.0f, nan, false, idle},
        {"switched off, still turning", 2000.0f, 1.0f, true, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Physics::Vehicle car(4);
        car.GetEngine().SetSwitchedOff(c.switchedOff);
        car.GetEngine().m_sData.fRps = c.rpm / 9.549296f;
        car.m_fThrottle = c.throttle;
        EXPECT_NEAR(ExhaustHeat::Strength(car), c.strength, 1e-5f);
    }
}

} // namespace
