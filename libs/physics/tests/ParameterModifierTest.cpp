// A damage parameter binds a float of a vehicle's reflected tuning by its member path and
// scales it; any other member is refused.
#include <gtest/gtest.h>

#include <string>

#include "libs/physics/ParameterModifier.h"
#include "libs/physics/Vehicle.h"

using Physics::ParameterModifier;
using Physics::Vehicle;

TEST(ParameterModifier, BindsOnlyAStoredFloat)
{
    struct Case {
        const char* path;
        bool binds;
    };
    const Case cases[] = {
        {"Vehicle/fMass", true},
        {"Front/suspension/m_springStiffness", true},
        {"Engine/iNumGears", false},        // an integer
        {"Front/suspension", false},        // a record
        {"Engine/engineMappings", false},   // a whole array of floats
        {"Vehicle/CheckSuspensionMaxCompression", false},
        {"Vehicle/noSuchMember", false},
        {"", false},
    };
    for (const Case& c : cases) {
        Vehicle::DataProperties data;
        ParameterModifier m;
        m.Set(c.path, 0.5f);
        EXPECT_EQ(m.Bind(&data, Vehicle::DataProperties::GetMetaClass()), c.binds) << c.path;
        EXPECT_EQ(m.GetBoundValue() != nullptr, c.binds) << c.path;
    }
}

TEST(ParameterModifier, ScalesTheBoundFloatOnlyWhileBound)
{
    Vehicle::DataProperties data;
    data.Vehicle.fMass = 1200.0f;
    ParameterModifier m;
    m.Set("Vehicle/fMass", 0.5f);
    m.Apply(); // unbound: nothing
    EXPECT_EQ(data.Vehicle.fMass, 1200.0f);
    ASSERT_TRUE(m.Bind(&data, Vehicle::DataProperties::GetMetaClass()));
    EXPECT_EQ(m.GetBoundValue(), &data.Vehicle.fMass);
    m.Apply();
    EXPECT_EQ(data.Vehicle.fMass, 600.0f);
    m.SetFactor(1.5f);
    m.Apply();
    EXPECT_EQ(data.Vehicle.fMass, 900.0f);
    // A new path drops the binding until it is bound again.
    m.Set("Vehicle/fInertiaX", 2.0f);
    m.Apply();
    EXPECT_EQ(data.Vehicle.fMass, 900.0f);
    EXPECT_EQ(m.GetBoundValue(), nullptr);
    // A path longer than the record holds is not kept.
    m.Set(("Vehicle/fMass" + std::string(300, ' ')).c_str(), 2.0f);
    EXPECT_STREQ(m.GetPath(), "");
    EXPECT_FALSE(m.Bind(&data, Vehicle::DataProperties::GetMetaClass()));
}
