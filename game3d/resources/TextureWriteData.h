// One batch of composed car textures on its way through the graphic resource manager's
// texture sequence: the items to paint, where they are painted (a render texture of the
// custom texture pool) and the compressed texture the result is converted into. Its
// creator owns it and deletes it once the finished flag is set.
#pragma once
#include <cstdint>
#include <vector>

#include "game3d/resources/WorkSequence.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

namespace ResourceManagement {
class QEL_GraphicResourceManager;
}
namespace ZUN {
class CObject3d;
class ITexture;
} // namespace ZUN
class CComposedTexture;
class CComposedTextureRender;

// One texture of one car to paint: the layers of its composed texture over its base image,
// projected onto the car's meshes.
struct TextureWriteItem {
    // The id under which the car's materials name the painted texture.
    ZUN::CObjectId m_oTargetId;
    ZUN::CObjectId m_oComponentId;
    // Where the item is painted; null: the batch's source texture.
    ZUN::ITexture* m_pBatchTexture = nullptr;
    // The car whose models receive the projection (a reference held).
    ZUN::CObject3d* m_pVehicleObject = nullptr;
    // The base image (a reference held), or null.
    ZUN::ITexture* m_pChassisTexture = nullptr;
    // The copy holding the item's layers (a reference held), or null.
    CComposedTexture* m_pComposedTexture = nullptr;
};

class TextureWriteData : public WorkSequence::SequenceData {
public:
    static constexpr int32_t kNoPoolSlot = -1;

    explicit TextureWriteData(ResourceManagement::QEL_GraphicResourceManager* manager, uint32_t expectedItems = 1)
        : m_pManager(manager), m_uiExpectedItems(expectedItems)
    {
    }
    // Painted into the pool's texture of `poolSlot`, converted into `target`.
    TextureWriteData(int32_t poolSlot, ZUN::ITexture* target, uint32_t expectedItems)
        : m_uiExpectedItems(expectedItems), m_pTargetTexture(target)
    {
        m_aPoolIndices[0] = poolSlot;
    }
    // Painted into `source`, converted into `target`.
    TextureWriteData(ZUN::ITexture* source, ZUN::ITexture* target, uint32_t expectedItems)
        : m_uiExpectedItems(expectedItems), m_pSourceTexture(source), m_pTargetTexture(target)
    {
    }

    // Drops the references the items still hold.
    ~TextureWriteData() override { ReleaseItems(); }
    TextureWriteData(const TextureWriteData&) = delete;
    TextureWriteData& operator=(const TextureWriteData&) = delete;
    // Each item's chassis texture, composed texture and vehicle object given back (once).
    void ReleaseItems();

    bool IsComplete() const { return m_items.Count() == m_uiExpectedItems; }
    bool HasMaterialId(const ZUN::CObjectId& id) const
    {
        for (const ZUN::CObjectId& m : m_materialIds)
            if (m == id) return true;
        return false;
    }

    // The manager that queued the batch.
    ResourceManagement::QEL_GraphicResourceManager* m_pManager = nullptr;
    // The batch may run once this many items were added (1 for every construction batch).
    uint32_t m_uiExpectedItems;
    ZUN::CGrowableArray<TextureWriteItem> m_items;
    // The object whose inverse world matrix projects the layers, or null.
    ZUN::CObject3d* m_pProjectionObject = nullptr;
    CComposedTextureRender* m_pRenderer = nullptr;
    // 1 once the sequence has written the batch.
    uint32_t m_uiFinished = 0;
    // Pool slots of the source texture and of the renderer's two auxiliary textures;
    // kNoPoolSlot for none.
    int32_t m_aPoolIndices[3] = {kNoPoolSlot, kNoPoolSlot, kNoPoolSlot};
    ZUN::ITexture* m_pSourceTexture = nullptr;
    ZUN::ITexture* m_pTargetTexture = nullptr;
    // Only meshes with one of these materials receive the projection.
    std::vector<ZUN::CObjectId> m_materialIds;
    // Set while the device converts the source into the target.
    bool m_bConversionPending = false;
    // The writing laid the painting into the target itself: there is nothing to convert.
    bool m_bPaintedOnProcessor = false;
};
