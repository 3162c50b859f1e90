/*
 * Sorts the component's objects into icons, whose name matches a loaded texture, and all the other
 * objects of its items. BindIcons builds both lists at set-up and puts the found texture on each
 * icon's material. Update then keeps the others hidden and lets the icons follow the input's
 * hidden flag.
 */
#include "game3d/graphic_component/vehicle/DriverIconsBehaviour.h"

#include <algorithm>

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/gclib/GraphicConfigHandle.h"
#include "game3d/graphic_component/gclib/GraphicConfigRecords.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "libs/genericlib/Registry.h"
#include "platform/engine/Hash.h"
#include "platform/render/World.h"

namespace GCLib {

namespace {

const ZUN::TRegistrar<GraphicBehaviourInterface, DriverIconsBehaviour> s_registerDriverIcons(
    DriverIconsBehaviour::kClassId);

// Linear search by name id; returns null without a world or a match, which BindIcons takes as "not
// an icon".
ZUN::ITexture* FindTexture(ZUN::CWorld* world, uint64_t id)
{
    if (!world) return nullptr;
    ZUN::TManager<ZUN::ITexture>& textures = world->GetTextureManager();
    for (size_t i = 0; i < textures.GetSize(); ++i) {
        ZUN::ITexture* t = textures.GetAt(i);
        if (t && t->GetNameId() == id) return t;
    }
    return nullptr;
}

bool Contains(const std::vector<ZUN::CObject3d*>& list, const ZUN::CObject3d* object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

} // namespace

bool DriverIconsBehaviour::Initialize(GraphicComponentInterface* owner)
{
    if (!GraphicBehaviourInterface::Initialize(owner)) return false;
    BindIcons();
    return true;
}

void DriverIconsBehaviour::BindIcons()
{
    // Both lists are emptied first, so binding again starts afresh instead of keeping old
    // pointers.
    m_IconObjects.clear();
    m_OtherObjects.clear();
    auto* owner = dynamic_cast<GraphicComponent*>(GetOwner());
    if (!owner) return;
    const GraphicConfigHandle* config = owner->GetGraphicConfig();
    const char* decoration = config ? config->GetDecoration() : nullptr;
    for (const auto& [id, entry] : owner->GetObjectEntries()) {
        ZUN::CObject3d* object = owner->FindObject3d(id);
        if (!object || !object->GetMeshArray() || object->GetMeshArray()->empty()) continue;
        // Only the first mesh's material is looked at and given the texture.
        const ZUN::CMesh* mesh = object->GetMeshArray()->front().Get();
        const ZUN::Material* material = mesh ? mesh->GetMaterial() : nullptr;
        const int32_t materialIndex = material ? owner->FindMaterial(material->GetNameId()) : -1;
        // The object's id is the hash of its name, so the decorated name hashes on from it.
        const uint64_t nameHash = object->GetId();
        ZUN::ITexture* texture = FindTexture(owner->GetWorld(), nameHash);
        // The plain name wins; the decorated one is tried only when no texture bears the object's
        // own name.
        if (!texture) texture = FindTexture(owner->GetWorld(), ZUN::Hash64Append(nameHash, decoration ? decoration : ""));
        if (texture && !Contains(m_IconObjects, object)) m_IconObjects.push_back(object);
        owner->SetMaterialTexture(materialIndex, eLAYERTEXTURE0, texture);
    }
    // Must follow the loop above: an object counts as "other" only because it is missing from the
    // finished icon list.
    for (size_t i = 0; i < GetItemCount(); ++i) {
        const GraphicItem* item = GetItem(i);
        if (!item) continue;
        for (size_t j = 0; j < item->GetObjectCount(); ++j) {
            ZUN::CObject3d* object = item->GetEntry(j).object;
            // An object may occur in several items, and the second test keeps it from being listed
            // twice.
            if (object && !Contains(m_IconObjects, object) && !Contains(m_OtherObjects, object))
                m_OtherObjects.push_back(object);
        }
    }
}

void DriverIconsBehaviour::Update(BehaviourInput* input)
{
    if (!input) return;
    // The two lists share no object, so hiding the others cannot undo what the next line sets for
    // the icons.
    SetObjectsHidden(m_OtherObjects, 1);
    SetObjectsHidden(m_IconObjects, input->m_bHidden ? 1 : 0);
}

} // namespace GCLib
