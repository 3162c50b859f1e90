/*
 * Sends the owner's car as state, input and predicted path, and makes a replica follow it. For the
 * owner, WriteState takes a prediction when one is due and puts the payload behind its length. On
 * a replica ReadState only stores the entry; PreUpdate applies it to the body before the step, and
 * PostUpdate moves the drawn matrix towards the body after it. Both put the stored input back into
 * the vehicle, so the replica drives on the last input between entries.
 */
#include "libs/gamelib/SyncVehicle.h"

#include <cmath>
#include <cstring>

#include "libs/gamelib/FollowSteering.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/RaceGraphics.h"
#include "libs/gamelib/VehiclePredictor.h"

static_assert(sizeof(Physics::Vehicle::Input) == SyncVehicle::kInputBytes, "the input record is sent byte for byte");

SyncVehicle::SyncVehicle(const NetParticipantKey& key, Physics::Vehicle* vehicle, bool local, float period)
    : Synchronizable(key, local), m_pVehicle(vehicle), m_fPeriod(period > 0.0f ? period : 0.04f)
{
    m_schedule.interval = PredictionSchedule::IntervalFor(m_fPeriod);
    m_interpolator.SetStepLength(m_fPeriod);
    m_received.Resize(kMaxPayloadBits / 8);
    SeedDisplay();
}

void SyncVehicle::SeedDisplay()
{
    if (!m_pVehicle) return;
    // The body's placement as the graphics draw a car: its origin lies the rotated
    // centre-of-mass offset back from the body's position.
    m_mDisplay = m_pVehicle->m_oReference.m_mRotation;
    const ZUN::GVector3& p = m_pVehicle->m_oReference.m_vPos;
    ZUN::GVector3 offset;
    m_pVehicle->m_vCM.TransformNormal(offset, m_pVehicle->m_oReference.m_mRotation);
    m_mDisplay.m[3][0] = p.x - offset.x;
    m_mDisplay.m[3][1] = p.y - offset.y;
    m_mDisplay.m[3][2] = p.z - offset.z;
    m_mDisplay.m[3][3] = 1.0f;
}

void SyncVehiclePredictionFiller::Fill(const PredictionSchedule& schedule, const Physics::Vehicle& simulated)
{
    if (schedule.count < 0 || schedule.count >= PredictionSchedule::kCapacity) return;
    NetPhantomState s;
    s.Reset();
    s.Capture(simulated);
    s.position = simulated.m_oReference.m_vPos;
    s.tick = schedule.currentTick;
    s.distance = 0.0f;
    PackNetPhantomState(s, m_pRecords[schedule.count]);
}

void SyncVehicle::SetGraphics(RaceConstruction::RaceGraphics* graphics, CXR_BaseVehicle* vehicle)
{
    m_pGraphics = graphics;
    m_pBaseVehicle = vehicle;
    // Until an entry moves it, the car is drawn where its body stands now.
    if (!m_bInterpolator) SeedDisplay();
    StoreDisplay();
}

void SyncVehicle::StoreDisplay()
{
    if (m_pGraphics && m_pBaseVehicle) m_pGraphics->StoreVehicleMatrix(*m_pBaseVehicle, m_mDisplay);
}

// Overwrites the steering in the stored input, so later copies into the vehicle carry the re-aimed
// value until the next entry replaces it.
void SyncVehicle::ReaimSteering()
{
    if (IsLocal() || !FollowSteeringApplies(m_pVehicle, m_pFollower)) return;
    m_input.cSteer = uint8_t(ComputeFollowSteering(m_pVehicle, m_pFollower));
}

void SyncVehicle::PredictIfDue(uint32_t tick)
{
    if (m_uiLastPrediction != 0 && m_uiLastPrediction == tick) return;
    // A path completed in the step before is still fresh: it goes out again unchanged.
    const bool full = m_schedule.count >= PredictionSchedule::kCapacity;
    // A path started at step 100 is sent again at 101 and replaced at 102.
    if (full && m_uiLastPrediction != 0 && m_schedule.startTick + 1 == tick) return;
    Predict(tick);
}

