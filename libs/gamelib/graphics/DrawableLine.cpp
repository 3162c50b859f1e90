/*
 * Turns distances along a track spline into flat bands of two triangles each. Create walks the
 * spline once for all bands, blends position, side vector and half-widths between the two samples
 * around each distance, and sets four corners. With a terrain, Probe then moves the corners to
 * where the drivable surface ends, using a follower that is made on first need and kept until
 * destruction. Update touches no geometry: it only sets the number of bands to draw.
 */
#include "libs/gamelib/graphics/DrawableLine.h"

#include <cmath>

#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/Terrain.h"
#include "libs/collisionlib/TerrainFollower.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/ObjectId.h"

namespace {

ZUN::GVector3 Lerp(const ZUN::GVector3& a, const ZUN::GVector3& b, float t)
{
    return {a.x * (1.0f - t) + b.x * t, a.y * (1.0f - t) + b.y * t, a.z * (1.0f - t) + b.z * t};
}

ZUN::GVector3 Add(const ZUN::GVector3& a, const ZUN::GVector3& b, float scale)
{
    return {a.x + b.x * scale, a.y + b.y * scale, a.z + b.z * scale};
}

} // namespace

CXR_DrawableLine::~CXR_DrawableLine() { MemDeleteObject(m_pFollower); }

bool CXR_DrawableLine::IsDrivableMaterial(uint64_t materialId)
{
    for (const char* name : {"TARMAC", "TUNNEL", "TARMAC1", "TARMAC2", "WET"})
        if (materialId == ZUN::CObjectId(name).Get64()) return true;
    return false;
}

void CXR_DrawableLine::Build(size_t count)
{
    // Earlier bands are dropped. A band that Create never fills keeps six equal vertices, so it
    // has no area, yet Update still counts it.
    m_vertices.assign(6 * count, ZUN::GVector3{});
    m_bBuilt = true;
}

bool CXR_DrawableLine::Probe(const ZUN::GVector3& from, const ZUN::GVector3& dir, ZUN::GVector3* edge)
{
    auto drivable = [this](const ZUN::GVector3& p) {
        // The follower answers true when it could not reach the point.
        if (m_pFollower->Update(p) || !m_pFollower->HasSurface()) return false;
        const CollisionLib::MaterialEntry* material = m_pFollower->GetSurfaceMaterial();
        return material && IsDrivableMaterial(material->id.Get64());
    };
    if (!drivable(from)) return false;
    ZUN::GVector3 last = from;
    for (float s = kProbeStep; s <= kProbeReach; s += kProbeStep) {
        const ZUN::GVector3 p = Add(from, dir, s);
        if (!drivable(p)) {
            *edge = last;
            return true;
        }
        last = p;
    }
    return false;
}

