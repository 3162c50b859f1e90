// The service park's repair page (the report by area, repairs by hand, undone, confirmed, the
// hot-seat player, no damage module) and the showroom page (its camera only with the 3D
// scene, the category passed through).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MenuTestChoices.h"
#include "fsm/DataPackage.h"
#include "fsm/tests/RecordingFlow.h"
#include "game/flow/machine/MacroController.h"
#include "game/flow/modules/IResources3dModule.h"
#include "game/flow/modules/ShowRoomModule.h"
#include "game/flow/modules/VehicleDamageModule.h"
#include "game/gamedata/damage/VehicleDamages.h"
#include "game/menu/controllers/RepairCarController.h"
#include "game/menu/controllers/ShowRoomController.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/db/VehicleDamageConfig.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace repair_showroom_test {

// The engine area lists the engine (three minutes) and the radiator (a minute); the wheels
// area the tyres; the icon "ICON_ENGINE" shows the engine's part. Five minutes of service.
std::unique_ptr<DB::VehicleDamageConfig> MakeConfig()
{
    auto config = std::make_unique<DB::VehicleDamageConfig>();
    // The whole service budget in seconds: all three repairs together need 270 at full damage, so
    // they fit within it.
    config->m_uiInitialAvailableTime = 300.0f;
    config->m_fPenaltySecondsPerHalfMinute = 10.0f;
    config->m_fMaxPenaltyTime = 0.0f;
    const struct {
        const char* key;
        uint32_t seconds;
    } parts[] = {{"RC_ENGINE", 180}, {"RC_RADIATOR", 60}, {"RC_TYRES", 30}};
    for (const auto& p : parts) {
        auto* c = MemNew<DB::VehicleRepairComponent>();
        c->m_oKey = ZUN::CObjectId(p.key);
        c->m_uiRepairTime = p.seconds;
        c->m_bStatusDependsOnDamage = true;
        config->m_aRepairComponents.InsertOrAssign(c->m_oKey, c);
    }
    const struct {
        const char* key;
        const char* part;
    } damages[] = {{"DMG_ENGINE", "RC_ENGINE"}, {"DMG_RADIATOR", "RC_RADIATOR"}, {"DMG_TYRES", "RC_TYRES"}};
    for (const auto& d : damages) {
        auto* damage = MemNew<DB::VehicleDamage>();
        damage->m_oKey = ZUN::CObjectId(d.key);
        std::strcpy(damage->m_szName, d.key);
        damage->m_fMinRepairTime = 0.0f;
        damage->m_fRepairTimeStep = 0.0f;
        // One part per damage, so a damage's state follows from the level of a single part.
        damage->m_aRepairComponents.PushBack(ZUN::CObjectId(d.part));
        config->m_aDamages.InsertOrAssign(damage->m_oKey, damage);
    }
    const struct {
        const char* key;
        // "DMG_UNKNOWN" has no entry among the damages above. It lets the tests see how the report
        // treats a dangling id within an otherwise valid area.
        std::vector<const char*> damages;
    } areas[] = {{"Engine", {"DMG_ENGINE", "DMG_RADIATOR", "DMG_UNKNOWN"}}, {"Wheels", {"DMG_TYRES"}}};
    for (const auto& a : areas) {
        auto* area = MemNew<DB::VehicleDamageArea>();
        area->m_oHash = ZUN::CObjectId(a.key);
        std::strcpy(area->m_szName, a.key);
        for (const char* d : a.damages) {
            DB::VehicleDamageArea::SDamageEntry entry;
            entry.ID = ZUN::CObjectId(d);
            area->m_aVehicleDamages.PushBack(entry);
        }
        config->m_aDamageAreas.InsertOrAssign(area->m_oHash, area);
    }
    auto* icon = MemNew<DB::VehicleDamageConfig::GraphicalConditionBinding>();
    icon->m_oIconKey = ZUN::CObjectId("ICON_ENGINE");
    std::strcpy(icon->m_szIconName, "ICON_ENGINE");
    // The icon is bound to the engine alone, so the radiator's damage must not show in its
    // condition.
    icon->m_aRepairComponents.PushBack(ZUN::CObjectId("RC_ENGINE"));
    config->m_aGraphicalConditionBinding.InsertOrAssign(icon->m_oIconKey, icon);
    return config;
}

