/*
 * Update drives the replay: GetStateAt picks or blends a state for the race tick, and ApplyState
 * runs it through the two dampers, poses the phantom and writes the distances until the results
 * are marked finished. MergeStates fills the same array that GetStateAt consumes from the front,
 * so both rely on ticks that rise strictly from one entry to the next. Setup binds the phantom and
 * the results, which the slot uses but never frees.
 */
#include "libs/gamelib/NetPhantomSlot.h"

#include <algorithm>
#include <cmath>

#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/phantom/PhantomObject.h"
#include "libs/collisionlib/CurveFollower.h"

namespace {

// ApplyState divides by the step to get a speed, so a shorter step, zero above all, leaves the
// distance damper alone.
constexpr float kShortestStep = 1.0000000116860974e-7f;
// Share of the remaining turn taken per call, whatever the step length: towards a fixed target 78
// % is left after one call, about 61 % after two.
constexpr float kRotationFollow = 0.22f;

} // namespace

float SplineDistanceFrom(float reference, const CXR_CurveFollower& follower)
{
    const float d = follower.GetDistanceToEnd();
    if (reference == 0.0f) return d;
    if (d > reference) return d - reference;
    const float length = follower.GetSpline() ? follower.GetSpline()->GetLength() : 0.0f;
    // On a spline of length 1000 with reference 200, a follower at 150 gives 150 - (200 - 1000) =
    // 950; one exactly on the reference gives the full 1000.
    return d - (reference - length);
}

NetPhantomSlot::NetPhantomSlot() { m_positionDamper.SetCoefficients(0.75f, 1.0f, 0.0f); }

int NetPhantomSlot::FindSegment(uint32_t tick) const
{
    // With ticks 10, 20 and 30 held, tick 5 gives 0, tick 20 gives 1 and tick 30 gives 2.
    for (int i = 0; i + 1 < m_iCount; ++i)
        if (tick < m_aStates[i + 1].tick) return i;
    return m_iCount > 0 ? m_iCount - 1 : 0;
}

void NetPhantomSlot::DropOldest()
{
    // Needs a held state, as the count is lowered unchecked; GetStateAt calls it with two or more.
    for (int i = 1; i < m_iCount; ++i) m_aStates[i - 1] = m_aStates[i];
    --m_iCount;
}

bool NetPhantomSlot::GetStateAt(uint32_t tick, NetPhantomState& out)
{
    if (m_iCount == 0) return false;
    int i = FindSegment(tick);
    // One state goes per call. The index moves down with the array, so it still names the same
    // state.
    if (i > 0 && m_iCount >= 2) {
        DropOldest();
        --i;
    }
    if (i < m_iCount - 1) {
        const NetPhantomState& a = m_aStates[i];
        const NetPhantomState& b = m_aStates[i + 1];
        // Differences modulo 2^32 read as signed: a tick before the first state lies before it,
        // not four billion steps after.
        const float span = float(int32_t(b.tick - a.tick));
        float u = span > 0.0f ? float(int32_t(tick - a.tick)) / span : 1.0f;
        // Between ticks 100 and 110, tick 105 gives 0.5, while tick 95 gives -0.5 and is held at
        // 0.
        u = std::clamp(u, 0.0f, 1.0f);
        out = a;
        out.Blend(u, a, b);
        out.distance = a.distance + (b.distance - a.distance) * u;
        out.tick = tick;
        return true;
    }
    NetPhantomState& held = m_aStates[i];
    held.tick = tick;
    out = held;
    // ApplyState writes this field from the distance damper, so a held state feeds the damper its
    // own last output rather than a frozen received distance.
    if (m_pResults) out.distance = m_pResults->fRealDistanceFromEnd;
    return true;
}

void NetPhantomSlot::MergeStates(const NetPhantomState* states, int n, uint32_t tick)
{
    if (n <= 0) return;
    n = std::min(n, kMaxStates);
    if (m_iCount > 0 && FindSegment(tick) < m_iCount - 1) {
        if (states[n - 1].tick <= tick) return;
        // Takes back newest states that the batch covers, but none the current blend needs.
        // Holding 10, 20, 30, 40 at tick 15, a batch 30, 40, 50 removes 40 and 30 and then follows
        // 20.
        while (m_iCount >= 2 && states[0].tick <= m_aStates[m_iCount - 1].tick && tick <= m_aStates[m_iCount - 2].tick)
            --m_iCount;
        while (m_iCount + n > kMaxStates) --m_iCount;
        for (int k = 0; k < n; ++k) {
            if (m_iCount >= kMaxStates) break;
            if (m_iCount == 0 || states[k].tick > m_aStates[m_iCount - 1].tick) m_aStates[m_iCount++] = states[k];
        }
        return;
    }
    // A peer's ticks that do not rise are dropped: the replay needs them in order.
    m_iCount = 0;
    for (int k = 0; k < n; ++k)
        if (m_iCount == 0 || states[k].tick > m_aStates[m_iCount - 1].tick) m_aStates[m_iCount++] = states[k];
}

