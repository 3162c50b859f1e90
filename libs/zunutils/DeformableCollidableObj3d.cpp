/*
 * Keeps a record of an object that can move or bend, and carries its changes into the engine. A
 * record starts from a standalone object or from one entry of an instance buffer; both ways pick
 * the morph kind from the effects of the meshes and fix a capability mask. Setters change only the
 * record and call Invalidate, which marks pending bits within that mask and queues the record with
 * its owner. Synchronize later writes what is pending to the object and its materials, or to the
 * instance entry.
 */
#include "libs/zunutils/DeformableCollidableObj3d.h"

#include <algorithm>

#include "libs/zunutils/DeformableCollidableController.h"
#include "libs/zunutils/DeformableCollidableObj3dManager.h"
#include "platform/engine/Hash.h"
#include "platform/render/Effect.h"
#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/LODModel3d.h"
#include "platform/render/Mesh.h"

namespace {
constexpr uint64_t kCollidableObject = ZUN::Hash64("CollidableObject");

// Upper and lower case give the same level: 'c' and 'C' are both 2. Characters before 'A' come out
// negative, so '1' gives -16.
int32_t LodFromLetter(int32_t c)
{
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    return c - 'A';
}
} // namespace

int32_t GetCollidableObjectLod(const ZUN::CObject3d* object)
{
    const ZUN::GVariant* value = ZUN::GetObjPropertyByHash(object, kCollidableObject);
    if (!value) return -1;
    switch (value->GetType()) {
    // The flag's value is not read: a property of this type stands for level 0 by being there.
    case ZUN::GVariant::kBool:
        return 0;
    case ZUN::GVariant::kString:
        if (value->GetStringRef().empty()) return -1;
        // The unsigned cast keeps bytes above 127 from turning negative before the letter is
        // worked out.
        return LodFromLetter(static_cast<unsigned char>(value->GetStringRef()[0]));
    case ZUN::GVariant::kWString:
        if (value->GetWStringRef().empty()) return -1;
        return LodFromLetter(static_cast<int32_t>(value->GetWStringRef()[0]));
    default:
        return -1;
    }
}

CDeformableCollidableObj3d* CDeformableCollidableObj3d::CreateFromObject(ZUN::CObject3d* object, int32_t lod)
{
    if (!object) return nullptr;
    auto* record = new CDeformableCollidableObj3d(object);
    DeformableCollidableController::Attach(record, object);
    record->m_lod = lod;
    // Makes m_morph when a mesh's effect bends, so it has to run before the capability is chosen
    // from m_morph on the next line.
    record->SetupMorphState();
    // Invalidate drops bits outside this mask, so the choice made here decides which later changes
    // Synchronize will write: morph changes for a bending object, transform changes for a rigid
    // one.
    record->m_capability |= record->m_morph ? uint32_t(kWholeMorph) : uint32_t(kWholeTransform);
    record->m_matrix = object->GetLocalMatrix();
    return record;
}

uint64_t CDeformableCollidableObj3d::GetObjectIdHash() const { return GetObject() ? GetObject()->GetId() : 0; }

CDeformableCollidableObj3d::MorphJointNoiseData::MorphJointNoiseData() : BaseMorphData(3)
{
    // Until SetJointOrder says otherwise, each joint goes to the slot of its own number.
    for (int i = 0; i < kJoints; ++i) m_slots[i] = i;
}

int32_t CDeformableCollidableObj3d::MorphKindOfEffect(const ZUN::CEffect* effect)
{
    if (!effect) return -1;
    static constexpr const char* kNames[] = {"g_vMeshAxisX", "g_vMorphPoint", "g_vMeshScratchWeigth1",
                                             "g_vMorphJoints"};
    // Tried from the most special kind down. Kind 2 materials are also given g_vMorphPoint, the
    // name that marks kind 1, so testing upwards would take a scratch effect for a plain point
    // effect.
    for (int32_t kind = 3; kind >= 0; --kind)
        if (effect->HasParameter(kNames[kind])) return kind;
    return -1;
}

