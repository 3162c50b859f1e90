// Skid trails: each segment goes into the hidden buffer of the overlay; the ring of 2 x N
// vertices is drawn as one triangle strip (first half, a degenerate join, second half).
#include "libs/gamelib/graphics/SkidTrail.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "libs/zunutils/OverlayVertexCursor.h"
#include "platform/render/IndexBuffer.h"
#include "platform/render/VertexBuffer.h"
#include "platform/render/World.h"

using ZUN::GVector3;

// Keeps a wheel mark as a ring of quads in two vertex buffers that take turns. Create sizes both
// buffers, blanks them and lays out the strip indices. AddSegment then switches to the other
// buffer, writes the segment it missed and the new one through WritePass, and records a centre for
// the bounding sphere; Present shows that buffer. One Present belongs after each AddSegment, since
// a second append without it would write into the buffer on display. The overlay reference is held
// from Create until the next Create or destruction.
SkidTrail::~SkidTrail()
{
    ZUN::ObjectRef::Release(m_pOverlay);
    m_pOverlay = nullptr;
}

bool SkidTrail::Create(ZUN::CWorld* world, const SkidTrailConfig& config)
{
    m_bFurrow = config.furrow;
    ZUN::ObjectRef::Release(m_pOverlay);
    m_pOverlay = ZUN::CreateSkidOverlay();
    if (!m_pOverlay) return false;
    m_pOverlay->SetCurrentMeshSet(m_current);
    m_wrapped[0] = m_wrapped[1] = 0;
    m_counts[0] = m_counts[1] = 0;
    // N segments split into two halves of N / 2, each with its own closing edge. With N = 512 a
    // half has 256 segments, so 257 edges or 514 vertices, and the buffer has 1028. Masking the
    // low bit makes an odd N count as the even number below it here.
    m_uiCapacity = config.segmentCapacity;
    m_uiHalfCount = m_uiCapacity / 2;
    m_uiHalfLength = (m_uiCapacity & ~1u) + 2;
    m_uiVertexCount = 2 * m_uiHalfLength;
    m_firstHalf.resize(m_uiHalfLength);
    m_secondHalf.resize(m_uiHalfLength);
    for (uint32_t k = 0; k < m_uiHalfLength; ++k) {
        m_firstHalf[k] = k;
        m_secondHalf[k] = m_uiHalfLength + k;
    }
    m_pOverlay->SetFlags(9, 0xFFFFFFFFu);
    // The zero test comes first, so no empty buffer is requested. Clearing both lists on failure
    // is what makes AddSegment return early afterwards.
    if (m_uiCapacity == 0 || !m_pOverlay->BuildMeshes(3) ||
        !m_pOverlay->CreateVertexBuffers(m_uiVertexCount, true, config.furrow)) {
        m_firstHalf.clear();
        m_secondHalf.clear();
        return false;
    }
    // Both buffers start with every colour at zero. WritePass relies on this: its very first pass
    // moves the unused vertices but leaves their colours alone.
    for (int set = 0; set < 2; ++set) {
        Cursor c;
        if (!c.Open(m_pOverlay->GetVertexBuffer(set), ZUN::IVertexBuffer::kLockDiscard)) return false;
        for (uint32_t v = 0; v < m_uiVertexCount; ++v) {
            c.Position(v, GVector3{});
            c.Colour(v, 0, 0, 0, 0);
            c.Normal(v, 0.0f, 1.0f, 0.0f);
            c.Tangent(v, 0.0f, 0.0f, 1.0f, 1.0f);
            // Pair k = v / 2: the texture repeats every two segments along the ribbon.
            const uint32_t k = v / 2;
            c.Uv(v, float(v & 1u), float(k % 2));
        }
        c.Close();
    }
    // The index pattern depends on the half length alone, so the source trail must have the same
    // one. Capacities 512 and 513 both give 514 and could share.
    if (config.indexSource && config.shareIndices) {
        ZUN::CMesh* mesh = config.indexSource->GetMesh(0);
        if (mesh && mesh->GetIndexBuffer()) m_pOverlay->ShareIndexBuffer(mesh->GetIndexBuffer());
    } else {
        // Two extra indices join the halves by repeating the last vertex of the first and the
        // first vertex of the second. With s = 514 the run is 512, 513, 513, 514, 514, 515, whose
        // triangles across the gap have no area; the final index, 1029, maps to vertex 1027.
        // Indices are 16-bit, so vertex numbers must stay within 65535.
        const uint32_t count = m_uiVertexCount + 2;
        if (!m_pOverlay->CreateIndexBuffers(count, false)) return false;
        ZUN::IIndexBuffer* indices = m_pOverlay->GetMesh(0)->GetIndexBuffer();
        auto* out = static_cast<uint16_t*>(indices->Lock(ZUN::IIndexBuffer::kLockDiscard));
        if (out) {
            const uint32_t s = m_uiHalfLength;
            for (uint32_t i = 0; i < count; ++i) {
                uint32_t value = i;
                if (i == s) value = s - 1;
                else if (i == s + 1) value = s;
                else if (i > s + 1) value = i - 2;
                out[i] = uint16_t(value);
            }
            indices->Unlock();
        }
    }
    if (world) world->GetObjectManager().Add(m_pOverlay);
    m_ringPoints.assign(m_uiCapacity, GVector3{});
    m_ringFilled.assign(m_uiCapacity, 0);
    m_ringNext = 0;
    m_ringEmpty = true;
    return true;
}

