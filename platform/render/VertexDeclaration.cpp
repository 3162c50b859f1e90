/*
 * Works out sizes, offsets and input names for vertex layouts. GetTypeSize is the base of the
 * arithmetic: its 0 for an unknown type makes ComputeStride refuse a list, and AssignOffsets
 * relies on that refusal before it writes anything.
 */
#include "platform/render/VertexDeclaration.h"

namespace ZUN {

uint32_t CVertexDeclaration::GetTypeSize(uint8_t type)
{
    switch (type) {
    case kTypeFloat1: return 4;
    case kTypeFloat2: return 8;
    case kTypeFloat3: return 12;
    case kTypeFloat4: return 16;
    case kTypeColour: return 4;
    case kTypeUByte4: return 4;
    case kTypeHalf2: return 4;
    case kTypeHalf4: return 8;
    default: return 0;
    }
}

uint32_t CVertexDeclaration::ComputeStride(const SVertexElement* elements, uint32_t maxElements)
{
    if (!elements) return 0;
    uint32_t stride = 0;
    for (uint32_t i = 0; i < maxElements; ++i) {
        const SVertexElement& e = elements[i];
        if (IsEnd(e)) return stride;
        uint32_t size = GetTypeSize(e.type);
        if (size == 0) return 0;
        // The furthest end counts, not the sum, so elements may come in any order or leave gaps: a
        // kTypeFloat3 at 0 and a kTypeColour at 16 give 20.
        if (e.offset + size > stride) stride = e.offset + size;
    }
    return 0;
}

uint32_t CVertexDeclaration::AssignOffsets(SVertexElement* elements, uint32_t maxElements)
{
    // Checked whole first, so that a refused list keeps the offsets it came with.
    if (ComputeStride(elements, maxElements) == 0 && !(elements && IsEnd(elements[0]))) return 0;
    // For kTypeFloat3, kTypeHalf4, kTypeColour the offsets become 0, 12 and 20, and the stride 24.
    uint32_t offset = 0;
    for (SVertexElement* e = elements; !IsEnd(*e); ++e) {
        e->offset = static_cast<uint16_t>(offset);
        offset += GetTypeSize(e->type);
    }
    return offset;
}

TString CVertexDeclaration::GetInputName(uint8_t usage, uint8_t usageIndex)
{
    // Indexed by the kUsage constants, so the order must follow their values.
    static const char* const kNames[] = {"inPosition", "inBlendWeight", "inBlendIndices", "inNormal",
                                         "inTangent",  "inColour",      "inTexCoord",     "inVector"};
    if (usage >= sizeof kNames / sizeof kNames[0]) return TString();
    TString name = kNames[usage];
    if (usageIndex != 0 || usage == kUsageTexCoord || usage == kUsageVector) name += std::to_string(usageIndex);
    return name;
}

uint32_t CVertexDeclaration::GetStride(uint32_t stream) const
{
    uint32_t stride = 0;
    for (const SVertexElement& e : m_elements)
        if (e.stream == stream && e.offset + GetTypeSize(e.type) > stride) stride = e.offset + GetTypeSize(e.type);
    return stride;
}

} // namespace ZUN
