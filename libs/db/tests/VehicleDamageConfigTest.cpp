// The damage configuration: the first definition of an id wins, damage kinds are named
// in any case, and the members are reachable by the names saves and data use.
#include "libs/db/VehicleDamageConfig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "DbTestSupport.h"

namespace {

// Wraps the sections in a root element and reads them into the caller's config. If the text does
// not parse, the ASSERT returns before Read could be given a null root; the caller carries on with
// a config that was not filled.
void ReadConfig(DB::VehicleDamageConfig& config, const std::string& xml)
{
    dbtest::XmlText doc("DamageConfig.xml", "<DamageConfig>" + xml + "</DamageConfig>");
    ASSERT_NE(doc.Root(), nullptr) << xml;
    config.Read(doc.Root());
}

} // namespace

TEST(VehicleDamageConfig, FirstDefinitionWinsAndRepairComponentsAreListedOnce)
{
    DB::VehicleDamageConfig config;
    ReadConfig(config,
               "<DamageComponents>"
               "<Damage Key=\"ENGINE\"><RepairingPriority>4</RepairingPriority><MinRepairTime>60</MinRepairTime>"
               "<RepairComponent Key=\"RC1\"/><RepairComponent key=\"RC2\"/><RepairComponent Key=\"RC1\"/>"
               "<RepairComponent/></Damage>"
               "<Damage Key=\"ENGINE\"><RepairingPriority>9</RepairingPriority></Damage>"
               "<Damage key=\"GEARBOX\"/><Damage/></DamageComponents>"
               "<damagecomponents><Damage Key=\"ENGINE\"><RepairingPriority>7</RepairingPriority></Damage></damagecomponents>"
               "<RepairComponents><RepairComponent Key=\"RC1\" RepairTime=\"120\" TimeDependsOnDamage=\"TRUE\"/>"
               "<RepairComponent Key=\"RC1\" RepairTime=\"5\"/><RepairComponent Key=\"RC2\"/></RepairComponents>"
               "<DirtComponents><DirtComponent Key=\"DIRT1\"/><DirtComponent/><DirtComponent key=\"DIRT2\"/>"
               "</DirtComponents>");
    // Five damage elements leave two records: ENGINE appears three times, once of them in a second
    // section written in lower case, GEARBOX appears once, and the last has no key.
    ASSERT_EQ(config.m_aDamages.Count(), 2u) << "a damage without a key is not read";
    // The map stores pointers to its records, so Get returns the address of a stored pointer, or
    // null for an unknown id. Hence the check first and the double dereference after it.
    DB::VehicleDamage* const* engine = config.m_aDamages.Get(ZUN::CObjectId("ENGINE"));
    ASSERT_NE(engine, nullptr);
    // Neither the 9 of the second ENGINE nor the 7 of the lower-case section replaces the 4.
    EXPECT_EQ((*engine)->m_uiRepairPriority, 4u) << "read from the first element";
    EXPECT_STREQ((*engine)->m_szName, "ENGINE");
    EXPECT_FLOAT_EQ((*engine)->m_fMinRepairTime, 60.0f);
    EXPECT_FLOAT_EQ((*engine)->m_fRepairTimeStep, 30.0f) << "the default step";
    // RC1, RC2, RC1 again and one without a key leave two ids in the order they were first seen,
    // which puts RC2 at index 1.
    ASSERT_EQ((*engine)->m_aRepairComponents.Count(), 2u);
    EXPECT_TRUE((*engine)->m_aRepairComponents[1].EqualsName("RC2")) << "\"key\" serves where \"Key\" is absent";
    const DB::VehicleDamage* gearbox = *config.m_aDamages.Get(ZUN::CObjectId("GEARBOX"));
    // GEARBOX has no children, so this is the default minimum. ENGINE's 60 above is therefore a
    // value that was really read.
    EXPECT_FLOAT_EQ(gearbox->m_fMinRepairTime, 30.0f);

    // These are the components' own records with their times, apart from the lists of ids inside
    // each damage.
    ASSERT_EQ(config.m_aRepairComponents.Count(), 2u);
    const DB::VehicleRepairComponent* rc1 = *config.m_aRepairComponents.Get(ZUN::CObjectId("RC1"));
    // The second RC1 offers 5 seconds and is ignored, as a repeated damage is.
    EXPECT_EQ(rc1->m_uiRepairTime, 120u);
    // "TRUE" in capitals counts as true, and a flag that is not given stays false.
    EXPECT_TRUE(rc1->m_bTimeDependsOnDamage);
    EXPECT_FALSE(rc1->m_bStatusDependsOnDamage);
    EXPECT_EQ((*config.m_aRepairComponents.Get(ZUN::CObjectId("RC2")))->m_uiRepairTime, 0u) << "no RepairTime given";

    ASSERT_EQ(config.m_aDirtComponents.Count(), 2u) << "a dirt component without key adds nothing";
    // The entry without a key takes up no place, so DIRT2 directly follows DIRT1 at index 1.
    EXPECT_TRUE(config.m_aDirtComponents[1].EqualsName("DIRT2"));
}

