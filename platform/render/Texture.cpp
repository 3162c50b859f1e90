/*
 * Holds the description, pixel storage and access counters of textures. The Create of each kind
 * goes through Describe, which succeeds once per object, and pixel calls give nothing before that.
 * The first LockLevel allocates the storage, and each matching UnlockLevel raises the version by
 * which a change of content is noticed.
 */
#include "platform/render/Texture.h"

#include "platform/render/GpuDeathQueue.h"

#include "libs/genericlib/Registry.h"

#include <atomic>

namespace ZUN {

// Atomic, so textures made on different threads still get different serials.
static std::atomic<uint32_t> s_nextSerial{1};
static std::atomic<ITexture::CreateFilter> s_filter{nullptr};

ITexture::ITexture(uint32_t classId) : m_classId(classId), m_serial(s_nextSerial++) {}

// Passes the serial, not the pointer, since the object is gone when the queue is worked through.
ITexture::~ITexture() { GpuDeathQueue::Instance().Note(GpuDeathQueue::eKind::kTexture, m_serial); }

// Hands back the filter it replaces, so a caller can restore it.
ITexture::CreateFilter ITexture::SetCreateFilter(CreateFilter filter) { return s_filter.exchange(filter); }

bool ITexture::Describe(uint32_t width, uint32_t height, uint32_t levels, uint32_t format, uint32_t usage,
                        uint32_t multisample)
{
    // All checks come before the first assignment, so after a refusal the texture is unchanged and
    // can be created again.
    if (m_bCreated || width == 0 || height == 0) return false;
    CreateFilter filter = s_filter.load();
    if (filter && !filter(m_classId, width, height, format, usage)) return false;
    m_width = width;
    m_height = height;
    m_levels = levels;
    m_format = format;
    m_usage = usage;
    m_multisample = multisample;
    m_bCreated = true;
    return true;
}

void ITexture::NoteWrite(uint32_t frame, int64_t event)
{
    m_lastWriteFrame = frame;
    m_lastWriteEvent = event;
    ++m_writes;
}

void ITexture::NoteRead(uint32_t frame, int64_t event)
{
    (void)frame;
    m_lastReadEvent = event;
    ++m_reads;
}

bool ITexture::KeepsPixels() const
{
    const bool target = m_usage == kUsageRenderTarget || m_usage == kUsageDepth || m_usage == kUsageDepthSmall ||
                        m_usage == kUsageSceneDepth || IsDepthBuffer();
    // m_lockedLevels has one bit per level, hence the limit of 32. The 1 x 1 size asks whether the
    // format has a byte size at all.
    return m_bCreated && !target && m_levels > 0 && m_levels <= 32 && TextureLevelBytes(m_format, 1, 1) != 0;
}

uint64_t ITexture::GetLevelBytes(uint32_t level) const
{
    if (!KeepsPixels() || level >= m_levels) return 0;
    return TextureLevelBytes(m_format, GetLevelWidth(level), GetLevelHeight(level));
}

void* ITexture::LockLevel(uint32_t level, uint32_t* pitch)
{
    if (!KeepsPixels() || level >= m_levels || (m_lockedLevels >> level & 1u)) return nullptr;
    // Storage for every face and level is made at once, zeroed, and never resized, so returned
    // pointers stay good while the texture lives.
    if (m_pixels.empty()) {
        m_pixels.resize(size_t(m_faces) * m_levels);
        for (uint32_t face = 0; face < m_faces; ++face)
            for (uint32_t l = 0; l < m_levels; ++l)
                m_pixels[size_t(face) * m_levels + l].assign(size_t(GetLevelBytes(l)), 0);
    }
    m_lockedLevels |= 1u << level;
    if (pitch) {
        // Rows are counted in whole blocks, rounded up: 10 texels in blocks of 4 texels and 8
        // bytes give 3 blocks, a pitch of 24.
        const STextureFormatInfo* f = FindTextureFormat(m_format);
        *pitch = uint32_t((GetLevelWidth(level) + f->blockEdge - 1) / f->blockEdge * f->blockBytes);
    }
    return m_pixels[PixelIndex(level)].data();
}

void ITexture::UnlockLevel(uint32_t level)
{
    if (level >= m_levels || !(m_lockedLevels >> level & 1u)) return;
    m_lockedLevels &= ~(1u << level);
    ++m_contentVersion;
}

const uint8_t* ITexture::GetLevelData(uint32_t level) const
{
    if (m_pixels.empty() || level >= m_levels) return nullptr;
    return m_pixels[PixelIndex(level)].data();
}

int CTexture2D::Create(uint32_t width, uint32_t height, uint32_t levels, uint32_t format, uint32_t, uint32_t,
                       uint32_t usage, uint32_t, uint32_t multisample)
{
    // Counts halvings of the longer edge: 256 x 64 gives 9 levels, 256 down to 1.
    if (levels == kFullChain) {
        levels = 1;
        for (uint32_t edge = width > height ? width : height; edge > 1; edge >>= 1) ++levels;
    }
    return Describe(width, height, levels, format, usage, multisample) ? 1 : 0;
}

int CCubeTexture::Create(uint32_t edge, uint32_t levels, uint32_t format, uint32_t, uint32_t, uint32_t usage,
                         uint32_t, uint32_t)
{
    return Describe(edge, edge, levels, format, usage, 0) ? 1 : 0;
}

bool CCubeTexture::SelectFace(uint32_t face)
{
    if (face >= 6) return false;
    // Both change together: the base's pixel calls use m_pixelFace, while GetSelectedFace answers
    // m_face.
    m_face = face;
    m_pixelFace = face;
    return true;
}

int CDepthBuffer::Create(uint32_t width, uint32_t height, uint32_t usage, uint32_t format, uint32_t multisample,
                         CRenderDevice* device)
{
    // Usage comes before format in this signature but after it in Describe; both are uint32_t, so
    // the compiler would not notice a swap.
    if (!Describe(width, height, 1, format, usage, multisample)) return 0;
    m_pDevice = device;
    return 1;
}

ITexture* CTextureManager::Create(uint32_t classId)
{
    ITexture* t = nullptr;
    switch (classId) {
    case kClassTexture2D: t = new CTexture2D(); break;
    case kClassCubeTexture: t = new CCubeTexture(); break;
    case kClassDepthBuffer: t = new CDepthBuffer(); break;
    default:
        // Classes the program adds (composed textures) come with their creator; it gives the
        // caller's reference itself.
        if (auto* registry = TRegistry<ITexture, unsigned int>::GetInstance()) return registry->Create(classId);
        return nullptr;
    }
    // Only the built-in kinds get here; a second reference on a registry-made texture would keep
    // it from ever being freed.
    ObjectRef::AddRef(t);
    return t;
}

} // namespace ZUN
