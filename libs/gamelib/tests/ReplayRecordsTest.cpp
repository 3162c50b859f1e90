// The records of a car's and the race's replay data as the reflection sees them: found by
// name, each member at the place of its field and of its kind, nested records and the four
// suspensions and wheels reached through their own classes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/StatusData.h"
#include "libs/genericlib/Metadata.h"
#include "libs/physics/Vehicle.h"

namespace ReplayRecordsTest {

using ZUN::Metadata::Class;
using ZUN::Metadata::FindClass;
using ZUN::Metadata::Property;

// A missing class or key is recorded as a failure that lets the test run on, since gtest's ASSERT
// macros can't be used in a function that returns a value. The caller then gets an empty property
// instead of a null reference, so one wrong name doesn't crash the remaining checks.
const Property& Member(const char* cls, const char* key)
{
    const Class* c = FindClass(cls);
    EXPECT_NE(c, nullptr) << cls;
    const Property* p = c ? c->FindProperty(key) : nullptr;
    EXPECT_NE(p, nullptr) << cls << " " << key;
    // Static because the function returns a reference, which must outlive the call.
    static const Property s_none;
    return p ? *p : s_none;
}

// Sets a member from text and answers the field's address the reflection reached.
void* SetText(void* object, const Property& p, const char* text, size_t index = 0)
{
    // The index picks the element of an array member and stays 0 for a single one. The address is
    // returned even when the write fails, so callers can still compare it with the field they
    // expect.
    EXPECT_TRUE(p.SetFromText(object, index, text)) << p.szName << " = " << text;
    return p.GetElementAddress(object, index);
}

TEST(ReplayRecords, EveryRecordIsFoundByNameWithItsMembersOfTheirKinds)
{
    using ZUN::Metadata::PropertyTypeCode;
    // Cardinality is the number of elements, and nested names the class of a struct member's
    // elements, or is null for a plain value.
    struct Case {
        const char* cls;
        const char* key;
        PropertyTypeCode type;
        int cardinality;
        const char* nested;
    };
    using namespace ZUN::Metadata;
    // The kinds follow the reflected type and not the name's prefix: fFrameCounter is an integer.
    // The orientation is listed as four floats, while positions and momenta are single vector
    // members.
    const Case cases[] = {
        {"CXR_StatusData", "iRandSeed", kTypeInteger, 1, nullptr},
        {"CXR_StatusData", "fFrameCounter", kTypeInteger, 1, nullptr},
        {"CXR_StatusData", "fRaceTime", kTypeFloat, 1, nullptr},
        {"Physics::Vehicle::SStatus", "m_qRot.x", kTypeFloat, 1, nullptr},
        {"Physics::Vehicle::SStatus", "m_qRot.y", kTypeFloat, 1, nullptr},
        {"Physics::Vehicle::SStatus", "m_qRot.z", kTypeFloat, 1, nullptr},
        {"Physics::Vehicle::SStatus", "m_qRot.w", kTypeFloat, 1, nullptr},
        {"Physics::Vehicle::SStatus", "m_vPos", kTypeVector, 1, nullptr},
        {"Physics::Vehicle::SStatus", "m_vAMomentum", kTypeVector, 1, nullptr},
        {"Physics::Vehicle::SStatus", "m_vLMomentum", kTypeVector, 1, nullptr},
        {"Physics::Vehicle::SStatus", "fBrakeEfficiency", kTypeFloat, 1, nullptr},
        {"Physics::Vehicle::SStatus", "fDistance", kTypeFloat, 1, nullptr},
        {"Physics::Vehicle::SStatus", "steerDamage", kTypeFloat, 1, nullptr},
        {"Physics::Vehicle::SStatus", "iRespawnTimer", kTypeInteger, 1, nullptr},
        {"Physics::Vehicle::SStatus", "iRandSeed", kTypeInteger, 1, nullptr},
        {"Physics::Vehicle::SStatus", "Engine", kTypeStruct, 1, "Physics::Engine::SBackupable"},
        {"Physics::Vehicle::SStatus", "Suspension", kTypeStruct, 4, "Physics::Suspension::Backupable"},
        {"Physics::Vehicle::SStatus", "Wheel", kTypeStruct, 4, "Physics::Wheel::SBackupable"},
        {"CXR_PhysicsComponent::ReplayData", "Flags", kTypeShort, 1, nullptr},
        {"CXR_PhysicsComponent::ReplayData", "StartPositionData", kTypeStruct, 1, "Physics::Vehicle::SStatus"},
        {"CXR_PhysicsComponent::ReplayData", "InitialHeight", kTypeFloat, 1, nullptr},
        {"CXR_BaseVehicle::ReplayData", "PhysicsData", kTypeStruct, 1, "CXR_PhysicsComponent::ReplayData"},
    };
    for (const Case& c : cases) {
        const Property& p = Member(c.cls, c.key);
        EXPECT_EQ(p.eType, c.type) << c.cls << " " << c.key;
        // No object is passed, so the counts of one and four must come from the declaration alone.
        EXPECT_EQ(p.GetElementCount(nullptr), size_t(c.cardinality)) << c.cls << " " << c.key;
        if (c.nested) {
            // Checked before the comparison below, because two null pointers would compare equal
            // if the nested class weren't registered.
            EXPECT_NE(FindClass(c.nested), nullptr) << c.nested;
            EXPECT_EQ(p.psStruct, FindClass(c.nested)) << c.cls << " " << c.key;
        }
    }
    // The status keeps more than these, but only they are reflected.
    ASSERT_NE(FindClass("CXR_StatusData"), nullptr);
    // Reflecting another member of the status changes this count, so this number and the table
    // above must change with it.
    EXPECT_EQ(FindClass("CXR_StatusData")->GetPropertyCount(), 3);
    ASSERT_NE(FindClass("CXR_BaseVehicle::ReplayData"), nullptr);
    EXPECT_EQ(FindClass("CXR_BaseVehicle::ReplayData")->GetPropertyCount(), 1);
}

TEST(ReplayRecords, TheRaceStatusIsWrittenAndReadThroughItsThreeMembers)
{
    CXR_StatusData d;
    // Comparing addresses shows that the property points at the right field. The values checked
    // afterwards show that the text was converted to the field's type, here with its sign.
    EXPECT_EQ(SetText(&d, Member("CXR_StatusData", "iRandSeed"), "-77"), &d.iRandSeed);
    EXPECT_EQ(SetText(&d, Member("CXR_StatusData", "fFrameCounter"), "1234"), &d.fFrameCounter);
    EXPECT_EQ(SetText(&d, Member("CXR_StatusData", "fRaceTime"), "61.5"), &d.fRaceTime);
    EXPECT_EQ(d.iRandSeed, -77);
    EXPECT_EQ(d.fFrameCounter, 1234);
    EXPECT_EQ(d.fRaceTime, 61.5f);
    // The field is changed directly, behind the reflection's back, so the text must be read from
    // the object and can't be the "1234" set earlier.
    d.fFrameCounter = 99;
    EXPECT_EQ(std::string(Member("CXR_StatusData", "fFrameCounter").GetText(&d).c_str()), "99");
}

TEST(ReplayRecords, ACarsStatusIsReachedMemberByMemberIncludingItsWheelsAndSuspensions)
{
    Physics::Vehicle::SStatus s;
    const char* cls = "Physics::Vehicle::SStatus";
    // The four quaternion members are the four parts of the orientation, in their order.
    const char* parts[] = {"m_qRot.x", "m_qRot.y", "m_qRot.z", "m_qRot.w"};
    float* fields[] = {&s.m_qRot.x, &s.m_qRot.y, &s.m_qRot.z, &s.m_qRot.w};
    for (int i = 0; i < 4; ++i) {
        // The values are 0.125, 0.25, 0.375 and 0.5. Each is exact in binary and fits the six
        // decimals std::to_string writes, so the exact comparison below holds.
        const std::string text = std::to_string(0.125 * (i + 1));
        EXPECT_EQ(SetText(&s, Member(cls, parts[i]), text.c_str()), fields[i]) << parts[i];
        EXPECT_EQ(*fields[i], 0.125f * float(i + 1)) << parts[i];
    }
    const ZUN::GVector3 momentum{1.0f, -2.0f, 3.5f};
    // A vector is set here from a typed value instead of text. The two other vectors must still be
    // zero afterwards, which shows that the write stayed within its own field.
    EXPECT_TRUE(Member(cls, "m_vLMomentum").SetElement(&s, 0, &momentum));
    EXPECT_EQ(s.m_vLMomentum, momentum);
    EXPECT_EQ(s.m_vAMomentum, ZUN::GVector3::ZERO);
    EXPECT_EQ(s.m_vPos, ZUN::GVector3::ZERO);
    SetText(&s, Member(cls, "iRespawnTimer"), "40");
    SetText(&s, Member(cls, "steerDamage"), "-0.25");
    EXPECT_EQ(s.iRespawnTimer, 40);
    EXPECT_EQ(s.steerDamage, -0.25f);

    // The engine's record, and each of the four suspensions and wheels, through its class.
    EXPECT_EQ(Member(cls, "Engine").GetElementAddress(&s, 0), &s.Engine);
    // Members of a nested record are placed relative to that record. The address of Engine inside
    // the status is therefore the object handed to the engine class's own property.
    SetText(Member(cls, "Engine").GetElementAddress(&s, 0), Member("Physics::Engine::SBackupable", "iGear"), "3");
    EXPECT_EQ(s.Engine.iGear, 3);
    // All elements are written here and only read back in the loop below. If the step between
    // elements were wrong, a later write would spoil an earlier one, and checking inside this loop
    // would miss that.
    for (size_t i = 0; i < 4; ++i) {
        void* suspension = Member(cls, "Suspension").GetElementAddress(&s, i);
        void* wheel = Member(cls, "Wheel").GetElementAddress(&s, i);
        EXPECT_EQ(suspension, &s.Suspension[i]);
        EXPECT_EQ(wheel, &s.Wheel[i]);
        const std::string value = std::to_string(i + 1);
        SetText(suspension, Member("Physics::Suspension::Backupable", "m_compression"), value.c_str());
        SetText(wheel, Member("Physics::Wheel::SBackupable", "fSteer"), value.c_str());
    }
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s.Suspension[i].m_compression, float(i + 1));
        EXPECT_EQ(s.Wheel[i].fSteer, float(i + 1));
    }
    // No fifth wheel.
    EXPECT_EQ(Member(cls, "Wheel").GetElementAddress(&s, 4), nullptr);
}

