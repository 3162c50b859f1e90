/*
 * Steps through a recording at a fixed time spacing and blends the two frames around each time
 * into one oriented sample. With a terrain follower the sample takes the ground's normal and
 * height, otherwise the ghost's own pose. A sample is stored only when it lies far enough from the
 * last one stored. The constructor repairs the configuration first, because the sampling loop ends
 * only if the time spacing moves the clock on.
 */
#include "game/phantom/PhantomSplineBuilder.h"

#include <cmath>

#include "libs/collisionlib/Terrain.h"
#include "libs/collisionlib/TerrainFollower.h"
#include "libs/genericlib/Memory.h"

namespace {

ZUN::GVector3 Row(const ZUN::GMatrix& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2]}; }

void SetRow(ZUN::GMatrix& m, int row, const ZUN::GVector3& v, float last)
{
    m.m[row][0] = v.x;
    m.m[row][1] = v.y;
    m.m[row][2] = v.z;
    m.m[row][3] = last;
}

ZUN::GVector3 Cross(const ZUN::GVector3& a, const ZUN::GVector3& b)
{
    ZUN::GVector3 out;
    D3DXVec3Cross(&out, &a, &b);
    return out;
}

// A pedal is held at x when the frame before holds it (and the one after too, or x is on
// its half) or the frame after holds it and x is on its half.
bool Held(bool a, bool b, float x) { return (a && (b || x <= 0.5f)) || (b && x >= 0.5f); }

} // namespace

PhantomSplineBuilder::PhantomSplineBuilder(const PhantomSplineConfig& source) : config(source)
{
    const PhantomSplineConfig defaults;
    // Non-finite values are replaced before the minimum is applied: NaN fails the < test and would
    // slip past it, then turn t into NaN, so that no frame is ever passed and the loop in Build
    // never ends.
    if (!std::isfinite(config.samplesTimeDistance)) config.samplesTimeDistance = defaults.samplesTimeDistance;
    if (config.samplesTimeDistance < kMinTimeDistance) config.samplesTimeDistance = kMinTimeDistance;
    if (!std::isfinite(config.minSamplesSpaceDistance))
        config.minSamplesSpaceDistance = defaults.minSamplesSpaceDistance;
    if (!std::isfinite(config.minJumpHeight)) config.minJumpHeight = defaults.minJumpHeight;
}

void PhantomSplineBuilder::Build(replay::VehicleReplay<SinglePlayerGhostState>& recording,
                                 CollisionLib::Terrain* terrain)
{
    samples.Clear();
    const uint32_t count = recording.GetCount();
    samples.Reserve(count);
    // Set before the early returns, so that even an empty trail carries its recording's version.
    version = recording.GetVersion();
    if (recording.GetRate() == 0) return;
    const float step = 1.0f / float(recording.GetRate());
    float t = 0.0f;
    recording.Rewind(true);
    if (count < 2) return;

    const SinglePlayerGhostState& first = recording.Current();
    CollisionLib::TerrainFollower* follower =
        terrain ? terrain->CreateFollowerAt(first.position.x, first.position.z) : nullptr;
    const float minDistanceSq = config.minSamplesSpaceDistance * config.minSamplesSpaceDistance;
    const uint32_t last = count - 1;

    // Moves on to the frame pair around t. At 10 frames a second step is 0.1: for t = 0.25 the
    // cursor stops on the frame timed 0.2, since 0.25 is not past 0.3, and x becomes 0.5. Stopping
    // at the last frame guarantees that the current one has a successor.
    while (recording.GetPosition() < last) {
        while (recording.GetPosition() < last && t > recording.GetTime() + step) recording.NextFrame();
        if (recording.GetPosition() >= last) break;
        const SinglePlayerGhostState& a = recording.Current();
        const float timeA = recording.GetTime();
        recording.Move(1);
        const SinglePlayerGhostState& b = recording.Current();
        // The cursor goes back to the earlier frame, because the next candidate may fall between
        // the same two frames.
        recording.Move(-1);
        const float x = (t - timeA) / step;

        PhantomSplineSample sample;
        sample.flags = uint8_t((Held(a.throttleOn, b.throttleOn, x) ? PhantomSplineSample::kThrottle : 0) |
                               (Held(a.mainBrakeOn, b.mainBrakeOn, x) ? PhantomSplineSample::kMainBrake : 0) |
                               (Held(a.secondaryBrakeOn, b.secondaryBrakeOn, x) ? PhantomSplineSample::kSecondaryBrake : 0));
        sample.extra = a.extra + (b.extra - a.extra) * x;
        SinglePlayerGhostState pose;
        pose.Blend(x, a, b);
        ZUN::GMatrix r;
        D3DXMatrixRotationQuaternion(&r, &pose.rotation);
        const ZUN::GVector3 p = pose.position;
        if (!follower) {
            for (int row = 0; row < 3; ++row) SetRow(sample.matrix, row, Row(r, row), 0.0f);
            SetRow(sample.matrix, 3, p, 1.0f);
        } else {
            follower->Update(p);
            const ZUN::GVector3 up = follower->GetSurfaceNormal();
            ZUN::GVector3 right = Cross(up, Row(r, 2));
            ZUN::GVector3 forward;
            const float length = right.Length();
            // The ghost's forward axis is almost parallel to the ground normal, so their cross
            // product gives no usable direction; the negated test catches NaN too. Forward is then
            // taken from the ghost's right axis: right (1,0,0) and up (0,1,0) give (0,0,1).
            if (!(length >= 0.001f)) {
                const ZUN::GVector3 side = Cross(Row(r, 0), up);
                D3DXVec3Normalize(&forward, &side);
                right = Cross(up, forward);
            } else {
                right = right * (1.0f / length);
                forward = Cross(right, up);
            }
            SetRow(sample.matrix, 0, right, 0.0f);
            SetRow(sample.matrix, 1, up, 0.0f);
            SetRow(sample.matrix, 2, forward, 0.0f);
            ZUN::GVector3 ground = follower->GetPosition();
            // Kept before the sample may be raised to the upper height, so the jump test below
            // measures from the lower ground. With a 0.2 limit and ground at 10.0, a ghost at 10.3
            // is in the air.
            const float groundHeight = ground.y;
            if (follower->HasUpperHeight() && follower->GetUpperHeight() > groundHeight)
                ground.y = follower->GetUpperHeight();
            SetRow(sample.matrix, 3, ground, 1.0f);
            if (p.y - groundHeight > config.minJumpHeight) sample.flags |= PhantomSplineSample::kAirborne;
        }

        const ZUN::GVector3 position = Row(sample.matrix, 3);
        if (samples.Empty()) {
            samples.PushBack(sample);
        } else {
            // Measured from the last kept sample, not the last candidate, so a slow ghost still
            // leaves a trail. With a 1 m minimum and candidates 0.6 m apart on a line, 0 is kept,
            // 0.6 dropped and 1.2 kept.
            const ZUN::GVector3 gap = position - Row(samples[samples.Count() - 1].matrix, 3);
            if (gap.x * gap.x + gap.y * gap.y + gap.z * gap.z > minDistanceSq) samples.PushBack(sample);
        }
        // Time advances whether or not the candidate was kept.
        t += config.samplesTimeDistance;
    }
    // Every return above comes before the follower is created, so this one release is enough;
    // without a terrain the pointer is null here.
    MemDeleteObject(follower);
}
