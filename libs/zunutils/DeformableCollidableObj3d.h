// The program's record of one track object the cars can bend, or of one instance of an
// instancing LOD model: which engine object it stands for, the level of detail whose meshes
// give its collision shape and the world manager holding it. Its transform and morph state
// join it with the track's collisions.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Frustum.h"
#include "platform/render/InstanceBuffer.h"
#include "platform/render/Material.h"
#include "platform/render/Object3d.h"
#include "platform/render/RenderObject.h"

class CDeformableCollidableObj3dManager;

// An instance buffer locked for one synchronisation, with its entries.
struct LockedBuffer {
    ZUN::CInstanceBuffer* buffer = nullptr;
    ZUN::CInstanceBuffer* shadow = nullptr;
    ZUN::InstanceData* entries = nullptr;
};

// The level of detail the object's "CollidableObject" property names: a boolean gives 0, a
// text its first letter, upper-cased, minus 'A' ("A" 0, "b" 1 ...); no property, another
// type of value or an empty text gives -1. A first character before 'A' gives a negative
// value too (a digit, for instance).
int32_t GetCollidableObjectLod(const ZUN::CObject3d* object);

class CDeformableCollidableObj3d : public ZUN::CRenderObject {
public:
    static constexpr uint32_t kClassId = 0x1C3FBABEu;

    // What a record transfers to the engine (capability) and what changed since the last
    // transfer (pending); the same bits.
    enum : uint32_t {
        kTranslation = 0x1,
        kRotation = 0x2,
        kScale = 0x4,
        kFullTransform = 0x40,
        kMorphWeights = 0x80,
        kPersistentInstanceId = 0x100,
        kMorphParameters = 0x400,
        kUniformScaleTranslation = 0x800,
        kWholeTransform = 0x847,
        kWholeMorph = 0x480,
    };
    static constexpr int kMorphPoints = 9;
    static constexpr int kScratchPoints = 8;
    static constexpr int kJoints = 64;

    // How the object's effect bends it: a kind and the materials whose effect takes the
    // morph parameters (each once).
    class BaseMorphData {
    public:
        explicit BaseMorphData(int32_t kind) : m_kind(kind) {}
        virtual ~BaseMorphData() = default;
        int32_t m_kind;
        std::vector<ZUN::TRef<ZUN::Material>> m_materials;
    };
    // Kind 0: the box's three deformation weights.
    class MorphBBoxData : public BaseMorphData {
    public:
        MorphBBoxData() : BaseMorphData(0) {}
        ZUN::GVector4 m_weights[3] = {};
    };
    // Kind 1: nine impact points (object-space x, y, z and 1 / r squared) with one weight each,
    // points 0..8 in the first nine floats of the three weight vectors.
    class MorphUserPointData : public BaseMorphData {
    public:
        MorphUserPointData() : BaseMorphData(1) {}
        float& Weight(int point) { return (&m_weights[0].x)[point]; }
        ZUN::GVector4 m_points[kMorphPoints] = {};
        ZUN::GVector4 m_weights[3] = {};

    protected:
        explicit MorphUserPointData(int32_t kind) : BaseMorphData(kind) {}
    };
    // Kind 2: as kind 1 with a scratch amount for points 0..7.
    class MorphUserPointScratchData : public MorphUserPointData {
    public:
        MorphUserPointScratchData() : MorphUserPointData(2) {}
        float& Scratch(int point) { return (&m_scratch[0].x)[point]; }
        ZUN::GVector4 m_scratch[2] = {};
    };
    // Kind 3: 64 joints placed through a slot table, and a noise multiplier.
    class MorphJointNoiseData : public BaseMorphData {
    public:
        MorphJointNoiseData();
        ZUN::GVector4 m_joints[kJoints] = {};
        int32_t m_slots[kJoints];
        float m_fNoise = 0.03f;
    };

    // The morph kind an effect's parameters ask for (the highest present), or -1.
    static int32_t MorphKindOfEffect(const ZUN::CEffect* effect);

    CDeformableCollidableObj3d() = default;
    // The engine object (counted), or null.
    explicit CDeformableCollidableObj3d(ZUN::CObject3d* object) : m_object(object) {}
    // Leaves the object's controller (when it names this record).
    ~CDeformableCollidableObj3d() override;
    // A record over the object for the level of detail; null without an object.
    static CDeformableCollidableObj3d* CreateFromObject(ZUN::CObject3d* object, int32_t lod);
    // Makes this record stand for instance `index` of an instancing model whose instance
    // data the two buffers hold; false (nothing changed) when the buffer has no such instance.
    bool CreateFromInstance(ZUN::CObject3d* model, ZUN::CInstanceBuffer* buffer, ZUN::CInstanceBuffer* second,
                            int32_t index);
    // Takes the instance's transform (and persistent id) from its data.
    void ApplyInstanceData(uint32_t flags, const ZUN::InstanceData& data, int32_t index);
    // Copies this record into another one standing for a further instance of the same model
    // (the target keeps its own scale).
    void CloneTo(CDeformableCollidableObj3d& target) const;