CDeformableCollidableObj3d::~CDeformableCollidableObj3d()
{
    // Detach leaves the controller alone if it names another record, so destroying one instance's
    // record does not cut the link of the one that holds it.
    if (GetObject()) DeformableCollidableController::Detach(this, GetObject());
}

namespace {

// Widens the box to hold the added one: x from 0 to 2 joined with -1 to 1 gives -1 to 2. The first
// box is copied whole, because joining it with an unset box would pull in meaningless corners.
void Grow(ZUN::GBox& box, bool& has, const ZUN::GBox& add)
{
    if (!has) {
        box = add;
        has = true;
        return;
    }
    box.min = ZUN::GVector3{std::min(box.min.x, add.min.x), std::min(box.min.y, add.min.y), std::min(box.min.z, add.min.z)};
    box.max = ZUN::GVector3{std::max(box.max.x, add.max.x), std::max(box.max.y, add.max.y), std::max(box.max.z, add.max.z)};
}

constexpr uint64_t kCollisionShape = ZUN::Hash64("COLLISIONSHAPE");

} // namespace

// Joins the boxes of the meshes that stand for the object's collision: those of the level named by
// its property for the two LOD model families, or its whole mesh array. The result adds to a box
// already held. An object with no usable mesh leaves m_bHasBox as it was, and WriteBoxAxes then
// writes nothing if it is still false.
void CDeformableCollidableObj3d::ComputeBoundingBox()
{
    const ZUN::CObject3d* object = GetObject();
    if (!object) return;
    const uint32_t classId = object->GetClassId();
    const int32_t lod = GetCollidableObjectLod(object);
    auto addMesh = [this](const ZUN::CMesh* mesh) {
        ZUN::GBox b;
        if (mesh && mesh->GetLocalBoundingBoxSingleInstance(&b)) Grow(m_box, m_bHasBox, b);
    };
    const bool lodModel = classId == ZUN::CLODModel3d::kClassLODModel || classId == ZUN::CLODModel3d::kClassLODModelSecond;
    if (lod >= 0 && lodModel) {
        const auto* model = static_cast<const ZUN::CLODModel3d*>(object);
        // A level past the model's last one adds no mesh; there is no fall back to another level.
        if (uint32_t(lod) < model->GetLODCount()) {
            std::vector<ZUN::CMesh*> meshes;
            model->GetLODMeshes(uint32_t(lod), meshes);
            for (const ZUN::CMesh* mesh : meshes) addMesh(mesh);
        }
    } else if (lod >= 0 && classId == ZUN::CInstancingLODModel3d::kClassInstancingLODModel) {
        const auto* model = static_cast<const ZUN::CInstancingLODModel3d*>(object);
        if (uint32_t(lod) < model->GetLODCount())
            for (uint32_t j = 0; j < model->GetNumLodMeshes(uint32_t(lod)); ++j) addMesh(model->GetMesh(uint32_t(lod), j));
    } else if (lod == -1 || classId == 0x5C16D012u || classId == 0x6D05AA34u) {
        // Reached without a level (-1), and for the two class ids above whatever their level is.
        if (const auto* meshes = object->GetMeshArray())
            for (const ZUN::TRef<ZUN::CMesh>& mesh : *meshes) addMesh(mesh.Get());
    }
    // A collision shape of its own replaces the box.
    for (size_t i = 0; i < object->GetChildCount(); ++i) {
        const ZUN::CObject3d* child = object->GetChild(i);
        const auto* meshes = child ? child->GetMeshArray() : nullptr;
        if (!meshes || child->GetId() != kCollisionShape) continue;
        ZUN::GBox b;
        // Only the child's first mesh counts. If several children carry the id, the last one with
        // a box wins.
        if (meshes->front().Get() && meshes->front()->GetLocalBoundingBoxSingleInstance(&b)) {
            m_box = b;
            m_bHasBox = true;
        }
    }
}