// Stores the segment's centre over the oldest one and widens the sphere to hold it. The sphere
// only grows here; overwritten centres keep their influence until RefitBounds. It covers centres,
// not the corners around them.
void SkidTrail::AddToRing(const SkidSegment& s)
{
    GVector3 centre;
    for (const GVector3& p : s.points) {
        centre.x += p.x * 0.25f;
        centre.y += p.y * 0.25f;
        centre.z += p.z * 0.25f;
    }
    if (m_ringEmpty) {
        m_vSphereCentre = centre;
        m_fSphereRadius = 1.0f;
        m_ringEmpty = false;
    } else {
        const float dx = centre.x - m_vSphereCentre.x, dy = centre.y - m_vSphereCentre.y,
                    dz = centre.z - m_vSphereCentre.z;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (d > m_fSphereRadius) {
            // The smallest sphere holding the old one and the point.
            const float r = (m_fSphereRadius + d) * 0.5f;
            // With radius 1 and a point 3 away, r is 2 and the centre moves a third of the way, 1
            // unit, so the far side of the old sphere still touches the new one. The distance
            // exceeds a positive radius here, so the division is never by zero.
            const float move = (r - m_fSphereRadius) / d;
            m_vSphereCentre.x += dx * move;
            m_vSphereCentre.y += dy * move;
            m_vSphereCentre.z += dz * move;
            m_fSphereRadius = r;
        }
    }
    m_ringPoints[m_ringNext] = centre;
    m_ringFilled[m_ringNext] = 1;
    m_ringNext = (m_ringNext + 1) % m_uiCapacity;
}

