// The textures the post effects look up by name ("NeutralRGBTable", colour look-up tables):
// the world fills the table from its own texture list and hands it to the after-effect
// configurations. Sorted by texture id; each texture held with a reference.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/render/Texture.h"

namespace RenderLib {

class NamedTextureTable {
public:
    NamedTextureTable() = default;
    NamedTextureTable(const NamedTextureTable&) = delete;
    NamedTextureTable& operator=(const NamedTextureTable&) = delete;
    ~NamedTextureTable() { Clear(); }

    // Enters the texture under the id (replacing the one there); null is refused.
    bool Add(uint64_t id, ZUN::ITexture* texture);
    ZUN::ITexture* Find(uint64_t id) const;
    size_t Count() const { return m_entries.size(); }
    uint64_t GetIdAt(size_t i) const { return m_entries[i].first; }
    void Clear();

private:
    std::vector<std::pair<uint64_t, ZUN::ITexture*>> m_entries;
};

} // namespace RenderLib
