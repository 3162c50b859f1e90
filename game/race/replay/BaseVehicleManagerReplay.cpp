/*
 * Stores the state of a race's vehicles as a replay frame and puts a frame, or a mix of two, back
 * into the race. One flag chooses between two layouts: a pose for each vehicle slot plus the
 * accumulated time, or the race status, the manager's parts and each vehicle's own data. Bind must
 * come first, since writing, reading and blending all work on the manager it stores. Input is
 * tried before it counts: poses are checked in local arrays, while whole frames are read into the
 * real cars, which are put back from a backup before the final pass.
 */
#include "game/race/replay/BaseVehicleManagerReplay.h"

#include <cmath>

#include "libs/collisionlib/ReferenceFrame.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/Suspension.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(Replay::BaseVehicleManagerReplay, "Replay::BaseVehicleManagerReplay")
{
    c.Parent<Replay::RawDataReplay>().StructId(ZUN::Hash64("BaseVehicleManagerReplay"));
    // The position layout carries no mark of its kind, so a frame must be read with the same flag
    // it was written with.
    c.Member("PositionOnly", &Replay::BaseVehicleManagerReplay::m_bPositionOnly);
}

namespace Replay {

namespace {

// An orientation read from a frame must be a rotation: a unit quaternion within this.
constexpr float kUnitTolerance = 1e-3f;
// The most wheels a vehicle's blend carries.
constexpr int kBlendedWheels = 4;

struct Pose {
    ZUN::GVector3 position;
    ZUN::GQuaternion orientation;
};

// Takes seven floats in the order Write puts them, with no check of its own; callers pass the
// result to IsPose before using it.
Pose ReadPose(NET::BitStream& stream)
{
    Pose p;
    p.position.x = stream.ReadFloat();
    p.position.y = stream.ReadFloat();
    p.position.z = stream.ReadFloat();
    p.orientation.x = stream.ReadFloat();
    p.orientation.y = stream.ReadFloat();
    p.orientation.z = stream.ReadFloat();
    p.orientation.w = stream.ReadFloat();
    return p;
}

// The finite test is needed for the position, which the length test never sees. An all-zero
// orientation is refused too, as its length is 0.
bool IsPose(const Pose& p)
{
    const float values[] = {p.position.x, p.position.y, p.position.z, p.orientation.x, p.orientation.y,
                            p.orientation.z, p.orientation.w};
    for (float v : values)
        if (!std::isfinite(v)) return false;
    // This is the squared length, so the tolerance allows about half as much on the length itself:
    // a lone w of 1.0004 gives 1.0008 and passes, 1.001 gives 1.002 and fails.
    const float length = p.orientation.x * p.orientation.x + p.orientation.y * p.orientation.y +
                         p.orientation.z * p.orientation.z + p.orientation.w * p.orientation.w;
    return std::fabs(length - 1.0f) <= kUnitTolerance;
}

// Gives null both for an empty slot and for a vehicle without a physics component, so callers need
// one test.
Physics::Vehicle* PhysicsOf(const CXR_BaseVehicleManager& manager, int index)
{
    CXR_BaseVehicle* v = manager.GetVehicle(index);
    return v ? v->GetPhysicsComponent() : nullptr;
}

float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

// Puts the chassis at the pose: its rotation and the state derived from it follow. The
// world takes the chassis body there at its next step.
void ApplyPose(Physics::Vehicle& car, const ZUN::GVector3& position, const ZUN::GQuaternion& orientation)
{
    car.m_oReference.m_vPos = position;
    car.m_oReference.m_qOrientation = orientation;
    D3DXMatrixRotationQuaternion(&car.m_oReference.m_mRotation, &orientation);
    car.m_oReference.UpdateMatrix();
    car.UpdateDerivedState();
}

void BlendPose(Physics::Vehicle& car, const Pose& a, const Pose& b, float t)
{
    const ZUN::GVector3 position{Lerp(a.position.x, b.position.x, t), Lerp(a.position.y, b.position.y, t),
                                 Lerp(a.position.z, b.position.z, t)};
    ZUN::GQuaternion orientation;
    // Slerp keeps the result a unit quaternion between two unit ones; mixing the components one by
    // one would shorten it.
    D3DXQuaternionSlerp(&orientation, &a.orientation, &b.orientation, t);
    ApplyPose(car, position, orientation);
}

} // namespace

uint64_t BaseVehicleManagerReplay::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("BaseVehicleManagerReplay");
    return s_id;
}

void BaseVehicleManagerReplay::Bind(CAbsRace* race)
{
    // A null race unbinds: Write then adds nothing, Read returns false and Blend does nothing.
    m_pManager = race ? race->GetVehicleManager() : nullptr;
}

