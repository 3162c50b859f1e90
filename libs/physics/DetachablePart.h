// A body panel hanging on a vehicle's chassis body through a joint: it flaps, feels air
// drag, and can break loose and fall off. Created disabled and attached; the damage model
// enables, detaches and breaks it, the state walks save and restore it.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "libs/physics/DragProperties.h"
#include "platform/engine/Math.h"

namespace NET {
class BitStream;
}

namespace Physics {

class Constraint;
class Object;
class World;
struct DetachablePartProperties;

class DetachablePart {
public:
    // Collision settings of a part on the chassis or just come loose: it meets only the
    // static world, and is marked so.
    static constexpr int kRestrictedMask = 2;
    static constexpr int kRestrictedBehaviour = 0x40;
    // How far (m, squared) a loose part falls from the chassis before it meets everything.
    static constexpr float kSeparationDistanceSq = 9.0f;

    // The record is the catalogue's: the part caches its collision shape and surface in it.
    DetachablePart(Object* chassisBody, DetachablePartProperties& properties, World* world);
    ~DetachablePart();
    DetachablePart(const DetachablePart&) = delete;
    DetachablePart& operator=(const DetachablePart&) = delete;

    void Enable();
    void Disable();
    void Attach();
    void Detach();
    // At its mount on the chassis, moving with it.
    void Place();
    // A part that broke off counts as attached again (the damage model's repair).
    void MarkAttached();
    // Gone for good: disabled and not attached.
    void BreakOff();
    // Drag, then the separation test; once per step.
    void Update();
    // How fast the part swings on its joint against the chassis (for the sound).
    float GetSwingSpeed() const;
    ZUN::GMatrix GetBodyMatrix() const;
    void GetBodyTransform(ZUN::GVector3& o_position, ZUN::GQuaternion& o_orientation) const;
    void SetBodyTransform(const ZUN::GVector3& position, const ZUN::GQuaternion& orientation);

    // The state on a bit stream; a read checks the whole record before acting, and a short
    // record, a value that is no finite number, an orientation that is no rotation or a
    // triangle index the terrain does not have leaves the part as it was.
    void WriteState(NET::BitStream& stream) const { WriteStateTo(stream, false); }
    void WriteCompactState(NET::BitStream& stream) const { WriteStateTo(stream, true); }
    bool ReadState(NET::BitStream& stream) { return ReadStateFrom(stream, false); }
    bool ReadCompactState(NET::BitStream& stream) { return ReadStateFrom(stream, true); }

    uint64_t GetId() const;
    bool IsEnabled() const { return Enabled; }
    bool IsAttached() const { return Attached; }
    bool HasFullCollisions() const;
    Object* GetBody() const { return m_partBody; }
    Constraint* GetJoint() const { return m_joint; }
    const DetachablePartProperties& GetProperties() const { return *m_properties; }

    bool Enabled = false;
    bool Attached = true;
    bool Breakable = false;
    bool Detachable = false;
    DragProperties DragSetting;
    ZUN_METADATA_DECLARE(DetachablePart);

private:
    void SetCollisionsFull(bool full);
    void WriteStateTo(NET::BitStream& stream, bool compact) const;
    bool ReadStateFrom(NET::BitStream& stream, bool compact);
    bool IsTriangleAllowed(int32_t index) const;

    Object* m_chassisBody = nullptr;
    Object* m_partBody = nullptr;
    Constraint* m_joint = nullptr;
    const DetachablePartProperties* m_properties = nullptr;
    World* m_world = nullptr;
    bool m_detectCollision = false;
    bool m_fullCollisions = true;
};

} // namespace Physics
