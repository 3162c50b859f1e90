// A car's body dents on a coarse skeleton of points joined by links: collisions push the
// points near the contact inward, each within its own limit, the links relax, and the
// displacements become per-bone offsets for the deformation graphics and a damage level
// for the damage model. The dents travel in replays and to peers as changed points.
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/components/DamageSkeleton.h"
#include "game/components/DeformableSkeletonState.h"
#include "game/race/animators/DeformableSkeletonFile.h"
#include "libs/collisionlib/VehicleObservers.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Publisher.h"
#include "libs/physics/VehicleElement.h"
#include "platform/engine/Hash.h"
#include "platform/engine/Math.h"

namespace NET {
class BitStream;
}

namespace PhysicsAnimators {

class DeformableSkeleton;

// Reached as DeformableSkeleton::Properties.
struct DeformableSkeletonProperties : Physics::VehicleElement::Properties {
    static constexpr uint64_t kClassId = ZUN::Hash64("DeformableSkeleton::Properties");

    uint64_t GetClassId() const override { return kClassId; }
    // Null when the vehicle's catalogue entry names no skeleton file, or the file is
    // refused (the reason is in GetLastRefusal).
    Physics::VehicleElement* CreateElement(Physics::Vehicle& vehicle) const override;
    Physics::VehicleElement::Properties* Clone() const override;

    // Why the last skeleton the calling thread asked for was not made, or what its data
    // lacked ("" when nothing).
    static const std::string& GetLastRefusal();