TEST(VehicleDamageConfig, LevelsAreasBindingsAndNumbers)
{
    DB::VehicleDamageConfig config;
    // Each section mixes good entries with repeated, keyless or unknown ones, so the counts below
    // tell which rule was applied to which entry.
    ReadConfig(config,
               "<!-- levels --><DamageLevels>"
               "<DamageLevel ColorName=\"Red\" DamageStart=\"0.75\" DamageType=\"HighDamage\">"
               "<Other/><ColorMenuName entry=\"RED\" row=\"2\"/></DamageLevel>"
               "<DamageLevel ColorName=\"ANameLongerThanThirtyOneCharactersInAll\" DamageType=\"broken\"/>"
               "<DamageLevel DamageType=\"CRITICALDAMAGE\"/><Level DamageType=\"lowdamage\"/></DamageLevels>"
               "<DamageArea Key=\"FRONT\"><Name entry=\"AREA_FRONT\" row=\"0\"/><Damage Key=\"ENGINE\" Importance=\"3\"/>"
               "<Damage Key=\"LIGHTS\"/><Damage Key=\"ENGINE\" Importance=\"9\"/><Damage/></DamageArea>"
               "<DamageArea Key=\"FRONT\"><Damage Key=\"OTHER\"/></DamageArea><DamageArea Key=\"EMPTY\"/>"
               "<GraphicalConditionBinding><Icon Key=\"ICON\"><C Key=\"RC1\"/><C/><C Key=\"RC2\"/></Icon>"
               "<Icon Key=\"ICON\"><C Key=\"RC3\"/></Icon><Icon/></GraphicalConditionBinding>"
               "<InitialAvailableTime>1800.5</InitialAvailableTime><MaxPenaltyTime>600</MaxPenaltyTime>"
               "<WreckedVehiclePenalty>300</WreckedVehiclePenalty><PenaltySecondsPerHalfMinute>10"
               "</PenaltySecondsPerHalfMinute><DamageBlinkThreshold/>");
    // Four elements, three levels: "Level" is not taken for a "DamageLevel", even though its
    // damage type would be a valid one.
    ASSERT_EQ(config.m_aDamageLevels.Count(), 3u);
    EXPECT_EQ(config.m_aDamageLevels[0].DamageType, DB::kHighDamage);
    EXPECT_FLOAT_EQ(config.m_aDamageLevels[0].DamageStart, 0.75f);
    EXPECT_STREQ(config.m_aDamageLevels[0].ColorName, "Red");
    // The name is found although an unknown element stands before it.
    EXPECT_TRUE(config.m_aDamageLevels[0].ColorMenuName.HasId(ZUN::CObjectId("RED")));
    // The name in the file has 39 characters. It is cut after 31 and still ends in a terminator,
    // so it can be used as a C string.
    EXPECT_EQ(std::strlen(config.m_aDamageLevels[1].ColorName), 31u);
    EXPECT_EQ(config.m_aDamageLevels[1].DamageType, DB::kNoDamage) << "an unknown kind is no damage";
    EXPECT_EQ(config.m_aDamageLevels[2].DamageType, DB::kCriticalDamage);

    // The second FRONT adds no area, while EMPTY is kept although it lists no damages.
    ASSERT_EQ(config.m_aDamageAreas.Count(), 2u);
    const DB::VehicleDamageArea* front = *config.m_aDamageAreas.Get(ZUN::CObjectId("FRONT"));
    // ENGINE, LIGHTS, ENGINE again and one without a key leave two entries. A third would mean
    // that OTHER had been merged in from the second FRONT.
    ASSERT_EQ(front->m_aVehicleDamages.Count(), 2u) << "a damage named twice in an area is listed once";
    // The first mention of ENGINE decides its weight: 3, not the later 9.
    EXPECT_EQ(front->m_aVehicleDamages[0].Importance, 3);
    EXPECT_EQ(front->m_aVehicleDamages[1].Importance, 1) << "without Importance a damage weighs 1";
    EXPECT_TRUE(front->m_oAreaName.HasId(ZUN::CObjectId("AREA_FRONT")));
    EXPECT_EQ((*config.m_aDamageAreas.Get(ZUN::CObjectId("EMPTY")))->m_aVehicleDamages.Count(), 0u);

    // The second ICON and the one without a key add no binding.
    ASSERT_EQ(config.m_aGraphicalConditionBinding.Count(), 1u);
    const auto* icon = *config.m_aGraphicalConditionBinding.Get(ZUN::CObjectId("ICON"));
    EXPECT_STREQ(icon->m_szIconName, "ICON");
    // The keyless component between RC1 and RC2 is skipped, and RC3 from the repeated icon is not
    // appended.
    ASSERT_EQ(icon->m_aRepairComponents.Count(), 2u);
    EXPECT_TRUE(icon->m_aRepairComponents[1].EqualsName("RC2"));

    EXPECT_FLOAT_EQ(config.m_uiInitialAvailableTime, 1800.5f) << "a decimal initial time stays a float";
    EXPECT_FLOAT_EQ(config.m_fMaxPenaltyTime, 600.0f);
    EXPECT_FLOAT_EQ(config.m_fWreckedVehiclePenalty, 300.0f);
    EXPECT_FLOAT_EQ(config.m_fPenaltySecondsPerHalfMinute, 10.0f);
    // The element is present but empty, which gives 0.
    EXPECT_FLOAT_EQ(config.m_fDamageBlinkThreshold, 0.0f);
}

