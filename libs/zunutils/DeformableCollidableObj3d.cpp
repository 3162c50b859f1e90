#include "libs/zunutils/DeformableCollidableObj3d.h"

#include "libs/zunutils/DeformableCollidableObj3dManager.h"
#include "platform/engine/Hash.h"
#include "platform/render/Effect.h"
#include "platform/render/Mesh.h"

namespace {
constexpr uint64_t kCollidableObject = ZUN::Hash64("CollidableObject");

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
    case ZUN::GVariant::kBool:
        return 0;
    case ZUN::GVariant::kString:
        if (value->GetStringRef().empty()) return -1;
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
    record->m_lod = lod;
    record->SetupMorphState();
    record->m_capability |= record->m_morph ? uint32_t(kWholeMorph) : uint32_t(kWholeTransform);
    record->m_matrix = object->GetLocalMatrix();
    return record;
}

CDeformableCollidableObj3d::MorphJointNoiseData::MorphJointNoiseData() : BaseMorphData(3)
{
    for (int i = 0; i < kJoints; ++i) m_slots[i] = i;
}

int32_t CDeformableCollidableObj3d::MorphKindOfEffect(const ZUN::CEffect* effect)
{
    if (!effect) return -1;
    static constexpr const char* kNames[] = {"g_vMeshAxisX", "g_vMorphPoint", "g_vMeshScratchWeigth1",
                                             "g_vMorphJoints"};
    for (int32_t kind = 3; kind >= 0; --kind)
        if (effect->HasParameter(kNames[kind])) return kind;
    return -1;
}

void CDeformableCollidableObj3d::SetupMorphState()
{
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
            continue;
        }
        bool known = false;
        for (const auto& m : m_morph->m_materials) known |= m.Get() == material;
        if (!known) m_morph->m_materials.emplace_back(material);
    }
}

void CDeformableCollidableObj3d::SetMatrix(const ZUN::GMatrix& m)
{
    m_matrix = m;
    Invalidate(kWholeTransform);
}

ZUN::GMatrix CDeformableCollidableObj3d::GetObjectMatrix() const
{
    return GetObject() ? GetObject()->GetWorldMatrix() : m_matrix;
}

void CDeformableCollidableObj3d::SetMorphWeights(const ZUN::GVector4& w1, const ZUN::GVector4& w2,
                                                 const ZUN::GVector4& w3)
{
    const int32_t kind = GetMorphKind();
    if (kind < 0 || kind > 2) return;
    ZUN::GVector4* weights = kind == 0 ? static_cast<MorphBBoxData*>(m_morph.get())->m_weights
                                       : static_cast<MorphUserPointData*>(m_morph.get())->m_weights;
    weights[0] = w1;
    weights[1] = w2;
    weights[2] = w3;
    if (kind == 2) {
        auto* scratch = static_cast<MorphUserPointScratchData*>(m_morph.get());
        scratch->m_scratch[0] = scratch->m_scratch[1] = ZUN::GVector4{};
    }
    Invalidate(kMorphWeights);
}

bool CDeformableCollidableObj3d::GetMorphWeights(ZUN::GVector4 out[3]) const
{
    const int32_t kind = GetMorphKind();
    if (kind < 0 || kind > 2) return false;
    const ZUN::GVector4* weights = kind == 0 ? static_cast<const MorphBBoxData*>(m_morph.get())->m_weights
                                             : static_cast<const MorphUserPointData*>(m_morph.get())->m_weights;
    for (int i = 0; i < 3; ++i) out[i] = weights[i];
    return true;
}

void CDeformableCollidableObj3d::AddMorphPoint(const ZUN::GVector3& worldPoint, float radius, float amount)
{
    const int32_t kind = GetMorphKind();
    if (kind != 1 && kind != 2) return;
    auto* data = static_cast<MorphUserPointData*>(m_morph.get());
    const ZUN::GMatrix m = GetObjectMatrix();
    const ZUN::GVector3 d{worldPoint.x - m.m[3][0], worldPoint.y - m.m[3][1], worldPoint.z - m.m[3][2]};
    ZUN::GVector3 p;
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
        if (distance < r2) {
            taken = i;
            amount += data->Weight(i);
            break;
        }
        if (distance >= farthestDistance) {
            farthestDistance = distance;
            farthest = i;
        }
    }
    if (taken < 0) taken = farthest;
    data->Weight(taken) = amount;
    if (kind == 2 && taken < kScratchPoints) static_cast<MorphUserPointScratchData*>(data)->Scratch(taken) = amount;
    data->m_points[taken] = ZUN::GVector4{p.x, p.y, p.z, r2 > 0.0f ? 1.0f / r2 : 0.0f};
    Invalidate(kWholeMorph);
}

void CDeformableCollidableObj3d::Invalidate(uint32_t mask)
{
    m_pending |= mask & m_capability;
    if (m_pOwner) m_pOwner->QueueChanged(this);
}