    float ImpulseToRadiusFactor = 0.00005f; // dent radius per unit of collision impulse
    float MinRadius = 0.15f;                // smaller dents are ignored
    float MaxRadius = 0.4f;
    float SphereOffset = 0.002f;            // the contact is moved this far outward first
    float HighFreqFactor = 100.0f;          // a point's weight per squared metre of displacement
    float StrainMultiplier = 1.0f;          // scales every point's own displacement limit
    // Damage per squared metre of displacement; the data must give it. Not given (NaN) it
    // counts as 0: the skeleton then never damages the car.
    float DamageFactor = std::numeric_limits<float>::quiet_NaN();
    ZUN_METADATA_DECLARE(DeformableSkeletonProperties);
};

class DeformableSkeleton : public Physics::VehicleElement,
                           public Physics::VehicleCollisionsObserver,
                           public DamageSkeleton,
                           public DeformationSource {
public:
    using Properties = DeformableSkeletonProperties;
    static constexpr uint32_t kMaxPoints = DeformableSkeletonFile::kMaxPoints;
    // A point counts as changed once it lies 2.5 cm from where it was (a squared distance).
    static constexpr float kChangedThreshold = 0.000625f;
    // Bodies tilted further than 30 degrees do not dent: the horizontal contact line would
    // cut the body the wrong way.
    static constexpr float kMaxTiltSine = 0.5f;
    static constexpr int kRelaxPasses = 4;

    // One output per point for the graphics: the offset from rest and its weight.
    struct DeformationRecord {
        float dx = 0.0f, dy = 0.0f, dz = 0.0f, weight = 0.0f;
    };

    // Reads the file; the two offsets are taken from the points' second and third
    // coordinates (the file's points are measured from the model's origin, the body frame
    // from the centre of mass). IsLoaded tells whether it was taken.
    DeformableSkeleton(const char* fileName, float offsetY, float offsetZ);
    DeformableSkeleton(const DeformableSkeletonFile& file, float offsetY, float offsetZ);
    ~DeformableSkeleton() override;

    bool IsLoaded() const { return m_bLoaded; }
    const std::string& GetLoadError() const { return m_loadError; }

    uint64_t GetClassId() const override;
    void Init(Physics::Vehicle& vehicle, const Physics::VehicleElement::Properties& properties) override;

    // DamageSkeleton
    uint64_t GetId() const override { return m_oProperties.ID.Get64(); }
    float GetDamageLevel() const override { return DamageLevel; }
    void ResetPoints() override;

    // Dents the body at the contact (VehicleCollisionsObserver).
    void OnCollision(const Physics::CollisionReport& report) override;

    // Current = rest + offset for the first points; the rest keep their shape.
    void ApplyOffsets(const ZUN::GVector3* offsets, size_t count);

    // The changed points: a count byte, then per changed index (ascending) the index byte
    // and the 12 bytes of its position.
    void WriteChangedPoints(NET::BitStream& stream) const;
    // Reads that layout whole (every index below the point count, every position finite)
    // before any of it is taken; a refused record changes nothing and says why. Taken
    // points wait in the pending list until ApplyPendingPoints, at once unless deferred.
    bool ReadChangedPoints(NET::BitStream& stream, bool defer, std::string* error = nullptr);
    void ApplyPendingPoints();
    // The shape between two recorded ones: t = 0 gives a's, 1 gives b's. Both streams are
    // read whole first; a refused one changes nothing.
    bool BlendChangedPoints(NET::BitStream& a, NET::BitStream& b, float t, std::string* error = nullptr);

    // "DeformableSkeletonOffsets.txt" under the save root: one line per point with its
    // offset to 4 decimals. Loading takes every line before any point changes; a missing
    // file, too few lines or a value that is not a finite number changes nothing.
    static constexpr const char* kOffsetsFileName = "DeformableSkeletonOffsets.txt";
    bool SaveOffsets(std::string* error = nullptr) const override;
    bool LoadOffsets(std::string* error = nullptr) override;

    // What the deformation graphics read.
    size_t GetPointCount() const { return m_restPoints.size(); }
    const ZUN::CGrowableArray<ZUN::GVector3>& GetPoints() const { return Points; }
    const std::vector<ZUN::GVector3>& GetRestPoints() const { return m_restPoints; }
    const std::vector<DeformationRecord>& GetDeformationRecords() const { return m_records; }
    bool IsDeformationChanged() const { return m_state.changed != 0; }
    void ClearDeformationChanged() { m_state.changed = 0; }
    // The body's deformation graphics read the bones' rest positions, their offsets and
    // weights, and the changed mark, which they clear once they took them.
    DeformableSkeletonState* GetDeformableSkeletonState() override { return &m_state; }
    // From the centre-of-mass frame the points are kept in to the car's model.
    ZUN::GVector3 GetSkeletonOffset() const override { return m_modelOffset; }
    const std::vector<uint8_t>& GetChangedIndices() const { return m_changed; }
    const Properties& GetProperties() const { return m_oProperties; }
    size_t GetUsedLinkCount() const { return m_linkRecords.size(); }

    ZUN::CGrowableArray<ZUN::GVector3> Points;
    float DamageLevel = 0.0f;
    ZUN_METADATA_DECLARE(DeformableSkeleton);

private:
    struct LinkRecord {
        uint8_t a = 0, b = 0;
        float restLength = 0.0f;
        float shareA = 0.0f, shareB = 0.0f; // of the stretch each end takes: the partner's mass share
    };
    struct PendingPoint {
        uint8_t index = 0;
        ZUN::GVector3 position;
    };
    struct StreamRecord {
        uint32_t count = 0;
        PendingPoint entries[256];
    };

    void Build(const DeformableSkeletonFile& file, float offsetY, float offsetZ);
    void Recompute();
    void LimitDisplacement(size_t point);
    void InsertChanged(uint8_t index);
    bool ReadStream(NET::BitStream& stream, StreamRecord& out, std::string* error) const;

    std::vector<ZUN::GVector3> m_restPoints;
    std::vector<DeformableSkeletonFile::Link> m_links;
    std::vector<LinkRecord> m_linkRecords; // links with a length and a mass to share
    std::vector<ZUN::GVector3> m_previousPoints;
    std::vector<float> m_masses;
    std::vector<float> m_maxDisplacements;
    std::vector<DeformationRecord> m_records;
    std::vector<uint8_t> m_changed;        // sorted, distinct
    std::vector<PendingPoint> m_pending;   // sorted by index
    Properties m_oProperties;
    bool m_bLoaded = false;
    DeformableSkeletonState m_state; // the records for the graphics; changed from the start
    ZUN::GVector3 m_modelOffset;
    std::string m_loadError;
    SubscriberHelper<Physics::VehicleCollisionsObserver> m_collisions{this};
};

} // namespace PhysicsAnimators
