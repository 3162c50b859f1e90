// The processor of track objects a car can knock over (poles, cones, barrels, cloth poles):
// besides the pooled window it follows each object along the track while it moves, pins a
// moving object to the followed car's place in the order, and records and restores the
// objects for replays and rewind as body states ("dynamics"), graphic poses ("graphics",
// blended between two records) and whole object states ("objects").
#pragma once
#include <cstdint>

#include "game/race/trackobjects/SplineCollidableObjectsProcessor.h"

class DynamicObjectsProcessor : public SplineCollidableObjectsProcessor {
public:
    // Ids travel in 15 bits in the dynamics record.
    static constexpr uint32_t kDynamicsIdLimit = 1u << 15;
    static constexpr uint32_t kGraphicsIdLimit = 1u << 16;
    // A moving object this far or farther from the followed key keeps its own key.
    static constexpr float kPinReach = 1000.0f;

    using SplineCollidableObjectsProcessor::SplineCollidableObjectsProcessor;

    void Initialize(Physics::World* world, CollidableObjectPropertyMap& properties) override;
    void AddObject(CDeformableCollidableObj3d* object, CollidableObjectPropertyMap& properties) override;
    void Update(CollidableObjectPropertyMap& properties, const CXR_CurveFollower& follower) override;
    void Restart(CollidableObjectPropertyMap& properties) override;
    void ApplyRestoredObjects(CollidableObjectPropertyMap& properties) override;
    void ApplyRestoredDynamics(CollidableObjectPropertyMap& properties) override;
    bool CaptureDynamics(NET::BitStream& stream) override;
    // Read whole before use: a record whose ids, counts or values are out of range, or that
    // runs short, is refused (false) and nothing is kept.
    bool RestoreDynamics(NET::BitStream& stream) override;
    void CaptureGraphics(NET::BitStream& stream) override;
    void RestoreGraphics(NET::BitStream& stream) override;
    void InterpolateGraphics(NET::BitStream& a, NET::BitStream& b, float t, bool forward, bool rewindEffect) override;
    void CaptureObjects(NET::BitStream& stream) override;
    void RestoreObjects(NET::BitStream& stream) override;
    bool AcceptsDynamicObjects() const override { return true; }

    // Active, and faster than 1 m/s or turning faster than about 10 degrees a second.
    static bool IsMoving(const Physics::Object& body);
    // Whether the slot's body moved since the graphics last looked (the synchronisation's test).
    bool IsSlotMoving(const PoolSlot& slot) const;
    SortedIdSet& GraphicsRestoredSet() { return m_graphicsRestored; }
    // Entries past the 15-bit ids were left out of a dynamics record (told once).
    bool HasReportedIdOverflow() const { return m_bReportedIdOverflow; }
    // Why the last restore refused its record (empty when it was taken).
    const char* GetRefusal() const { return m_szRefusal; }

private:
    struct GraphicsRecord {
        uint32_t id = 0;
        ZUN::GVector3 position;
        ZUN::GQuaternion rotation = ZUN::GQuaternion::IDENTITY;
    };
    // Reads a graphics record whole into the staging array; false (nothing kept) when refused.
    bool ParseGraphics(NET::BitStream& stream, ZUN::CGrowableArray<GraphicsRecord>& o_records);
    void ApplyGraphics(const ZUN::CGrowableArray<GraphicsRecord>& records);
    bool Refuse(const char* why);
    // Into the simulation, awake, with the world's gravity.
    void MakeDynamic(Physics::Object& body) const;
    void RestoreEntryAtInitial(WindowEntry& entry);

    SortedIdSet m_graphicsRestored;
    ZUN::CGrowableArray<RestoredState> m_stagedStates;
    ZUN::CGrowableArray<RestoredTransform> m_stagedTransforms;
    ZUN::CGrowableArray<GraphicsRecord> m_stagedA;
    ZUN::CGrowableArray<GraphicsRecord> m_stagedB;
    ZUN::CGrowableArray<int32_t> m_previousSlots;
    ZUN::CGrowableArray<PoolSlot> m_slotTransforms;
    static constexpr uint32_t kNoRestoredFirst = 0xFFFFFFFFu;
    uint32_t m_uiRestoredFirst = kNoRestoredFirst;
    bool m_bReportedIdOverflow = false;
    const char* m_szRefusal = "";
};
