// The travel of one wheel along its suspension axis: the spring and damper force on the
// chassis, the integration of the compression, the travel limits, how far the ground pushes
// the wheel in, and the wheel's frame taken from the chassis frame. Cars hang every wheel on
// a vertical suspension; a bike has a raked fork in front and a swing arm behind.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "libs/physics/Damper.h"
#include "platform/engine/Math.h"

class CReference;
namespace NET {
class BitStream;
}

namespace Physics {

class Wheel;

// Units: metres, seconds, newtons, radians. The compression grows as the wheel moves towards
// the chassis; a positive compression speed compresses.
class Suspension {
public:
    // The "suspension" record of a wheel in the vehicle physics files.
    struct Properties {
        Properties() = default;
        // Copies clone the damper record (in place when the destination's is of the same law).
        Properties(const Properties& other);
        Properties& operator=(const Properties& other);
        ~Properties();

        // Holds a clone of the record; null deletes the held one.
        void SetDamperProperties(const Damper::Properties* properties);

        float m_springStiffness = 50000.0f; // N/m
        float m_maxCompression = -0.1f;     // the data files override it
        float m_extraCompression = 0.0f;    // also raises the mount by as much
        float m_maxSpeed = 10.0f;           // limit of the compression speed, m/s
        float m_restCompression = -0.05f;   // negative: derived from the load and the preload
        bool m_oscillatorIntegration = false; // exact spring-damper integration; no data key
        Damper::Properties* m_damperProperties = nullptr; // owned
        ZUN_METADATA_DECLARE(Properties);
    };

    // The saved state.
    struct Backupable {
        float m_compression;
        float m_compressionSpeed;
        float m_efficiency;       // spring, 1 when intact
        float m_damperEfficiency; // 1 when intact
        ZUN_METADATA_DECLARE(Backupable);
    };

    // Where the race mounts the suspension and its wheel.
    struct Geometry {
        float wheelRadius = -1.0f;
        float wheelWidth = 0.1f;
        ZUN::GVector3 handleToChassisOffset;
        ZUN::GVector3 suspensionToHandleOffset;
        ZUN::GVector3 spokeToSuspensionOffset;
        float maxCompression = 0.0f;
        float spokeToSuspensionArm = 0.0f;
        float rake = 0.0f;
    };

    Suspension();
    virtual ~Suspension();
    Suspension(const Suspension&) = delete;
    Suspension& operator=(const Suspension&) = delete;

    virtual uint64_t GetClassId() const;
    virtual void OnRestCompressionChanged() {}
    // Hub position in chassis coordinates (hub), rolling direction and suspension axis in
    // world coordinates, for the chassis frame.
    virtual void ComputeGeometry(const CReference& frame, ZUN::GVector3& direction, ZUN::GVector3& axis,
                                 ZUN::GVector3& hub) = 0;

    // Set-up, in this order: SetProperties, the offsets, ApplyGeometry, SetRestCompression
    // when the record derives it, ComputeNeutralWheelPosition.
    void SetWheel(Wheel* wheel) { m_wheel = wheel; }
    Wheel* GetWheel() const { return m_wheel; }
    // False, changing nothing, for a record without damper properties.
    bool SetProperties(const Properties& properties, float restLoad);
    const Properties& GetProperties() const { return m_properties; }
    void SetRestCompression(float x);
    void SetPreloadCompression(float x);
    float GetRestCompression() const { return m_restCompression; }
    float GetPreloadCompression() const { return m_preloadCompression; }
    void SetRake(float angle);
    void SetGeometry(const Geometry& g) { m_geometry = g; }
    const Geometry& GetGeometry() const { return m_geometry; }
    void CopyGeometryFrom(const Suspension& other) { m_geometry = other.m_geometry; }
    void ApplyGeometry();
    void SetHandleToCMOffset(const ZUN::GVector3& v);
    void SetHandleToChassisOffset(const ZUN::GVector3& v) { m_handleToChassisOffset = v; }
    void SetSpokeToCMOffset(const ZUN::GVector3& v) { m_spokeToCMOffset = v; }
    void SetSpokeToSuspensionOffset(const ZUN::GVector3& v) { m_spokeToSuspensionOffset = v; }
    void SetSpokeToSuspensionArm(float x) { m_spokeToSuspensionArm = x; }
    void ComputeNeutralWheelPosition();

    // The step.
    void ClearLoad() { m_load = 0.0f; }
    void AddLoad(float f) { m_load += f; }
    void ComputeForce();
    void Integrate(float dt);
    void UpdateGroundContact();
    void ApplyLimits();
    void UpdateWheelFrame(const CReference& frame);

