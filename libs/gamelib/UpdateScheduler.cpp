// Building the fixed step's schedule and running it.
#include "libs/gamelib/UpdateScheduler.h"

#include <algorithm>

#include "libs/gamelib/AbsRace.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "platform/engine/Log.h"

namespace {

const ZUN::LogContext s_schedulerLog("/GAME/RACE");

// The defaults agree with each other: a 0.04 s cycle makes 25 cycles a second.
struct StepValues {
    float step = 0.04f;
    float physicsSubStep = 0.01f;
    float cycle = 0.04f;
    float cyclesPerSecond = 25.0f;
};
StepValues s_values;
UpdateScheduler* s_scheduler = nullptr;

} // namespace

float GetRaceStepLength() { return s_values.step; }
float GetPhysicsSubStep() { return s_values.physicsSubStep; }
float GetRaceCycleLength() { return s_values.cycle; }
float GetRaceCyclesPerSecond() { return s_values.cyclesPerSecond; }
void ResetRaceStepValues() { s_values = StepValues(); }

// Only the schedule's frequency and its updaters are reflected; the step lengths and the physics
// frequency are worked out by BuildSchedule.
ZUN_METADATA_DEFINE(UpdateScheduler, "UpdateScheduler")
{
    c.Member("Frequency", &UpdateScheduler::Frequency);
    c.Member("Updater", &UpdateScheduler::Updater);
}

UpdateScheduler::~UpdateScheduler()
{
    // The slots only point at updaters, and one updater may stand in several slots, so the objects
    // are deleted through Updater alone.
    for (size_t i = 0; i < m_slots.Count(); ++i) m_slots[i].Destroy();
    m_slots.Destroy();
    for (size_t i = Updater.Count(); i-- > 0;) MemDeleteObject(Updater[i]);
    Updater.Destroy();
}

// The frequencies and the slot count are checked before the old slot table is touched, so a
// refusal on those grounds leaves the former schedule usable.
bool UpdateScheduler::BuildSchedule()
{
    // Zero or negative frequencies would divide by zero, and no updater leaves no slot to
    // run: such a schedule is refused.
    const auto refuse = [this](const char* reason) {
        m_refusal = reason;
        return false;
    };
    if (Frequency <= 0) return refuse("the schedule's \"Frequency\" is not above 0");
    if (Frequency > kMaxFrequency) return refuse("the schedule's \"Frequency\" is above 1000 Hz");
    if (Updater.Count() == 0) return refuse("the schedule has no \"Updater\"");
    // Starts above kMaxFrequency, so the first updater's frequency replaces it.
    int32_t smallest = 1000000;
    // Without a PhysicsUpdater the present value stays, which is 1 Hz on a fresh schedule; with
    // several, the last one decides.
    int32_t physics = m_iPhysicsFrequency;
    bool hasPhysics = false;
    for (const BaseUpdater* u : Updater) {
        if (!u) return refuse("an \"Updater\" could not be made");
        if (u->Frequency <= 0) return refuse("an updater's \"Frequency\" is not above 0");
        if (u->Frequency > kMaxFrequency) return refuse("an updater's \"Frequency\" is above 1000 Hz");
        if (dynamic_cast<const PhysicsUpdater*>(u)) {
            physics = u->Frequency;
            hasPhysics = true;
        }
        smallest = std::min(smallest, u->Frequency);
    }
    // The slowest updater sets the cycle: 100 Hz with a slowest updater of 25 Hz makes 4 slots. If
    // all updaters are faster than the schedule the division gives 0, so at least one must run at
    // the schedule's frequency or below.
    const int32_t n = Frequency / smallest;
    if (n <= 0) return refuse("the schedule makes no slot");
    if (!hasPhysics) s_schedulerLog.Log(1, "UpdateScheduler: no PhysicsUpdater, the physics sub-step is 1 s");

    for (size_t i = 0; i < m_slots.Count(); ++i) m_slots[i].Destroy();
    if (!m_slots.Resize(size_t(n))) return refuse("the slot table cannot be made");
    for (int32_t s = 0; s < n; ++s) {
        ZUN::CGrowableArray<BaseUpdater*>& slot = m_slots[size_t(s)];
        for (BaseUpdater* u : Updater) {
            if (u->Frequency < Frequency) {
                // A slower updater runs once in every Frequency / u->Frequency steps, at its
                // Phase. In a 100 Hz schedule, 50 Hz with Phase 1 lands in slots 1 and 3 of 4. A
                // Phase outside 0 to that quotient less one matches no slot.
                if (s % (Frequency / u->Frequency) == u->Phase) slot.PushBack(u);
            } else {
                // A faster updater is entered several times in a row, so 200 Hz in a 100 Hz
                // schedule runs twice a step before the next updater's turn. Within a slot the
                // order is that of Updater.
                for (int32_t k = 0; k < u->Frequency / Frequency; ++k) slot.PushBack(u);
            }
        }
    }
    m_iPhysicsFrequency = physics;
    m_fStepLength = 1.0f / float(Frequency);
    // Four slots at 100 Hz give a step of 0.01 s and a cycle of 0.04 s.
    m_fCycleLength = m_fStepLength * float(n);
    m_refusal = "";
    return true;
}

