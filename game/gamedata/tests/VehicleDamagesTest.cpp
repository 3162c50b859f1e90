// The damage a car carries: saved under its member names, and never leaving an observer
// linked to a record that is gone.
#include "game/gamedata/damage/VehicleDamages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libs/db/VehicleDamageConfig.h"
#include "libs/db/tests/DbTestSupport.h"
#include "platform/engine/Log.h"

namespace {

// Overrides only the change notification; the observer's other callbacks keep their base
// behaviour.
struct CountingObserver : GameData::VehicleDamages::DamageObserver {
    void OnDamageChanged(GameData::VehicleDamages&) override { ++calls; }
    int calls = 0;
};

} // namespace

TEST(VehicleDamages, DestroyingTheRecordUnlinksEverySubscriber)
{
    CountingObserver first, second;
    // Both links are declared outside the inner block so that they outlive the record. If the
    // record did not unlink them, they would keep pointing at freed memory when their own
    // destructors run.
    SubscriberHelper<GameData::VehicleDamages::DamageObserver> a(&first), b(&second);
    {
        auto damages = std::make_unique<GameData::VehicleDamages>();
        ASSERT_TRUE(a.SetPublisher(&damages->GetObservers()));
        ASSERT_TRUE(b.SetPublisher(&damages->GetObservers()));
        // The notification takes a member function and its arguments and reaches each linked
        // observer once, so two observers give two calls.
        damages->GetObservers().NotifyAll(&GameData::VehicleDamages::DamageObserver::OnDamageChanged, *damages);
        EXPECT_EQ(first.calls + second.calls, 2);

        GameData::VehicleDamages copy(*damages);
        // The source still has two observers at this point. Sharing them would link one subscriber
        // to two publishers.
        EXPECT_EQ(copy.GetObservers().Count(), 0u) << "a copy has no observers of its own";
    }
    EXPECT_EQ(a.GetPublisher(), nullptr);
    EXPECT_EQ(b.GetPublisher(), nullptr);
}

TEST(VehicleDamages, RegistersItsFourSavedMembersInOrder)
{
    ZUN::Metadata::Class* cls = ZUN::Metadata::FindClass("GameData::VehicleDamages");
    ASSERT_NE(cls, nullptr);
    ASSERT_EQ(cls->GetPropertyCount(), 4u);
    // The saved names lack the prefixes of the fields, so m_fPenaltyTime is saved as
    // "PenaltyTime". Renaming an entry or changing the order breaks this check.
    const char* names[] = {"PenaltyTime", "InitialDamages", "DirtLevel", "DeformationLevel"};
    for (size_t i = 0; i < 4; ++i) EXPECT_STREQ(cls->GetPropertyAt(i)->szName, names[i]);

    GameData::VehicleDamages damages;
    // A new record already holds kDeformationLevels vectors, so these two come on top. The
    // property has to report the array's live size, not the fixed one.
    damages.m_aDeformationLevel.PushBack(ZUN::GVector3{});
    damages.m_aDeformationLevel.PushBack(ZUN::GVector3{});
    const ZUN::Metadata::Property* deformation = cls->FindProperty("DeformationLevel");
    EXPECT_EQ(deformation->eType, ZUN::Metadata::kTypeVector);
    EXPECT_EQ(deformation->GetElementCount(&damages), GameData::VehicleDamages::kDeformationLevels + 2);
}

namespace {

// The assert hook is a plain function pointer without a context, so the count has to live outside
// the test. A test that uses it resets it first.
int s_reported = 0;
void CountReport(const char*, const char*) { ++s_reported; }

// Wraps the fragment in the root element the reader is given. If the text yields no root, the
// configuration stays as constructed.
std::unique_ptr<DB::VehicleDamageConfig> ReadConfig(const std::string& xml)
{
    auto config = std::make_unique<DB::VehicleDamageConfig>();
    dbtest::XmlText doc("DamageConfig.xml", "<DamageConfig>" + xml + "</DamageConfig>");
    if (doc.Root()) config->Read(doc.Root());
    return config;
}

// An empty array passes as well, so the result says nothing about the size.
bool AllZero(const ZUN::CGrowableArray<float>& values)
{
    for (float v : values)
        if (v != 0.0f) return false;
    return true;
}

} // namespace

