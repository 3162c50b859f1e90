/*
 * Feeds per-sector values and three dividing planes into the material store for the sector-aware
 * materials of the owner's items. Initialize builds one record per item and caches the store
 * handles of its six sector parameters; PushSectorValues then writes through those handles on each
 * Update without searching again. SetPlanes works apart from the handles: it moves the planes from
 * the reference object into world space and from there into the space of each object. Sector s has
 * the same index in the parameter ids, a record's values and its handles.
 */
#include "game3d/graphic_component/vehicle/SectorBasedBehaviour.h"

#include <algorithm>
#include <cmath>

#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/gclib/OwnedGraphicComponent.h"
#include "game3d/graphic_component/vehicle/GraphicComponentVehicle.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/genericlib/Registry.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace GCLib {

namespace {

const ZUN::TRegistrar<GraphicBehaviourInterface, SectorBasedBehaviour> s_registerSectors(SectorBasedBehaviour::kClassId);

using ZUN::Graphics::ParamSemantic;

// The plane seen through the matrix: (m x plane) as a column, so that a point p of the
// space m maps from lies on the result when p x m lies on the plane.
ZUN::GPlane ThroughMatrix(const ZUN::GMatrix& m, const ZUN::GPlane& p)
{
    const float in[4] = {p.a, p.b, p.c, p.d};
    float out[4];
    // For a translation by (5, 0, 0) and the plane x = 5, stored as (1, 0, 0, -5), out[3] is 5 * 1
    // + 1 * -5 = 0. The result is the plane x = 0, because the matrix moves the local origin onto
    // the original plane.
    for (int j = 0; j < 4; ++j) out[j] = m.m[j][0] * in[0] + m.m[j][1] * in[1] + m.m[j][2] * in[2] + m.m[j][3] * in[3];
    return ZUN::GPlane{out[0], out[1], out[2], out[3]};
}

MaterialStore::Value PlaneValue(const ZUN::GPlane& p) { return MaterialStore::Value::Float4(p.a, p.b, p.c, p.d); }

} // namespace

// The order must follow the sector order, since the index is shared with the record's sectors and
// handles. Entry 0 is also the probe IsSectorAware uses to recognise a material.
const uint32_t SectorBasedBehaviour::kSectorParameterIds[kSectorCount] = {0x0FD6BE00u, 0x0FD6C400u, 0x0FD6BE07u,
                                                                          0x0FD6C407u, 0x0FD6BE0Cu, 0x0FD6C40Cu};
const uint32_t SectorBasedBehaviour::kPlaneParameterIds[kPlaneCount] = {0x16E440AFu, 0x24459728u, 0x1FF43B69u};
// Each mask joins one side bit (0x10 left, 0x20 right) with one lengthwise bit (0x02 front, 0x08
// middle, 0x04 rear), so middle right is 0x20 | 0x08 = 0x28.
const uint32_t SectorBasedBehaviour::kSectorMasks[kSectorCount] = {0x12u, 0x22u, 0x18u, 0x28u, 0x14u, 0x24u};

