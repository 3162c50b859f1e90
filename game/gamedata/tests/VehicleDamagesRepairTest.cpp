// Repairs between stages on a car's damage record: what a repair costs, when it goes into
// penalty or is refused, undoing it, the automatic repair by priority, the damage share of
// an area, committing a stage's levels, and what reaches the car's parts.
#include "game/gamedata/damage/VehicleDamages.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "libs/db/VehicleDamageConfig.h"
#include "libs/genericlib/Memory.h"

using GameData::VehicleDamages;
using ZUN::CObjectId;

namespace damagerepairtest {

// A damage configuration written by the test: repair components, damages and areas.
class Config {
public:
    // Each test declares its Config before the record built from it, so the configuration is
    // destroyed after the record.
    Config(float available, float perHalfMinute, float maxPenalty)
    {
        config.m_uiInitialAvailableTime = available;
        config.m_fPenaltySecondsPerHalfMinute = perHalfMinute;
        config.m_fMaxPenaltyTime = maxPenalty;
    }
    // The map is keyed by the component's own key, so m_oKey has to be set before the insertion.
    // With timeDepends the repair time scales with the damage level; statusDepends makes an area's
    // share follow the level instead of counting any damage as whole.
    void Component(const char* key, uint32_t seconds, bool timeDepends = false, bool statusDepends = false)
    {
        auto* c = MemNew<DB::VehicleRepairComponent>();
        c->m_oKey = CObjectId(key);
        c->m_uiRepairTime = seconds;
        c->m_bTimeDependsOnDamage = timeDepends;
        c->m_bStatusDependsOnDamage = statusDepends;
        config.m_aRepairComponents.InsertOrAssign(c->m_oKey, c);
    }
    // Component names are not checked against the configured ones, which lets a test name an
    // unknown component. The defaults mean first in the automatic repair, no minimum time and no
    // rounding.
    void Damage(const char* key, std::initializer_list<const char*> components, uint32_t priority = 0,
                float minTime = 0.0f, float step = 0.0f)
    {
        auto* d = MemNew<DB::VehicleDamage>();
        d->m_oKey = CObjectId(key);
        d->m_uiRepairPriority = priority;
        d->m_fMinRepairTime = minTime;
        d->m_fRepairTimeStep = step;
        for (const char* c : components) d->m_aRepairComponents.PushBack(CObjectId(c));
        config.m_aDamages.InsertOrAssign(d->m_oKey, d);
    }
    // Each pair is a damage and its importance, the weight that damage's components carry in the
    // area's share. The damage need not exist.
    void Area(const char* key, std::initializer_list<std::pair<const char*, int32_t>> damages)
    {
        auto* a = MemNew<DB::VehicleDamageArea>();
        a->m_oHash = CObjectId(key);
        for (const auto& [id, importance] : damages) {
            DB::VehicleDamageArea::SDamageEntry e;
            e.ID = CObjectId(id);
            e.Importance = importance;
            a->m_aVehicleDamages.PushBack(e);
        }
        config.m_aDamageAreas.InsertOrAssign(a->m_oHash, a);
    }

    // Open to the tests, which set fields that have no helper here, such as the blink threshold.
    DB::VehicleDamageConfig config;
};

// The car's damage component: the levels it holds and every call it got.
class Elements : public GameData::IDamageElements {
public:
    // An element that was never set reads as 0, undamaged.
    float GetDamageLevel(const CObjectId& element) const override
    {
        auto it = levels.find(element.Get64());
        return it == levels.end() ? 0.0f : it->second;
    }
    // Counts calls, not elements, so a test can tell one batch from several single updates.
    // Elements that are not in the batch keep their level.
    void SetDamageLevels(const std::vector<std::pair<CObjectId, float>>& changed) override
    {
        ++calls;
        for (const auto& [id, level] : changed) levels[id.Get64()] = level;
    }
    const ZUN::CGrowableArray<CObjectId>& GetExcludedElements() const override { return excluded; }