void CDeformableCollidableObj3d::WriteBoxAxes() const
{
    if (!m_morph || m_morph->m_kind != 0 || !m_bHasBox) return;
    const ZUN::GVector3 size{m_box.max.x - m_box.min.x, m_box.max.y - m_box.min.y, m_box.max.z - m_box.min.z};
    // A flat box has an edge of length 0; its inverse is set to 0 so that no infinity reaches the
    // shader.
    auto inverse = [](float v) { return v != 0.0f ? 1.0f / v : 0.0f; };
    // The box's x, y and z edges from its first corner.
    const ZUN::GVector4 axisX{1.0f, 0.0f, 0.0f, inverse(size.x)};
    const ZUN::GVector4 axisY{0.0f, 1.0f, 0.0f, inverse(size.y)};
    const ZUN::GVector4 axisZ{0.0f, 0.0f, 1.0f, inverse(size.z)};
    const ZUN::GVector4 corner{m_box.min.x, m_box.min.y, m_box.min.z, 1.0f};
    for (const ZUN::TRef<ZUN::Material>& m : m_morph->m_materials) {
        ZUN::Material* material = m.Get();
        if (!material) continue;
        material->SetParamRaw(ZUN::Graphics::ParamSemantic("g_vMeshAxisX"), &axisX, sizeof(axisX));
        material->SetParamRaw(ZUN::Graphics::ParamSemantic("g_vMeshAxisY"), &axisY, sizeof(axisY));
        material->SetParamRaw(ZUN::Graphics::ParamSemantic("g_vMeshAxisZ"), &axisZ, sizeof(axisZ));
        material->SetParamRaw(ZUN::Graphics::ParamSemantic("g_vMeshInfVertex"), &corner, sizeof(corner));
    }
}

// Stores the joints through the slot table, for kind 3 only: with m_slots[0] = 1 the first joint
// given lands in m_joints[1]. A shorter array leaves the remaining joints as they were, and extra
// ones are ignored.
void CDeformableCollidableObj3d::SetJoints(const ZUN::GVector4* joints, size_t count)
{
    if (GetMorphKind() != 3 || !joints) return;
    auto* data = static_cast<MorphJointNoiseData*>(m_morph.get());
    for (size_t i = 0; i < std::min<size_t>(count, kJoints); ++i) {
        const int32_t slot = data->m_slots[i];
        // SetJointOrder stores slots unchecked, so the range is tested here; a slot outside it,
        // such as -1, drops its joint.
        if (slot >= 0 && slot < kJoints) data->m_joints[slot] = joints[i];
    }
    Invalidate(kMorphParameters);
}

// Takes effect with the next SetJoints. Joints already stored are not moved, and nothing is
// queued.
void CDeformableCollidableObj3d::SetJointOrder(const int32_t* slots, size_t count)
{
    if (GetMorphKind() != 3 || !slots) return;
    auto* data = static_cast<MorphJointNoiseData*>(m_morph.get());
    for (size_t i = 0; i < std::min<size_t>(count, kJoints); ++i) data->m_slots[i] = slots[i];
}

// Collects the materials that bend and gives the record one morph kind, set by the first bending
// mesh. The setters cast m_morph by that kind, so the kind and the type of the data must match.
void CDeformableCollidableObj3d::SetupMorphState()
{
    // The box comes first because WriteBoxAxes reads it at the end.
    ComputeBoundingBox();
    const ZUN::CObject3d* object = GetObject();
    const auto* meshes = object ? object->GetMeshArray() : nullptr;
    if (!meshes) return;
    for (const ZUN::TRef<ZUN::CMesh>& mesh : *meshes) {
        ZUN::Material* material = mesh.Get() ? mesh->GetMaterial() : nullptr;
        const int32_t kind = material ? MorphKindOfEffect(material->GetEffect()) : -1;
        if (kind < 0) continue;
        if (!m_morph) {
            switch (kind) {
            case 0: m_morph = std::make_unique<MorphBBoxData>(); break;
            case 1: m_morph = std::make_unique<MorphUserPointData>(); break;
            case 2: m_morph = std::make_unique<MorphUserPointScratchData>(); break;
            default: m_morph = std::make_unique<MorphJointNoiseData>(); break;
            }
        } else if (m_morph->m_kind != kind) {
            // A record holds data of a single kind, so materials of another kind are left out and
            // never receive its parameters.
            continue;
        }
        bool known = false;
        // Meshes may share a material; listing it once keeps it from being written once per mesh.
        for (const auto& m : m_morph->m_materials) known |= m.Get() == material;
        if (!known) m_morph->m_materials.emplace_back(material);
    }
    // The shaders start from the unbent state.
    WriteBoxAxes();
    WriteMorphParameters();
}

