// The updaters' reflection and what each runs on the race.
#include "libs/gamelib/BaseUpdater.h"

#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(BaseUpdater, "BaseUpdater")
{
    c.NoInstancer();
    c.StructIdProperty("ClassID");
    // The id is read through the virtual GetClassId, so the property gives the concrete updater's
    // id even through the base class.
    c.Getter("ClassID", &BaseUpdater::GetClassId);
    c.Member("Frequency", &BaseUpdater::Frequency);
    c.Member("Phase", &BaseUpdater::Phase);
}

ZUN_METADATA_DEFINE(PhysicsUpdater, "PhysicsUpdater")
{
    // Must hash the same string as PhysicsUpdater::GetClassId; the other two updaters pair up in
    // the same way.
    c.Parent<BaseUpdater>().StructId(ZUN::Hash64("PhysicsUpdater"));
    c.Member("m_dummy", &PhysicsUpdater::m_dummy);
}

ZUN_METADATA_DEFINE(PrePhysicsUpdater, "PrePhysicsUpdater")
{
    c.Parent<BaseUpdater>().StructId(ZUN::Hash64("PrePhysicsUpdater"));
}

ZUN_METADATA_DEFINE(PostPhysicsUpdater, "PostPhysicsUpdater")
{
    c.Parent<BaseUpdater>().StructId(ZUN::Hash64("PostPhysicsUpdater"));
}

uint64_t PhysicsUpdater::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("PhysicsUpdater");
    return s_id;
}
uint64_t PrePhysicsUpdater::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("PrePhysicsUpdater");
    return s_id;
}
uint64_t PostPhysicsUpdater::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("PostPhysicsUpdater");
    return s_id;
}

// Uses the physics substep, whereas the pre- and post-physics updaters pass the length of the race
// cycle.
void PhysicsUpdater::Update(CAbsRace& race) { race.StepVehiclesPhysics(GetPhysicsSubStep()); }

void PrePhysicsUpdater::Update(CAbsRace& race)
{
    // The race's own work comes first, so the vehicles' work sees its outcome.
    race.PrePhysicsUpdate();
    race.VehiclesPrePhysicsUpdate(GetRaceCycleLength());
}

void PostPhysicsUpdater::Update(CAbsRace& race)
{
    // The vehicles finish their step before the limits are checked, so the checks see this step's
    // results. The clock moves last: both checks run before this step is counted.
    race.VehiclesPostPhysicsStep(GetRaceCycleLength());
    race.CheckTimeLimit();
    race.CheckLapTarget();
    race.StepRaceClock();
}
