// A tyre mark or furrow growing behind a wheel: a ring of quad segments in the two vertex
// buffers of an overlay, one written while the other is drawn.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "libs/zunutils/OverlayObj.h"
#include "libs/zunutils/OverlayVertexCursor.h"
#include "platform/engine/Math.h"

namespace ZUN {
class CWorld;
}

struct SkidTrailConfig {
    uint32_t segmentCapacity = 512;
    std::string textureName;
    uint64_t materialId = 0;
    bool furrow = false;
    // An earlier trail whose index buffer this one shares, when enabled.
    ZUN::COverlayObj* indexSource = nullptr;
    bool shareIndices = false;
};

// One segment: start edge P0-P1, end edge P2-P3, their texture coordinates and colours.
struct SkidSegment {
    ZUN::GVector3 points[4];
    float uv[4][2] = {};
    uint8_t colours[4][4] = {};
};

class SkidTrail {
public:
    SkidTrail() = default;
    ~SkidTrail();
    SkidTrail(const SkidTrail&) = delete;
    SkidTrail& operator=(const SkidTrail&) = delete;

    // Builds the overlay, its buffers and the bounding ring, and adds it to the world (when
    // given). False when the engine refuses a part; the trail then draws nothing.
    bool Create(ZUN::CWorld* world, const SkidTrailConfig& config);
    // Appends one segment to the buffer that is not shown; never allocates.
    void AddSegment(const ZUN::GVector3 points[4], const float uv[4][2], const uint8_t colours[4][4]);
    void AddSegment(const SkidSegment& s) { AddSegment(s.points, s.uv, s.colours); }
    // The buffer written last becomes the one drawn (at the synchronisation point).
    void Present();
    // Empties the trail: nothing drawn until the next segment.
    void Reset();
    // The ring's bounding sphere refitted to the points it holds.
    void RefitBounds();

    ZUN::COverlayObj* GetOverlay() const { return m_pOverlay; }
    uint32_t GetCapacity() const { return m_uiCapacity; }
    uint32_t GetVertexCount() const { return m_uiVertexCount; }
    uint32_t GetHalfLength() const { return m_uiHalfLength; }
    int GetCurrentBuffer() const { return m_current; }
    uint32_t GetCount(int buffer) const { return m_counts[buffer & 1]; }
    bool IsWrapped(int buffer) const { return m_wrapped[buffer & 1] != 0; }
    const ZUN::GVector3& GetBoundsCentre() const { return m_vSphereCentre; }
    float GetBoundsRadius() const { return m_fSphereRadius; }

    // What a vertex of a buffer holds (tests, the render side).
    ZUN::GVector3 VertexPosition(int buffer, uint32_t vertex) const;
    // Colour bytes r, g, b, a; all zero for a layout without colour.
    void VertexColour(int buffer, uint32_t vertex, uint8_t out[4]) const;
    void VertexUv(int buffer, uint32_t vertex, float out[2]) const;

private:
    using Cursor = ZUN::OverlayVertexCursor; // a locked buffer and the offsets of its elements
    void WritePass(Cursor& c, int buffer, const SkidSegment& s);
    void AddToRing(const SkidSegment& s);

    ZUN::COverlayObj* m_pOverlay = nullptr;
    uint8_t m_wrapped[2] = {0, 0};
    uint32_t m_counts[2] = {0, 0};
    uint32_t m_uiHalfCount = 0;
    uint32_t m_uiCapacity = 0;
    uint32_t m_uiVertexCount = 0;
    uint32_t m_uiHalfLength = 0;
    std::vector<uint32_t> m_firstHalf, m_secondHalf;
    int m_current = 0;
    SkidSegment m_last;
    bool m_bFurrow = false;
    // The bounding ring: the centres of the latest segments.
    std::vector<ZUN::GVector3> m_ringPoints;
    std::vector<uint8_t> m_ringFilled;
    uint32_t m_ringNext = 0;
    bool m_ringEmpty = true;
    ZUN::GVector3 m_vSphereCentre;
    float m_fSphereRadius = 0.0f;
};