void BaseVehicleManagerReplay::Write(NET::BitStream& stream)
{
    if (!m_pManager) return;
    const int n = m_pManager->GetVehicleCount();
    if (m_bPositionOnly) {
        for (int i = 0; i < n; ++i) {
            const Physics::Vehicle* car = PhysicsOf(*m_pManager, i);
            // A slot without a physics car still writes a pose, zero and identity. That keeps the
            // later slots at their places in the frame, and the identity passes the reader's unit
            // check.
            const ZUN::GVector3 position = car ? car->m_oReference.m_vPos : ZUN::GVector3::ZERO;
            const ZUN::GQuaternion orientation = car ? car->m_oReference.m_qOrientation : ZUN::GQuaternion::IDENTITY;
            stream.WriteFloat(position.x);
            stream.WriteFloat(position.y);
            stream.WriteFloat(position.z);
            stream.WriteFloat(orientation.x);
            stream.WriteFloat(orientation.y);
            stream.WriteFloat(orientation.z);
            stream.WriteFloat(orientation.w);
        }
        stream.WriteFloat(m_pManager->GetAccumulatedTime());
        return;
    }
    // ReadWhole and BlendWhole depend on this order: status, parts, then vehicles by index. Empty
    // slots write nothing here, so the same slots must be filled when the frame is read.
    m_pManager->WriteReplayStatus(stream);
    m_pManager->WriteReplayParts(stream);
    for (int i = 0; i < n; ++i)
        if (const CXR_BaseVehicle* v = m_pManager->GetVehicle(i)) v->WriteReplay(stream);
}

bool BaseVehicleManagerReplay::ReadPositions(NET::BitStream& stream)
{
    Pose poses[kMaxRaceVehicles];
    // The frame holds no vehicle count; the current race's count decides how many poses are read
    // before the time.
    const int n = m_pManager->GetVehicleCount();
    if (n > kMaxRaceVehicles) return false;
    for (int i = 0; i < n; ++i) {
        poses[i] = ReadPose(stream);
        if (!IsPose(poses[i])) return false;
    }
    const float accumulated = stream.ReadFloat();
    // One check after the last read covers all reads before it. No car has been touched yet, so a
    // short or bad frame leaves the race as it was.
    if (stream.ReadFailed() || !std::isfinite(accumulated)) return false;
    for (int i = 0; i < n; ++i)
        if (Physics::Vehicle* car = PhysicsOf(*m_pManager, i)) ApplyPose(*car, poses[i].position, poses[i].orientation);
    m_pManager->SetAccumulatedTime(accumulated);
    return true;
}

bool BaseVehicleManagerReplay::ReadPartsAndVehicles(NET::BitStream& stream)
{
    return m_pManager->ReadReplayParts(stream) && m_oBackup.ReadAll(*m_pManager, stream);
}

bool BaseVehicleManagerReplay::ReadWhole(NET::BitStream& stream)
{
    CXR_StatusData status;
    if (!m_pManager->ParseReplayStatus(stream, status)) return false;
    const uint32_t partsStart = stream.GetCursor();
    // Every car's part is tried first and the cars put back: the race's status goes in
    // before the cars, as the frame was taken, and only once the whole frame is known good.
    if (!ReadPartsAndVehicles(stream)) return false;
    m_oBackup.PutBack(*m_pManager);
    if (!m_pManager->ApplyReplayStatus(status)) return false;
    // Back to the first byte after the status, so the second pass reads the same parts and cars as
    // the trial.
    stream.SetCursor(partsStart);
    return ReadPartsAndVehicles(stream);
}

bool BaseVehicleManagerReplay::Read(NET::BitStream& stream, bool catchUp)
{
    if (!m_pManager) return false;
    return m_bPositionOnly ? ReadPositions(stream) : ReadWhole(stream);
}

void BaseVehicleManagerReplay::BlendPositions(NET::BitStream& a, NET::BitStream& b, float t)
{
    Pose from[kMaxRaceVehicles], to[kMaxRaceVehicles];
    const int n = m_pManager->GetVehicleCount();
    if (n > kMaxRaceVehicles) return;
    for (int i = 0; i < n; ++i) {
        // Both streams advance one pose per slot, and every pose of both is checked before the
        // first car moves.
        from[i] = ReadPose(a);
        to[i] = ReadPose(b);
        if (!IsPose(from[i]) || !IsPose(to[i])) return;
    }
    const float timeA = a.ReadFloat(), timeB = b.ReadFloat();
    if (a.ReadFailed() || b.ReadFailed() || !std::isfinite(timeA) || !std::isfinite(timeB)) return;
    for (int i = 0; i < n; ++i)
        if (Physics::Vehicle* car = PhysicsOf(*m_pManager, i)) BlendPose(*car, from[i], to[i], t);
    m_pManager->SetAccumulatedTime(Lerp(timeA, timeB, t));
}