    // State and damage.
    void Reset();
    void ResetCompression();
    void RestoreEfficiency();
    void SetSpringDamage(float x);
    void SetDamperDamage(float x);
    void SetCompression(float x) { m_backupable.m_compression = x; }
    void SetCompressionSpeed(float x);
    float GetCompression() const { return m_backupable.m_compression; }
    float GetCompressionSpeed() const { return m_backupable.m_compressionSpeed; }
    float GetLoad() const { return m_load; }
    const ZUN::GVector3& GetForce() const { return m_force; }
    float GetDamperForce() const { return m_damperForce; }
    const Backupable& GetBackupable() const { return m_backupable; }
    Damper* GetDamper() const { return m_damper; }

    // The compact form quantises to 16 bits; the full form is raw floats. A short record or
    // a value that is no finite number leaves the suspension as it was.
    void WriteState(NET::BitStream& stream) const { WriteStateTo(stream, false); }
    void WriteCompactState(NET::BitStream& stream) const { WriteStateTo(stream, true); }
    bool ReadState(NET::BitStream& stream) { return ReadStateFrom(stream, false); }
    bool ReadCompactState(NET::BitStream& stream) { return ReadStateFrom(stream, true); }

    uint64_t GetClassIdValue() const { return GetClassId(); }

    Properties m_properties;
    Backupable m_backupable{0.0f, 0.0f, 1.0f, 1.0f};
    Wheel* m_wheel = nullptr;
    Damper* m_damper = nullptr;
    Geometry m_geometry;
    ZUN::GVector3 m_wheelNeutralPosition;
    ZUN::GVector3 m_direction{0.0f, 1.0f, 0.0f};
    ZUN::GVector3 m_worldDirection{0.0f, 1.0f, 0.0f};
    float m_restLoad = 0.0f;
    float m_restCompression = 0.0f;
    float m_preloadCompression = 0.0f;
    float m_toGroundCompression = 0.0f;
    float m_rake = 0.0f;
    float m_minCompression = 0.0f;
    float m_maxCompression = 0.0f;
    ZUN::GVector3 m_handleToCMOffset;
    ZUN::GVector3 m_handleToChassisOffset;
    ZUN::GVector3 m_suspensionToHandleOffset;
    ZUN::GVector3 m_spokeToCMOffset;
    ZUN::GVector3 m_spokeToHandleOffset;
    ZUN::GVector3 m_spokeToSuspensionOffset;
    ZUN::GVector3 m_spokeToWheelOffset;
    ZUN::GVector3 m_hubPosition;
    float m_spokeToSuspensionArm = 0.0f;
    ZUN::GMatrix m_steerMatrix = ZUN::GMatrix::IDENTITY;
    float m_damperForce = 0.0f;
    float m_load = 0.0f;
    ZUN::GVector3 m_force;
    ZUN_METADATA_DECLARE(Suspension);

protected:
    // Fills the rotation rows of the steering matrix for the steer angle's cosine and sine.
    void FillSteerMatrix(float c, float n);

private:
    void WriteStateTo(NET::BitStream& stream, bool compact) const;
    bool ReadStateFrom(NET::BitStream& stream, bool compact);
};

// Every wheel of a four-wheeled vehicle.
class CarVerticalSuspension : public Suspension {
public:
    uint64_t GetClassId() const override;
    void ComputeGeometry(const CReference& frame, ZUN::GVector3& direction, ZUN::GVector3& axis,
                         ZUN::GVector3& hub) override;
    ZUN_METADATA_DECLARE(CarVerticalSuspension);
};

// The steered, raked telescopic fork of a bike's front wheel.
class BikeFork : public Suspension {
public:
    BikeFork();
    uint64_t GetClassId() const override;
    void OnRestCompressionChanged() override;
    void ComputeGeometry(const CReference& frame, ZUN::GVector3& direction, ZUN::GVector3& axis,
                         ZUN::GVector3& hub) override;
    ZUN_METADATA_DECLARE(BikeFork);
};

// The pivoting arm of a bike's rear wheel; it never steers.
class BikeSwingArm : public Suspension {
public:
    BikeSwingArm();
    uint64_t GetClassId() const override;
    void OnRestCompressionChanged() override;
    void ComputeGeometry(const CReference& frame, ZUN::GVector3& direction, ZUN::GVector3& axis,
                         ZUN::GVector3& hub) override;

    float m_neutralArmAngle = 0.0f; // at rest compression
    ZUN_METADATA_DECLARE(BikeSwingArm);
};

} // namespace Physics