    std::map<uint64_t, float> levels;
    ZUN::CGrowableArray<CObjectId> excluded;
    int calls = 0;
};

// Stands in for the car's body. It starts without bones, so a test has to size the array before
// connecting it.
class Skeleton : public GameData::IDeformableSkeleton {
public:
    size_t GetBoneCount() const override { return bones.Count(); }
    ZUN::GVector3 GetBoneDeformation(size_t bone) const override { return bones[bone]; }
    void SetDeformation(const ZUN::CGrowableArray<ZUN::GVector3>& values) override
    {
        // Stops at the shorter of the two arrays; surplus values are ignored and surplus bones
        // keep their deformation.
        for (size_t i = 0; i < bones.Count() && i < values.Count(); ++i) bones[i] = values[i];
    }
    ZUN::CGrowableArray<ZUN::GVector3> bones;
};

// One object plays both dirt roles. Reading gives index / 100 whatever was written, so index 7
// reads 0.07, and writes are kept apart in a map where a test can see which levels were sent.
class Dirt : public GameData::IDirtOwner, public GameData::IDirtData {
public:
    void SetDirtLevel(size_t index, float level) override { written[index] = level; }
    size_t GetDirtCount() const override { return 16; }
    float GetDirtLevel(size_t index) const override { return float(index) / 100.0f; }
    std::map<size_t, float> written;
};

// Records what the damage record reports, in order of arrival. Short circuits and rises are kept
// apart because one element can cause both.
struct Observer : VehicleDamages::DamageObserver {
    void OnDamageChanged(VehicleDamages&) override {}
    void OnDamagesReset() override { ++resets; }
    void OnShortCircuit(float level) override { shortCircuits.push_back(level); }
    void OnDamageRise(const CObjectId& element, float rise) override { rises.emplace_back(element.Get64(), rise); }
    int resets = 0;
    std::vector<float> shortCircuits;
    std::vector<std::pair<uint64_t, float>> rises;
};

// Sets the stage-start level and the current level together, which is a damage not yet repaired.
// Both arrays share the index from FindElement. The assertion leaves only this helper, so the
// calling test runs on after a failure.
void SetStart(VehicleDamages& d, const char* element, float level)
{
    const int32_t i = d.FindElement(CObjectId(element));
    ASSERT_GE(i, 0) << element;
    d.m_aInitialDamages[size_t(i)] = level;
    d.SetCurrentLevel(size_t(i), level);
}

// The element has to be one of the configuration's repair components, because the index is used
// without a check.
float Current(const VehicleDamages& d, const char* element)
{
    return d.GetCurrentLevel(size_t(d.FindElement(CObjectId(element))));
}

TEST(VehicleDamageRepairs, ARepairBeyondTheBudgetGoesIntoPenaltyUpToTheMaximum)
{
    // 60 s left, a 90 s repair, 10 penalty seconds per half minute.
    struct Case {
        float maxPenalty;
        bool affordable;
        float penaltyAfter;
        float availableAfter;
        bool refused;
    };
    // The repair needs 90 - 60 = 30 s more than is left, one half minute, so it costs 10 penalty
    // seconds. A maximum of 20 allows that and uses up the 60 s; a maximum of 5 refuses it and
    // leaves time and penalty untouched.
    const Case cases[] = {{20.0f, true, 10.0f, 0.0f, false}, {5.0f, false, 0.0f, 60.0f, true}};
    for (const Case& c : cases) {
        // Configuration and record are built anew for each case, since an accepted repair changes
        // levels, time and penalty.
        Config cfg(60.0f, 10.0f, c.maxPenalty);
        cfg.Component("RC_GEARBOX", 90);
        cfg.Damage("DMG_GEARBOX", {"RC_GEARBOX"});
        VehicleDamages d(&cfg.config);
        SetStart(d, "RC_GEARBOX", 0.7f);
        // The component's time does not depend on its damage, so a level of 0.7 still costs the
        // full 90 s.
        EXPECT_FLOAT_EQ(d.RepairTime(CObjectId("DMG_GEARBOX")), 90.0f);
        EXPECT_EQ(d.CanAfford(90.0f, true), c.affordable) << c.maxPenalty;
        EXPECT_FALSE(d.CanAfford(90.0f, false)) << "never without penalty";
        d.RepairOne(CObjectId("DMG_GEARBOX"));
        EXPECT_EQ(d.IsRepairRefused(), c.refused) << c.maxPenalty;
        EXPECT_FLOAT_EQ(d.m_fPenaltyTime, c.penaltyAfter) << c.maxPenalty;
        EXPECT_FLOAT_EQ(d.GetAvailableServiceTime(), c.availableAfter) << c.maxPenalty;
        EXPECT_EQ(d.IsRepaired(CObjectId("DMG_GEARBOX")), !c.refused) << c.maxPenalty;
    }
}

TEST(VehicleDamageRepairs, RepairTimesTakeTheMinimumAndRoundToTheStep)
{
    struct Case {
        const char* what;
        uint32_t componentSeconds;
        bool timeDepends;
        float level;
        float minTime;
        float step;
        float expected;
    };
    // The time is divided by the step, rounded and multiplied back: 47 / 10 = 4.7 becomes 5, so 50
    // s, and 45 / 10 = 4.5 also goes up to 5. In the undamaged case the component adds 0 s and the
    // minimum of 30 s is all that remains.
    const Case cases[] = {
        {"47 with step 10", 47, false, 0.3f, 0.0f, 10.0f, 50.0f},
        {"47 with minimum 60", 47, false, 0.3f, 60.0f, 10.0f, 60.0f},
        {"45 rounds half away from zero", 45, false, 1.0f, 0.0f, 10.0f, 50.0f},
        {"by damage: 0.5 of 80", 80, true, 0.5f, 0.0f, 10.0f, 40.0f},
        {"undamaged counts nothing", 80, false, 0.0f, 30.0f, 10.0f, 30.0f},
        {"step 0 leaves the time unrounded", 47, false, 0.3f, 0.0f, 0.0f, 47.0f},
        {"negative step leaves the time unrounded", 47, false, 0.3f, 0.0f, -5.0f, 47.0f},
    };
    for (const Case& c : cases) {
        Config cfg(600.0f, 10.0f, 60.0f);
        cfg.Component("RC_A", c.componentSeconds, c.timeDepends);
        // RC_UNKNOWN is not configured. The expected times are those of RC_A alone, so an unknown
        // component adds nothing.
        cfg.Damage("DMG_A", {"RC_A", "RC_UNKNOWN"}, 0, c.minTime, c.step);
        VehicleDamages d(&cfg.config);
        SetStart(d, "RC_A", c.level);
        EXPECT_FLOAT_EQ(d.RepairTime(CObjectId("DMG_A")), c.expected) << c.what;
    }
    Config cfg(600.0f, 10.0f, 60.0f);
    VehicleDamages d(&cfg.config);
    // An unknown damage costs no time and counts as repaired, so callers need no separate check
    // for it.
    EXPECT_EQ(d.RepairTime(CObjectId("DMG_NONE")), 0.0f);
    EXPECT_TRUE(d.IsRepaired(CObjectId("DMG_NONE")));
}

TEST(VehicleDamageRepairs, UndoingARepairGivesItsTimeBackThroughThePenaltyFirst)
{
    // A 90 s repair undone, 10 penalty seconds per half minute: three half minutes.
    struct Case {
        float penalty;
        float penaltyAfter;
        float availableGain;
    };
    // 90 s are worth 3 * 10 = 30 penalty seconds. A penalty of 10 uses up one half minute and the
    // other 60 s return to the budget; a penalty of 40 swallows all three and keeps 10; without a
    // penalty all 90 s return.
    const Case cases[] = {{10.0f, 0.0f, 60.0f}, {40.0f, 10.0f, 0.0f}, {0.0f, 0.0f, 90.0f}};
    for (const Case& c : cases) {
        Config cfg(100.0f, 10.0f, 60.0f);
        cfg.Component("RC_A", 90);
        cfg.Damage("DMG_A", {"RC_A"});
        VehicleDamages d(&cfg.config);
        Elements car;
        d.ConnectDamageComponent(&car);
        SetStart(d, "RC_A", 0.6f);
        // Start level 0.6 with current level 0 is the state a repair leaves behind. Setting it by
        // hand lets each case choose its own penalty and remaining time.
        d.SetCurrentLevel(size_t(d.FindElement(CObjectId("RC_A"))), 0.0f);
        d.m_fPenaltyTime = c.penalty;
        // A remainder other than zero shows that the returned time is added to the budget and does
        // not replace it.
        d.SetAvailableServiceTime(5.0f);
        d.Unrepair(CObjectId("DMG_A"));
        EXPECT_FLOAT_EQ(d.m_fPenaltyTime, c.penaltyAfter) << c.penalty;
        EXPECT_FLOAT_EQ(d.GetAvailableServiceTime(), 5.0f + c.availableGain) << c.penalty;
        EXPECT_FLOAT_EQ(Current(d, "RC_A"), 0.6f) << "the stage-start level is back";
        EXPECT_FLOAT_EQ(car.GetDamageLevel(CObjectId("RC_A")), 0.6f) << "and on the car";
    }
}

TEST(VehicleDamageRepairs, RepairAndUndoAreOneRoundTripOnLevelsTimeAndBody)
{
    Config cfg(120.0f, 10.0f, 60.0f);
    cfg.Component("RC_A", 40);
    // This key names the car's body. Repairing a damage that contains it also clears the
    // deformation, which an ordinary component does not touch.
    cfg.Component("DeformableSkeleton", 20);
    cfg.Damage("DMG_BODY", {"RC_A", "DeformableSkeleton"});
    VehicleDamages d(&cfg.config);
    Elements car;
    Skeleton skeleton;
    // The skeleton copies only as many values as it has bones, so without this size no dent would
    // arrive.
    skeleton.bones.Resize(VehicleDamages::kDeformationLevels);
    d.ConnectDamageComponent(&car);
    d.ConnectSkeleton(&skeleton);
    SetStart(d, "RC_A", 0.5f);
    SetStart(d, "DeformableSkeleton", 0.2f);
    d.m_aDeformationLevel[3] = ZUN::GVector3{0.0f, -0.1f, 0.0f};
    // The dent was written into the stage-start array only; RestoreStart carries it over to the
    // connected skeleton.
    d.RestoreStart();
    EXPECT_FLOAT_EQ(skeleton.bones[3].y, -0.1f) << "the stage's dents reach the car";

    d.RepairOne(CObjectId("DMG_BODY"));
    EXPECT_TRUE(d.IsRepaired(CObjectId("DMG_BODY")));
    // Both components are damaged, so the repair takes 40 + 20 = 60 s of the 120 s.
    EXPECT_FLOAT_EQ(d.GetAvailableServiceTime(), 60.0f);
    EXPECT_FLOAT_EQ(d.GetCurrentDeformation()[3].y, 0.0f) << "the body is straightened";
    EXPECT_FLOAT_EQ(car.GetDamageLevel(CObjectId("RC_A")), 0.0f);
    // Connecting and restoring may already have sent levels, so the undo is measured from here.
    const int callsAfterRepair = car.calls;

    // RepairOne is a toggle: on a damage that is already repaired it takes the repair back, here
    // returning the 60 s.
    d.RepairOne(CObjectId("DMG_BODY"));
    EXPECT_FALSE(d.IsRepaired(CObjectId("DMG_BODY")));
    EXPECT_FLOAT_EQ(d.GetAvailableServiceTime(), 120.0f);
    EXPECT_FLOAT_EQ(skeleton.bones[3].y, -0.1f) << "the dents come back on the car";
    EXPECT_EQ(car.calls, callsAfterRepair + 1) << "the levels go over in one call";

    // An undamaged damage counts as repaired: choosing it gives no time.
    cfg.Damage("DMG_NOTHING", {"RC_A"});
    // A new record is built so that it includes the added damage. All its levels are 0, and the
    // toggle must not take that for a repair to undo, or choosing it would create time.
    VehicleDamages clean(&cfg.config);
    clean.RepairOne(CObjectId("DMG_NOTHING"));
    EXPECT_FLOAT_EQ(clean.GetAvailableServiceTime(), 120.0f);
}

TEST(VehicleDamageRepairs, AutoRepairGoesByPriorityWhileTheTimeLastsWithoutPenalty)
{
    // The maximum penalty is set high on purpose. DMG_3 would lack only 20 s and could be had with
    // a small penalty, so only the rule against penalties can stop it.
    Config cfg(100.0f, 10.0f, 600.0f);
    for (const char* c : {"RC_1", "RC_2", "RC_3", "RC_4"}) cfg.Component(c, 40);
    cfg.Damage("DMG_1", {"RC_1"}, 1);
    cfg.Damage("DMG_2", {"RC_2"}, 0);
    cfg.Damage("DMG_3", {"RC_3"}, 2);
    cfg.Damage("DMG_4", {"RC_4"}, 0);
    VehicleDamages d(&cfg.config);
    // This is the largest priority number in use, and the damage carrying it is repaired last.
    EXPECT_EQ(d.MaxRepairPriority(), 2u);
    SetStart(d, "RC_1", 0.4f);
    SetStart(d, "RC_2", 0.4f);
    SetStart(d, "RC_3", 0.4f);
    // DMG_2 takes the time from 100 s to 60 s and DMG_1 takes it to 20 s, which is too little for
    // DMG_3. DMG_4 shares priority 0 but has no damage and uses no time.
    d.AutoRepair();
    EXPECT_TRUE(d.IsRepaired(CObjectId("DMG_2"))) << "priority 0 first";
    EXPECT_TRUE(d.IsRepaired(CObjectId("DMG_1")));
    EXPECT_FALSE(d.IsRepaired(CObjectId("DMG_3"))) << "20 s left do not pay 40";
    EXPECT_FLOAT_EQ(d.GetAvailableServiceTime(), 20.0f);
    EXPECT_FLOAT_EQ(d.m_fPenaltyTime, 0.0f);
    EXPECT_FALSE(d.HasStartDamage(CObjectId("DMG_4")));
}

TEST(VehicleDamageRepairs, AnAreasShareCountsScratchesAsFivePercentAndStopsBelowWhole)
{
    Config cfg(100.0f, 10.0f, 60.0f);
    cfg.Component("RC_A", 10, false, true);
    cfg.Component("RC_B", 10, false, true);
    cfg.Component("RC_C", 10, false, false);
    cfg.Component("RC_X", 10, false, true);
    cfg.Damage("DMG_AB", {"RC_A", "RC_B"});
    cfg.Damage("DMG_C", {"RC_C"});
    cfg.Damage("DMG_X", {"RC_X"});
    // Every known component weighs its damage's importance, so RC_A, RC_B and RC_C weigh 50 each,
    // 150 in all. DMG_NONE adds no weight; if its 100 counted, the shares below would come out
    // lower.
    cfg.Area("AREA_FRONT", {{"DMG_AB", 50}, {"DMG_C", 50}, {"DMG_NONE", 100}});
    cfg.Area("AREA_EXCLUDED", {{"DMG_X", 100}});
    // With importance 0 the weights sum to 0, a divisor the share has to avoid.
    cfg.Area("AREA_WEIGHTLESS", {{"DMG_AB", 0}});
    VehicleDamages d(&cfg.config);
    Elements car;
    car.excluded.PushBack(CObjectId("RC_X"));
    d.ConnectDamageComponent(&car);

    struct Case {
        const char* what;
        float a, b, c;
        float expected;
    };
    // Scratches: 0.01 is raised to 0.05 on two of three equal weights, so 0.1 / 3. Half: (0.5 +
    // 0.5) / 3. RC_C does not depend on its status, so 0.2 counts as 1 and gives 1 / 3. A sum of 3
    // / 3 is held at 0.98.
    const Case cases[] = {
        {"untouched", 0.0f, 0.0f, 0.0f, 0.0f},
        {"scratches count 0.05", 0.01f, 0.01f, 0.0f, 0.05f * 2.0f / 3.0f},
        {"half", 0.5f, 0.5f, 0.0f, 1.0f / 3.0f},
        {"a part without status counts whole", 0.0f, 0.0f, 0.2f, 1.0f / 3.0f},
        {"fully damaged shows 0.98", 1.0f, 1.0f, 1.0f, 0.98f},
    };
    // One record serves all cases, so each case sets all three levels and nothing carries over
    // from the one before.
    for (const Case& c : cases) {
        d.SetCurrentLevel(size_t(d.FindElement(CObjectId("RC_A"))), c.a);
        d.SetCurrentLevel(size_t(d.FindElement(CObjectId("RC_B"))), c.b);
        d.SetCurrentLevel(size_t(d.FindElement(CObjectId("RC_C"))), c.c);
        EXPECT_NEAR(d.AreaDamage(CObjectId("AREA_FRONT")), c.expected, 1e-6f) << c.what;
    }
    d.SetCurrentLevel(size_t(d.FindElement(CObjectId("RC_X"))), 1.0f);
    EXPECT_EQ(d.AreaDamage(CObjectId("AREA_EXCLUDED")), 0.0f) << "excluded parts weigh nothing";
    EXPECT_EQ(d.AreaDamage(CObjectId("AREA_WEIGHTLESS")), 0.0f) << "zero importance gives 0";
    EXPECT_EQ(d.AreaDamage(CObjectId("AREA_NONE")), 0.0f);
}

TEST(VehicleDamageRepairs, CommittingThePreviousLevelsDropsTheLastReadBackButKeepsDirtAndDents)
{
    Config cfg(100.0f, 10.0f, 60.0f);
    cfg.Component("RC_A", 10);
    cfg.Damage("DMG_A", {"RC_A"});
    VehicleDamages d(&cfg.config);
    Dirt dirt;
    Skeleton skeleton;
    skeleton.bones.Resize(VehicleDamages::kDeformationLevels);
    skeleton.bones[5] = ZUN::GVector3{0.3f, 0.0f, 0.0f};
    // The same object is handed over as the dirt's receiver and as its source.
    d.ConnectDirt(&dirt, &dirt);
    d.ConnectSkeleton(&skeleton);
    SetStart(d, "RC_A", 0.2f);
    // Takes over the car's dirt and dents. The 0.9 set next comes after this read, so it is the
    // part CommitPrevious throws away.
    d.ReadFromVehicle();
    d.SetCurrentLevel(size_t(d.FindElement(CObjectId("RC_A"))), 0.9f); // the race's read-back
    d.CommitPrevious();
    // Start and current level both return to 0.2, while dirt 7 / 100 and the dent on bone 5 stay
    // as they were read.
    EXPECT_FLOAT_EQ(d.m_aInitialDamages[0], 0.2f);
    EXPECT_FLOAT_EQ(Current(d, "RC_A"), 0.2f);
    EXPECT_FLOAT_EQ(d.m_aDirtLevel[7], 0.07f);
    EXPECT_FLOAT_EQ(d.m_aDeformationLevel[5].x, 0.3f);

    // Index 0 is RC_A, the only component. CommitCurrent makes the current level the new start
    // level, the opposite choice to CommitPrevious.
    d.SetCurrentLevel(0, 0.9f);
    d.CommitCurrent();
    EXPECT_FLOAT_EQ(d.m_aInitialDamages[0], 0.9f);
    d.ApplyToVehicle();
    EXPECT_FLOAT_EQ(dirt.written[7], 0.07f) << "the stage-start dirt reaches the car";
}

TEST(VehicleDamageRepairs, StartDamageCountsOnlyWhereADamageNamesTheElement)
{
    Config cfg(100.0f, 10.0f, 60.0f);
    cfg.Component("RC_A", 10);
    cfg.Component("RC_LOOSE", 10);
    cfg.Damage("DMG_A", {"RC_A"});
    VehicleDamages d(&cfg.config);
    // RC_LOOSE is a repair component with its own level, but no damage lists it, so no repair
    // could ever remove its 0.8. Counting it would report damage the player cannot choose.
    SetStart(d, "RC_LOOSE", 0.8f);
    EXPECT_FALSE(d.HasAnyStartDamage()) << "no damage names the damaged element";
    SetStart(d, "RC_A", 0.1f);
    EXPECT_TRUE(d.HasAnyStartDamage());
    Config none(0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(VehicleDamages(&none.config).HasAnyStartDamage()) << "an empty damage map";
}

TEST(VehicleDamageRepairs, AResetZeroesEverythingAndTellsTheObservers)
{
    Config cfg(90.0f, 10.0f, 60.0f);
    cfg.Component("RC_A", 10);
    cfg.Damage("DMG_A", {"RC_A"});
    VehicleDamages d(&cfg.config);
    Observer seen;
    // The link is declared after the observer and the record, so it is destroyed before either of
    // them.
    SubscriberHelper<VehicleDamages::DamageObserver> link(&seen);
    ASSERT_TRUE(link.SetPublisher(&d.GetObservers()));
    // Every value is moved away from its reset state first, otherwise the checks below would pass
    // without a reset.
    SetStart(d, "RC_A", 0.5f);
    d.m_fPenaltyTime = 20.0f;
    d.SetAvailableServiceTime(3.0f);
    d.m_aDirtLevel[2] = 0.4f;
    d.ResetAll();
    EXPECT_EQ(seen.resets, 1);
    EXPECT_FLOAT_EQ(d.m_aInitialDamages[0], 0.0f);
    EXPECT_FLOAT_EQ(Current(d, "RC_A"), 0.0f);
    EXPECT_FLOAT_EQ(d.GetPreviousLevels()[0], 0.0f);
    EXPECT_FLOAT_EQ(d.m_aDirtLevel[2], 0.0f);
    EXPECT_FLOAT_EQ(d.m_fPenaltyTime, 0.0f);
    // The service time returns to the configured 90 s, not to zero like the other values.
    EXPECT_FLOAT_EQ(d.GetAvailableServiceTime(), 90.0f);
}

TEST(VehicleDamageRepairs, TheRaceReadBackTellsShortCircuitsAndRisesPastTheThreshold)
{
    Config cfg(90.0f, 10.0f, 60.0f);
    cfg.config.m_fDamageBlinkThreshold = 0.1f;
    // The key has to be spelled exactly like this, since the short-circuit report is tied to this
    // one element. No damages are configured: the read-back works on repair components alone.
    cfg.Component("Short circuit", 10);
    cfg.Component("RC_A", 10);
    VehicleDamages d(&cfg.config);
    Observer seen;
    SubscriberHelper<VehicleDamages::DamageObserver> link(&seen);
    ASSERT_TRUE(link.SetPublisher(&d.GetObservers()));
    d.ReadLevelsFromRace();
    EXPECT_TRUE(seen.rises.empty()) << "no component connected: nothing read";

    Elements car;
    d.ConnectDamageComponent(&car);
    // The level goes from 0 to 0.05, a rise smaller than the threshold of 0.1.
    car.levels[CObjectId("RC_A").Get64()] = 0.05f;
    d.ReadLevelsFromRace();
    EXPECT_TRUE(seen.rises.empty()) << "below the threshold";
    // RC_A now climbs from 0.05 to 0.3 and the short circuit from 0 to 1, both by more than 0.1.
    // That makes two rises, and the short circuit is reported a second time through its own
    // callback with its level.
    car.levels[CObjectId("RC_A").Get64()] = 0.3f;
    car.levels[CObjectId("Short circuit").Get64()] = 1.0f;
    d.ReadLevelsFromRace();
    ASSERT_EQ(seen.shortCircuits.size(), 1u);
    EXPECT_FLOAT_EQ(seen.shortCircuits[0], 1.0f);
    ASSERT_EQ(seen.rises.size(), 2u);
    EXPECT_FLOAT_EQ(Current(d, "RC_A"), 0.3f);
}

} // namespace damagerepairtest