// Takes the middle of the box around the stored centres, then the distance to the farthest one.
// Centres at x = 0 and x = 4 give centre 2 and radius 2. An empty ring leaves the sphere
// unchanged, and coinciding points get radius 1 instead of 0.
void SkidTrail::RefitBounds()
{
    bool any = false;
    GVector3 lo, hi;
    for (uint32_t i = 0; i < m_ringPoints.size(); ++i) {
        if (!m_ringFilled[i]) continue;
        const GVector3& p = m_ringPoints[i];
        if (!any) lo = hi = p;
        lo.x = std::fmin(lo.x, p.x), lo.y = std::fmin(lo.y, p.y), lo.z = std::fmin(lo.z, p.z);
        hi.x = std::fmax(hi.x, p.x), hi.y = std::fmax(hi.y, p.y), hi.z = std::fmax(hi.z, p.z);
        any = true;
    }
    if (!any) return;
    m_vSphereCentre = GVector3{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
    float r = 0.0f;
    for (uint32_t i = 0; i < m_ringPoints.size(); ++i) {
        if (!m_ringFilled[i]) continue;
        const GVector3& p = m_ringPoints[i];
        const float dx = p.x - m_vSphereCentre.x, dy = p.y - m_vSphereCentre.y, dz = p.z - m_vSphereCentre.z;
        r = std::fmax(r, std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    m_fSphereRadius = r > 0.0f ? r : 1.0f;
}

// Writes one segment at the buffer's own count and advances it. Neighbouring segments share an
// edge, so each step moves two vertices although four are written. Unused vertices ahead are
// collapsed onto the newest corner, which leaves their triangles without area.
void SkidTrail::WritePass(Cursor& c, int buffer, const SkidSegment& s)
{
    const uint32_t n = m_uiCapacity, h = m_uiHalfCount, half = m_uiHalfLength;
    uint32_t& count = m_counts[buffer];
    const bool wrapped = m_wrapped[buffer] != 0;
    auto corner = [&](uint32_t v, int i) {
        c.Position(v, s.points[i]);
        // Corner bytes k0 k1 k2 k3 are the colour's (g, b, r, a).
        c.Colour(v, s.colours[i][2], s.colours[i][0], s.colours[i][1], s.colours[i][3]);
        c.Uv(v, s.uv[i][0], s.uv[i][1]);
    };
    auto clear = [&](const std::vector<uint32_t>& list, uint32_t from, uint32_t to) {
        for (uint32_t k = from; k <= to && k < half; ++k) c.Colour(list[k], 0, 0, 0, 0);
    };
    auto collapse = [&](const std::vector<uint32_t>& list, uint32_t from) {
        for (uint32_t k = from; k < half; ++k) c.Position(list[k], s.points[3]);
    };
    if (count == 0 && !wrapped) {
        for (int i = 0; i < 4; ++i) corner(m_firstHalf[uint32_t(i)], i);
        for (uint32_t v = 4; v < m_uiVertexCount; ++v) c.Position(v, s.points[3]);
    } else if (count + 1 == n) {
        const uint32_t j = 2 * (count % h) + 2;
        if (j + 1 < half) {
            corner(m_secondHalf[j], 2);
            corner(m_secondHalf[j + 1], 3);
        }
        collapse(m_secondHalf, j + 2);
        clear(m_firstHalf, 0, half - 1);
        clear(m_secondHalf, 0, 1);
    } else {
        const bool first = count < h;
        const std::vector<uint32_t>& written = first ? m_firstHalf : m_secondHalf;
        const std::vector<uint32_t>& other = first ? m_secondHalf : m_firstHalf;
        const uint32_t j = 2 * (count % h);
        // The oldest segments sit at the start of the other half and fade out as this half grows.
        // At count 256, j is 0 and the first four vertices of the first half lose their colour.
        clear(other, 0, j + 3);
        for (int i = 0; i < 4; ++i)
            if (j + uint32_t(i) < half) corner(written[j + uint32_t(i)], i);
        collapse(written, j + 4);
    }
    if (++count == n) {
        m_wrapped[buffer] = 1;
        count = 0;
    }
}

void SkidTrail::AddSegment(const GVector3 points[4], const float uv[4][2], const uint8_t colours[4][4])
{
    // A half count of zero, from a capacity of 1, must stop here because WritePass takes a
    // remainder by it.
    if (!m_pOverlay || m_firstHalf.empty() || m_secondHalf.empty() || m_uiHalfCount == 0) return;
    m_pOverlay->SetFlags(0, 1u);
    const int b = 1 - m_current;
    m_current = b;
    Cursor c;
    // Opened without the discard flag, because the passes rewrite only part of the buffer and the
    // older segments must survive.
    if (!c.Open(m_pOverlay->GetVertexBuffer(b), 0)) return;
    SkidSegment fresh;
    for (int i = 0; i < 4; ++i) {
        fresh.points[i] = points[i];
        std::memcpy(fresh.uv[i], uv[i], sizeof fresh.uv[i]);
        std::memcpy(fresh.colours[i], colours[i], sizeof fresh.colours[i]);
    }
    // An empty buffer has no earlier segment to catch up on, so the new one is written twice.
    // Either way the count rises by two a call, while the ring gains one centre. For segments A,
    // B, C, buffer 1 receives A, A, then B, C.
    const bool holds = m_counts[b] > 0 || m_wrapped[b] != 0;
    AddToRing(holds ? m_last : fresh);
    // The buffer missed the previous segment (written into the other one): it goes first.
    WritePass(c, b, holds ? m_last : fresh);
    m_last = fresh;
    WritePass(c, b, fresh);
    c.Close();
}

void SkidTrail::Present()
{
    if (!m_pOverlay) return;
    m_pOverlay->SetCurrentMeshSet(m_current);
}

// Zero counts send the next pass down the first-segment path, which needs the colours zeroed here.
// The sphere keeps its old values until the next centre restarts it with radius 1.
void SkidTrail::Reset()
{
    if (!m_pOverlay) return;
    m_wrapped[0] = m_wrapped[1] = 0;
    m_counts[0] = m_counts[1] = 0;
    m_last = SkidSegment{};
    for (int set = 0; set < 2; ++set) {
        Cursor c;
        if (!c.Open(m_pOverlay->GetVertexBuffer(set), 0)) continue;
        for (uint32_t v = 0; v < m_uiVertexCount; ++v) {
            c.Position(v, GVector3{});
            c.Colour(v, 0, 0, 0, 0);
        }
        c.Close();
    }
    std::fill(m_ringFilled.begin(), m_ringFilled.end(), uint8_t(0));
    m_ringNext = 0;
    m_ringEmpty = true;
}

GVector3 SkidTrail::VertexPosition(int buffer, uint32_t vertex) const
{
    ZUN::IVertexBuffer* b = m_pOverlay ? m_pOverlay->GetVertexBuffer(buffer) : nullptr;
    const ZUN::SVertexElement* e = b ? b->FindElement(ZUN::CVertexDeclaration::kUsagePosition, 0) : nullptr;
    if (!e || vertex >= b->GetVertexCount()) return {};
    float f[3];
    std::memcpy(f, b->GetData() + size_t(vertex) * b->GetStride() + e->offset, sizeof f);
    return GVector3{f[0], f[1], f[2]};
}

void SkidTrail::VertexColour(int buffer, uint32_t vertex, uint8_t out[4]) const
{
    std::memset(out, 0, 4);
    ZUN::IVertexBuffer* b = m_pOverlay ? m_pOverlay->GetVertexBuffer(buffer) : nullptr;
    const ZUN::SVertexElement* e = b ? b->FindElement(ZUN::CVertexDeclaration::kUsageColour, 0) : nullptr;
    if (!e || vertex >= b->GetVertexCount()) return;
    const uint8_t* c = b->GetData() + size_t(vertex) * b->GetStride() + e->offset;
    // The buffer stores blue, green, red, alpha, so the first and third bytes swap to give r, g,
    // b, a.
    out[0] = c[2];
    out[1] = c[1];
    out[2] = c[0];
    out[3] = c[3];
}

void SkidTrail::VertexUv(int buffer, uint32_t vertex, float out[2]) const
{
    out[0] = out[1] = 0.0f;
    ZUN::IVertexBuffer* b = m_pOverlay ? m_pOverlay->GetVertexBuffer(buffer) : nullptr;
    const ZUN::SVertexElement* e = b ? b->FindElement(ZUN::CVertexDeclaration::kUsageTexCoord, 0) : nullptr;
    if (!e || vertex >= b->GetVertexCount()) return;
    std::memcpy(out, b->GetData() + size_t(vertex) * b->GetStride() + e->offset, 2 * sizeof(float));
}