// Sets up a car back from a stage with a half-damaged engine, a fully damaged radiator and sound
// tyres. The tests open pages on the same record, so what one page does to it can be seen by the
// next.
class RepairPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the record is built on the config, the module is bound to both, and
        // the levels are written into the record before any test opens a page.
        config = MakeConfig();
        record = std::make_unique<GameData::VehicleDamages>(config.get());
        record->ResetBudget();
        damage.BindDamageConfig(config.get());
        damage.BindRecord(record.get());
        // The engine and the radiator came back damaged; the wheels did not.
        SetStartLevel("RC_ENGINE", 0.5f);
        SetStartLevel("RC_RADIATOR", 1.0f);
        owner.RegisterModule(&damage);
        owner.RegisterModule(&choices);
    }
    // Writes the level as both the current and the initial one, so the part counts as having
    // arrived damaged. The index is checked before the cast, as a negative one would become a huge
    // unsigned value.
    void SetStartLevel(const char* part, float level)
    {
        const int32_t at = record->FindElement(ZUN::CObjectId(part));
        ASSERT_GE(at, 0) << part;
        record->SetCurrentLevel(size_t(at), level);
        record->m_aInitialDamages[size_t(at)] = level;
    }
    // Returns a pointer into the page's own report, or null when no area has that key; areas
    // without a key are passed over before the comparison. The tests look the area up again after
    // each event, because a repair rebuilds the report.
    static const DataView::CarDamageArea* Area(const RepairCarController& page, const char* key)
    {
        for (const DataView::CarDamageArea& area : page.GetDamages().Areas.Area)
            if (area.Key && std::strcmp(area.Key, key) == 0) return &area;
        return nullptr;
    }
    static ZUN::GVariant DamageId(const char* key)
    {
        ZUN::GVariant value;
        value.SetObjectId(ZUN::CObjectId(key).Get64());
        return value;
    }

    // The record and the module work with plain pointers to the config. Members are destroyed in
    // reverse order, so the config, declared first, outlives both.
    std::unique_ptr<DB::VehicleDamageConfig> config;
    std::unique_ptr<GameData::VehicleDamages> record;
    VehicleDamageModule damage;
    MenuTestChoices choices;
    CMacroController owner;
    ZUN::CXR_MetadataRegistryContext context;
    RecordingFlow flow;
};

TEST_F(RepairPage, TheReportListsTheDamagedPartsByAreaAndAnUndamagedAreaEmptyWithItsCondition)
{
    RepairCarController page(nullptr, &context, &flow, &owner);
    FrontEnd::RegistryPathReader read(&context);
    // Compares addresses: the registry path has to lead to the page's own report and not to a
    // copy.
    EXPECT_EQ(read.ResolveRegistryPathText("Controller/Damages"), &page.GetDamages());
    const DataView::CarDamages& report = page.GetDamages();
    ASSERT_EQ(report.Areas.Area.Count(), 2u);
    const DataView::CarDamageArea* engine = Area(page, "Engine");
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(engine->Damages.Damage.Count(), 2u) << "the unknown damage is skipped";
    const struct {
        const char* key;
        float seconds;
    } listed[] = {{"DMG_ENGINE", 90.0f}, {"DMG_RADIATOR", 60.0f}};
    // The rows keep the order in which the area lists its damages, which the other tests rely on
    // when they take index 0 for the engine and 1 for the radiator.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_STREQ(engine->Damages.Damage[i].Key, listed[i].key);
        EXPECT_FALSE(engine->Damages.Damage[i].Repaired);
        EXPECT_GT(engine->Damages.Damage[i].TimeToRepair, 0.0f) << listed[i].key;
    }
    const DataView::CarDamageArea* wheels = Area(page, "Wheels");
    ASSERT_NE(wheels, nullptr);
    EXPECT_EQ(wheels->Damages.Damage.Count(), 0u);
    ASSERT_EQ(report.OverallConditions.Condition.Count(), 2u);
    // The unknown damage is left out of the list but still counts as 0 in the average: 0.5, 1.0
    // and 0 over three entries give 0.5 for the engine area. The wheels come out at 0.
    for (const DataView::CarCondition& condition : report.OverallConditions.Condition)
        EXPECT_FLOAT_EQ(condition.Status, std::strcmp(condition.Area, "Engine") == 0 ? (0.5f + 1.0f + 0.0f) / 3.0f : 0.0f)
            << condition.Area;
    ASSERT_EQ(report.IconAreaConditions.Condition.Count(), 1u);
    EXPECT_FLOAT_EQ(report.IconAreaConditions.Condition[0].Status, 0.5f);
    // No repair has been chosen yet, so the full five minutes remain.
    EXPECT_FLOAT_EQ(report.TimeLimit, 300.0f);
    EXPECT_FLOAT_EQ(report.PenaltyTime, 0.0f);
    EXPECT_FALSE(report.PenaltyLimitReached);
}

