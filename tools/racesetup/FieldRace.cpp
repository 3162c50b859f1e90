/*
 * Sets up a field of cars, runs it to the last finish and digests the state it ends in. Finishes
 * travel by notification: the constructor makes the race an observer of the cars' physics and this
 * object an observer of the race, and OnNotify writes each finish into the table of times.
 * RunToLastFinish reads that table between steps to decide when to stop. The settings and the
 * digest are static and need no observer.
 */
#include "tools/racesetup/FieldRace.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "libs/collisionlib/ReferenceFrame.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/gamelib/VData.h"
#include "tools/racesetup/InstalledRace.h"

namespace {

class Fnv1a {
public:
    void Add(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) m_value = (m_value ^ bytes[i]) * 0x100000001b3ull;
    }
    // Hashes the bit pattern, not the numeric value, so the smallest rounding difference changes
    // the digest and 0.0 differs from -0.0.
    void Add(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Add(&bits, sizeof bits);
    }
    void Add(const ZUN::GVector3& v)
    {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    uint64_t Value() const { return m_value; }

private:
    uint64_t m_value = 0xcbf29ce484222325ull;
};

} // namespace

void FieldRace::FillSettings(CAbsRaceSettings& settings, int drivers, const char* car)
{
    CVehicleCfg* human = settings.AddParticipant();
    // With computer drivers the player's car is theirs to drive too.
    human->Flags = CVehicleCfg::kFlagHuman | (drivers ? CVehicleCfg::kFlagSpecial : 0);
    human->Vehicle = ZUN::CObjectId(car);
    human->RealismSettings.bAutoTransmission = true;
    // Starts at 1 because the player is already the first participant. Drivers 1, 2 and 3 get
    // AI_Driver_1 to AI_Driver_3, and driver 4 gets AI_Driver_1 again: (4 - 1) % 3 + 1 = 1.
    for (int i = 1; i <= drivers; ++i) {
        CVehicleCfg* ai = settings.AddParticipant();
        ai->Vehicle = ZUN::CObjectId(car);
        // The installation's table has three drivers: a full field shares them.
        ai->Pilot = ZUN::CObjectId(("AI_Driver_" + std::to_string((i - 1) % 3 + 1)).c_str());
        ai->RealismSettings.bAutoTransmission = true;
    }
    settings.NumVehicles = 1 + drivers;
    // The player asks for the trajectory help: the race draws its drive path.
    settings.TrajectoryHelp = true;
    settings.NumLaps = 1;
    settings.GameMode = ZUN::CObjectId("SingleStage");
}

uint64_t FieldRace::StateHash(const CRace& race)
{
    Fnv1a hash;
    const CXR_BaseVehicleManager* vehicles = race.GetVehicleManager();
    const int count = vehicles ? vehicles->GetVehicleCount() : 0;
    hash.Add(&count, sizeof count);
    for (int i = 0; i < count; ++i) {
        const CXR_BaseVehicle* vehicle = vehicles->GetVehicle(i);
        const CXR_PhysicsComponent* car = vehicle ? vehicle->GetPhysicsComponent() : nullptr;
        // A slot without physics still adds a marker, so an empty slot changes the digest instead
        // of vanishing from it.
        if (!car) {
            hash.Add(-1.0f);
            continue;
        }
        const CIReference& body = car->m_oReference;
        hash.Add(body.m_vPos);
        hash.Add(body.m_vSpeed);
        hash.Add(body.m_vOmega);
        hash.Add(body.m_qOrientation.x);
        hash.Add(body.m_qOrientation.y);
        hash.Add(body.m_qOrientation.z);
        hash.Add(body.m_qOrientation.w);
        hash.Add(car->GetEngine().GetRpm());
        hash.Add(car->m_fSpeed);
    }
    return hash.Value();
}

// The clamp keeps every index below m_iCars inside m_afTimes, which the loops and OnNotify rely
// on.
FieldRace::FieldRace(CRace& race, int cars, bool print)
    : m_race(race), m_iCars(std::clamp(cars, 0, kMaxRaceVehicles)), m_bPrint(print)
{
    std::fill(std::begin(m_afTimes), std::end(m_afTimes), -1.0f);
    m_race.AddObserver(this);
    // The race hears each car's physics (its finish line crossed, its respawns), as it
    // hears the player's bound car.
    for (int i = 0; i < m_iCars; ++i)
        if (CXR_PhysicsComponent* car = Car(i)) car->AddObserver(&m_race);
}

FieldRace::~FieldRace()
{
    // The cars are looked up again through the race, so the race must outlive this object.
    for (int i = 0; i < m_iCars; ++i)
        if (CXR_PhysicsComponent* car = Car(i)) car->RemoveObserver(&m_race);
    m_race.RemoveObserver(this);
}

CXR_PhysicsComponent* FieldRace::Car(int index) const
{
    const CXR_BaseVehicleManager* vehicles = m_race.GetVehicleManager();
    CXR_BaseVehicle* vehicle = vehicles ? vehicles->GetVehicle(index) : nullptr;
    return vehicle ? vehicle->GetPhysicsComponent() : nullptr;
}

bool FieldRace::AllFinished() const
{
    // Any time from 0 up counts as finished. With no cars this is true at once, and
    // RunToLastFinish returns 0 steps.
    return std::all_of(m_afTimes, m_afTimes + m_iCars, [](float t) { return t >= 0.0f; });
}

int FieldRace::RunToLastFinish(InstalledRace& installed, float giveUpAfter, const std::function<void()>& afterStep)
{
    int steps = 0;
    // The installed race must be the one observed here, or its finishes never reach the table. The
    // time is tested before a step, so the last step may end past the limit.
    while (installed.Time() < giveUpAfter && !AllFinished()) {
        installed.Step();
        ++steps;
        if (afterStep) afterStep();
    }
    return steps;
}

void FieldRace::OnNotify(IObject*, int32_t event, uintptr_t data)
{
    // The event is checked first because data is read as a VData pointer only for a finish.
    if (event != RaceEvent_VehicleFinished) return;
    const VData* v = reinterpret_cast<const VData*>(data);
    if (!v || v->index < 0 || v->index >= m_iCars || !v->results) return;
    m_afTimes[v->index] = v->results->fRaceTime;
    if (m_bPrint) std::printf("%d finished, race time %.2f s\n", int(v->index), double(m_afTimes[v->index]));
}