TEST(ReplayRecords, AVehiclesReplayRecordLeadsDownToItsStartState)
{
    CXR_BaseVehicle::ReplayData r;
    const Property& physics = Member("CXR_BaseVehicle::ReplayData", "PhysicsData");
    // Each address found becomes the object for the next class's property, so the chain runs from
    // vehicle to physics data, to start state, to one wheel.
    void* data = physics.GetElementAddress(&r, 0);
    EXPECT_EQ(data, &r.PhysicsData);
    // 513 is 0x0201, with both bytes set: a write of a single byte would leave 1 in the field
    // instead.
    EXPECT_EQ(SetText(data, Member("CXR_PhysicsComponent::ReplayData", "Flags"), "513"), &r.PhysicsData.Flags);
    EXPECT_EQ(r.PhysicsData.Flags, 513);
    SetText(data, Member("CXR_PhysicsComponent::ReplayData", "InitialHeight"), "2.75");
    EXPECT_EQ(r.PhysicsData.InitialHeight, 2.75f);
    void* start = Member("CXR_PhysicsComponent::ReplayData", "StartPositionData").GetElementAddress(data, 0);
    EXPECT_EQ(start, &r.PhysicsData.StartPositionData);
    SetText(start, Member("Physics::Vehicle::SStatus", "fDistance"), "812.5");
    EXPECT_EQ(r.PhysicsData.StartPositionData.fDistance, 812.5f);
    // The deepest step goes through an array element in the middle, so both the nesting and the
    // element's offset must be right for Wheel[2] to receive the 12.
    SetText(Member("Physics::Vehicle::SStatus", "Wheel").GetElementAddress(start, 2),
            Member("Physics::Wheel::SBackupable", "fRotSpeed"), "12");
    EXPECT_EQ(r.PhysicsData.StartPositionData.Wheel[2].fRotSpeed, 12.0f);
}

} // namespace ReplayRecordsTest