void CDeformableCollidableObj3d::SetMatrix(const ZUN::GMatrix& m)
{
    m_matrix = m;
    // Nothing reaches the engine yet. Synchronize writes the matrix, and only if the capability
    // mask lets the transform bits through.
    Invalidate(kWholeTransform);
}

ZUN::GMatrix CDeformableCollidableObj3d::GetObjectMatrix() const
{
    if (m_bInstanced && GetObject()) {
        // The model's own transform first, then the instance's.
        ZUN::GMatrix m;
        return ZUN::GMatrix::Multiply(m, GetObject()->GetLocalMatrix(), m_matrix);
    }
    // For a standalone object the engine's matrix answers, so one just given to SetMatrix does not
    // show here before Synchronize has passed it on.
    return GetObject() ? GetObject()->GetWorldMatrix() : m_matrix;
}

void CDeformableCollidableObj3d::SetMorphWeights(const ZUN::GVector4& w1, const ZUN::GVector4& w2,
                                                 const ZUN::GVector4& w3)
{
    const int32_t kind = GetMorphKind();
    if (kind < 0 || kind > 2) return;
    // Kind 2 data extends kind 1 data, so both are reached through the same base. Kind 3 has no
    // weights and was turned away above.
    ZUN::GVector4* weights = kind == 0 ? static_cast<MorphBBoxData*>(m_morph.get())->m_weights
                                       : static_cast<MorphUserPointData*>(m_morph.get())->m_weights;
    weights[0] = w1;
    weights[1] = w2;
    weights[2] = w3;
    if (kind == 2) {
        auto* scratch = static_cast<MorphUserPointScratchData*>(m_morph.get());
        // New weights replace the whole deformation, so scratches left by earlier points go with
        // it.
        scratch->m_scratch[0] = scratch->m_scratch[1] = ZUN::GVector4{};
    }
    Invalidate(kMorphWeights);
}

// Copies the three weight vectors out. For kind 3, or without morph data, the answer is false and
// the output stays untouched.
bool CDeformableCollidableObj3d::GetMorphWeights(ZUN::GVector4 out[3]) const
{
    const int32_t kind = GetMorphKind();
    if (kind < 0 || kind > 2) return false;
    const ZUN::GVector4* weights = kind == 0 ? static_cast<const MorphBBoxData*>(m_morph.get())->m_weights
                                             : static_cast<const MorphUserPointData*>(m_morph.get())->m_weights;
    for (int i = 0; i < 3; ++i) out[i] = weights[i];
    return true;
}