// Sends the same event three times, which repairs, undoes and repairs again, with the remaining
// time following each step. The odd number leaves the radiator chosen for the confirmation.
TEST_F(RepairPage, ARepairByHandTogglesAndEachRebuildsTheReport)
{
    RepairCarController page(nullptr, &context, &flow, &owner);
    // Both numbers are read before the first repair, and the expected limits are worked out from
    // them: a chosen repair takes its time off the limit, and undoing it gives the time back.
    const float limit = page.GetDamages().TimeLimit;
    const float seconds = Area(page, "Engine")->Damages.Damage[1].TimeToRepair;
    const struct {
        bool repaired;
        float limit;
    } steps[] = {{true, limit - seconds}, {false, limit}, {true, limit - seconds}};
    for (const auto& s : steps) {
        page.HandleEvent("DO_MANUAL_REPAIR", DamageId("DMG_RADIATOR"));
        EXPECT_EQ(Area(page, "Engine")->Damages.Damage[1].Repaired, s.repaired);
        EXPECT_FLOAT_EQ(page.GetDamages().TimeLimit, s.limit);
    }
    // Confirmed: the choice is the next stage's start, the report stays as it was shown.
    page.HandleEvent("CONFIRM_REPAIR", ZUN::GVariant());
    EXPECT_TRUE(Area(page, "Engine")->Damages.Damage[1].Repaired);
    // The module already knows the radiator as repaired while the page still shows the old row
    // with its mark.
    EXPECT_FALSE(damage.HasGroupDamage(ZUN::CObjectId("DMG_RADIATOR")));
    // Only this rebuild brings the report up to date: the radiator's row disappears and the
    // engine's is the one left, so the earlier index 1 no longer exists.
    page.Rebuild();
    ASSERT_EQ(Area(page, "Engine")->Damages.Damage.Count(), 1u);
    EXPECT_STREQ(Area(page, "Engine")->Damages.Damage[0].Key, "DMG_ENGINE");
    // The manual repairs before it fired nothing; the confirmation is the one event here that
    // reaches the flow.
    EXPECT_EQ(flow.labels, std::vector<std::string>{"CONFIRM_REPAIR"}) << "the flow leaves the page";
}

// Two pages are opened one after the other on the same record. An unconfirmed repair must not
// survive into the second, neither as a mark nor as time taken from the budget.
TEST_F(RepairPage, AReopenedPageDropsTheRepairsNotConfirmed)
{
    {
        RepairCarController page(nullptr, &context, &flow, &owner);
        page.HandleEvent("DO_MANUAL_REPAIR", DamageId("DMG_RADIATOR"));
        ASSERT_TRUE(Area(page, "Engine")->Damages.Damage[1].Repaired);
    }
    RepairCarController again(nullptr, &context, &flow, &owner);
    EXPECT_FALSE(Area(again, "Engine")->Damages.Damage[1].Repaired);
    EXPECT_FLOAT_EQ(again.GetDamages().TimeLimit, 300.0f);
    again.HandleEvent("AUTO_REPAIR", ZUN::GVariant());
    // Accepts either part, since the test asks for at least one automatic repair without fixing
    // which one is picked.
    EXPECT_TRUE(Area(again, "Engine")->Damages.Damage[0].Repaired || Area(again, "Engine")->Damages.Damage[1].Repaired);
    // The reset must clear every mark in the area, whichever part the automatic repair chose.
    again.HandleEvent("REPAIR_RESET", ZUN::GVariant());
    for (const DataView::CarDamage& d : Area(again, "Engine")->Damages.Damage) EXPECT_FALSE(d.Repaired) << d.Key;
}

// With several players the index is the current player's number plus one, so turn 1 gives 2 and
// turn 0 gives 1. A lone player gets 0, which keeps that case apart from the first of several.
TEST_F(RepairPage, TheHotSeatPlayerIsCountedFromOne)
{
    const struct {
        int32_t players, current, index;
    } cases[] = {{1, 0, 0}, {2, 1, 2}, {3, 0, 1}};
    for (const auto& c : cases) {
        choices.players = c.players;
        choices.current = c.current;
        RepairCarController page(nullptr, &context, &flow, &owner);
        EXPECT_EQ(page.GetPlayerIndex(), c.index) << c.players << " players, turn of " << c.current;
    }
}

