/*
 * Turns the local car's present state into five packed records along a straight line, and hands a
 * remote participant's records to its phantom slot. A write runs through WriteState, Predict,
 * ExtrapolatePath and ExtrapolateRest, which share the schedule and the record array; a read goes
 * straight from the packet to the slot. ExtrapolateRest can also finish a partly filled schedule,
 * which is why it starts at the schedule's count.
 */
#include "libs/gamelib/SyncPhantom.h"

#include <algorithm>
#include <cmath>

#include "game/gamedata/results/AbsVehicleResults.h"
#include "libs/gamelib/NetPhantomSlot.h"

int PredictionSchedule::IntervalFor(float period)
{
    // A NaN period fails the comparison too, so neither it nor infinity reaches the division and
    // the cast to int.
    if (!(period > 0.0f) || !std::isfinite(period)) return 4;
    const float steps = kWindow / period / float(kCapacity - 1);
    return std::clamp(int(steps), 1, 15);
}

void VehiclePhantomSource::CaptureState(NetPhantomState& out) const
{
    out.Reset();
    if (m_pVehicle) out.Capture(*m_pVehicle);
    if (m_pResults) out.distance = m_pResults->fRealDistanceFromEnd;
}

SyncPhantom::SyncPhantom(const NetParticipantKey& key, const IPhantomSource* source, float period)
    : Synchronizable(key, true), m_pSource(source), m_fPeriod(period > 0.0f ? period : 0.04f)
{
    m_schedule.interval = PredictionSchedule::IntervalFor(m_fPeriod);
}

SyncPhantom::SyncPhantom(const NetParticipantKey& key, NetPhantomSlot* slot) : Synchronizable(key, false), m_pSlot(slot)
{
}

void ExtrapolatePath(const NetPhantomState& now, bool wrongWay, float period, uint32_t tick,
                     PredictionSchedule& schedule, NetPackedState* out)
{
    schedule.count = 0;
    schedule.stepsLeft = 0;
    schedule.startTick = schedule.currentTick = tick;
    NetPhantomState from = now;
    from.tick = tick;
    ExtrapolateRest(from, wrongWay, period, schedule, out);
}

void ExtrapolateRest(const NetPhantomState& from, bool wrongWay, float period, PredictionSchedule& schedule,
                     NetPackedState* out)
{
    const float baseDistance = from.distance;
    for (int k = std::max(schedule.count, 0); k < PredictionSchedule::kCapacity; ++k) {
        const uint32_t due = schedule.startTick + uint32_t(k * schedule.interval);
        NetPhantomState sample = from;
        // The signed difference also copes with a tick counter that wrapped. From tick 100 at
        // interval 4 and 0.04 s, sample 3 is due at 112 and lies 0.48 s of travel ahead.
        sample.position = from.position + from.velocity * (float(int32_t(due - from.tick)) * period);
        sample.tick = due;
        const float run = (sample.position - from.position).Length();
        sample.distance = k == 0 ? baseDistance : wrongWay ? baseDistance + run : baseDistance - run;
        PackNetPhantomState(sample, out[k]);
        schedule.currentTick = sample.tick;
    }
    schedule.count = PredictionSchedule::kCapacity;
    schedule.stepsLeft = 0;
}

void SyncPhantom::Predict(uint32_t tick)
{
    NetPhantomState now;
    m_pSource->CaptureState(now);
    ExtrapolatePath(now, m_pSource->IsWrongWay(), m_fPeriod, tick, m_schedule, m_aRecords);
    m_uiLastPrediction = tick;
}

bool SyncPhantom::WriteState(NET::BitStream& stream, uint32_t tick)
{
    if (!IsLocal() || !m_pSource) return false;
    // Later writes in the same step reuse the records, so each destination gets the same path; 0
    // stands for no prediction yet.
    if (m_uiLastPrediction == 0 || m_uiLastPrediction != tick) Predict(tick);
    if (m_schedule.count < PredictionSchedule::kCapacity) return false;
    NetPhantomPacket::Write(stream, tick, m_aRecords, m_schedule.count);
    return true;
}

bool SyncPhantom::ReadState(NET::BitStream& stream, uint32_t tick)
{
    uint32_t sent = 0;
    NetPhantomState states[NetPhantomPacket::kMaxRecords];
    const int n = NetPhantomPacket::Read(stream, sent, states);
    if (n < 0) return false;
    // An empty run is accepted but merges nothing; the merge uses the local tick, not the
    // sender's.
    if (m_pSlot && n > 0) m_pSlot->MergeStates(states, n, tick);
    return true;
}
