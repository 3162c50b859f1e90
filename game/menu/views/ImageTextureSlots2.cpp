/*
 * Keeps up to two named pictures loaded in a page's movie and shows each on one or two images.
 * Show swaps a slot's picture through ReleaseSlot, and the stored name marks what has to be
 * released later, by Show or by Release.
 */
#include "game/menu/views/ImageTextureSlots2.h"

#include "libs/plixplayer/FlashFile.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/View.h"
#include "ui/render/TextureManager.h"

void ImageTextureSlots2::Init()
{
    for (Slot& slot : m_aSlots) slot = Slot{};
    m_pOwner = nullptr;
}

void ImageTextureSlots2::SetImages(size_t slot, Widgets::Bitmap* image, Widgets::Bitmap* second)
{
    if (slot >= kSlots) return;
    m_aSlots[slot].image = image;
    m_aSlots[slot].second = second;
}

void ImageTextureSlots2::ReleaseSlot(Slot& slot)
{
    if (slot.texture.empty()) return;
    for (Widgets::Bitmap* image : {slot.image, slot.second})
        if (image) image->ClearTexture();
    CXR_ZFlashFile* movie = m_pOwner ? m_pOwner->GetMovie() : nullptr;
    if (UI::TextureManager* textures = movie ? movie->GetTextureManager() : nullptr)
        textures->ReleaseTexture(ZUN::CObjectId(slot.texture.c_str()));
    slot.texture.clear();
}

void ImageTextureSlots2::Show(size_t index, const char* texture)
{
    if (index >= kSlots || !m_pOwner) return;
    Slot& slot = m_aSlots[index];
    const std::string name = texture ? texture : "";
    // An empty name goes on, so that asking for nothing still releases the picture shown.
    if (!name.empty() && name == slot.texture) return;
    ReleaseSlot(slot);
    if (name.empty() || !slot.image) return;
    CXR_ZFlashFile* movie = m_pOwner->GetMovie();
    if (!movie || !movie->LoadTextureSet(name.c_str(), false)) return;
    for (Widgets::Bitmap* image : {slot.image, slot.second})
        if (image) image->SetTextureByName(name.c_str());
    // Noted after the load has succeeded, so that ReleaseSlot does not release a texture this slot
    // failed to load.
    slot.texture = name;
}

void ImageTextureSlots2::Release()
{
    if (!m_pOwner) return;
    for (Slot& slot : m_aSlots) ReleaseSlot(slot);
}