// Bends the object around a world point by filling one of a fixed number of morph points. A stored
// point within the radius is reused and its weight added to; otherwise the stored point farthest
// from the new one is given up.
void CDeformableCollidableObj3d::AddMorphPoint(const ZUN::GVector3& worldPoint, float radius, float amount)
{
    const int32_t kind = GetMorphKind();
    if (kind != 1 && kind != 2) return;
    auto* data = static_cast<MorphUserPointData*>(m_morph.get());
    const ZUN::GMatrix m = GetObjectMatrix();
    const ZUN::GVector3 d{worldPoint.x - m.m[3][0], worldPoint.y - m.m[3][1], worldPoint.z - m.m[3][2]};
    ZUN::GVector3 p;
    // Projects the offset onto the matrix rows, which undoes the rotation as long as the rows are
    // perpendicular and of unit length. Stored points are in this object space.
    for (int row = 0; row < 3; ++row)
        (&p.x)[row] = d.x * m.m[row][0] + d.y * m.m[row][1] + d.z * m.m[row][2];
    const float r2 = radius * radius;
    int taken = -1;
    int farthest = 0;
    float farthestDistance = -1.0f;
    for (int i = 0; i < kMorphPoints; ++i) {
        const ZUN::GVector4& q = data->m_points[i];
        const float dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
        const float distance = dx * dx + dy * dy + dz * dz;
        // Squared distances are compared, which spares the root: with radius 2, a point 1.5 away
        // gives 2.25 < 4 and is reused. The first match in index order is taken, not the nearest,
        // and a stored weight of 0.2 plus an amount of 0.3 becomes 0.5.
        if (distance < r2) {
            taken = i;
            amount += data->Weight(i);
            break;
        }
        // Starting from -1, even a distance of 0 counts, and among equal distances the later index
        // wins.
        if (distance >= farthestDistance) {
            farthestDistance = distance;
            farthest = i;
        }
    }
    if (taken < 0) taken = farthest;
    data->Weight(taken) = amount;
    // Only the first kScratchPoints points have a scratch weight; a later one bends without it.
    if (kind == 2 && taken < kScratchPoints) static_cast<MorphUserPointScratchData*>(data)->Scratch(taken) = amount;
    // A reused point moves to the new position. The fourth number is one over the squared radius,
    // 0.25 for radius 2, and 0 when the radius is 0.
    data->m_points[taken] = ZUN::GVector4{p.x, p.y, p.z, r2 > 0.0f ? 1.0f / r2 : 0.0f};
    Invalidate(kWholeMorph);
}

void CDeformableCollidableObj3d::Invalidate(uint32_t mask)
{
    // Changes this record cannot carry are masked out here. It is still queued, and Synchronize
    // then finds nothing of them to write.
    m_pending |= mask & m_capability;
    // The change reaches both of the model's instance buffers, one per synchronisation.
    if (m_bInstanced) {
        m_pToUpdate[0] = m_pBuffers[0];
        m_pToUpdate[1] = m_pBuffers[1];
    }
    if (m_pOwner) m_pOwner->QueueChanged(this);
}

bool CDeformableCollidableObj3d::CreateFromInstance(ZUN::CObject3d* model, ZUN::CInstanceBuffer* buffer,
                                                    ZUN::CInstanceBuffer* second, int32_t index)
{
    uint32_t flags = 0;
    ZUN::InstanceData data;
    // All checks come before the first change, so a refused call leaves the record as it was.
    if (!model || !buffer || index < 0 || !buffer->GetInstanceData(uint32_t(index), &flags, &data)) return false;
    // Starts from nothing, because ApplyInstanceData adds a bit for each field the buffer really
    // has.
    m_capability = 0;
    m_bInstanced = true;
    SetObject(model);
    DeformableCollidableController::Attach(this, model);
    m_pBuffers[0] = buffer;
    m_pBuffers[1] = second;
    m_instanceIndex = m_instanceId = index;
    ApplyInstanceData(flags, data, index);
    SetupMorphState();
    if (m_morph) {
        if (flags & ZUN::InstanceData::kMorphWeights) {
            // The bits must be set before SetMorphWeights, or Invalidate would mask the weights
            // away. The instance supplies two weight vectors; the third is passed as a default
            // one.
            m_capability |= kWholeMorph;
            SetMorphWeights(data.morphWeights[0], data.morphWeights[1], ZUN::GVector4{});
        } else {
            // The instances carry no morph weights: this model does not bend.
            m_morph.reset();
        }
    }
    return true;
}