void CXR_DrawableLine::Create(float width, float height, const float* distances, size_t count, uint32_t colour,
                              CollisionLib::Terrain* terrain, const CXR_SampledSpline& spline)
{
    Build(count);
    m_uiColour = colour;
    const int samples = spline.GetSampleCount();
    // Build has already run, so returning here leaves a built line whose vertices are all at the
    // origin.
    if (!distances || samples < 2) return;
    // A circuit's line set runs from the sample with the least distance to go across the
    // seam; a stage's from its first sample (its seam joins its two ends, not the road).
    const bool closed = spline.IsClosed();
    int first = 0;
    if (closed)
        for (int i = 1; i < samples; ++i)
            if (spline.GetSample(i).m_fDistanceToEnd < spline.GetSample(first).m_fDistanceToEnd) first = i;
    const CXR_SplineInfo* s0 = &spline.GetSample(first);
    const CXR_SplineInfo* s1 = spline.GetNextSampleId(s0, 1);
    const float dx = s1->m_vPosition.x - s0->m_vPosition.x, dy = s1->m_vPosition.y - s0->m_vPosition.y,
                dz = s1->m_vPosition.z - s0->m_vPosition.z;
    // On a circuit with 300, 200, 100 and 0 to go and 100 between samples, first is 3, the next
    // sample is the one with 300, and e is 100 + 300 = 400.
    const float e = closed ? std::sqrt(dx * dx + dy * dy + dz * dz) + s1->m_fDistanceToEnd : s0->m_fDistanceToEnd;
    auto along = [e](const CXR_SplineInfo* x) { return e - x->m_fDistanceToEnd; };
    const CXR_SplineInfo* last = &spline.GetSample(samples - 1);

    if (terrain && !m_pFollower) m_pFollower = terrain->CreateFollower();
    CollisionLib::TerrainFollower* follower = terrain ? m_pFollower : nullptr;

    const CXR_SplineInfo* p = s0;
    const CXR_SplineInfo* c = s1;
    // At most one lap of steps per band: a spline whose distances never pass the band ends.
    const int maxSteps = samples + 1;
    // p and c carry over from band to band and only move forward, which is why the distances must
    // ascend.
    for (size_t line = 0; line < count; ++line) {
        const float d = distances[line];
        if (d > e) break;
        int steps = 0;
        // A stage stops at its last sample instead of stepping over the seam.
        while (d > along(c) && steps++ < maxSteps && (closed || c != last)) {
            p = c;
            c = spline.GetNextSampleId(c, 1);
        }
        // A circuit's start sample has 0 to go, so along gives the full length e; the fold turns
        // it into 0. The test on e prevents an endless loop when the length is zero.
        float f = along(p);
        while (f >= e && e > 0.0f) f -= e;
        const float g = along(c);
        // With f = 40, g = 42 and d = 41, t is 0.5. Samples at equal distances give 0 rather than
        // a division by zero.
        const float t = g != f ? std::fmin(std::fmax((d - f) / (g - f), 0.0f), 1.0f) : 0.0f;
        const ZUN::GVector3 position = Lerp(p->m_vPosition, c->m_vPosition, t);
        ZUN::GVector3 u = Lerp(p->m_vSide, c->m_vSide, t);
        const float length = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
        // Nearly opposite side vectors can cancel out in the blend, and normalising that would
        // divide by almost zero.
        if (length <= 0.000001f)
            u = p->m_vSide;
        else
            u = {u.x / length, u.y / length, u.z / length};
        const float lw = p->m_fLeftWidth * (1.0f - t) + c->m_fLeftWidth * t;
        const float rw = p->m_fRightWidth * (1.0f - t) + c->m_fRightWidth * t;

        const ZUN::GVector3 m{position.x, position.y + height, position.z};
        // The side vector turned a quarter in the ground plane, half a width long: u = (1, 0, 0)
        // and width 0.5 give (0, 0, 0.25).
        const ZUN::GVector3 a{-u.z * width * 0.5f, 0.0f, u.x * width * 0.5f};
        const ZUN::GVector3 back = Add(m, a, -1.0f), ahead = Add(m, a, 1.0f);
        ZUN::GVector3 q[4] = {Add(Add(m, u, lw), a, -1.0f), Add(Add(m, u, lw), a, 1.0f), Add(Add(m, u, -rw), a, 1.0f),
                              Add(Add(m, u, -rw), a, -1.0f)};
        // Probes start on the centre line, and an edge they find replaces the half-width corner
        // whether it is nearer or farther. Each corner is probed by itself, so the ends of a band
        // may be slanted.
        if (follower) {
            const ZUN::GVector3 minus{-u.x, -u.y, -u.z};
            ZUN::GVector3 edge;
            if (Probe(back, u, &edge)) q[0] = edge;
            if (Probe(back, minus, &edge)) q[3] = edge;
            if (Probe(ahead, u, &edge)) q[1] = edge;
            if (Probe(ahead, minus, &edge)) q[2] = edge;
        }
        // Both triangles share the diagonal from corner 0 to corner 2 and wind in opposite
        // directions.
        const int order[6] = {0, 1, 2, 0, 3, 2};
        for (int k = 0; k < 6; ++k) {
            const ZUN::GVector3& v = q[order[k]];
            m_vertices[6 * line + size_t(k)] = {v.x, v.y + height, v.z};
        }
    }
}

void CXR_DrawableLine::Update(float, float, const ZUN::CCamera*)
{
    m_drawnBands = m_bBuilt && IsVisible() ? m_vertices.size() / 6 : 0;
}

// The follower and the colour survive, so a later Create can reuse the follower.
void CXR_DrawableLine::Reset()
{
    m_vertices.clear();
    m_bBuilt = false;
    m_drawnBands = 0;
}
