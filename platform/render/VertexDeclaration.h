// The layout of a vertex as the device reads it: a list of elements closed by the end
// element (0, 255, 255, 0).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/String.h"
#include "platform/render/RenderObject.h"

namespace ZUN {

struct SVertexElement {
    uint16_t offset;
    uint8_t type;
    uint8_t usage;
    uint8_t usageIndex;
    uint8_t stream = 0; // the vertex stream (0-3) the element is read from
};

class CVertexDeclaration : public CRenderObject {
public:
    // Element types the device understands, with their sizes in bytes.
    static constexpr uint8_t kTypeFloat1 = 80;  // 4
    static constexpr uint8_t kTypeFloat2 = 81;  // 8
    static constexpr uint8_t kTypeFloat3 = 82;  // 12
    static constexpr uint8_t kTypeFloat4 = 83;  // 16
    static constexpr uint8_t kTypeColour = 91;  // 4, bytes B, G, R, A
    static constexpr uint8_t kTypeUByte4 = 92;  // 4, four unsigned bytes (bone indices)
    static constexpr uint8_t kTypeHalf2 = 93;   // 4
    static constexpr uint8_t kTypeHalf4 = 95;   // 8
    static constexpr uint8_t kTypeEnd = 255;
    // Usages: position, bone weights and indices, normal, tangent, colour, texture
    // coordinates and a free vector (the terrain grid's constant one).
    static constexpr uint8_t kUsagePosition = 0;
    static constexpr uint8_t kUsageBlendWeight = 1;
    static constexpr uint8_t kUsageBlendIndices = 2;
    static constexpr uint8_t kUsageNormal = 3;
    static constexpr uint8_t kUsageTangent = 4;
    static constexpr uint8_t kUsageColour = 5;
    static constexpr uint8_t kUsageTexCoord = 6;
    static constexpr uint8_t kUsageVector = 7;

    // The name a program gives the vertex input of that usage: "inPosition", "inBlendWeight",
    // "inBlendIndices", "inNormal", "inTangent", "inColour", "inTexCoord<i>", "inVector<i>"
    // (usage index i; the others add it when it is not 0). Empty for an unknown usage.
    static TString GetInputName(uint8_t usage, uint8_t usageIndex);

    // Size of one element type; 0 for a type the device does not know.
    static uint32_t GetTypeSize(uint8_t type);
    static bool IsEnd(const SVertexElement& e) { return e.type == kTypeEnd; }
    // Bytes of one vertex (the end of the furthest element); 0 when an element's type is
    // unknown or the list is not closed within `maxElements`.
    static uint32_t ComputeStride(const SVertexElement* elements, uint32_t maxElements = 64);
    // Lays the elements out one after another from offset 0 in list order (each offset the
    // sum of the sizes before it); answers the stride, 0 (offsets untouched) for an unknown
    // type or a list not closed within `maxElements`.
    static uint32_t AssignOffsets(SVertexElement* elements, uint32_t maxElements = 64);

    explicit CVertexDeclaration(const std::vector<SVertexElement>& elements) : m_elements(elements) {}
    const std::vector<SVertexElement>& GetElements() const { return m_elements; }
    // Bytes of one vertex of the stream (the end of its furthest element).
    uint32_t GetStride(uint32_t stream = 0) const;

private:
    std::vector<SVertexElement> m_elements; // without the end element
};

// The engine's free-standing name for laying out a list of elements.
inline uint32_t AssignVertexElementsOffsets(SVertexElement* elements)
{
    return CVertexDeclaration::AssignOffsets(elements);
}

} // namespace ZUN