float SectorBasedBehaviour::Level(float v)
{
    // The marker is tested before the clamp, which would otherwise turn it into 0. So -0.9995
    // gives -1, -0.5 gives 0 and 1.7 gives 1; a NaN fails each comparison and ends as 0.
    if (std::fabs(v + 1.0f) < 0.001f) return -1.0f;
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

bool SectorBasedBehaviour::IsSectorAware(const ZUN::Material* material)
{
    if (!material || material->GetClassId() != kSectorMaterialClass) return false;
    const ParamSemantic first = ParamSemantic::FromId(kSectorParameterIds[0]);
    // A parameter the material lists only as unknown counts as well; the first sector's parameter
    // stands for all six.
    return material->HasParam(first) || material->HasUnknownParam(first);
}

bool SectorBasedBehaviour::Initialize(GraphicComponentInterface* owner)
{
    if (IsInitialized()) return true;
    bool result = GraphicBehaviourInterface::Initialize(owner);
    if (!result) return false;
    m_pStore = owner->GetMaterialStore();
    m_records.clear();
    m_records.resize(GetItemCount());
    // The call stands left of && so that each item is set up even after an earlier one failed. One
    // null item makes the result false, but the other records are still usable.
    for (size_t i = GetItemCount(); i-- > 0;) result = InitRecord(m_records[i], GetItem(i)) && result;
    const ZUN::GPlane planes[kPlaneCount] = {m_planes[0], m_planes[1], m_planes[2]};
    SetPlanes(planes);
    return result;
}

bool SectorBasedBehaviour::InitRecord(SectorItemRecord& record, GraphicItem* item)
{
    // Set before the null test, so a record without an item still has its store; its null item is
    // what SetPlanes checks for.
    record.store = m_pStore;
    if (!item) return false;
    record.item = item;
    for (size_t j = 0; j < item->GetObjectCount(); ++j) AddObjectToRecord(record, item->GetEntry(j).object);
    return true;
}

void SectorBasedBehaviour::AddObjectToRecord(SectorItemRecord& record, const ZUN::CObject3d* object)
{
    if (!object || !object->GetMeshArray() || !m_pStore) return;
    for (const ZUN::TRef<ZUN::CMesh>& mesh : *object->GetMeshArray()) {
        ZUN::Material* material = mesh ? mesh->GetMaterial() : nullptr;
        // An empty mesh reference arrives here as a null material and is rejected by the same
        // test.
        if (!IsSectorAware(material)) continue;
        const int32_t index = m_pStore->RegisterMaterial(material);
        for (size_t s = 0; s < kSectorCount; ++s) {
            const MaterialStore::Handle h = m_pStore->FindOrAddParameter(index, kSectorParameterIds[s], nullptr, false);
            // A handle with -1 in either part refers to nothing. Leaving it out of the list lets
            // PushSectorValues write to each listed handle without checking.
            if (h.material == -1 || h.record == -1) continue;
            auto& list = record.handles[s];
            // Meshes that share a material yield the same handle again; keeping it once avoids a
            // repeated write on each push.
            const bool held = std::any_of(list.begin(), list.end(), [&](const MaterialStore::Handle& o) {
                return o.material == h.material && o.record == h.record;
            });
            if (!held) list.push_back(h);
        }
        // Placeholder planes, so that the parameters exist with a known value until SetPlanes, run
        // at the end of Initialize, writes the real ones.
        const MaterialStore::Value one = MaterialStore::Value::Float4(1, 1, 1, 1);
        for (uint32_t id : kPlaneParameterIds) {
            const MaterialStore::Handle h = m_pStore->FindOrAddParameter(index, id, &one, true);
            m_pStore->SetParameterValue(h, one);
        }
    }
}

void SectorBasedBehaviour::Reset()
{
    for (SectorItemRecord& record : m_records)
        for (SectorValue& v : record.sectors) v = SectorValue{};
    // The zeros go out at once instead of waiting for the next Update. Components outside the
    // channel mask still keep their pending values.
    SectorBasedBehaviour::PushSectorValues();
}

// Accepts two owners: the vehicle component itself, or a component owned by a vehicle whose own
// graphic component has a child named "Vehicle". A missing link in that chain gives false.
bool SectorBasedBehaviour::BelongsToCar() const
{
    GraphicComponentInterface* owner = GetOwner();
    if (!owner) return false;
    if (owner->IsKindOf(GraphicComponentVehicle::kClassId)) return true;
    if (owner->GetClassId() != OwnedGraphicComponent<CXR_BaseVehicle>::kClassId &&
        !owner->IsKindOf(OwnedGraphicComponent<CXR_BaseVehicle>::kClassId))
        return false;
    auto* owned = dynamic_cast<OwnedGraphicComponent<CXR_BaseVehicle>*>(owner);
    CXR_BaseVehicle* vehicle = owned ? owned->GetOwner() : nullptr;
    GraphicComponentInterface* body = vehicle ? vehicle->GetGraphicComponent() : nullptr;
    return body && body->FindChildComponent(ZUN::CObjectId("Vehicle"));
}

void SectorBasedBehaviour::SetPlanes(const ZUN::GPlane planes[kPlaneCount])
{
    GraphicComponentInterface* owner = GetOwner();
    if (!owner) return;
    // For an owner that is not part of a car, or without a tagged item, the identity stays and the
    // given planes are taken as world planes.
    ZUN::GMatrix reference = ZUN::GMatrix::IDENTITY;
    if (BelongsToCar()) {
        // The object of the car's item tagged "Vehicle": the one its control zones are
        // fitted to.
        std::vector<GraphicItem*> references;
        owner->CollectItemsWithTag(ZUN::CObjectId("Vehicle"), &references);
        if (!references.empty() && references.front()->GetObjectCount())
            if (const ZUN::CObject3d* root = references.front()->GetEntry(0).object) reference = GetObjectWorldMatrix(root);
    }
    // Planes of the reference object's space into world space.
    ZUN::GMatrix inverse = reference;
    // ThroughMatrix needs the matrix that leads from the wanted space to the plane's present one.
    // World planes are wanted from reference planes, so that is world to reference, the inverse.
    D3DXMatrixInverse(&inverse, nullptr, &reference);
    for (size_t p = 0; p < kPlaneCount; ++p) m_planes[p] = ThroughMatrix(inverse, planes[p]);
    // The world planes are already kept at this point, so GetPlane answers even without a store.
    if (!m_pStore) return;
    std::vector<int32_t> materials;
    for (SectorItemRecord& record : m_records) {
        if (!record.item) continue;
        for (size_t j = 0; j < record.item->GetObjectCount(); ++j) {
            const ZUN::CObject3d* object = record.item->GetEntry(j).object;
            if (!object || !object->GetMeshArray()) continue;
            // World planes into the object's space.
            const ZUN::GMatrix world = GetObjectWorldMatrix(object);
            ZUN::GPlane local[kPlaneCount];
            // No inverse here: the object's world matrix already leads from the wanted object
            // space to the world space of the planes.
            for (size_t p = 0; p < kPlaneCount; ++p) local[p] = ThroughMatrix(world, m_planes[p]);
            materials.clear();
            m_pStore->CollectObjectMaterials(object, &materials);
            for (int32_t index : materials) {
                if (index == -1) continue;
                for (size_t p = 0; p < kPlaneCount; ++p) {
                    const MaterialStore::Value value = PlaneValue(local[p]);
                    const MaterialStore::Handle h =
                        m_pStore->FindOrAddParameter(index, kPlaneParameterIds[p], &value, true);
                    m_pStore->SetParameterValue(h, value);
                }
            }
        }
    }
}

void SectorBasedBehaviour::PushSectorValues()
{
    if (!m_pStore) return;
    for (SectorItemRecord& record : m_records) {
        for (size_t s = 0; s < kSectorCount; ++s) {
            const SectorValue& v = record.sectors[s];
            // Damage, the third value, goes into the fourth component and the third component is
            // 0: the values (0.2, 0.4, 0.9) become (0.2, 0.4, 0, 0.9).
            float formed[4] = {v.c[0], v.c[1], 0.0f, v.c[2]};
            for (const MaterialStore::Handle& h : record.handles[s]) {
                const MaterialStore::Value* pending = m_pStore->GetPendingValue(h);
                // Without a pending value there is nothing to merge with, so all four components
                // are written whatever the channel mask says.
                if (!pending) {
                    m_pStore->SetParameterValue(h, MaterialStore::Value::Float4(formed[0], formed[1], formed[2], formed[3]));
                    continue;
                }
                float out[4];
                for (int k = 0; k < 4; ++k) {
                    // Bit k of the mask picks component k from this record. With mask 3 the first
                    // two come from the record and the last two from the pending value, so
                    // behaviours with separate masks can share one parameter.
                    const float x = (m_uiChannelMask & (1u << k)) ? formed[k] : pending->GetFloat(k);
                    out[k] = x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;
                }
                m_pStore->SetParameterValue(h, MaterialStore::Value::Float4(out[0], out[1], out[2], out[3]));
            }
        }
    }
}

} // namespace GCLib
