/*
 * Holds what the sorting plug-ins share: one sort entry per object, filled when the section hands
 * its objects over, plus the helpers that refresh depth keys and make draw items. SetObjects
 * gathers priority, controller and reflection data, which are not looked up again until the next
 * hand-over; UpdateDepth writes the part that depends on the camera. Items point back at their
 * entry, so the entries must stay in place while items are in use.
 */
#include "libs/renderlib/sections/WRSPlugInInterface.h"

#include "libs/genericlib/CountedRef.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "platform/engine/Hash.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderObject.h"
#include "platform/render/TessellatedHMeshController.h"

namespace RenderLib {

// The second argument is the character count of the name and has to change with it.
static constexpr uint64_t kAlphaSortPriority = ZUN::Hash64("AlphaSortPriority", 17);

CWRSPlugInInterface::~CWRSPlugInInterface() { ReleaseCountedRef(m_pSorter); }

void CWRSPlugInInterface::SetSorter(CSorter* sorter)
{
    ZUN::AssignRef(m_pSorter, sorter);
}

void CWRSPlugInInterface::Clear() { m_entries.clear(); }

void CWRSPlugInInterface::SetObjects(ZUN::TManager<ZUN::CObject3d>& objects)
{
    // Clear is virtual, so a derived plug-in drops its items here too, before the entries they
    // point at are rebuilt.
    Clear();
    m_pObjects = &objects;
    m_entries.reserve(objects.GetSize());
    for (size_t i = 0; i < objects.GetSize(); ++i) {
        SectionSortEntry entry;
        entry.object = objects.GetAt(i);
        entry.lodModel = IsLodModel(entry.object);
        entry.index = uint32_t(i);
        entry.tessellationController = dynamic_cast<ZUN::TessellatedHMeshController*>(
            entry.object->GetControllerById(ZUN::TessellatedHMeshController::kControllerId));
        if (const ZUN::GVariant* priority = ZUN::GetObjPropertyByHash(entry.object, kAlphaSortPriority)) {
            entry.priority = priority->GetInt();
        }
        // The section must be set before the objects are handed over, or the reflection fields
        // keep their defaults.
        if (m_pSection) {
            if (m_pSection->GetReflectionMode() == kReflectionPrecomputed) {
                entry.reflectionMatrix = m_pSection->GetReflectionMatrix(entry.object);
            } else if (m_pSection->GetReflectionMode() == kReflectionDynamic) {
                entry.dynamicReflection = m_pSection->GetDynamicReflection(entry.object);
            }
        }
        m_entries.push_back(entry);
    }
}

ZUN::GMatrix CWRSPlugInInterface::ViewOf(ZUN::CCamera* camera)
{
    ZUN::GMatrix view;
    view.SetIdentity();
    if (camera) D3DXMatrixInverse(&view, nullptr, &camera->GetWorldMatrix());
    return view;
}

// A depth of 12.34 gives the key int(123.4 + 0.5) = 123 and 12.36 gives 124; a negative depth of
// -12.34 gives int(-122.9) = -122.
void CWRSPlugInInterface::UpdateDepth(size_t i, const ZUN::GMatrix& view)
{
    const ZUN::GBox box = m_entries[i].object->GetWorldBoundingBox();
    const float x = (box.min.x + box.max.x) * 0.5f, y = (box.min.y + box.max.y) * 0.5f,
                z = (box.min.z + box.max.z) * 0.5f;
    // The centre's view depth, as a full transform of the point would give it (same terms,
    // same order), without the other two coordinates.
    const auto& v = view.m;
    const float depth = (x * v[0][2] + y * v[1][2] + z * v[2][2] + v[3][2]) /
                        (x * v[0][3] + y * v[1][3] + z * v[2][3] + v[3][3]);
    // Tenths of a unit, rounded half up and cut toward zero: near depths compare equal.
    m_entries[i].depth = float(int(depth * 10.0f + 0.5f));
}

SectionDrawItem CWRSPlugInInterface::MakeItem(ZUN::CMesh* mesh, ZUN::CObject3d* object, SectionSortEntry* entry,
                                              bool skinned, bool selfDrawn)
{
    SectionDrawItem item;
    item.mesh = mesh;
    // Points at the object's matrix without copying it; a self-drawn item has no mesh and gets
    // null.
    item.worldMatrix = mesh ? &object->GetWorldMatrix() : nullptr;
    item.object = object;
    item.reflectionMatrix = entry->reflectionMatrix;
    item.dynamicReflection = entry->dynamicReflection;
    item.entry = entry;
    item.skinned = skinned;
    item.selfDrawn = selfDrawn;
    // The technique is derived from the controller, so the controller is looked up first.
    if (skinned) {
        item.skinController = object->GetControllerById(kSkinControllerId);
        item.techniqueIndex = GetSkinTechniqueIndex(mesh, item.skinController);
    }
    return item;
}

} // namespace RenderLib
