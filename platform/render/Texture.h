// Textures and depth buffers of the device: the size, levels, format, usage and
// multisampling they were created with, the pixels of each level of a plain texture (render
// targets and depth buffers keep none), and which recorded device events last wrote or read
// them, so that tests can follow a frame target by target.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/RenderObject.h"
#include "platform/render/TextureFormat.h"

namespace ZUN {

class CRenderDevice;

// Engine class ids of the texture kinds (CTextureManager::Create).
constexpr uint32_t kClassTexture2D = 0x5DF033FBu;
constexpr uint32_t kClassCubeTexture = 0xFA224581u;
constexpr uint32_t kClassDepthBuffer = 0x129578CDu;

// Usages by role: render targets, plain textures, mip-mapped textures, depth buffers.
enum eTextureUsage : uint32_t {
    kUsageDepthSmall = 1,
    kUsageDepth = 2,
    kUsageTexture = 4,
    kUsageMipTexture = 5,
    kUsageSceneDepth = 16,
    kUsageRenderTarget = 20,
};

class ITexture : public CRenderObject {
public:
    // Its GPU copies are deleted on the render thread at the next frame (GpuDeathQueue).
    ~ITexture() override;
    uint32_t GetClassId() const override { return m_classId; }
    // A number no other texture of the process has; device events name targets by it.
    uint32_t GetSerial() const { return m_serial; }
    bool IsCreated() const { return m_bCreated; }
    // The engine's validity test: a texture that was created and can be bound.
    bool IsValid() const { return m_bCreated && m_levels > 0; }
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    uint32_t GetLevels() const { return m_levels; }
    uint32_t GetFormat() const { return m_format; }
    uint32_t GetUsage() const { return m_usage; }
    uint32_t GetMultisample() const { return m_multisample; }
    bool IsDepthBuffer() const { return m_classId == kClassDepthBuffer; }

    // The device's frame and event index of the last write (bound while cleared, drawn
    // into, resolved or blitted to) and read (sampled or blitted from); -1 when none.
    int64_t GetLastWriteEvent() const { return m_lastWriteEvent; }
    int64_t GetLastReadEvent() const { return m_lastReadEvent; }
    uint32_t GetLastWriteFrame() const { return m_lastWriteFrame; }
    uint32_t GetWriteCount() const { return m_writes; }
    uint32_t GetReadCount() const { return m_reads; }
    void NoteWrite(uint32_t frame, int64_t event);
    void NoteRead(uint32_t frame, int64_t event);

    // --- Pixels ---
    // Whether the texture keeps pixels: a created plain texture of a format with pixels
    // (render targets and depth buffers are drawn into by the device and keep none).
    bool KeepsPixels() const;
    uint32_t GetLevelWidth(uint32_t level) const { return TextureLevelEdge(m_width, level); }
    uint32_t GetLevelHeight(uint32_t level) const { return TextureLevelEdge(m_height, level); }
    // Bytes of the level (0 past the levels or without pixels).
    uint64_t GetLevelBytes(uint32_t level) const;
    // The level's bytes to write: rows top-down (of texels, or of 4 x 4 blocks for a block
    // format), `pitch` the bytes of one row. A cube texture writes its selected face. Null for
    // a texture keeping no pixels, a level past the count or one locked already.
    void* LockLevel(uint32_t level, uint32_t* pitch = nullptr);
    // Ends the write of a locked level: the content version goes up by one.
    void UnlockLevel(uint32_t level);
    // The level's bytes as last written (of the selected face); null until a level was locked.
    const uint8_t* GetLevelData(uint32_t level) const;
    // How many times levels were written: a drawing backend uploads again when it changed.
    uint32_t GetContentVersion() const { return m_contentVersion; }

    // Lets tests make chosen creations fail: the filter sees the class, size, format and
    // usage and answers false to refuse. Null accepts everything.
    using CreateFilter = bool (*)(uint32_t classId, uint32_t width, uint32_t height, uint32_t format,
                                  uint32_t usage);
    static CreateFilter SetCreateFilter(CreateFilter filter);

protected:
    explicit ITexture(uint32_t classId);
    // Records the description; false (nothing kept) for a zero size, a second creation or
    // a refusal of the filter.
    bool Describe(uint32_t width, uint32_t height, uint32_t levels, uint32_t format, uint32_t usage,
                  uint32_t multisample);
    // Cube textures keep six faces of levels and write the one selected.
    uint32_t m_faces = 1;
    uint32_t m_pixelFace = 0;

private:
    size_t PixelIndex(uint32_t level) const { return size_t(m_pixelFace) * m_levels + level; }

    uint32_t m_classId;
    uint32_t m_serial;
    bool m_bCreated = false;
    uint32_t m_width = 0, m_height = 0, m_levels = 0, m_format = 0, m_usage = 0, m_multisample = 0;
    int64_t m_lastWriteEvent = -1;
    int64_t m_lastReadEvent = -1;
    uint32_t m_lastWriteFrame = 0;
    uint32_t m_writes = 0;
    uint32_t m_reads = 0;
    std::vector<std::vector<uint8_t>> m_pixels; // face by face, level by level; empty until locked
    uint32_t m_lockedLevels = 0;                // a bit per level of the selected face
    uint32_t m_contentVersion = 0;
};

class CTexture2D : public ITexture {
public:
    // A level count that asks for the whole chain down to one texel.
    static constexpr uint32_t kFullChain = 0xFFFFFFFFu;

    CTexture2D() : ITexture(kClassTexture2D) {}
    // 1 on success. `pool` and `flags` are device details the stand-in keeps no record of.
    int Create(uint32_t width, uint32_t height, uint32_t levels, uint32_t format, uint32_t pool, uint32_t flags,
               uint32_t usage, uint32_t reserved, uint32_t multisample);
};

class CCubeTexture : public ITexture {
public:
    CCubeTexture() : ITexture(kClassCubeTexture) { m_faces = 6; }
    int Create(uint32_t edge, uint32_t levels, uint32_t format, uint32_t pool, uint32_t flags, uint32_t usage,
               uint32_t reserved, uint32_t reserved2);
    // Which of the six faces a binding renders into.
    bool SelectFace(uint32_t face);
    uint32_t GetSelectedFace() const { return m_face; }

private:
    uint32_t m_face = 0;
};

class CDepthBuffer : public ITexture {
public:
    CDepthBuffer() : ITexture(kClassDepthBuffer) {}
    // `device` is given for buffers that must match the device's own (full resolution).
    int Create(uint32_t width, uint32_t height, uint32_t usage, uint32_t format, uint32_t multisample,
               CRenderDevice* device);
    CRenderDevice* GetDevice() const { return m_pDevice; }

private:
    CRenderDevice* m_pDevice = nullptr;
};

// Creates textures by engine class id.
class CTextureManager {
public:
    // A new texture of the class, holding one reference for the caller; a class of none of
    // the engine's kinds is made by the creator registered for it in
    // TRegistry<ITexture, unsigned int>. Null for an unknown class.
    static ITexture* Create(uint32_t classId);
};

} // namespace ZUN
