// The per-instance data of an instancing model, one entry per instance: which fields the
// entries carry is the buffer's format (the same bits as the instance flags below). The
// buffer is a vertex buffer read once per instance (a per-instance stream): its layout names
// the fields of its format, each entry one "vertex" of sizeof(InstanceData) bytes, so that
// the drawers bind it as a stream beside the mesh's own. The engine double-buffers instance
// data (the buffer drawn and the one written), so a change reaches both in turn. The
// buffer counts its locks and keeps the last lock's mode.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/VertexBuffer.h"

namespace ZUN {

struct InstanceData {
    enum : uint32_t {
        kTranslation = 0x1,
        kRotation = 0x2,
        kScale = 0x4,
        kRows = 0x40,         // a full transform as three rows
        kMorphWeights = 0x80, // two morph-weight vectors
        kInstanceId = 0x100,  // a persistent id that survives instances moving in the buffer
        kUniformScale = 0x800,
    };
    GVector3 translation = {0.0f, 0.0f, 0.0f};
    GQuaternion rotation = GQuaternion::IDENTITY;
    GVector3 scale = {1.0f, 1.0f, 1.0f};
    float uniformScale = 1.0f;
    GVector4 rows[3] = {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}};
    GVector4 morphWeights[2] = {};
    int32_t instanceId = -1;
};

// The layout of an entry's fields as a per-instance stream, all read as texture coordinates
// from index 8 on (a mesh's own use 0 to 7): translation 8 (float3), rotation 9 (float4,
// a quaternion), scale 10 (float3), uniform scale 11 (float1), the transform's rows 12 to 14
// (float4), the morph weights 15 and 16 (float4). The persistent id is not read by programs.
constexpr uint8_t kInstanceTexCoordBase = 8;

class CInstanceBuffer : public IVertexBuffer {
public:
    enum LockMode : int32_t { kLockWrite = 0, kLockRead = 1, kLockDiscard = 2 };

    explicit CInstanceBuffer(uint32_t format = 0);

    uint32_t GetFormat() const { return m_format; }
    // Changes the fields the entries carry, and with them the stream's layout.
    void SetFormat(uint32_t format);
    std::vector<InstanceData>& GetEntries() { return m_entries; }
    const std::vector<InstanceData>& GetEntries() const { return m_entries; }
    uint32_t GetVertexCount() const override { return uint32_t(m_entries.size()); }
    const uint8_t* GetData() const override { return reinterpret_cast<const uint8_t*>(m_entries.data()); }
    static constexpr uint32_t GetVertexSize() { return uint32_t(sizeof(InstanceData)); }

    // False when locked already; the entries are then reached through GetLockedEntries.
    bool Lock(LockMode mode);
    // The entries while locked (null otherwise, or without instances).
    InstanceData* GetLockedEntries() { return IsLocked() ? m_entries.data() : nullptr; }
    LockMode GetLastLockMode() const { return m_lastMode; }

    // The instance's data and the buffer's format as its flags; false past the instances.
    bool GetInstanceData(uint32_t index, uint32_t* flags, InstanceData* out) const;
    // The index of the instance with that persistent id, or -1.
    int32_t FindInstanceId(int32_t id) const;

private:
    uint32_t m_format;
    std::vector<InstanceData> m_entries;
    LockMode m_lastMode = kLockRead;
};

} // namespace ZUN