void CDeformableCollidableObj3d::ApplyInstanceData(uint32_t flags, const ZUN::InstanceData& data, int32_t index)
{
    if (flags & ZUN::InstanceData::kInstanceId) {
        m_capability |= kPersistentInstanceId;
        m_instanceId = data.instanceId;
    } else {
        // Without stored ids the index serves as the id, and Synchronize does not search for it
        // since the persistent id bit stays unset.
        m_instanceId = index;
    }
    m_instanceIndex = index;
    if (flags & ZUN::InstanceData::kRows) {
        // The instance has three rows; the identity supplies the fourth, 0 0 0 1.
        ZUN::GMatrix rows = ZUN::GMatrix::IDENTITY;
        for (int r = 0; r < 3; ++r) {
            rows.m[r][0] = data.rows[r].x;
            rows.m[r][1] = data.rows[r].y;
            rows.m[r][2] = data.rows[r].z;
            rows.m[r][3] = data.rows[r].w;
        }
        // Rows become columns: rows[0].w, the x translation, ends up in m_matrix.m[3][0], where
        // AddMorphPoint reads the position.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) m_matrix.m[r][c] = rows.m[c][r];
        m_capability |= kFullTransform;
    } else {
        // Parts missing from the instance keep these neutral values, so a translation alone still
        // makes a full matrix.
        ZUN::GVector3 scale{1.0f, 1.0f, 1.0f};
        ZUN::GQuaternion rotation = ZUN::GQuaternion::IDENTITY;
        ZUN::GVector3 translation{0.0f, 0.0f, 0.0f};
        if (flags & ZUN::InstanceData::kTranslation) {
            translation = data.translation;
            m_capability |= kTranslation;
        }
        if (flags & ZUN::InstanceData::kRotation) {
            rotation = data.rotation;
            m_capability |= kRotation;
        }
        if (flags & ZUN::InstanceData::kScale) {
            scale = data.scale;
            m_capability |= kScale;
        }
        // Tested last: with this flag the translation and one scale for three axes replace what
        // was read above, while the rotation stays.
        if (flags & ZUN::InstanceData::kUniformScale) {
            translation = data.translation;
            scale = ZUN::GVector3{data.uniformScale, data.uniformScale, data.uniformScale};
            m_capability |= kUniformScaleTranslation;
        }
        m_matrix.MakeTransformation(scale, rotation, translation);
    }
    // This scale is kept apart, and Synchronize writes it back instead of the scale of the current
    // matrix. A matrix set later therefore moves and turns the instance without resizing it.
    m_matrix.Decompose(&m_scale, nullptr, nullptr);
}

void CDeformableCollidableObj3d::CloneTo(CDeformableCollidableObj3d& target) const
{
    target.m_object = m_object;
    target.m_lod = m_lod;
    target.m_matrix = m_matrix;
    target.m_instanceIndex = m_instanceIndex;
    target.m_pOwner = m_pOwner;
    target.m_instanceId = m_instanceId;
    target.m_bInstanced = m_bInstanced;
    target.m_capability = m_capability;
    target.m_morph.reset();
    if (m_morph) {
        // Each kind is copied as its own type, since a copy through the base would lose the
        // points, weights or joints. The clone can then bend without changing the source's data,
        // though both list the same materials.
        switch (m_morph->m_kind) {
        case 0: target.m_morph = std::make_unique<MorphBBoxData>(*static_cast<const MorphBBoxData*>(m_morph.get())); break;
        case 1:
            target.m_morph = std::make_unique<MorphUserPointData>(*static_cast<const MorphUserPointData*>(m_morph.get()));
            break;
        case 2:
            target.m_morph = std::make_unique<MorphUserPointScratchData>(
                *static_cast<const MorphUserPointScratchData*>(m_morph.get()));
            break;
        default:
            target.m_morph =
                std::make_unique<MorphJointNoiseData>(*static_cast<const MorphJointNoiseData*>(m_morph.get()));
            break;
        }
    }
    for (int i = 0; i < 2; ++i) {
        target.m_pBuffers[i] = m_pBuffers[i];
        target.m_pToUpdate[i] = m_pToUpdate[i];
    }
    target.m_pending = m_pending;
}