void BaseVehicleManagerReplay::BlendWhole(NET::BitStream& a, NET::BitStream& b, float t)
{
    // Both statuses are read and every car's two parts tried (the cars put back after)
    // before the race takes anything, so a blend that either frame refuses changes nothing.
    // State b's status only lends its time: state a's is the one the race is left in.
    CXR_StatusData statusA, statusB;
    // State b is read before state a, here and for each car below, so whatever is not mixed is
    // left as a has it.
    if (!m_pManager->ParseReplayStatus(b, statusB) || !m_pManager->ReadReplayParts(b)) return;
    if (!m_pManager->ParseReplayStatus(a, statusA) || !m_pManager->ReadReplayParts(a)) return;
    const uint32_t carsA = a.GetCursor(), carsB = b.GetCursor();
    // The backup must be taken before the trial loop, because ReadReplay writes straight into the
    // cars.
    if (!m_oBackup.Take(*m_pManager)) return;
    bool taken = true;
    for (int i = 0; taken && i < m_pManager->GetVehicleCount(); ++i)
        if (CXR_BaseVehicle* v = m_pManager->GetVehicle(i)) taken = v->ReadReplay(b) && v->ReadReplay(a);
    // Runs whether or not the trial succeeded, hence before the result is tested.
    m_oBackup.PutBack(*m_pManager);
    if (!taken || !m_pManager->ApplyReplayStatus(statusA)) return;
    // The parts are already in, so the second pass starts at the first car.
    a.SetCursor(carsA);
    b.SetCursor(carsB);
    const float timeA = statusA.fAccumulatedTime, timeB = statusB.fAccumulatedTime;
    for (int i = 0; i < m_pManager->GetVehicleCount(); ++i) {
        CXR_BaseVehicle* v = m_pManager->GetVehicle(i);
        if (!v) continue;
        if (!v->ReadReplay(b)) return;
        Physics::Vehicle* car = v->GetPhysicsComponent();
        Pose to;
        float steerB[kBlendedWheels] = {}, angleB[kBlendedWheels] = {}, compressionB[kBlendedWheels] = {};
        // Wheels beyond the fourth keep state a's values; a vehicle without physics has none to
        // blend.
        const int wheels = car ? std::min(car->GetWheelCount(), kBlendedWheels) : 0;
        if (car) {
            // The car now holds state b. What the blend needs is copied out, since reading state a
            // overwrites it.
            to = {car->m_oReference.m_vPos, car->m_oReference.m_qOrientation};
            for (int w = 0; w < wheels; ++w) {
                steerB[w] = car->GetWheel(w)->m_sData.fSteer;
                angleB[w] = car->GetWheel(w)->m_sData.fAngle;
                if (const Physics::Suspension* s = car->GetSuspension(w)) compressionB[w] = s->GetCompression();
            }
        }
        // The read comes first in the test so that stream a moves past this vehicle even when it
        // has no physics car.
        if (!v->ReadReplay(a) || !car) continue;
        const Pose from{car->m_oReference.m_vPos, car->m_oReference.m_qOrientation};
        for (int w = 0; w < wheels; ++w) {
            Physics::Wheel* wheel = car->GetWheel(w);
            // A steering angle that blends to exactly straight keeps what state a set.
            const float steer = Lerp(wheel->m_sData.fSteer, steerB[w], t);
            // For example, 0.1 and -0.1 at t = 0.5 give 0, and the wheel stays at 0.1.
            if (steer != 0.0f) wheel->m_sData.fSteer = steer;
            wheel->m_sData.fAngle = Lerp(wheel->m_sData.fAngle, angleB[w], t);
            if (Physics::Suspension* s = car->GetSuspension(w))
                s->SetCompression(Lerp(s->GetCompression(), compressionB[w], t));
        }
        // Comes after the wheels, so the derived state is updated with their blended values in
        // place.
        BlendPose(*car, from, to, t);
    }
    m_pManager->SetAccumulatedTime(Lerp(timeA, timeB, t));
}

void BaseVehicleManagerReplay::Blend(NET::BitStream& a, NET::BitStream& b, float t, bool forward)
{
    if (!m_pManager) return;
    if (m_bPositionOnly) BlendPositions(a, b, t);
    else BlendWhole(a, b, t);
}

} // namespace Replay
