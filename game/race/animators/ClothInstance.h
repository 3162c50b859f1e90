// One cloth stretched between two poles of the track: a grid of points whose first and last
// columns hang on the poles, kept together by links that the followed car can push and
// tear. The manager keeps a fixed set of these and reuses them; every array is reserved
// when the manager is made, so building, tearing and stepping a cloth allocate nothing.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/Math.h"

struct PoolSlot;

namespace PhysicsAnimators {

struct ClothProperties;

class ClothInstance {
public:
    struct Link {
        int32_t a = 0;
        int32_t b = 0;
        float rest = 0.0f;
        float initialRest = 0.0f;
        uint8_t pinnedA = 0; // end a hangs on a pole
        uint8_t torn = 0;
    };

    // Room for a cloth of up to `vertices` grid vertices and `links` links.
    void Reserve(size_t vertices, size_t links);
    // Builds the cloth of the kind between the poles and lets it settle `settleSteps`
    // steps. Fresh: links rest at their length shortened by the kind's reduction; else the
    // horizontal and diagonal links take back their first rest length. False, leaving the
    // instance inactive, when the grid does not fit the reserved room.
    bool Create(int32_t kind, const ClothProperties& properties, const PoolSlot* poleA, const PoolSlot* poleB,
                int32_t settleSteps, bool fresh);
    // The pinned columns follow the poles' bodies; the ground plane runs under the line
    // between them.
    void UpdateAttachPoints();
    // The followed car (a segment along its length) pushes the links it comes within 0.9 m
    // of, and tears an overstretched one once.
    void Collide(const ZUN::GVector3& point, const ZUN::GVector3& forward, const ZUN::GVector3& up);
    // Tears the cloth at the column of horizontal link `link`; false for another link or a
    // cloth already torn.
    bool Tear(int32_t link);
    // One damped step of the inner points, then the links pulled back to their rest
    // lengths (twice for a long step).
    void Step(float dt, const ZUN::GVector3& wind);

    // Grid vertex (row, column): its current position.
    const ZUN::GVector3& Position(int32_t row, int32_t column) const { return m_points[size_t(2 * Vertex(row, column))]; }
    int32_t Vertex(int32_t row, int32_t column) const { return row * columns + column; }
    int32_t LinkCount() const { return m_linkCount; }
    const Link& GetLink(int32_t i) const { return m_links[size_t(i)]; }
    // Links of each family, in the order they are built: horizontal, vertical, diagonal,
    // second diagonal (nets only).
    int32_t HorizontalLinkCount() const { return rows * (columns - 1); }
    bool UsesPole(const PoolSlot* pole) const { return active && (poleA == pole || poleB == pole); }
    bool IsTorn() const { return tornColumn != -1; }

    const PoolSlot* poleA = nullptr; // not owned
    const PoolSlot* poleB = nullptr; // not owned
    bool active = false;
    bool simulating = false;
    int32_t generation = 0;
    int32_t kind = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    ZUN::GVector3 groundNormal{0.0f, 1.0f, 0.0f};
    float groundDistance = 0.0f;
    int32_t tornColumn = -1;
    // Attachments in the poles' frames: top and bottom on pole A, then on pole B.
    ZUN::GVector3 topA, bottomA, topB, bottomB;

private:
    // Link `m_linkCount` between grid vertices a and b. A rebuilt cloth (not fresh) gives a
    // link that keeps its first rest length that length back.
    void AddLink(int32_t a, int32_t b, bool pinnedA, bool fresh, bool keepsFirstRest);
    ZUN::GVector3& Point(int32_t vertex) { return m_points[size_t(2 * vertex)]; }
    ZUN::GVector3& PreviousPoint(int32_t vertex) { return m_points[size_t(2 * vertex + 1)]; }

    const ClothProperties* m_pProperties = nullptr;
    // Both sized to the room reserved; only the current grid's part is used.
    ZUN::CGrowableArray<ZUN::GVector3> m_points;
    ZUN::CGrowableArray<Link> m_links;
    int32_t m_linkCount = 0;
};

} // namespace PhysicsAnimators
