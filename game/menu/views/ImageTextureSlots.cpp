/*
 * Keeps one loaded texture per slot and shows it on one or two bitmaps. Show replaces a slot's
 * texture and Release empties all the slots. The stored name records that a load succeeded and
 * must be given back, and an empty name means the slot holds nothing.
 */
#include "game/menu/views/ImageTextureSlots.h"

#include "libs/plixplayer/FlashFile.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/View.h"
#include "ui/render/TextureManager.h"

template <size_t N>
void ImageTextureSlots<N>::Init()
{
    // This forgets the names without releasing anything, so Release has to come first if slots
    // still hold textures.
    for (Slot& slot : m_aSlots) slot = Slot{};
    m_pOwner = nullptr;
}

template <size_t N>
void ImageTextureSlots<N>::SetImages(size_t slot, Widgets::Bitmap* image, Widgets::Bitmap* second)
{
    if (slot >= N) return;
    m_aSlots[slot].image = image;
    m_aSlots[slot].second = second;
}

template <size_t N>
void ImageTextureSlots<N>::ReleaseSlot(Slot& slot)
{
    if (slot.texture.empty()) return;
    // The bitmaps let go of the texture before its reference is given back.
    for (Widgets::Bitmap* image : {slot.image, slot.second})
        if (image) image->ClearTexture();
    CXR_ZFlashFile* movie = m_pOwner ? m_pOwner->GetMovie() : nullptr;
    if (UI::TextureManager* textures = movie ? movie->GetTextureManager() : nullptr)
        textures->ReleaseTexture(ZUN::CObjectId(slot.texture.c_str()));
    slot.texture.clear();
}

template <size_t N>
void ImageTextureSlots<N>::Show(size_t index, const char* texture)
{
    if (index >= N || !m_pOwner) return;
    Slot& slot = m_aSlots[index];
    const std::string name = texture ? texture : "";
    // Showing the same name again keeps the loaded texture. An empty name goes on and clears the
    // slot.
    if (!name.empty() && name == slot.texture) return;
    ReleaseSlot(slot);
    if (name.empty() || !slot.image) return;
    CXR_ZFlashFile* movie = m_pOwner->GetMovie();
    // A failed load leaves the slot empty, the old texture being already released, so the same
    // name is tried again next time.
    if (!movie || !movie->LoadTextureSet(name.c_str(), false)) return;
    for (Widgets::Bitmap* image : {slot.image, slot.second})
        if (image) image->SetTextureByName(name.c_str());
    slot.texture = name;
}

template <size_t N>
void ImageTextureSlots<N>::Release()
{
    if (!m_pOwner) return;
    for (Slot& slot : m_aSlots) ReleaseSlot(slot);
}

// The member bodies are in this source file, so a slot count used elsewhere needs its own line
// here to link.
template class ImageTextureSlots<1>;
template class ImageTextureSlots<2>;
template class ImageTextureSlots<3>;
template class ImageTextureSlots<6>;