// Fills the records by one of three routes: the predictor completes them; it runs out of time and
// the remainder is extrapolated from its car; or, in all other cases, the whole path is
// extrapolated from the real body.
void SyncVehicle::Predict(uint32_t tick)
{
    m_uiLastPrediction = tick;
    ++m_uiPredictions;
    if (m_pPredictor) {
        SyncVehiclePredictionFiller filler(m_aPredicted);
        const VehiclePredictor::Outcome outcome =
            m_pPredictor->Run(VehiclePredictor::kBudgetMicroseconds, tick, m_schedule, *m_pVehicle, filler);
        if (outcome == VehiclePredictor::Outcome::Complete) return;
        if (outcome == VehiclePredictor::Outcome::OutOfTime && m_pPredictor->GetCar()) {
            // The rest of the path from where the predicted car stands, at its velocity.
            ++m_uiShortened;
            const Physics::Vehicle& car = *m_pPredictor->GetCar();
            NetPhantomState from;
            from.Reset();
            from.Capture(car);
            from.position = car.m_oReference.m_vPos;
            // The remaining samples are measured from where the prediction stopped: if that was
            // step 106, samples due at 108 and 112 lie 2 and 6 steps of travel ahead.
            from.tick = m_schedule.currentTick;
            from.distance = 0.0f;
            ExtrapolateRest(from, false, m_fPeriod, m_schedule, m_aPredicted);
            for (NetPackedState& r : m_aPredicted) r.distance = 0;
            return;
        }
    }
    NetPhantomState now;
    now.Reset();
    now.Capture(*m_pVehicle);
    // The path follows the body itself, which is what a replica's body is set to.
    now.position = m_pVehicle->m_oReference.m_vPos;
    ExtrapolatePath(now, false, m_fPeriod, tick, m_schedule, m_aPredicted);
    for (NetPackedState& r : m_aPredicted) r.distance = 0; // a vehicle's samples carry no extra value
}

void SyncVehicle::WritePayload(NET::BitStream& payload, uint32_t tick)
{
    PredictIfDue(tick);
    // ApplyPayload reads these parts in the same order, so a change here needs the same change
    // there.
    payload.WriteBool(true);
    m_pVehicle->WriteCompactState(payload);
    payload.WriteBytes(&m_pVehicle->m_sInput, int32_t(kInputBytes));
    NetPhantomPacket::Write(payload, tick, m_aPredicted, m_schedule.count, true);
}

bool SyncVehicle::WriteState(NET::BitStream& stream, uint32_t tick)
{
    if (!IsLocal() || !m_pVehicle) return false;
    PredictIfDue(tick);
    if (m_schedule.count < PredictionSchedule::kCapacity) return false;
    // Built apart because its bit length goes out first and is known only once it is written; a
    // failed write leaves the message untouched.
    NET::BitStream payload;
    WritePayload(payload, tick);
    if (payload.WriteFailed()) return false;
    stream.WriteInt32(int32_t(payload.GetBitLength()));
    stream.Append(payload);
    return true;
}

bool SyncVehicle::ReadState(NET::BitStream& stream, uint32_t tick)
{
    const int32_t bits = stream.ReadInt32();
    // A length of zero or less is ruled out before the unsigned casts, and the sum is taken in 64
    // bits so that it cannot wrap. The upper bound also keeps the copy below within its 1024
    // bytes.
    if (stream.ReadFailed() || bits <= 0 || uint32_t(bits) > kMaxPayloadBits ||
        uint64_t(stream.GetCursor()) + uint32_t(bits) > stream.GetBitLength()) {
        ++m_uiRefused;
        return false;
    }
    uint8_t copy[kMaxPayloadBits / 8];
    // Taking the bits out now moves the message on to what follows this entry, while the copy
    // waits for PreUpdate.
    stream.ReadBits(copy, uint32_t(bits));
    m_received.Rewind();
    m_received.WriteBits(copy, uint32_t(bits));
    m_received.UpdateLength();
    // The last entry of the frame wins; one received at step 0 waits for nothing.
    m_uiPending = tick;
    return true;
}