// Stands outside the fixture because the fixture registers a damage module. Every event must be
// harmless without one, and the page can still be left.
TEST(RepairPageAlone, WithoutTheDamageModuleTheReportIsEmptyAndRepairsDoNothing)
{
    MenuTestChoices choices;
    CMacroController owner;
    owner.RegisterModule(&choices);
    ZUN::CXR_MetadataRegistryContext context;
    RecordingFlow flow;
    RepairCarController page(nullptr, &context, &flow, &owner);
    ZUN::GVariant id;
    id.SetObjectId(ZUN::CObjectId("DMG_RADIATOR").Get64());
    // The same id goes with every event, including those that the other tests send without a
    // value.
    for (const char* event : {"DO_MANUAL_REPAIR", "AUTO_REPAIR", "REPAIR_RESET", "CONFIRM_REPAIR"})
        page.HandleEvent(event, id);
    EXPECT_EQ(page.GetDamageModule(), nullptr);
    EXPECT_EQ(page.GetDamages().Areas.Area.Count(), 0u);
    EXPECT_EQ(page.GetDamages().OverallConditions.Condition.Count(), 0u);
    EXPECT_EQ(page.GetDamages().TimeLimit, 0.0f);
    // Confirming fires its label even with nothing to confirm, so the player is not held on the
    // page.
    EXPECT_EQ(flow.labels, std::vector<std::string>{"CONFIRM_REPAIR"});
}

// A showroom module that counts what it is told, and a 3D-resources module of nothing.
class CountingShowRoom : public IShowRoomModule {
public:
    // Names the interface's descriptor as its parent, so the controller can find this class when
    // it asks the owner for a showroom module.
    static constexpr ZUN::TypeDescriptor kOwn{"CountingShowRoom", &IShowRoomModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void SetCamera(Camera*) override {}
    // Adds up the time instead of counting calls, so a check sees both that the step happened and
    // that the frame time was passed on unchanged.
    void Update(float frameTime) override { seconds += frameTime; }
    void Activate() override { ++activations; }
    void Deactivate() override { ++deactivations; }
    int activations = 0, deactivations = 0;
    float seconds = 0.0f;
};

class NoScene : public IResources3dModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"NoScene", &IResources3dModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void ApplyGraphicsSettings() override {}
    // Ready from the start, so in these tests the mere presence of the module decides whether the
    // camera runs.
    bool IsMenuSceneReady() const override { return true; }
    void SetMenuCars(int32_t, const ZUN::CGrowableArray<ZUN::CObjectId>&, const ZUN::CGrowableArray<ZUN::CObjectId>&,
                     const ZUN::CGrowableArray<ZUN::CObjectId>&) override
    {
    }
};

// The camera needs both the showroom and the 3D-resources module. Without the latter the showroom
// is never activated, and so must not be deactivated either.
TEST(ShowRoomPage, TheCameraRunsWhileThePageLivesOnlyWithBothModules)
{
    const struct {
        bool scene;
        int activations;
    } cases[] = {{true, 1}, {false, 0}};
    for (const auto& c : cases) {
        CountingShowRoom showroom;
        NoScene scene;
        CMacroController owner;
        owner.RegisterModule(&showroom);
        if (c.scene) owner.RegisterModule(&scene);
        {
            // The page lives in an inner scope so that its destructor has run before the
            // deactivations are counted, while the modules and their owner are still alive.
            ShowRoomController page(nullptr, nullptr, nullptr, &owner);
            EXPECT_EQ(page.IsCameraActive(), c.scene);
            EXPECT_EQ(showroom.activations, c.activations);
            page.Update(0.5f);
            EXPECT_FLOAT_EQ(showroom.seconds, 0.5f) << "the module steps either way";
        }
        // Expecting as many deactivations as activations covers both cases: one each with the
        // scene, none without it.
        EXPECT_EQ(showroom.deactivations, c.activations) << "scene " << c.scene;
    }
}

// Sends a category in through one package and reads it back from another, so the page itself has
// to carry it between the two.
TEST(ShowRoomPage, TheSelectedCategoryPassesThrough)
{
    CMacroController owner;
    ShowRoomController page(nullptr, nullptr, nullptr, &owner);
    ZUN::Metadata::DataPackageClass inClass("In");
    DataPackage in(&inClass);
    // The page declares the category member on the package; storage is allocated after that and
    // the value set last, because the storage has to include the declared member.
    page.DeclareOutputPackage(in);
    ASSERT_TRUE(inClass.AllocateStorage());
    const ZUN::CObjectId category("QEL");
    ASSERT_TRUE(in.SetValue(ShowRoomController::kCategoryMember, &category));
    page.ReadInputPackage(in);
    EXPECT_EQ(page.GetSelectedCategory(), category);

    // A separate class and package, so the value found here can only have come from the page.
    ZUN::Metadata::DataPackageClass outClass("Out");
    DataPackage out(&outClass);
    page.DeclareOutputPackage(out);
    ASSERT_TRUE(outClass.AllocateStorage());
    page.FillOutputPackage(out);
    // The property comes back as an untyped pointer, so the cast must match the type that was
    // stored. It is checked for null before it is read.
    const auto* written = static_cast<const ZUN::CObjectId*>(out.GetProperty(ShowRoomController::kCategoryMember));
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(*written, category);
}

} // namespace repair_showroom_test