ZUN::CInstanceBuffer* CDeformableCollidableObj3d::GetInstanceBufferToUpdate() const
{
    if (!m_bInstanced || !m_pending || !GetObject() ||
        GetObject()->GetClassId() != ZUN::CInstancingLODModel3d::kClassInstancingLODModel)
        return nullptr;
    // A persistent id makes any pending change worth a buffer. Otherwise a transform change is
    // needed, or a weight change on a record that has morph data.
    const bool wanted = (m_capability & kPersistentInstanceId) || (m_pending & kWholeTransform) ||
                        (m_morph && (m_pending & kMorphWeights));
    if (!wanted) return nullptr;
    return static_cast<ZUN::CInstancingLODModel3d*>(GetObject())->GetInstanceBuffer(false);
}

namespace {

template <typename T>
void SetParam(ZUN::Material* material, const char* name, const T* data, uint32_t bytes)
{
    if (material) material->SetParamRaw(ZUN::Graphics::ParamSemantic(name), data, bytes);
}

} // namespace

// Writes points or joints to the record's materials, whether or not they changed. Kind 0 has
// nothing here; its values come from WriteBoxAxes.
void CDeformableCollidableObj3d::WriteMorphParameters() const
{
    if (!m_morph) return;
    for (const ZUN::TRef<ZUN::Material>& m : m_morph->m_materials) {
        ZUN::Material* material = m.Get();
        if (m_morph->m_kind == 1 || m_morph->m_kind == 2) {
            const auto* data = static_cast<const MorphUserPointData*>(m_morph.get());
            SetParam(material, "g_vMorphPoint", data->m_points, sizeof(data->m_points));
        } else if (m_morph->m_kind == 3) {
            const auto* data = static_cast<const MorphJointNoiseData*>(m_morph.get());
            SetParam(material, "g_vMorphJoints", data->m_joints, sizeof(data->m_joints));
            SetParam(material, "g_fHidefNoiseMultiplier", &data->m_fNoise, sizeof(float));
        }
    }
}