// The divisions rely on a successful BuildSchedule, which leaves the physics frequency and the
// cycle length above 0.
void UpdateScheduler::PublishStepValues() const
{
    s_values.step = m_fStepLength;
    s_values.physicsSubStep = 1.0f / float(m_iPhysicsFrequency);
    s_values.cycle = m_fCycleLength;
    s_values.cyclesPerSecond = 1.0f / m_fCycleLength;
}

int UpdateScheduler::GetSlotIndex(const CAbsRace& race) const
{
    const int n = GetSlotCount();
    // The race holds the tick, so one schedule can serve several races, each at its own place in
    // the cycle.
    return n > 0 ? int(race.GetSchedulerTick() % uint32_t(n)) : 0;
}

void UpdateScheduler::RunStep(CAbsRace& race)
{
    if (m_slots.Count() > 0) {
        for (BaseUpdater* u : m_slots[size_t(GetSlotIndex(race))]) u->Update(race);
    }
    // The tick counts even without slots, and only after the updaters have run, so they all see
    // the tick that chose their slot.
    race.AdvanceSchedulerTick();
}

UpdateScheduler* UpdateScheduler::GetInstance() { return s_scheduler; }

bool UpdateScheduler::Install(UpdateScheduler* scheduler)
{
    // Building comes first, so a refused schedule leaves the installed one running and stays the
    // caller's to delete.
    if (!scheduler || !scheduler->BuildSchedule()) return false;
    // Installing the present schedule again rebuilds it in place, so it must not be deleted here.
    if (s_scheduler && s_scheduler != scheduler) MemDeleteObject(s_scheduler);
    s_scheduler = scheduler;
    scheduler->PublishStepValues();
    return true;
}

void UpdateScheduler::Shutdown()
{
    MemDeleteObject(s_scheduler);
    s_scheduler = nullptr;
}

bool UpdateScheduler::LoadConfiguration(const char* fileName, std::string* why)
{
    // A std::string cannot be made from a null pointer, so a missing name gets a text for the
    // message.
    const std::string name = fileName ? fileName : "(none)";
    const auto fail = [&](const std::string& reason) {
        s_schedulerLog.Log(1, "UpdateScheduler: %s", reason.c_str());
        if (why) *why = reason;
        return false;
    };
    ZUN::Metadata::Class* cls = GetMetaClass();
    XmlMetadataSerializer loader;
    auto* loaded = fileName && cls ? static_cast<UpdateScheduler*>(loader.LoadObject(fileName, cls)) : nullptr;
    if (!loaded) return fail("cannot read " + name + (loader.GetError().empty() ? "" : ": " + loader.GetError()));
    // Updaters of unknown classes could not be made: they are left out.
    for (size_t i = loaded->Updater.Count(); i-- > 0;)
        if (!loaded->Updater[i]) loaded->Updater.RemoveAt(i);
    if (!Install(loaded)) {
        // The reason is put together before the delete because it is read from the loaded
        // schedule.
        const std::string reason = name + ": " + loaded->GetRefusal();
        MemDeleteObject(loaded);
        return fail(reason);
    }
    return true;
}
