/*
 * Puts the 2D manager's render textures onto the owner in place of the textures its items are
 * tagged with. Initialize makes the first replacement and records texture name to tag in m_map;
 * the two callbacks look textures up there, so one that was not found during Initialize is ignored
 * later.
 */
#include "game3d/graphic_component/vehicle/Textures2DObserverBehaviour.h"

#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "libs/genericlib/Registry.h"
#include "platform/render/Texture.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, Textures2DObserverBehaviour> s_registerTextures2D(
    Textures2DObserverBehaviour::kClassId);

// The item's tag id when it has exactly one.
bool OnlyTag(const GraphicItem& item, ZUN::CObjectId* out)
{
    if (item.GetTagCount() != 1) return false;
    *out = item.GetTag(0);
    return true;
}
} // namespace

bool Textures2DObserverBehaviour::Initialize(GraphicComponentInterface* owner)
{
    if (IsInitialized()) return true;
    if (!GraphicBehaviourInterface::Initialize(owner)) return false;
    if (!m_pManager) m_pManager = CXR_Z2dManager::GetInstance();
    // Without a manager the behaviour still counts as initialised, but it maps and watches
    // nothing.
    if (!m_pManager) return true;
    for (size_t i = 0; i < GetItemCount(); ++i) {
        const GraphicItem* item = GetItem(i);
        if (!item) continue;
        const uint64_t nameId = ZUN::CObjectId(std::string_view(item->GetName())).Get64();
        ZUN::ITexture* texture = nullptr;
        for (uint32_t slot = 0; slot < CXR_Z2dManager::kMaxRenderTextures && !texture; ++slot)
            if (ZUN::ITexture* t = m_pManager->GetRenderTextureAt(slot); t && t->GetNameId() == nameId) texture = t;
        ZUN::CObjectId tag;
        if (!texture || !OnlyTag(*item, &tag)) continue;
        m_map[nameId] = tag;
        owner->ReplaceTexture(tag, texture);
    }
    m_pManager->SubscribeRenderTextures(m_subscription);
    // Update is empty; later changes arrive through the subscription.
    SetEnabled(false);
    return true;
}

void Textures2DObserverBehaviour::OnRenderTextureAcquired(ZUN::ITexture*& texture)
{
    if (!texture || !GetOwner()) return;
    auto it = m_map.find(texture->GetNameId());
    if (it != m_map.end()) GetOwner()->ReplaceTexture(it->second, texture);
}

void Textures2DObserverBehaviour::OnRenderTextureReleased(ZUN::ITexture*& texture)
{
    if (!texture || !GetOwner()) return;
    auto it = m_map.find(texture->GetNameId());
    // The map entry stays, so a texture acquired again under the same name is put back.
    if (it != m_map.end()) GetOwner()->ReplaceTexture(it->second, nullptr);
}

} // namespace GCLib
