// The pool of work textures the customisation menus paint into: one full-size set or one
// half-size set of three textures (never both, to keep video memory down) and two smaller
// textures, made once the pool is initialised and re-made when the other set is wanted.
#pragma once
#include <cstdint>
#include <vector>

#include "game3d/resources/ResourceComposite.h"

namespace ZUN {
class ITexture;
}

namespace ResourceManagement {

class CustomTexturePoolResource : public ResourceComposite {
public:
    static constexpr size_t kSlotCount = 8;
    // Slot 0 mip-mapped, 1 and 2 single-level, at the main size; 3 to 5 the same at half
    // the main size; 6 and 7 mip-mapped at the second and third sizes.
    static constexpr size_t kHalfSetFirst = 3;

    using ResourceComposite::ResourceComposite;
    CustomTexturePoolResource(const CustomTexturePoolResource& other);
    ~CustomTexturePoolResource() override;

    // Releases the pool's textures; the children are left alone.
    void ReleaseContents() override;
    virtual ZUN::CObjectId GetTypeId() const { return ZUN::CObjectId("CustomTexturePoolResource"); }

    // Makes the full-size set and the two smaller textures; false when one of them could
    // not be made (those made stay, the pool stays uninitialised). True at once when
    // initialised.
    bool Initialise(uint32_t mainSize, uint32_t secondSize, uint32_t thirdSize);
    bool IsInitialised() const { return m_bInitialised; }
    // The texture of the slot, making the set it belongs to first when the pool holds the
    // other one; null above 7 or when its making failed.
    ZUN::ITexture* GetTexture(size_t index);
    // The slot's content as it stands.
    ZUN::ITexture* GetTextureSlot(size_t index) const { return index < m_textures.size() ? m_textures[index] : nullptr; }
    size_t GetSlotCount() const { return m_textures.size(); }

private:
    enum class Kind { MipMapped, Single };
    void Make(size_t slot, Kind kind, uint32_t size);
    void Clear(size_t slot);
    void ReleaseAll();

    std::vector<ZUN::ITexture*> m_textures;
    bool m_bInitialised = false;
    uint32_t m_mainSize = 0;
    uint32_t m_secondSize = 0;
    uint32_t m_thirdSize = 0;
};

} // namespace ResourceManagement