void NetPhantomSlot::ApplyState(const NetPhantomState& state, float dt)
{
    const ZUN::GVector3 position = m_positionDamper.StepEstimated(dt, state.position);
    if (dt >= kShortestStep) {
        // The speed needs the previous target, so SetLastTarget must come after it: from 500 to
        // 499 in 0.02 s is -50.
        const float speed = (state.distance - m_distanceDamper.GetLastTarget()) / dt;
        m_distanceDamper.Step(dt, state.distance, speed);
        m_distanceDamper.SetLastTarget(state.distance, speed);
    }
    if (!m_pPhantom) return;
    ZUN::GQuaternion rotation;
    D3DXQuaternionSlerp(&rotation, &m_pPhantom->GetRotation(), &state.rotation, kRotationFollow);
    m_pPhantom->SetPose(position, rotation);
    m_pPhantom->Update();
    if (m_pResults && !m_pResults->bFinish) {
        m_pResults->fDistanceFromEnd = SplineDistanceFrom(m_pPhantom->GetReference(), m_pPhantom->GetFollower());
        m_pResults->fRealDistanceFromEnd = m_distanceDamper.GetPosition();
    }
}

void NetPhantomSlot::Update(uint32_t tick, float dt)
{
    if (!m_pPhantom) return;
    if (m_pResults && m_pResults->bFinish) {
        m_fFinishedTime += dt;
        if (m_fFinishedTime > kFinishedHold) return;
    } else {
        m_fFinishedTime = 0.0f;
    }
    NetPhantomState state;
    if (GetStateAt(tick, state)) ApplyState(state, dt);
    TickHideTimer(dt);
}

void NetPhantomSlot::TickHideTimer(float dt)
{
    if (m_iHideTimerMs <= 0) return;
    // Whole milliseconds are taken off: 0.0166 s counts as 16, and 10 left becomes -6, raised to 0
    // below.
    const int64_t left = int64_t(m_iHideTimerMs) - int64_t(dt * 1000.0f);
    m_iHideTimerMs = int32_t(std::max<int64_t>(left, 0));
    if (m_iHideTimerMs == 0 && m_pPhantom) m_pPhantom->SetVisible(true);
}

ZUN::GVector3 NetPhantomSlot::GetPosition() const
{
    return m_pPhantom ? m_pPhantom->GetPosition() : ZUN::GVector3{0.0f, 0.0f, 0.0f};
}

void NetPhantomSlot::Setup(const NetParticipantKey& key, PhantomObject* phantom, CAbsVehicleResults* results,
                           float distance, int fill)
{
    m_key = key;
    m_pPhantom = phantom;
    m_pResults = results;
    m_iHideTimerMs = 0;
    m_fFinishedTime = 0.0f;
    m_iCount = std::clamp(fill, 0, kMaxStates);
    for (int i = 0; i < m_iCount; ++i) {
        m_aStates[i].Reset();
        // Placeholder ticks keep the array rising; with ten of them, a batch merged at race tick 9
        // or later replaces them all.
        m_aStates[i].tick = uint32_t(i);
        m_aStates[i].distance = distance;
    }
    m_positionDamper.Reset({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    m_distanceDamper.Reset(distance);
}

void NetPhantomSlot::ResetToPose(const ZUN::GVector3& position, const ZUN::GQuaternion& rotation, float distance)
{
    if (m_pPhantom) m_pPhantom->SetPose(position, rotation);
    for (int i = 0; i < m_iCount; ++i) {
        NetPhantomState& s = m_aStates[i];
        s.position = position;
        s.rotation = rotation;
        s.velocity = {0.0f, 0.0f, 0.0f};
        s.distance = distance;
        s.tick = uint32_t(i);
    }
    m_positionDamper.Reset(position, {0.0f, 0.0f, 0.0f});
    m_distanceDamper.Reset(distance);
}

void NetPhantomSlot::Hide()
{
    m_iHideTimerMs = kHideMs;
    if (m_pPhantom) m_pPhantom->SetVisible(false);
}