    // The instance buffer a synchronisation writes this record into; null for a plain
    // record or one with nothing for the buffers pending.
    ZUN::CInstanceBuffer* GetInstanceBufferToUpdate() const;
    // Writes the pending changes into the engine (the object, its materials or the locked
    // instance entries); true when the record must stay queued for the other buffer.
    bool Synchronize(CDeformableCollidableObj3dManager* owner, const std::vector<LockedBuffer>& locked);
    // Queues an instanced record again for the next synchronisation.
    void Requeue(CDeformableCollidableObj3dManager* owner);
    bool IsInstanced() const { return m_bInstanced; }
    // Whether the record is on its owner's list of changed records (kept by the owner, so
    // that queuing stays one test however many records change).
    bool IsQueuedAsChanged() const { return m_bQueuedAsChanged; }
    void SetQueuedAsChanged(bool queued) { m_bQueuedAsChanged = queued; }
    // The same for the owner's list of instanced records to prepare for drawing.
    bool IsQueuedForInstances() const { return m_bQueuedForInstances; }
    void SetQueuedForInstances(bool queued) { m_bQueuedForInstances = queued; }
    int32_t GetInstanceIndex() const { return m_instanceIndex; }
    int32_t GetInstanceId() const { return m_instanceId; }
    const ZUN::GVector3& GetStoredScale() const { return m_scale; }
    // The scale the track data gives the object (its instance's, for an instance).
    void SetStoredScale(const ZUN::GVector3& scale) { m_scale = scale; }

    uint32_t GetClassId() const override { return kClassId; }
    // Copies nothing.
    int Copy(const ZUN::Object&) override { return 1; }

    ZUN::CObject3d* GetObject() const { return m_object.Get(); }
    void SetObject(ZUN::CObject3d* object) { m_object = ZUN::TRef<ZUN::CObject3d>(object); }
    int32_t GetLod() const { return m_lod; }
    void SetOwner(CDeformableCollidableObj3dManager* owner) { m_pOwner = owner; }
    CDeformableCollidableObj3dManager* GetOwner() const { return m_pOwner; }
    // The transform: stored and marked changed.
    void SetMatrix(const ZUN::GMatrix& m);
    const ZUN::GMatrix& GetMatrix() const { return m_matrix; }
    // The engine object's world matrix.
    ZUN::GMatrix GetObjectMatrix() const;
    // Kinds 0, 1, 2: the three deformation-weight vectors (kind 2 clears its scratch amounts).
    void SetMorphWeights(const ZUN::GVector4& w1, const ZUN::GVector4& w2, const ZUN::GVector4& w3);
    // False, with nothing written, for another kind or none.
    bool GetMorphWeights(ZUN::GVector4 out[3]) const;
    // An impact at a world point (kinds 1 and 2): a point within the radius takes the new
    // amount plus its weight; without one the farthest point is replaced.
    void AddMorphPoint(const ZUN::GVector3& worldPoint, float radius, float amount);
    // Pending |= mask & capability; queues the record on its owner's changed records.
    void Invalidate(uint32_t mask);
    uint32_t GetCapability() const { return m_capability; }
    void SetCapability(uint32_t capability) { m_capability = capability; }
    uint32_t GetPending() const { return m_pending; }
    void ClearPending() { m_pending = 0; }
    BaseMorphData* GetMorphData() const { return m_morph.get(); }
    int32_t GetMorphKind() const { return m_morph ? m_morph->m_kind : -1; }
    // Finds the morph kind from the effects of the object's meshes and collects their materials.
    void SetupMorphState();

    // Kind 3: joint i of the array goes to the slot the slot table gives for it (at most 64).
    void SetJoints(const ZUN::GVector4* joints, size_t count);
    // Kind 3: the slot table (at most 64 entries are taken).
    void SetJointOrder(const int32_t* slots, size_t count);
    // The collision box in object space; false before one is known.
    bool GetBoundingBox(ZUN::GBox* box) const
    {
        if (m_bHasBox && box) *box = m_box;
        return m_bHasBox;
    }

    // The collision box given by the track data (the scene's own box for the object).
    void SetBoundingBox(const ZUN::GBox& box)
    {
        m_box = box;
        m_bHasBox = true;
    }
    // The id the track's physics properties are keyed by: the engine object's id (0 without one).
    uint64_t GetObjectIdHash() const;
    // The scene section whose bounds hold the object (-1: none) and the track-spline sample
    // the track data placed it nearest to (-1: none).
    int32_t GetSectionIndex() const { return m_sectionIndex; }
    void SetSectionIndex(int32_t index) { m_sectionIndex = index; }
    int32_t GetSplineHint() const { return m_splineHint; }
    void SetSplineHint(int32_t sample) { m_splineHint = sample; }

    // Back to the unbent shape.
    void ResetDeformation() { ++m_resets; }
    uint32_t GetResetCount() const { return m_resets; }

private:
    // The morph points or joints into every material of the morph data.
    void WriteMorphParameters() const;
    // The box axes of kind 0 into the materials, once.
    void WriteBoxAxes() const;
    // The collision box: the meshes of the collision level, or of the whole object, or a
    // "COLLISIONSHAPE" child's mesh.
    void ComputeBoundingBox();

    ZUN::TRef<ZUN::CObject3d> m_object;
    int32_t m_lod = -1;
    CDeformableCollidableObj3dManager* m_pOwner = nullptr;
    uint32_t m_resets = 0;
    ZUN::GMatrix m_matrix = ZUN::GMatrix::IDENTITY;
    uint32_t m_capability = 0;
    uint32_t m_pending = 0;
    std::unique_ptr<BaseMorphData> m_morph;
    // The instance side: where the instance sits in the buffers, its persistent id, the
    // model's two buffers and those still to receive the pending change.
    bool m_bInstanced = false;
    int32_t m_instanceIndex = -1;
    int32_t m_instanceId = -1;
    ZUN::CInstanceBuffer* m_pBuffers[2] = {nullptr, nullptr};
    ZUN::CInstanceBuffer* m_pToUpdate[2] = {nullptr, nullptr};
    ZUN::GVector3 m_scale = {1.0f, 1.0f, 1.0f};
    ZUN::GBox m_box;
    bool m_bHasBox = false;
    bool m_bQueuedAsChanged = false;
    bool m_bQueuedForInstances = false;
    int32_t m_sectionIndex = -1;
    int32_t m_splineHint = -1;
};