bool SyncVehicle::PlaceOnPath(Physics::Vehicle& vehicle, const NetPhantomState* s, int count, uint32_t tick)
{
    if (count < 2) return false;
    for (int j = 0; j + 1 < count; ++j) {
        // The spans are half-open: a tick on a shared sample belongs to the later span, the last
        // sample's own tick is outside the path, and the divisor below is never zero. Between
        // samples at 100 and 104, tick 101 gives alpha 0.25.
        if (!(s[j].tick <= tick && tick < s[j + 1].tick)) continue;
        const float alpha = std::fmin(1.0f, std::fmax(0.0f, float(tick - s[j].tick) / float(s[j + 1].tick - s[j].tick)));
        const ZUN::GVector3 position = s[j].position + (s[j + 1].position - s[j].position) * alpha;
        const ZUN::GVector3 velocity = s[j].velocity + (s[j + 1].velocity - s[j].velocity) * alpha;
        ZUN::GQuaternion a = s[j].rotation, b = s[j + 1].rotation;
        // A quaternion and its negative are the same rotation; flipping one when the dot product
        // is negative makes the blend take the shorter way round.
        if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0.0f) b = ZUN::GQuaternion{-b.x, -b.y, -b.z, -b.w};
        ZUN::GQuaternion q;
        D3DXQuaternionSlerp(&q, &a, &b, alpha);
        vehicle.SetPose(position, q, velocity);
        return true;
    }
    return false;
}

bool SyncVehicle::ApplyPayload(NET::BitStream& payload, uint32_t tick)
{
    if (!m_pVehicle) return false;
    // The input and the path are read with the state, under the one snapshot the vehicle
    // takes: a refusal anywhere in the entry leaves the car as it was.
    Physics::Vehicle::Input input;
    uint32_t sent = 0;
    NetPhantomState samples[NetPhantomPacket::kMaxRecords];
    int count = -1;
    const bool compact = payload.ReadBool();
    const bool read = !payload.ReadFailed() && m_pVehicle->ReadStateThen(payload, compact, [&](NET::BitStream& rest) {
        rest.ReadBytes(&input, int32_t(kInputBytes));
        count = rest.ReadFailed() ? -1 : NetPhantomPacket::Read(rest, sent, samples, true);
        return count >= 0;
    });
    if (!read) {
        ++m_uiRefused;
        return false;
    }
    m_input = input;
    m_pVehicle->m_sInput = m_input;
    // For a tick outside the path the body stays where the received state put it.
    PlaceOnPath(*m_pVehicle, samples, count, tick);
    // The drawn car stays where it was when the body jumped, and slides over from there.
    if (!m_bInterpolator) {
        m_interpolator.Capture(m_pVehicle);
        m_bInterpolator = true;
    }
    // Drawn at x = 10 with the body now at 12, the offset is -2, which added to the body gives the
    // old spot.
    m_interpolator.SetOffset(m_interpolator.GetDisplayedPosition() - m_pVehicle->m_oReference.m_vPos);
    m_interpolator.Reset(true);
    ++m_uiApplied;
    return true;
}

void SyncVehicle::PreUpdate(uint32_t tick, float dt)
{
    (void)dt;
    if (IsLocal() || !m_pVehicle) return;
    ReaimSteering();
    // An entry applied below replaces this with the owner's steering as sent, which PostUpdate
    // then re-aims.
    m_pVehicle->m_sInput = m_input;
    if (m_uiPending == 0) return;
    m_received.SetCursor(0);
    ApplyPayload(m_received, tick);
    // Cleared even after a refusal, so an entry is tried once.
    m_uiPending = 0;
}

void SyncVehicle::PostUpdate(uint32_t tick, float dt)
{
    (void)tick;
    (void)dt;
    if (IsLocal() || !m_pVehicle) return;
    ReaimSteering();
    m_pVehicle->m_sInput = m_input;
    if (!m_bInterpolator) return;
    m_mDisplay = m_interpolator.Compute(m_mDisplay, m_pVehicle);
    StoreDisplay();
}
