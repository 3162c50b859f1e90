/*
 * Keeps a set of square textures and swaps between a full-size group (slots 0 to 2) and a
 * half-size group (slots 3 to 5), with slots 6 and 7 made for either. Initialise builds the
 * full-size state and remembers the sizes; GetTexture switches groups when the requested slot is
 * empty. The pool holds one reference per texture, and a switch drops those of the group left
 * behind.
 */
#include "game3d/resources/CustomTexturePoolResource.h"

#include "platform/render/Texture.h"

namespace ResourceManagement {

namespace {
// Creation codes of the pool's textures: colour format, default pool, flags 1; usage 7 for
// the mip-mapped kind, 6 for the single-level one.
constexpr uint32_t kFormat = 2;
constexpr uint32_t kPool = 0;
constexpr uint32_t kFlags = 1;
constexpr uint32_t kUsageMipMapped = 7;
constexpr uint32_t kUsageSingle = 6;
} // namespace

CustomTexturePoolResource::CustomTexturePoolResource(const CustomTexturePoolResource& other)
    : ResourceComposite(other),
      m_textures(other.m_textures),
      m_bInitialised(other.m_bInitialised),
      m_mainSize(other.m_mainSize),
      m_secondSize(other.m_secondSize),
      m_thirdSize(other.m_thirdSize)
{
    // Both pools now hold the same textures, and each releases them in its destructor, so the copy
    // needs references of its own.
    for (ZUN::ITexture* t : m_textures) ZUN::ObjectRef::AddRef(t);
}

CustomTexturePoolResource::~CustomTexturePoolResource() { ReleaseAll(); }

void CustomTexturePoolResource::ReleaseAll()
{
    for (ZUN::ITexture* t : m_textures) ZUN::ObjectRef::Release(t);
    m_textures.clear();
    // With the flag down, a later Initialise builds the set again.
    m_bInitialised = false;
}

void CustomTexturePoolResource::ReleaseContents() { ReleaseAll(); }

void CustomTexturePoolResource::Clear(size_t slot)
{
    ZUN::ObjectRef::Release(m_textures[slot]);
    m_textures[slot] = nullptr;
}

void CustomTexturePoolResource::Make(size_t slot, Kind kind, uint32_t size)
{
    // The old texture is let go before the new one is created, so on failure the slot is left
    // null, which is how callers detect it.
    Clear(slot);
    ZUN::ITexture* texture = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
    auto* texture2d = static_cast<ZUN::CTexture2D*>(texture);
    if (!texture2d) return;
    bool kept = false;
    if (kind == Kind::MipMapped)
        kept = texture2d->Create(size, size, ZUN::CTexture2D::kFullChain, kFormat, kPool, kFlags, kUsageMipMapped, 0,
                                 0) == 1 &&
               texture2d->IsValid();
    else
        kept = texture2d->Create(size, size, 1, kFormat, kPool, kFlags, kUsageSingle, 0, 0) == 1;
    if (!kept) {
        // The slot has not taken the texture yet, so the creation reference is dropped here.
        ZUN::ObjectRef::Release(texture);
        return;
    }
    m_textures[slot] = texture;
}

bool CustomTexturePoolResource::Initialise(uint32_t mainSize, uint32_t secondSize, uint32_t thirdSize)
{
    if (m_bInitialised) return true;
    // Make and Clear index the list without a check, so it has to be full length first.
    if (m_textures.size() < kSlotCount) m_textures.resize(kSlotCount, nullptr);
    const struct {
        size_t slot;
        Kind kind;
        uint32_t size;
    } order[] = {
        {1, Kind::Single, mainSize},    {2, Kind::Single, mainSize},      {0, Kind::MipMapped, mainSize},
        {6, Kind::MipMapped, secondSize}, {7, Kind::MipMapped, thirdSize},
    };
    for (const auto& o : order) {
        Make(o.slot, o.kind, o.size);
        // A failure leaves the pool uninitialised with the slots made so far; another call
        // replaces them, since Make clears each slot first.
        if (!m_textures[o.slot]) return false;
    }
    for (size_t slot = kHalfSetFirst; slot < kHalfSetFirst + 3; ++slot) Clear(slot);
    m_mainSize = mainSize;
    m_secondSize = secondSize;
    m_thirdSize = thirdSize;
    m_bInitialised = true;
    return true;
}

ZUN::ITexture* CustomTexturePoolResource::GetTexture(size_t index)
{
    if (index >= kSlotCount) return nullptr;
    if (!m_bInitialised) return GetTextureSlot(index);
    // A filled slot is returned as it is, without adding a reference. The pointer holds only until
    // the pool switches groups or is released, so a caller that keeps it longer needs its own
    // reference.
    if (m_textures[index]) return m_textures[index];
    if (index >= kHalfSetFirst) {
        // With a main size of 1024, slots 3 to 5 are made at 512 by 512.
        const uint32_t half = m_mainSize / 2;
        // The other group is released before the new one is made, so the pool does not hold both
        // at once.
        for (size_t slot = 0; slot < kHalfSetFirst; ++slot) Clear(slot);
        Make(4, Kind::Single, half);
        Make(5, Kind::Single, half);
        Make(3, Kind::MipMapped, half);
    } else {
        // This also empties slots 6 and 7, which are made again below.
        for (size_t slot = kHalfSetFirst; slot < kSlotCount; ++slot) Clear(slot);
        Make(0, Kind::MipMapped, m_mainSize);
        Make(1, Kind::Single, m_mainSize);
        Make(2, Kind::Single, m_mainSize);
    }
    // Both are recreated on every switch, so earlier pointers to them are no longer the pool's
    // textures and their contents must be drawn again.
    Make(6, Kind::MipMapped, m_secondSize);
    Make(7, Kind::MipMapped, m_thirdSize);
    // Null when creation failed; the next request for this slot then tries the whole switch again.
    return m_textures[index];
}

} // namespace ResourceManagement