// Writes the pending changes out. True means another instance buffer still waits and the pending
// bits are kept for a further call; false means the record is finished.
bool CDeformableCollidableObj3d::Synchronize(CDeformableCollidableObj3dManager* /*owner*/,
                                             const std::vector<LockedBuffer>& locked)
{
    if (m_bInstanced) {
        if (!GetObject() || GetObject()->GetClassId() != ZUN::CInstancingLODModel3d::kClassInstancingLODModel)
            return false;
        ZUN::CInstanceBuffer* buffer = GetInstanceBufferToUpdate();
        if (buffer) {
            for (ZUN::CInstanceBuffer*& slot : m_pToUpdate)
                if (slot == buffer) slot = nullptr;
            ZUN::InstanceData* entries = nullptr;
            // Entries are written only through a buffer the caller has locked; if this one is not
            // in the list, the pointer stays null and the entry is skipped.
            for (const LockedBuffer& l : locked)
                if (l.buffer == buffer) entries = l.entries;
            const int32_t count = int32_t(buffer->GetVertexCount());
            if (entries && (m_capability & kPersistentInstanceId) && m_instanceIndex >= 0 && m_instanceIndex < count &&
                entries[m_instanceIndex].instanceId != m_instanceId) {
                // The instances moved inside the buffer: find this one again by its id.
                m_instanceIndex = buffer->FindInstanceId(m_instanceId);
            }
            // The index is tested again because the search by id may have changed it.
            if (entries && m_instanceIndex >= 0 && m_instanceIndex < count) {
                ZUN::InstanceData& entry = entries[m_instanceIndex];
                ZUN::GVector3 scale, translation;
                ZUN::GQuaternion rotation;
                m_matrix.Decompose(&scale, &rotation, &translation);
                // The full matrix rows take precedence, and the separate parts are then not
                // written.
                if (m_pending & kFullTransform) {
                    ZUN::GMatrix rebuilt;
                    rebuilt.MakeTransformation(m_scale, rotation, translation);
                    // Turns columns back into rows, the reverse of ApplyInstanceData: m[3][0], the
                    // x translation, returns to rows[0].w.
                    for (int r = 0; r < 3; ++r)
                        entry.rows[r] = ZUN::GVector4{rebuilt.m[0][r], rebuilt.m[1][r], rebuilt.m[2][r], rebuilt.m[3][r]};
                } else if (m_pending & (kTranslation | kRotation | kScale | kUniformScaleTranslation)) {
                    if (m_pending & kTranslation) entry.translation = translation;
                    if (m_pending & kRotation) entry.rotation = rotation;
                    if (m_pending & kScale) entry.scale = m_scale;
                    if (m_pending & kUniformScaleTranslation) {
                        entry.translation = translation;
                        // The entry has room for one scale, so the largest axis is taken: 1, 2 and
                        // 1.5 give 2.
                        entry.uniformScale = std::max(m_scale.x, std::max(m_scale.y, m_scale.z));
                    }
                }
                ZUN::GVector4 weights[3];
                // The entry receives the first two vectors; the third stays in the record.
                if ((m_pending & kMorphWeights) && GetMorphWeights(weights)) {
                    entry.morphWeights[0] = weights[0];
                    entry.morphWeights[1] = weights[1];
                }
            }
            if (m_morph && (m_pending & kMorphParameters)) {
                WriteMorphParameters();
                // The materials are not doubled as the buffers are, so one write is enough and the
                // second pass need not repeat it.
                m_pending &= ~uint32_t(kMorphParameters);
            }
            // After a change both slots are set. The pass that writes the first buffer clears one
            // slot and leaves here with the bits intact; the pass for the second clears the other
            // and goes on to drop them.
            if (m_pToUpdate[0] || m_pToUpdate[1]) return true;
        }
        m_pending = 0;
        return false;
    }
    ZUN::CObject3d* object = GetObject();
    // A standalone object takes the matrix itself, so here, unlike for an instance, a new scale
    // does take effect.
    if (object && (m_pending & kWholeTransform)) object->SetLocalMatrix(m_matrix);
    if (m_morph && (m_pending & kMorphWeights)) {
        for (const ZUN::TRef<ZUN::Material>& m : m_morph->m_materials) {
            ZUN::Material* material = m.Get();
            ZUN::GVector4 weights[3];
            // Answers false for kind 3, which gets its joints below instead of weights.
            if (GetMorphWeights(weights)) {
                SetParam(material, "g_vMeshDeformationWeigth1", &weights[0], sizeof(ZUN::GVector4));
                SetParam(material, "g_vMeshDeformationWeigth2", &weights[1], sizeof(ZUN::GVector4));
                SetParam(material, "g_vMeshDeformationWeigth3", &weights[2], sizeof(ZUN::GVector4));
            }
            // Kinds 0 and 1 have their weights alone; kind 2 adds the scratch weights that
            // AddMorphPoint fills.
            if (m_morph->m_kind == 2) {
                const auto* data = static_cast<const MorphUserPointScratchData*>(m_morph.get());
                SetParam(material, "g_vMeshScratchWeigth1", &data->m_scratch[0], sizeof(ZUN::GVector4));
                SetParam(material, "g_vMeshScratchWeigth2", &data->m_scratch[1], sizeof(ZUN::GVector4));
            } else if (m_morph->m_kind == 3) {
                const auto* data = static_cast<const MorphJointNoiseData*>(m_morph.get());
                SetParam(material, "g_vMorphJoints", data->m_joints, sizeof(data->m_joints));
                SetParam(material, "g_fHidefNoiseMultiplier", &data->m_fNoise, sizeof(float));
            }
        }
    }
    if (m_morph && (m_pending & kMorphParameters)) WriteMorphParameters();
    m_pending = 0;
    return false;
}

// Queues an instanced record again without marking anything pending or resetting its buffer slots.
// Standalone records are ignored, and the third work list takes only those whose model is of the
// instancing class.
void CDeformableCollidableObj3d::Requeue(CDeformableCollidableObj3dManager* owner)
{
    if (!m_bInstanced || !owner) return;
    owner->QueueChanged(this);
    if (GetObject() && GetObject()->GetClassId() == ZUN::CInstancingLODModel3d::kClassInstancingLODModel)
        owner->AddToThirdWorkList(this);
}
