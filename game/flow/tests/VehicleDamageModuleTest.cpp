// The damage a game mode's car carries between stages, reached through its module: the share
// of a group's parts that are damaged, the repairs and the HUD's read-back through the
// record, and the race binding the player's built car to the mode's record and letting it go.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/components/DirtComponent.h"
#include "game/components/DirtProperties.h"
#include "game/flow/modes/GameModeMacroController.h"
#include "game/flow/race/RaceMacroController.h"
#include "game/flow/modules/VehicleDamageModule.h"
#include "game/gamedata/damage/VehicleDamages.h"
#include "game/overprints/OverprintVisibility.h"
#include "libs/db/VehicleDamageConfig.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/tests/RaceTestSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/Wheel.h"

namespace vehicle_damage_module_test {

// Two parts whose state follows their damage (A, C), one that is broken or not (B); the
// group "NONE" names only a part the configuration does not hold. Two minutes of service;
// any overrun would cost more penalty than the 0 seconds allowed.
std::unique_ptr<DB::VehicleDamageConfig> MakeConfig()
{
    auto config = std::make_unique<DB::VehicleDamageConfig>();
    config->m_uiInitialAvailableTime = 120.0f;
    config->m_fPenaltySecondsPerHalfMinute = 10.0f;
    config->m_fMaxPenaltyTime = 0.0f;
    const struct {
        const char* key;
        uint32_t seconds;
        bool follows;
    } parts[] = {{"RC_A", 60, true}, {"RC_B", 600, false}, {"RC_C", 30, true}};
    for (const auto& p : parts) {
        auto* c = MemNew<DB::VehicleRepairComponent>();
        c->m_oKey = ZUN::CObjectId(p.key);
        c->m_uiRepairTime = p.seconds;
        c->m_bStatusDependsOnDamage = p.follows;
        config->m_aRepairComponents.InsertOrAssign(c->m_oKey, c);
    }
    const struct {
        const char* key;
        std::vector<const char*> parts;
    } groups[] = {{"MIXED", {"RC_A", "RC_B"}}, {"SMOOTH", {"RC_A", "RC_C"}}, {"NONE", {"RC_Z"}}};
    for (const auto& g : groups) {
        auto* d = MemNew<DB::VehicleDamage>();
        d->m_oKey = ZUN::CObjectId(g.key);
        d->m_fMinRepairTime = 0.0f;
        d->m_fRepairTimeStep = 0.0f;
        for (const char* part : g.parts) d->m_aRepairComponents.PushBack(ZUN::CObjectId(part));
        config->m_aDamages.InsertOrAssign(d->m_oKey, d);
    }
    return config;
}

void SetLevel(GameData::VehicleDamages& record, const char* part, float level)
{
    const int32_t at = record.FindElement(ZUN::CObjectId(part));
    ASSERT_GE(at, 0) << part;
    record.SetCurrentLevel(size_t(at), level);
    record.m_aInitialDamages[size_t(at)] = level;
}

TEST(VehicleDamageModule, AGroupAveragesItsPartsLevelsOrOneForABrokenPart)
{
    const auto config = MakeConfig();
    GameData::VehicleDamages record(config.get());
    VehicleDamageModule module;
    module.BindDamageConfig(config.get());
    EXPECT_EQ(module.GroupAverage(ZUN::CObjectId("MIXED")), 0.0f) << "no record";
    module.BindRecord(&record);

    struct Case {
        const char* name;
        float a, b, c;
        const char* group;
        float average;
    };
    const Case cases[] = {
        {"a smooth group undamaged", 0.0f, 0.0f, 0.0f, "SMOOTH", 0.0f},
        {"a smooth part at half and a broken part", 0.5f, 0.2f, 0.0f, "MIXED", 0.75f},
        {"a broken part counts whole whatever its level", 0.0f, 0.01f, 0.0f, "MIXED", 0.5f},
        {"smooth parts average their levels", 0.5f, 0.0f, 0.25f, "SMOOTH", 0.375f},
        {"no known part", 0.9f, 0.9f, 0.9f, "NONE", 0.0f},
        {"a group the configuration lacks", 0.9f, 0.9f, 0.9f, "MISSING", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLevel(record, "RC_A", c.a);
        SetLevel(record, "RC_B", c.b);
        SetLevel(record, "RC_C", c.c);
        EXPECT_FLOAT_EQ(module.GroupAverage(ZUN::CObjectId(c.group)), c.average);
    }
}

// The HUD's damage picture names the configuration's damages: each reads as damaged as the
// most damaged of its repair parts; a repair part's own name reads its level.
TEST(VehicleDamageModule, TheHudReadsADamageAsItsMostDamagedPart)
{
    const auto config = MakeConfig();
    GameData::VehicleDamages record(config.get());
    VehicleDamageModule module;
    module.BindDamageConfig(config.get());
    module.BindRecord(&record);
    SetLevel(record, "RC_A", 0.5f);
    SetLevel(record, "RC_B", 0.9f);
    SetLevel(record, "RC_C", 0.2f);
    const struct {
        const char* name;
        float damage;
    } cases[] = {{"MIXED", 0.9f}, {"SMOOTH", 0.5f}, {"NONE", 0.0f}, {"RC_C", 0.2f}, {"MISSING", 0.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(module.GetDamage(c.name), c.damage) << c.name;
}

TEST(VehicleDamageModule, RepairsGoThroughTheBoundRecordAndNothingHappensWithoutOne)
{
    const auto config = MakeConfig();
    GameData::VehicleDamages record(config.get());
    VehicleDamageModule module;
    const ZUN::CObjectId mixed("MIXED"), smooth("SMOOTH");

    // Unbound: nothing damaged, nothing to change, nothing refused, no listeners.
    module.ToggleRepair(mixed);
    module.ClearAll();
    EXPECT_FALSE(module.HasAnyDamage());
    EXPECT_TRUE(module.IsGroupRepaired(mixed));
    EXPECT_FALSE(module.IsRepairRefused());
    EXPECT_EQ(module.GetObservers(), nullptr);
    EXPECT_EQ(module.GetDamage("RC_A"), 0.0f);

    module.BindRecord(&record);
    record.ResetBudget();
    SetLevel(record, "RC_A", 0.5f);
    SetLevel(record, "RC_B", 1.0f);
    EXPECT_TRUE(module.HasAnyDamage());
    EXPECT_TRUE(module.HasGroupDamage(mixed));
    EXPECT_FALSE(module.IsGroupRepaired(mixed));
    EXPECT_EQ(module.GetObservers(), &record.GetObservers());
    EXPECT_FLOAT_EQ(module.GetDamage("RC_A"), 0.5f);
    EXPECT_EQ(module.GetDamage("RC_Z"), 0.0f) << "a part the record does not hold";
    EXPECT_EQ(module.GetDamage(nullptr), 0.0f);
    EXPECT_FLOAT_EQ(module.GetGroupRepairTime(mixed), record.RepairTime(mixed));

    // 660 seconds of repair against 120 available and no penalty allowed: refused, and the
    // record says so.
    module.ToggleRepair(mixed);
    EXPECT_TRUE(module.IsRepairRefused());
    EXPECT_FALSE(module.IsGroupRepaired(mixed));
    // The smooth group only needs RC_A's minute.
    SetLevel(record, "RC_B", 0.0f);
    module.ToggleRepair(smooth);
    EXPECT_FALSE(module.IsRepairRefused());
    EXPECT_TRUE(module.IsGroupRepaired(smooth));
    module.Commit();
    EXPECT_FALSE(module.HasAnyDamage()) << "the repair is the next stage's start";

    SetLevel(record, "RC_C", 0.3f);
    module.ClearAll();
    EXPECT_FALSE(module.HasAnyDamage());
    EXPECT_EQ(module.GetDamage("RC_C"), 0.0f);
}

// A mode keeping one damage record.
struct DamageMode : GameModeMacroController {
    explicit DamageMode(GameData::VehicleDamages* record) : m_pRecord(record) {}
    GameData::VehicleDamages* GetCurrentVehicleDamages() override { return m_pRecord; }
    GameData::VehicleDamages* m_pRecord;
};

// The wheels' dirt of a car: two types, the slots of two wheels.
struct WheelDirt {
    WheelDirt()
    {
        properties.AddDirtType(ZUN::CObjectId("Fine"));
        properties.AddDirtType(ZUN::CObjectId("Coarse"));
        for (const char* n : {"WheelThreadFrontLeft", "WheelThreadRearLeft", "WheelThreadFrontRight",
                              "WheelThreadRearRight", "RimFrontLeft", "RimRearLeft", "RimFrontRight", "RimRearRight"})
            properties.AddPartSlot(ZUN::CObjectId(n));
        Physics::Wheel* wheels[] = {&front, &rear};
        dirt.CreatePartsForWheels(properties, wheels, 2);
    }
    DirtProperties properties;
    Physics::Wheel front, rear;
    DirtComponent dirt;
};

TEST(VehicleDamageModule, TheRaceDirtiesTheCarAsTheRecordHoldsAndTheRecordKeepsWhatTheCarLeavesWith)
{
    GameData::VehicleDamages record(nullptr);
    record.m_aDirtLevel[0] = 0.4f;
    DamageMode mode(&record);
    EXPECT_EQ(mode.GetModule(ZUN::kIVehicleDamagesTypeDescriptor), static_cast<IModule*>(&mode.GetVehicleDamageModule()))
        << "every mode files its damage module under the interface";
    WheelDirt wheels;
    CAbsRaceSettings settings;
    RaceTest::FillSettings(settings, 2);
    RaceTest::TestRace race;
    race.SetComponentsFile(nullptr);
    ASSERT_TRUE(race.Init(&settings));
    CXR_BaseVehicle* car = race.GetVehicleManager()->GetLocalHumanVehicle();
    ASSERT_NE(car, nullptr);
    car->SetDirtComponent(&wheels.dirt);
    DirtyPart* tread = wheels.dirt.GetPart(0);
    ASSERT_NE(tread, nullptr);
    {
        RaceMacroController controller(nullptr, 0);
        // No current race: nothing is bound.
        controller.BindVehicleDamage();
        EXPECT_EQ(mode.GetVehicleDamageModule().GetVehicle(), nullptr);

        CurrentRace = &race;
        controller.PrepareRace();
        VehicleDamageModule& module = mode.GetVehicleDamageModule();
        EXPECT_EQ(module.GetRecord(), &record) << "the mode's record of the car raced";
        EXPECT_EQ(module.GetVehicle(), car);
        EXPECT_FLOAT_EQ(tread->GetLevel(0), 0.4f) << "the car starts as dirty as the record says";

        // A restart puts the stage-start dirt back.
        tread->SetLevel(0, 0.9f);
        controller.RestartStage();
        EXPECT_FLOAT_EQ(tread->GetLevel(0), 0.4f);

        // Leaving the race: the record reads the car and lets it go.
        tread->SetLevel(0, 0.7f);
        controller.ReleaseVehicleDamage();
        EXPECT_EQ(module.GetVehicle(), nullptr);
        ASSERT_GE(record.GetCurrentDirt().Count(), 1u);
        EXPECT_FLOAT_EQ(record.GetCurrentDirt()[0], 0.7f);
        EXPECT_FLOAT_EQ(record.m_aDirtLevel[0], 0.4f) << "read, not yet the next stage's start";
        tread->SetLevel(0, 0.1f);
        module.ApplyToVehicle();
        EXPECT_FLOAT_EQ(tread->GetLevel(0), 0.1f) << "a car let go is not written";

        // The stage's end: what the car leaves it with is what the next stage starts with.
        controller.PrepareRace();
        EXPECT_FLOAT_EQ(tread->GetLevel(0), 0.4f);
        tread->SetLevel(0, 0.8f);
        controller.KeepVehicleDamage();
        EXPECT_EQ(module.GetVehicle(), nullptr);
        EXPECT_FLOAT_EQ(record.m_aDirtLevel[0], 0.8f);
        controller.PrepareRace();
        EXPECT_FLOAT_EQ(tread->GetLevel(0), 0.8f) << "the next stage's car starts as the last one ended";

        // The race's end takes the car as it crossed the line: the finish replay behind the
        // end pages winds the cars back from the start, and the race is left wherever it is.
        tread->SetLevel(0, 0.6f);
        controller.OnRaceOver();
        EXPECT_EQ(module.GetVehicle(), nullptr);
        tread->SetLevel(0, 0.2f);
        controller.KeepVehicleDamage();
        EXPECT_FLOAT_EQ(record.m_aDirtLevel[0], 0.6f) << "what the car finished with, not what the replay shows";
        controller.PrepareRace();
        EXPECT_FLOAT_EQ(tread->GetLevel(0), 0.6f);
        controller.ReleaseVehicleDamage();
        controller.DetachFromRace();
        CurrentRace = nullptr;
    }
    Overprints::ResetVisibility();
}

} // namespace vehicle_damage_module_test
