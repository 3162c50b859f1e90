// A picture item's loaded preview: held by reference, given back on unload.
#include "libs/contentbrowser/PictureContent.h"

#include "libs/genericlib/Memory.h"
#include "platform/render/Texture.h"

// The qualified call names this class's version outright, since a destructor does not reach
// overrides in derived classes.
PictureContent::~PictureContent() { PictureContent::Unload(); }

void PictureContent::Unload()
{
    // Textures may be shared and only lose a reference, while blocks are owned and freed. Clearing
    // the lists makes a second call, such as the destructor's after an unload, do nothing.
    for (ZUN::ITexture* texture : m_textures) ZUN::ObjectRef::Release(texture);
    m_textures.clear();
    for (void* block : m_data) MemFree(block);
    m_data.clear();
    m_texts.clear();
    m_entries.clear();
}

void PictureContent::AddTexture(ZUN::ITexture* texture)
{
    if (!texture) return;
    ZUN::ObjectRef::AddRef(texture);
    m_textures.push_back(texture);
}

void PictureContent::AddData(void* block)
{
    if (block) m_data.push_back(block);
}

void PictureContent::AddText(std::string_view text) { m_texts.emplace_back(text); }

void PictureContent::AddData(const TextLib::TextEntry& text) { m_entries.push_back(text); }