TEST(VehicleDamageConfig, MembersRegisterUnderTheirNamesInTheirOrder)
{
    using ZUN::Metadata::Class;
    // One row of the table: the class as its type reports it, the name it is registered under, and
    // its members in the order of registration.
    struct Expect {
        Class* cls;
        const char* name;
        std::vector<const char*> members;
    };
    // The members are compared by position, so adding, renaming or moving a registered member
    // means changing its row here as well.
    const Expect expects[] = {
        {DB::VehicleDamageConfig::GetMetaClass(), "DB::VehicleDamageConfig",
         {"m_uiInitialAvailableTime", "m_fPenaltySecondsPerHalfMinute", "m_fMaxPenaltyTime", "m_aDamages",
          "m_aDamageAreas", "m_aRepairComponents", "m_aGraphicalConditionBinding"}},
        {DB::VehicleDamage::GetMetaClass(), "DB::VehicleDamage",
         {"m_szName", "m_oKey", "m_oDamageName", "m_oDamageDescription", "m_uiRepairPriority", "m_aRepairComponents",
          "m_fMinRepairTime", "m_fRepairTimeStep"}},
        {DB::VehicleDamageArea::GetMetaClass(), "DB::VehicleDamageArea",
         {"m_oHash", "m_szName", "m_oAreaName", "m_aVehicleDamages"}},
        {DB::VehicleDamageArea::SDamageEntry::GetMetaClass(), "DB::VehicleDamageArea::SDamageEntry", {"Importance", "ID"}},
        {DB::VehicleRepairComponent::GetMetaClass(), "DB::VehicleRepairComponent",
         {"m_oKey", "m_uiRepairTime", "m_bTimeDependsOnDamage", "m_bStatusDependsOnDamage"}},
        {DB::VehicleDamageConfig::GraphicalConditionBinding::GetMetaClass(),
         "DB::VehicleDamageConfig::GraphicalConditionBinding", {"m_szIconName", "m_oIconKey", "m_aRepairComponents"}},
    };
    for (const Expect& e : expects) {
        ASSERT_NE(e.cls, nullptr) << e.name;
        // A search by name must reach the very same class object, not an equal copy.
        EXPECT_EQ(ZUN::Metadata::FindClass(e.name), e.cls);
        // Fatal, because the loop below asks for a property at each expected index and must not
        // run past the registered ones.
        ASSERT_EQ(e.cls->GetPropertyCount(), e.members.size()) << e.name;
        for (size_t i = 0; i < e.members.size(); ++i) EXPECT_STREQ(e.cls->GetPropertyAt(i)->szName, e.members[i]) << e.name;
    }

    // The id maps list their records to the metadata system.
    DB::VehicleDamageConfig config;
    // One damage is enough: the map then has a single element, and index 0 means the same record
    // to the config and to the metadata.
    ReadConfig(config, "<DamageComponents><Damage Key=\"A\"><RepairingPriority>2</RepairingPriority></Damage>"
                       "</DamageComponents><InitialAvailableTime>90.5</InitialAvailableTime>");
    Class* cls = DB::VehicleDamageConfig::GetMetaClass();
    // The registered type must follow the stored float and not the name's "ui". Taken as an
    // unsigned integer, the bits of 90.5f (0x42B50000) would read as 1119158272.
    EXPECT_EQ(cls->FindProperty("m_uiInitialAvailableTime")->eType, ZUN::Metadata::kTypeFloat);
    const ZUN::Metadata::Property* damages = cls->FindProperty("m_aDamages");
    ASSERT_NE(damages, nullptr);
    ASSERT_EQ(damages->GetElementCount(&config), 1u);
    // The metadata hands out the stored pointer, which leads to the record, and not the address of
    // the map slot that holds it.
    EXPECT_EQ(damages->GetElementAddress(&config, 0), config.m_aDamages[0].value) << "the record itself";
    EXPECT_TRUE(damages->bPointer);
}