TEST(VehicleDamages, TheLayoutFollowsTheDamageConfiguration)
{
    dbtest::ParseXmlText parse;
    s_reported = 0;
    // The hook is in place before the configuration is read and the record is built, so a report
    // from either step is counted. The previous hook is put back once the record exists.
    ZUN::AssertHookFn before = ZUN::SetAssertHook(&CountReport);
    std::string dirt;
    // Nine keys, DIRT_0 to DIRT_8, one more than a record accepts.
    for (int i = 0; i < 9; ++i) dirt += "<DirtComponent Key=\"DIRT_" + std::to_string(i) + "\"/>";
    const auto config = ReadConfig(
        "<RepairComponents><RepairComponent Key=\"RC_A\" RepairTime=\"10\"/><RepairComponent Key=\"RC_B\" RepairTime=\"20\"/>"
        "</RepairComponents><DamageComponents><Damage Key=\"DMG_X\"><RepairComponent Key=\"RC_B\"/>"
        "<RepairComponent Key=\"RC_A\"/></Damage></DamageComponents><InitialAvailableTime>1800.0</InitialAvailableTime>"
        "<DirtComponents>" + dirt + "</DirtComponents>");
    // The configuration itself keeps all nine, so it is the record that cuts the list to eight.
    ASSERT_EQ(config->m_aDirtComponents.Count(), 9u);
    GameData::VehicleDamages damages(config.get());
    ZUN::SetAssertHook(before);

    ASSERT_EQ(damages.m_aInitialDamages.Count(), 2u) << "one level per repair component";
    EXPECT_TRUE(AllZero(damages.m_aInitialDamages));
    ASSERT_EQ(damages.GetRepairComponents().Count(), 2u);
    EXPECT_EQ(damages.GetDamageCount(), 1u);
    const ZUN::CGrowableArray<ZUN::CObjectId>* needs = damages.GetDamageComponents(ZUN::CObjectId("DMG_X"));
    ASSERT_NE(needs, nullptr);
    ASSERT_EQ(needs->Count(), 2u);
    // DMG_X names RC_B before RC_A, the reverse of the component list, so a lookup that returned
    // the configuration's order would fail here.
    EXPECT_TRUE((*needs)[0].EqualsName("RC_B")) << "in the damage's own order";
    EXPECT_EQ(damages.GetDamageComponents(ZUN::CObjectId("DMG_NONE")), nullptr);
    EXPECT_FLOAT_EQ(damages.GetAvailableServiceTime(), 1800.0f);
    EXPECT_EQ(damages.GetDirtComponents().Count(), GameData::VehicleDamages::kMaxDirtComponents);
    EXPECT_TRUE(damages.GetDirtComponents()[7].EqualsName("DIRT_7")) << "the first eight kept";
    EXPECT_EQ(s_reported, 1) << "the ninth is reported";

    // Whatever the configuration: 16 dirt levels and 64 deformation vectors, all zero.
    const auto empty = ReadConfig("");
    // The cast gives all three list elements the same pointer type; a bare nullptr would keep the
    // list's type from being deduced.
    for (const DB::VehicleDamageConfig* c : {config.get(), empty.get(), static_cast<DB::VehicleDamageConfig*>(nullptr)}) {
        GameData::VehicleDamages d(c);
        // The sizes are written as numbers, not as the class's constants, so a changed constant
        // shows up here.
        ASSERT_EQ(d.m_aDirtLevel.Count(), 16u);
        EXPECT_TRUE(AllZero(d.m_aDirtLevel));
        ASSERT_EQ(d.m_aDeformationLevel.Count(), 64u);
        for (const ZUN::GVector3& v : d.m_aDeformationLevel) EXPECT_TRUE(v.x == 0.0f && v.y == 0.0f && v.z == 0.0f);
        EXPECT_EQ(d.m_fPenaltyTime, 0.0f);
    }
    EXPECT_TRUE(GameData::VehicleDamages(empty.get()).m_aInitialDamages.Empty()) << "no repair components, no levels";
}

TEST(VehicleDamages, ACopyHasTheLayoutAndTheSavedValuesAndClearingZeroesDirtAndDeformation)
{
    dbtest::ParseXmlText parse;
    const auto config = ReadConfig("<RepairComponents><RepairComponent Key=\"RC_A\"/></RepairComponents>"
                                   "<DirtComponents><DirtComponent Key=\"DIRT_BODY\"/></DirtComponents>");
    GameData::VehicleDamages damages(config.get());
    damages.m_fPenaltyTime = 30.0f;
    damages.m_aInitialDamages[0] = 0.5f;
    // Only one dirt component is configured, yet index 1 is valid because the record always holds
    // 16 levels. Index 63 below is the last deformation vector.
    damages.m_aDirtLevel[1] = 0.25f;
    damages.m_aDeformationLevel[63] = ZUN::GVector3{1.0f, 2.0f, 3.0f};
    // Each value differs from its default, so a member left out of the copy shows up as zero.
    GameData::VehicleDamages copy(damages);
    EXPECT_EQ(copy.GetRepairComponents().Count(), 1u);
    EXPECT_EQ(copy.GetDirtComponents().Count(), 1u);
    EXPECT_FLOAT_EQ(copy.m_fPenaltyTime, 30.0f);
    EXPECT_FLOAT_EQ(copy.m_aInitialDamages[0], 0.5f);
    EXPECT_FLOAT_EQ(copy.m_aDirtLevel[1], 0.25f);
    EXPECT_FLOAT_EQ(copy.m_aDeformationLevel[63].z, 3.0f);
    // Clears dirt and deformation only; levels and penalty survive.
    copy.ClearValues();
    EXPECT_TRUE(AllZero(copy.m_aDirtLevel));
    EXPECT_FLOAT_EQ(copy.m_aDeformationLevel[63].z, 0.0f);
    EXPECT_FLOAT_EQ(copy.m_aInitialDamages[0], 0.5f) << "component levels are the repairs' to clear";
    EXPECT_FLOAT_EQ(copy.m_fPenaltyTime, 30.0f);
}
