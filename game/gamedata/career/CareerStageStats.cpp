// The hidden objectives' statistics of a career stage, measured in their stretch.
#include "game/gamedata/career/CareerStageStats.h"

#include <algorithm>
#include <type_traits>

#include "game/gamedata/stats/GameStatsRecords.h"
#include "libs/db/SpecialIds.h"
#include "libs/db/career/CareerHiddenObjective.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/Vehicle.h"
#include "platform/engine/Hash.h"

namespace GameData {

namespace {

constexpr float kMetresPerSecondToKmh = 3.6f;
// The lowest speed before anything was measured: above any car's.
constexpr float kNoLowestSpeed = 100000.0f;
// The key under which OnRaceNotice looks up the stage's statistics in the registry.
constexpr uint64_t kStageStatsContainerKey = ZUN::Hash64("StatsContainer");
// Room reserved up front, both for the list of objectives and for each objective's own list of
// statistics.
constexpr size_t kTrackedCapacity = 16;

// Shared by all instances. While it is null, Update measures nothing.
CareerStageStats::PlayerReader g_playerReader = nullptr;

float SpeedKmh(const Physics::Vehicle& vehicle) { return float(vehicle.m_fSpeed * kMetresPerSecondToKmh); }

// Keys ordered by the high word of the 64-bit hash, then the low word.
bool KeyBefore(const ZUN::CObjectId& a, const ZUN::CObjectId& b) { return a.Get64() < b.Get64(); }

} // namespace

// The values statistics start from: none measured yet, and above any speed.
struct StartUnmeasured {
    // Below zero, so that even a measured 0 counts as a rise and can be told from a statistic
    // never measured.
    static constexpr float kValue = -1.0f;
};
struct StartAboveAnySpeed {
    static constexpr float kValue = kNoLowestSpeed;
};

// A statistic with the value it starts from.
template <class Start>
class StartingStat : public CareerStageStats::ObjectiveStat {
public:
    StartingStat() { m_fValue = Start::kValue; }
    // The base class notifies its listeners first, so during that call the value is still the old
    // one; only afterwards does it go back to the start.
    void Reset() override
    {
        ObjectiveStat::Reset();
        m_fValue = Start::kValue;
    }

protected:
    // Keeps the highest value seen since the last reset.
    void Raise(float v)
    {
        if (v > m_fValue) m_fValue = v;
    }
};

// A statistic a tracker measures in its stretch and on leaving it; `Take` reads the tracker
// after each of its steps.
template <class Tracker>
class TrackedStat : public StartingStat<StartUnmeasured> {
protected:
    // Both cases run the same step and differ only in the flag that tells the tracker the car has
    // just left the stretch.
    void MeasureInRange(float dt, const Physics::Vehicle& v, bool fallingOff) override { Measure(dt, v, false, fallingOff); }
    void MeasureOnLeaving(float dt, const Physics::Vehicle& v, bool fallingOff) override { Measure(dt, v, true, fallingOff); }
    virtual void Take() = 0;
    Tracker m_oTracker;

private:
    void Measure(float dt, const Physics::Vehicle& v, bool leaving, bool fallingOff)
    {
        // Only the jump tracker's Update takes the falling-off flag. The choice is made at compile
        // time, since the other trackers have no overload with that argument used here.
        if constexpr (std::is_same_v<Tracker, JumpTracker>)
            m_oTracker.Update(dt, v, leaving, fallingOff);
        else
            m_oTracker.Update(dt, v, leaving);
        Take();
    }
};

// Turns accumulation on in its tracker and reads the time only in a step where the tracker reports
// an end, so an unfinished drift does not show in the value. Raise then keeps the greatest
// reading.
class CareerStageStats::DriftTimeStat final : public TrackedStat<SkidTracker> {
public:
    static constexpr ZUN::TypeDescriptor kType{"CareerStageStats::DriftTimeStat", &ObjectiveStat::kType};
    DriftTimeStat() { m_oTracker.m_bAccumulate = true; }
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

protected:
    void Take() override { if (m_oTracker.m_bEnded) Raise(m_oTracker.m_fTime); }
};

// Leaves the tracker's accumulation flag untouched, unlike the time statistic, and keeps the
// greatest length read at an end.
class CareerStageStats::DriftLengthStat final : public TrackedStat<SkidTracker> {
public:
    static constexpr ZUN::TypeDescriptor kType{"CareerStageStats::DriftLengthStat", &ObjectiveStat::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

protected:
    void Take() override { if (m_oTracker.m_bEnded) Raise(m_oTracker.m_fLength); }
};

// Reads an accumulating tracker, so the latest reading is taken as it is instead of being compared
// with the earlier one.
class CareerStageStats::HandBrakeTimeStat final : public TrackedStat<HandBrakeTracker> {
public:
    static constexpr ZUN::TypeDescriptor kType{"CareerStageStats::HandBrakeTimeStat", &ObjectiveStat::kType};
    HandBrakeTimeStat() { m_oTracker.m_bAccumulate = true; }
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

protected:
    // The accumulated time replaces the value.
    void Take() override { if (m_oTracker.m_bEnded) m_fValue = m_oTracker.m_fTime; }
};

// Works as the drift length does, but on the handbrake tracker: of several uses in the stretch,
// the longest counts.
class CareerStageStats::HandBrakeLengthStat final : public TrackedStat<HandBrakeTracker> {
public:
    static constexpr ZUN::TypeDescriptor kType{"CareerStageStats::HandBrakeLengthStat", &ObjectiveStat::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

protected:
    void Take() override { if (m_oTracker.m_bEnded) Raise(m_oTracker.m_fLength); }
};

// Read only when the tracker reports a landing, so a jump still in the air adds nothing yet. The
// highest of the landed jumps stays.
class CareerStageStats::JumpHeightStat final : public TrackedStat<JumpTracker> {
public:
    static constexpr ZUN::TypeDescriptor kType{"CareerStageStats::JumpHeightStat", &ObjectiveStat::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

protected:
    void Take() override { if (m_oTracker.m_bLanded) Raise(m_oTracker.m_fHighest); }
};

// Follows the same landing rule as the height, so both take their reading in the same step of a
// jump.
class CareerStageStats::JumpLengthStat final : public TrackedStat<JumpTracker> {
public:
    static constexpr ZUN::TypeDescriptor kType{"CareerStageStats::JumpLengthStat", &ObjectiveStat::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

protected:
    void Take() override { if (m_oTracker.m_bLanded) Raise(m_oTracker.m_fLength); }
};

// Compares the current speed at each step in the stretch and once more at the step that leaves it.
// At 50 m/s the reading is 180 km/h.
class CareerStageStats::MaximumSpeedStat final : public StartingStat<StartUnmeasured> {
public:
    static constexpr ZUN::TypeDescriptor kType{"CareerStageStats::MaximumSpeedStat", &ObjectiveStat::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

protected:
    void MeasureInRange(float, const Physics::Vehicle& v, bool) override { Raise(SpeedKmh(v)); }
    void MeasureOnLeaving(float, const Physics::Vehicle& v, bool) override { Raise(SpeedKmh(v)); }
};

// Starts far above any real speed, so the first reading always replaces it. A stretch never
// entered leaves the value at 100000, which must not be taken for a measured speed.
class CareerStageStats::MinimumSpeedStat final : public StartingStat<StartAboveAnySpeed> {
public:
    static constexpr ZUN::TypeDescriptor kType{"CareerStageStats::MinimumSpeedStat", &ObjectiveStat::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

protected:
    void MeasureInRange(float, const Physics::Vehicle& v, bool) override { Lower(SpeedKmh(v)); }
    void MeasureOnLeaving(float, const Physics::Vehicle& v, bool) override { Lower(SpeedKmh(v)); }
    void Lower(float v)
    {
        if (v < m_fValue) m_fValue = v;
    }
};

// Listeners are told that the stretch was left even if the car was not in it, so they must accept
// a leave without an enter.
void CareerStageStats::ObjectiveStat::Reset()
{
    m_bInRange = false;
    m_Listeners.NotifyAll(&ICareerStatEventSubscriber::OnStatLeft, this);
}

// A negative bound is open on its side, and both bounds belong to the stretch. With a start of 200
// and an end of 500, a `d` falling from 600 to 100 enters at 500 and leaves below 200.
void CareerStageStats::ObjectiveStat::Update(float dt, const Physics::Vehicle& vehicle, float d, bool fallingOff)
{
    const bool inside = (m_fRangeStart < 0.0f || d >= m_fRangeStart) && (m_fRangeEnd < 0.0f || d <= m_fRangeEnd);
    if (inside) {
        // The flag is still unset here, so entering is announced once per visit and before the
        // first measurement.
        if (!m_bInRange) m_Listeners.NotifyAll(&ICareerStatEventSubscriber::OnStatEntered, this);
        m_bInRange = true;
        MeasureInRange(dt, vehicle, fallingOff);
        return;
    }
    // Outside the stretch only the first step after leaving goes on; it gives trackers one last
    // update to close what was running. Listeners hear of the leave before that update, so the
    // value they can read then lacks it.
    if (!m_bInRange) return;
    m_bInRange = false;
    m_Listeners.NotifyAll(&ICareerStatEventSubscriber::OnStatLeft, this);
    MeasureOnLeaving(dt, vehicle, fallingOff);
}

void CareerStageStats::SetPlayerReader(PlayerReader reader) { g_playerReader = reader; }

CareerStageStats::CareerStageStats() : m_StatSubscription(this) { m_aTracked.Reserve(kTrackedCapacity); }

// The tracked objectives hold plain owning pointers, which only Clear frees.
CareerStageStats::~CareerStageStats() { Clear(); }

// Tracks an objective once, and only if its context is the stage and every key it sets matches. A
// key it does not set is ignored: one with just a rally key fits any stage of that rally.
void CareerStageStats::AddHiddenObjective(const DB::CareerHiddenObjective& o, const ZUN::CObjectId& championship,
                                          const ZUN::CObjectId& rally, const ZUN::CObjectId& stage,
                                          const ZUN::CObjectId& careerEvent, const ZUN::CObjectId& program)
{
    using H = DB::CareerHiddenObjective;
    const ZUN::CObjectId& key = o.GetId();
    // The list is kept sorted by key, so this one search finds both a duplicate and the place for
    // a new entry.
    TrackedObjective* at = std::lower_bound(m_aTracked.begin(), m_aTracked.end(), key,
                                            [](const TrackedObjective& t, const ZUN::CObjectId& k) { return KeyBefore(t.m_oKey, k); });
    if (at != m_aTracked.end() && at->m_oKey.IsEqual(key)) return;
    if (!o.m_oContext.IsEqual(DB::kStageId)) return;
    if ((o.Has(H::kStageKey) && !o.m_oStageKey.IsEqual(stage)) || (o.Has(H::kRallyKey) && !o.m_oRallyKey.IsEqual(rally)) ||
        (o.Has(H::kChampionshipKey) && !o.m_oChampionshipKey.IsEqual(championship)) ||
        (o.Has(H::kCareerEventKey) && !o.m_oCareerEventKey.IsEqual(careerEvent)) ||
        (o.Has(H::kCareerProgramKey) && !o.m_oCareerProgramKey.IsEqual(program)))
        return;

    // List and statistics live on the heap, so inserting another objective moves only pointers and
    // the subscription to a statistic's listeners stays valid.
    auto* stats = MemNew<ZUN::CGrowableArray<ObjectiveStat*>>();
    stats->Reserve(kTrackedCapacity);
    // Makes a statistic only for a condition the objective sets. An objective with none of these
    // is still tracked, with an empty list.
    auto add = [&](H::Condition c, ObjectiveStat* (*make)()) {
        if (o.Has(c)) stats->PushBack(make());
    };
    add(H::kDriftLength, [] { return static_cast<ObjectiveStat*>(MemNew<DriftLengthStat>()); });
    add(H::kDriftTimeSeconds, [] { return static_cast<ObjectiveStat*>(MemNew<DriftTimeStat>()); });
    add(H::kHandBrakeLength, [] { return static_cast<ObjectiveStat*>(MemNew<HandBrakeLengthStat>()); });
    add(H::kHandBrakeTimeSeconds, [] { return static_cast<ObjectiveStat*>(MemNew<HandBrakeTimeStat>()); });
    add(H::kJumpHeight, [] { return static_cast<ObjectiveStat*>(MemNew<JumpHeightStat>()); });
    add(H::kJumpLength, [] { return static_cast<ObjectiveStat*>(MemNew<JumpLengthStat>()); });
    add(H::kMaximumSpeed, [] { return static_cast<ObjectiveStat*>(MemNew<MaximumSpeedStat>()); });
    add(H::kMinimumSpeed, [] { return static_cast<ObjectiveStat*>(MemNew<MinimumSpeedStat>()); });
    // All statistics of an objective get the same stretch and so enter and leave together, which
    // is why listening to the first is enough.
    for (ObjectiveStat* stat : *stats) {
        if (o.Has(H::kSpecificSplineStartPosition)) stat->m_fRangeStart = float(o.m_iSpecificSplineStartPosition);
        if (o.Has(H::kSpecificSplineEndPosition)) stat->m_fRangeEnd = float(o.m_iSpecificSplineEndPosition);
    }
    // Only the objective added last reports its stretch.
    if (!stats->Empty()) m_StatSubscription.SetPublisher(&(*stats)[0]->m_Listeners);
    // Nothing has changed the list since the search, so the position found there still keeps it
    // sorted.
    m_aTracked.InsertAt(size_t(at - m_aTracked.begin()), TrackedObjective{key, stats});
}

// An objective holds at most one statistic of each type, so the first match is the only one. Null
// means an untracked objective or a condition it does not set.
CareerStageStats::ObjectiveStat* CareerStageStats::FindStat(const ZUN::CObjectId& objective,
                                                            const ZUN::TypeDescriptor& type) const
{
    for (const TrackedObjective& t : m_aTracked) {
        if (!t.m_oKey.IsEqual(objective)) continue;
        for (ObjectiveStat* stat : *t.m_pStats)
            if (stat->GetTypeDescriptor()->GetId().IsEqual(type.GetId())) return stat;
        return nullptr;
    }
    return nullptr;
}

bool CareerStageStats::FindStatValue(const ZUN::CObjectId& objective, CareerStatKind kind, float& value) const
{
    // Indexed by the kind's number, so this order has to follow the enumeration's: 0 reads the
    // drift time, 7 the minimum speed. Change both together.
    static const ZUN::TypeDescriptor* const kTypes[] = {
        &DriftTimeStat::kType,     &DriftLengthStat::kType, &HandBrakeTimeStat::kType, &HandBrakeLengthStat::kType,
        &JumpHeightStat::kType,    &JumpLengthStat::kType,  &MaximumSpeedStat::kType,  &MinimumSpeedStat::kType};
    const size_t k = size_t(kind);
    // A negative kind turns into a huge unsigned number and is refused here as well. On any
    // failure `value` stays untouched.
    if (k >= std::size(kTypes)) return false;
    const ObjectiveStat* stat = FindStat(objective, *kTypes[k]);
    if (!stat) return false;
    value = stat->GetValue();
    return true;
}

// The subscription must be detached first, because its publisher lies inside one of the statistics
// freed below.
void CareerStageStats::Clear()
{
    m_StatSubscription.Detach();
    for (TrackedObjective& t : m_aTracked) {
        for (ObjectiveStat* stat : *t.m_pStats) MemDeleteObject(stat);
        MemDeleteObject(t.m_pStats);
    }
    m_aTracked.Clear();
}

void CareerStageStats::Step(float dt, const Physics::Vehicle& vehicle, float distanceToEnd, bool fallingOff)
{
    for (TrackedObjective& t : m_aTracked)
        for (ObjectiveStat* stat : *t.m_pStats) stat->Update(dt, vehicle, distanceToEnd, fallingOff);
}

void CareerStageStats::Update(float frameTime, CXR_BaseVehicle* player, CAbsRace*)
{
    // Without a player's car there is nothing to measure.
    if (!player || !g_playerReader) return;
    // Filled in by the reader along with the vehicle. If it returns null, the step is skipped and
    // every statistic keeps its state.
    float distanceToEnd = 0.0f;
    bool fallingOff = false;
    if (const Physics::Vehicle* vehicle = g_playerReader(player, distanceToEnd, fallingOff))
        Step(frameTime, *vehicle, distanceToEnd, fallingOff);
}

// Each statistic's Reset also sends a leave notice, which reaches the hidden objective listeners
// through OnStatLeft.
void CareerStageStats::OnStatsReset()
{
    m_uGreenSectors = 0;
    m_bRewindUsed = false;
    for (TrackedObjective& t : m_aTracked)
        for (ObjectiveStat* stat : *t.m_pStats) stat->Reset();
}

// Ignores its arguments and copies from the registry. The cast relies on the key standing for a
// StatsContainer; when none is registered, the previous values remain.
void CareerStageStats::OnRaceNotice(int32_t, int32_t, int32_t, CAbsRace*)
{
    const auto* stats =
        static_cast<const GameStats::StatsContainer*>(dblib::GetGameStatsRegistry()->Find(kStageStatsContainerKey));
    if (!stats) return;
    m_uGreenSectors = uint32_t(stats->Race.GreenSectors);
    m_bRewindUsed = stats->Race.UsedRewind != 0;
}

// Matches by address, as a statistic does not know its objective. The result points into the
// tracked list and holds only until that list changes.
const CareerStageStats::TrackedObjective* CareerStageStats::FindOwner(const ICareerObjectiveStat* stat) const
{
    for (const TrackedObjective& t : m_aTracked)
        for (const ObjectiveStat* s : *t.m_pStats)
            if (s == stat) return &t;
    return nullptr;
}

// Turns a statistic's notice into one for its objective, passing on the key; a statistic no longer
// tracked is dropped silently.
void CareerStageStats::OnStatEntered(ICareerObjectiveStat* stat)
{
    if (const TrackedObjective* t = FindOwner(stat))
        m_HiddenObjectiveListeners.NotifyAll(&ICareerHiddenObjectiveSubscriber::OnHiddenObjectiveEntered, t->m_oKey);
}

void CareerStageStats::OnStatLeft(ICareerObjectiveStat* stat)
{
    if (const TrackedObjective* t = FindOwner(stat))
        m_HiddenObjectiveListeners.NotifyAll(&ICareerHiddenObjectiveSubscriber::OnHiddenObjectiveLeft, t->m_oKey);
}

} // namespace GameData
