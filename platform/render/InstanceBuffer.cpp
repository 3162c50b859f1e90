/*
 * Turns an instance format into a vertex layout and opens the entries for access through the base
 * buffer's lock. The format selects only what the layout names: every entry stays a whole
 * InstanceData, so changing the format moves no data.
 */
#include "platform/render/InstanceBuffer.h"

#include <cstddef>

namespace ZUN {

namespace {

// Usage of a dynamic buffer the engine rewrites every frame.
constexpr uint32_t kDynamicUsage = 0x200;

// The elements of the fields a format carries, closed by the end element.
void LayoutOf(uint32_t format, SVertexElement (&out)[10])
{
    // One row per shader input, so a flag may own several: the rows flag brings three elements and
    // the morph weights two. The persistent id has no row and adds nothing to the layout. Nine
    // rows and the end element fill the ten slots of the output exactly.
    struct Field {
        uint32_t flags;
        uint16_t offset;
        uint8_t type;
        uint8_t index;
    };
    const Field fields[] = {
        {InstanceData::kTranslation, offsetof(InstanceData, translation), CVertexDeclaration::kTypeFloat3, 0},
        {InstanceData::kRotation, offsetof(InstanceData, rotation), CVertexDeclaration::kTypeFloat4, 1},
        {InstanceData::kScale, offsetof(InstanceData, scale), CVertexDeclaration::kTypeFloat3, 2},
        {InstanceData::kUniformScale, offsetof(InstanceData, uniformScale), CVertexDeclaration::kTypeFloat1, 3},
        {InstanceData::kRows, offsetof(InstanceData, rows[0]), CVertexDeclaration::kTypeFloat4, 4},
        {InstanceData::kRows, offsetof(InstanceData, rows[1]), CVertexDeclaration::kTypeFloat4, 5},
        {InstanceData::kRows, offsetof(InstanceData, rows[2]), CVertexDeclaration::kTypeFloat4, 6},
        {InstanceData::kMorphWeights, offsetof(InstanceData, morphWeights[0]), CVertexDeclaration::kTypeFloat4, 7},
        {InstanceData::kMorphWeights, offsetof(InstanceData, morphWeights[1]), CVertexDeclaration::kTypeFloat4, 8},
    };
    size_t n = 0;
    // Indices stay fixed per field and are not packed: format 0x5 (translation and scale) gives
    // texture coordinates 8 and 10, leaving 9 out.
    for (const Field& f : fields)
        if (format & f.flags)
            out[n++] = {f.offset, f.type, CVertexDeclaration::kUsageTexCoord, uint8_t(kInstanceTexCoordBase + f.index)};
    out[n] = {0, CVertexDeclaration::kTypeEnd, 255, 0};
}

} // namespace

CInstanceBuffer::CInstanceBuffer(uint32_t format)
    : IVertexBuffer(nullptr, uint32_t(sizeof(InstanceData)), kDynamicUsage, 0), m_format(format)
{
    SetPerInstance(true);
    // The base was built without elements, so this call gives the stream its first layout.
    SetFormat(format);
}

void CInstanceBuffer::SetFormat(uint32_t format)
{
    m_format = format;
    SVertexElement layout[10];
    LayoutOf(format, layout);
    SetElements(layout);
}

bool CInstanceBuffer::Lock(LockMode mode)
{
    const uint32_t flags = mode == kLockRead      ? IVertexBuffer::kLockReadOnly
                          : mode == kLockDiscard ? IVertexBuffer::kLockDiscard
                                                 : 0u;
    // A refused lock returns before the mode is stored, so the last mode stays that of the lock
    // that succeeded.
    if (!LockOnly(flags)) return false;
    m_lastMode = mode;
    return true;
}

bool CInstanceBuffer::GetInstanceData(uint32_t index, uint32_t* flags, InstanceData* out) const
{
    if (index >= m_entries.size()) return false;
    if (flags) *flags = m_format;
    if (out) *out = m_entries[index];
    return true;
}

// A linear search in which the first match wins. Entries start with id -1, so searching for -1
// finds the first entry that was never given one.
int32_t CInstanceBuffer::FindInstanceId(int32_t id) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].instanceId == id) return int32_t(i);
    return -1;
}

} // namespace ZUN
