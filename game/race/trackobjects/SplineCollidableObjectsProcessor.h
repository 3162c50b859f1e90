// The pooled processors of the track: every accepted object is registered with its key
// along the track spline, and only a window of consecutive objects, as many as the pool
// holds, around the followed car has bodies. As the car drives, the window slides one object
// at a time and the body of the object that leaves moves to the object that enters.
#pragma once
#include <cstdint>

#include "game/race/trackobjects/CollidableObjectsPoolProcessor.h"

class CXR_SampledSpline;
namespace Physics {
struct ObjectProperties;
}

class SplineCollidableObjectsProcessor : public CollidableObjectsPoolProcessor {
public:
    // Small objects farther than this from their spline-hint sample are not taken.
    static constexpr float kHintReach = 30.0f;
    static constexpr float kSmallObjectDiagonal = 10.0f;
    // The followed key is that of the point this far behind the car.
    static constexpr float kFollowedKeyBehind = 4.0f;

    SplineCollidableObjectsProcessor(const CXR_SampledSpline* spline, void* splineData, uint32_t poolSize, float minDim,
                                     float maxDim, uint32_t behaviourType);

    void Initialize(Physics::World* world, CollidableObjectPropertyMap& properties) override;
    void Restart(CollidableObjectPropertyMap& properties) override;
    void ApplyRestoredObjects(CollidableObjectPropertyMap&) override {}
    void ApplyRestoredDynamics(CollidableObjectPropertyMap&) override {}
    bool CaptureDynamics(NET::BitStream&) override { return false; }
    bool RestoreDynamics(NET::BitStream&) override { return false; }
    void CaptureGraphics(NET::BitStream&) override {}
    void RestoreGraphics(NET::BitStream&) override {}
    void InterpolateGraphics(NET::BitStream&, NET::BitStream&, float, bool, bool) override {}
    void CaptureObjects(NET::BitStream&) override {}
    void RestoreObjects(NET::BitStream&) override {}

    // No spline hint, or the hint sample within reach, or a big object.
    bool AcceptsObject(const CDeformableCollidableObj3d& object) const;
    bool IsInFirstHalf(float key) const;
    float WrapKey(bool inFirstHalf, float key) const;
    // The followed car's key for a follower on the track spline.
    static float FollowedKey(const CXR_CurveFollower& follower);

    bool IsActive() const { return m_bActive; }
    uint32_t GetPoolSize() const { return m_uiPoolSize; }
    uint32_t GetWindowFirst() const { return m_uiFirst; }
    uint32_t GetWindowEnd() const { return m_uiEnd; }
    const CXR_SampledSpline* GetSpline() const { return m_pSpline; }

protected:
    // Registers an accepted object with a property entry and a built shape; true when added.
    bool AddEntry(CDeformableCollidableObj3d* object, CollidableObjectPropertyMap& properties, bool withTrack);
    // A follower on the spline at the position, from the hint sample when there is one.
    void PlaceFollower(CXR_CurveFollower& follower, const CDeformableCollidableObj3d& object,
                       const ZUN::GVector3& position) const;
    void CreatePoolSlot(CDeformableCollidableObj3d* object, const Physics::ObjectProperties& entry, size_t slot,
                        uint32_t id);
    void RebindPoolSlot(size_t slot, uint32_t id, CDeformableCollidableObj3d* object,
                        CollidableObjectPropertyMap& properties);
    void ApplyTerrainHint(const WindowEntry& entry);
    // Whether the window moves one object; when it does, the entering entry takes the
    // leaving entry's slot (or the lowest free one).
    bool ShouldSlide(uint32_t first, uint32_t end, bool forward, float key);
    bool SlideForward(CollidableObjectPropertyMap& properties, float key);
    bool SlideBackward(CollidableObjectPropertyMap& properties, float key);
    // The window follows the key, one object at a time, as far as it must.
    void SlideWindow(CollidableObjectPropertyMap& properties, float key);
    // Swaps the entry at the position with its neighbours while it is out of order.
    void ResortAt(uint32_t position);
    // Rebuilds the first window from the sorted order (race start, restart, restore).
    void RebuildWindow(CollidableObjectPropertyMap& properties);
    uint32_t Wrap(int64_t position) const;

    const CXR_SampledSpline* m_pSpline;
    void* m_pSplineData;
    uint32_t m_uiPoolSize;
    bool m_bActive = false;
    uint32_t m_uiFirst = 0;
    uint32_t m_uiEnd = 0;
    ZUN::CGrowableArray<uint8_t> m_freeSlots; // 1 = free
    bool m_abShapeKindUsed[kShapeKinds] = {};
};
