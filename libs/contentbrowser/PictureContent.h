// The item the photo pages show: a picture kept in a save package or found on disc, with the
// preview texture, data blocks and texts its decorator gave it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "libs/contentbrowser/ContentItem.h"
#include "libs/text/TextEntry.h"

namespace ZUN {
class ITexture;
}

class PictureContent : public ContentItem {
public:
    static constexpr ZUN::TypeDescriptor kType{"PictureContent", nullptr};
    static constexpr int32_t kKind = 4;

    explicit PictureContent(std::string_view name) : ContentItem(name) {}
    ~PictureContent() override;

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // A corrupted picture counts as loaded: there is nothing more to read.
    bool IsLoaded() const override { return !m_textures.empty() || IsCorrupted(); }
    bool HasPreview() const override { return !m_textures.empty(); }
    int32_t GetKind() const override { return kKind; }
    void Unload() override;

    // Takes a reference of its own.
    void AddTexture(ZUN::ITexture* texture);
    // Takes over a block from the engine allocator.
    void AddData(void* block);
    void AddText(std::string_view text);
    // A text the item shows (date, driver, rally, vehicle of a saved photo), kept in order.
    void AddData(const TextLib::TextEntry& text);
    // Null past the end.
    ZUN::ITexture* GetTexture(size_t i) const { return i < m_textures.size() ? m_textures[i] : nullptr; }
    void* GetData(size_t i) const { return i < m_data.size() ? m_data[i] : nullptr; }
    const std::string* GetText(size_t i) const { return i < m_texts.size() ? &m_texts[i] : nullptr; }
    size_t GetTextureCount() const { return m_textures.size(); }
    const TextLib::TextEntry* GetTextEntry(size_t i) const { return i < m_entries.size() ? &m_entries[i] : nullptr; }
    size_t GetTextEntryCount() const { return m_entries.size(); }
    size_t GetTextCount() const { return m_texts.size(); }

private:
    std::vector<ZUN::ITexture*> m_textures;
    std::vector<void*> m_data;
    std::vector<std::string> m_texts;
    std::vector<TextLib::TextEntry> m_entries;
};
