/*
 * Gives back the three references each item holds and nulls the pointers, so the destructor can
 * call this after an explicit release without dropping a reference twice.
 */
#include "game3d/resources/TextureWriteData.h"

#include "libs/zunutils/ComposedTexture.h"
#include "platform/engine/Object.h"
#include "platform/render/Object3d.h"

void TextureWriteData::ReleaseItems()
{
    for (size_t i = 0; i < m_items.Count(); ++i) {
        TextureWriteItem& item = m_items[i];
        ZUN::ObjectRef::Release(item.m_pChassisTexture);
        ZUN::ObjectRef::Release(item.m_pComposedTexture);
        ZUN::ObjectRef::Release(item.m_pVehicleObject);
        item.m_pChassisTexture = nullptr;
        item.m_pComposedTexture = nullptr;
        item.m_pVehicleObject = nullptr;
    }
}
