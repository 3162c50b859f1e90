/*
 * Simulates a hanging cloth by moving each inner point from its current and previous positions,
 * with no stored velocity, and then correcting the links between points. Create lays out the grid,
 * builds the links in a fixed order and settles them; Tear finds links by computing their index
 * from that order, so the two must change together. In a frame Collide comes first, then
 * UpdateAttachPoints, then Step: the push may shift pinned points, and they have to be back on the
 * poles before the links pull on them.
 */
#include "game/race/animators/ClothInstance.h"

#include <cmath>

#include "game/race/animators/ClothProperties.h"
#include "game/race/animators/SegmentMath.h"
#include "game/race/trackobjects/CollidableObjectManager.h"
#include "game/race/trackobjects/PoolSlot.h"
#include "libs/collisionlib/PhysicsObject.h"

namespace PhysicsAnimators {

namespace {

// How close the car's segment comes before it touches a link, how far the top edge may be
// before no link is looked at, and how high above the ground plane points stay.
constexpr float kCarReach = 0.9f;
constexpr float kTopEdgeReach = 4.9f;
constexpr float kGroundClearance = 0.1f;
// A step longer than this relaxes the links twice.
constexpr float kLongStep = 0.009f;

// A pole without a body gives the identity, so its attachments are then used as world positions.
ZUN::GMatrix PoleMatrix(const PoolSlot* pole)
{
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    if (pole && pole->body) {
        ZUN::GVector3 position;
        ZUN::GQuaternion rotation;
        pole->body->GetPose(position, rotation);
        m.MakeTransformation(ZUN::GVector3{1.0f, 1.0f, 1.0f}, rotation, position);
    }
    return m;
}

ZUN::GVector3 PolePosition(const PoolSlot* pole)
{
    ZUN::GVector3 position;
    ZUN::GQuaternion rotation;
    if (pole && pole->body) pole->body->GetPose(position, rotation);
    return position;
}

ZUN::GVector3 Times(const ZUN::GVector3& a, const ZUN::GVector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

ZUN::GVector3 Transformed(const ZUN::GVector3& v, const ZUN::GMatrix& m)
{
    ZUN::GVector3 out;
    v.TransformCoord(out, m);
    return out;
}

ZUN::GVector3 Lerp(const ZUN::GVector3& a, const ZUN::GVector3& b, float t) { return AddScaled(a, Sub(b, a), t); }

} // namespace

void ClothInstance::Reserve(size_t vertices, size_t links)
{
    // Two entries per vertex, interleaved: vertex 3 has its current position at index 6 and its
    // previous one at 7.
    m_points.Resize(2 * vertices);
    m_links.Resize(links);
}

bool ClothInstance::Create(int32_t clothKind, const ClothProperties& properties, const PoolSlot* a, const PoolSlot* b,
                           int32_t settleSteps, bool fresh)
{
    const int32_t newColumns = properties.HorizontalSteps + 1, newRows = properties.VerticalSteps + 1;
    // At least one step each way is required, so the divisions by the step counts here and by rows
    // - 1 in UpdateAttachPoints never meet zero.
    if (properties.HorizontalSteps < 1 || properties.VerticalSteps < 1 ||
        ClothPointCapacity(newRows, newColumns) > m_points.Count() ||
        ClothLinkCapacity(newRows, newColumns) > m_links.Count()) {
        active = false;
        return false;
    }
    ++generation;
    kind = clothKind;
    poleA = a;
    poleB = b;
    active = true;
    simulating = false;
    columns = newColumns;
    rows = newRows;
    m_linkCount = 0;
    // Only the address is kept, and Step and Collide read through it, so the properties must
    // outlive the cloth.
    m_pProperties = &properties;

    // The attachments scale with each pole's box.
    const ZUN::GVector3 dimsA = a && a->object ? CollidableObjectManager::ScaledExtents(*a->object) : ZUN::GVector3{};
    const ZUN::GVector3 dimsB = b && b->object ? CollidableObjectManager::ScaledExtents(*b->object) : ZUN::GVector3{};
    topA = Times(properties.TopAttachPoint, dimsA);
    bottomA = Times(properties.BottomAttachPoint, dimsA);
    topB = Times(properties.TopAttachPoint, dimsB);
    bottomB = Times(properties.BottomAttachPoint, dimsB);
    // Needs the poles, grid size and attachments set above, and must come before the rows are
    // filled, which read their end points from the pinned columns.
    UpdateAttachPoints();

    // Every row straight from pole to pole.
    for (int32_t r = 0; r < rows; ++r) {
        const ZUN::GVector3 first = Point(Vertex(r, 0)), last = Point(Vertex(r, columns - 1));
        for (int32_t c = 1; c < columns - 1; ++c) {
            // With 4 horizontal steps, column 1 lies a quarter of the way across.
            Point(Vertex(r, c)) = Lerp(first, last, float(c) / float(properties.HorizontalSteps));
            // Equal current and previous positions mean that the point starts at rest.
            PreviousPoint(Vertex(r, c)) = Point(Vertex(r, c));
        }
        PreviousPoint(Vertex(r, 0)) = Point(Vertex(r, 0));
        PreviousPoint(Vertex(r, columns - 1)) = Point(Vertex(r, columns - 1));
    }

    // Horizontal links, each pole's link with its pinned end first; then vertical links;
    // then one diagonal, and for nets the other.
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns - 1; ++c) {
            // The last link of a row is built back to front because its pinned end is the right
            // one, and Step holds only end a still.
            const bool last = c == columns - 2;
            if (last)
                AddLink(Vertex(r, c + 1), Vertex(r, c), true, fresh, true);
            else
                AddLink(Vertex(r, c), Vertex(r, c + 1), c == 0, fresh, true);
        }
    // The pinned columns need no vertical links, since UpdateAttachPoints places every point in
    // them. With 5 columns and 3 rows there are 12 horizontal links, then 6 vertical ones.
    for (int32_t c = 1; c < columns - 1; ++c)
        for (int32_t r = 0; r < rows - 1; ++r) AddLink(Vertex(r, c), Vertex(r + 1, c), false, fresh, false);
    // Diagonals join inner columns only, columns - 3 per row: 5 columns and 3 rows give 4 of them,
    // at indices 12 + 6 = 18 to 21. A net's second set follows at 22 to 25.
    for (int32_t r = 0; r < rows - 1; ++r)
        for (int32_t c = 1; c < columns - 2; ++c) AddLink(Vertex(r + 1, c), Vertex(r, c + 1), false, fresh, true);
    if (kind == ClothDictionary::kNet)
        for (int32_t r = 0; r < rows - 1; ++r)
            for (int32_t c = 1; c < columns - 2; ++c) AddLink(Vertex(r, c), Vertex(r + 1, c + 1), false, fresh, true);

    tornColumn = -1;
    // Settles without wind, in steps short enough for a single link pass each.
    for (int32_t i = 0; i < settleSteps; ++i) Step(0.008f, ZUN::GVector3{});
    return true;
}

void ClothInstance::AddLink(int32_t a, int32_t b, bool pinnedA, bool fresh, bool keepsFirstRest)
{
    Link& link = m_links[size_t(m_linkCount++)];
    link.a = a;
    link.b = b;
    link.pinnedA = pinnedA ? 1 : 0;
    // Points 1.0 apart with a reduction of 0.1 get a rest length of 0.9, which keeps the cloth
    // taut. A rebuild instead reads the length left in this slot by the earlier build, which works
    // because the same kind and grid put the same link there; poles that have moved since then do
    // not change it.
    if (fresh || !keepsFirstRest)
        link.rest = Length(Sub(Point(b), Point(a))) * (1.0f - m_pProperties->LinkReductionFactor);
    else
        link.rest = link.initialRest;
    link.initialRest = link.rest;
    link.torn = 0;
}

void ClothInstance::UpdateAttachPoints()
{
    const ZUN::GMatrix ma = PoleMatrix(poleA), mb = PoleMatrix(poleB);
    const ZUN::GVector3 ta = Transformed(topA, ma), ba = Transformed(bottomA, ma);
    const ZUN::GVector3 tb = Transformed(topB, mb), bb = Transformed(bottomB, mb);
    const float steps = float(rows - 1);
    for (int32_t r = 0; r < rows; ++r) {
        Point(Vertex(r, 0)) = Lerp(ta, ba, float(r) / steps);
        Point(Vertex(r, columns - 1)) = Lerp(tb, bb, float(r) / steps);
    }
    // The ground plane: upright, through the line between the poles.
    const ZUN::GVector3 pa = PolePosition(poleA), pb = PolePosition(poleB);
    const ZUN::GVector3 up{0.0f, 1.0f, 0.0f};
    ZUN::GVector3 normal = up;
    ZUN::GVector3 u = Sub(pb, pa);
    if (const float length = Length(u); length > 0.0f) {
        u = AddScaled(ZUN::GVector3{}, u, 1.0f / length);
        // Takes out of up its part along the pole line, leaving the most upright direction square
        // to that line. For u = (0.6, 0.8, 0) this is (-0.48, 0.36, 0), scaled to (-0.8, 0.6, 0).
        // Poles at one spot or straight above each other leave no such direction, and plain up
        // stays.
        const ZUN::GVector3 n = AddScaled(up, u, -up.Dot(u));
        if (const float nl = Length(n); nl > 1e-6f) normal = AddScaled(ZUN::GVector3{}, n, 1.0f / nl);
    }
    groundNormal = normal;
    groundDistance = normal.Dot(Lerp(pa, pb, 0.5f));
}

void ClothInstance::Collide(const ZUN::GVector3& point, const ZUN::GVector3& forward, const ZUN::GVector3& up)
{
    const ZUN::GVector3 raised = AddScaled(point, up, 0.3f);
    // The car is a segment from 1 ahead of the point to 2 behind it, raised by 0.3.
    const ZUN::GVector3 c0 = AddScaled(raised, forward, 1.0f), c1 = AddScaled(raised, forward, -2.0f);
    {
        float s = 0.0f, t = 0.0f;
        const ZUN::GVector3 e0 = Point(Vertex(0, 0)), e1 = Point(Vertex(0, columns - 1));
        ClosestPoints(e0, e1, c0, c1, s, t);
        // Cheap way out for a distant car: one test against the straight line between the top
        // corners instead of one per link.
        if (Length(Sub(Lerp(e0, e1, s), Lerp(c0, c1, t))) > kTopEdgeReach) return;
    }
    for (int32_t j = 0; j < m_linkCount; ++j) {
        Link& link = m_links[size_t(j)];
        if (link.torn) continue;
        ZUN::GVector3& a = m_points[size_t(2 * link.a)];
        ZUN::GVector3& b = m_points[size_t(2 * link.b)];
        float s = 0.0f, t = 0.0f;
        ClosestPoints(a, b, c0, c1, s, t);
        const ZUN::GVector3 onLink = Lerp(a, b, s), onCar = Lerp(c0, c1, t);
        const ZUN::GVector3 away = Sub(onLink, onCar);
        const float distance = Length(away);
        if (!(distance < kCarReach)) continue;
        // Contact alone wakes the cloth, even if nothing tears.
        simulating = true;
        const float stretch = Length(Sub(b, a)) - link.initialRest;
        // With a first rest length of 0.9 and a threshold of 0.5, a link tears once it is longer
        // than 1.35. Tear refuses vertical and diagonal links, which are then pushed like the
        // others.
        if (!IsTorn() && stretch > link.initialRest * m_pProperties->LinkBreakThreshold && Tear(j)) continue;
        // A car segment through the link gives no direction to push along.
        if (!(distance > 0.0f)) continue;
        const ZUN::GVector3 n = AddScaled(ZUN::GVector3{}, away, 1.0f / distance);
        const float push = kCarReach - distance;
        // The end nearer the contact moves more: at distance 0.5 the push is 0.4, and s = 0.25
        // gives a 0.3 and b 0.1. Previous positions stay put, so the next Step carries the push on
        // as speed.
        a = AddScaled(a, n, (1.0f - s) * push);
        b = AddScaled(b, n, s * push);
    }
}

bool ClothInstance::Tear(int32_t link)
{
    if (link < 0 || link >= HorizontalLinkCount() || IsTorn()) return false;
    // Horizontal links come first, columns - 1 per row, so the remainder is the gap between
    // columns. The whole gap opens from top to bottom: with 5 columns and 3 rows, link 6 gives gap
    // 2 and tears links 2, 6 and 10.
    const int32_t k = link % (columns - 1);
    tornColumn = k;
    for (int32_t r = 0; r < rows; ++r) m_links[size_t(r * (columns - 1) + k)].torn = 1;
    // The gaps beside the poles have no diagonals to cut. For gap 2 in the same grid the diagonals
    // cut are 19 and 21, and for a net also 23 and 25.
    if (k > 0 && k < columns - 2) {
        // The diagonals start after the horizontal and vertical links, one run per row.
        const int32_t perRow = columns - 3;
        const int32_t diagonals = HorizontalLinkCount() + (columns - 2) * (rows - 1);
        const int32_t families = kind == ClothDictionary::kNet ? 2 : 1;
        for (int32_t f = 0; f < families; ++f)
            for (int32_t r = 0; r < rows - 1; ++r)
                m_links[size_t(diagonals + f * (rows - 1) * perRow + r * perRow + (k - 1))].torn = 1;
    }
    return true;
}

void ClothInstance::Step(float dt, const ZUN::GVector3& wind)
{
    const ClothProperties& p = *m_pProperties;
    // Gravity goes into y as it stands, so a negative value pulls down.
    const ZUN::GVector3 gravity{0.0f, p.Gravity, 0.0f};
    const ZUN::GVector3 blown = AddScaled(gravity, wind, p.WindFactor);
    // Damping applies per step, not per second: a Damp of 0.02 keeps 98% of the last movement at
    // any step length.
    const float dt2 = dt * dt, keep = 1.0f - p.Damp;
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 1; c < columns - 1; ++c) {
            ZUN::GVector3& current = Point(Vertex(r, c));
            ZUN::GVector3& previous = PreviousPoint(Vertex(r, c));
            const ZUN::GVector3 before = current;
            ZUN::GVector3 pos = current, old = previous, acceleration = blown;
            const float height = groundNormal.Dot(pos) - groundDistance;
            if (height < kGroundClearance) {
                // On the ground the point stops and only falls.
                pos = AddScaled(pos, groundNormal, kGroundClearance - height);
                old = pos;
                acceleration = gravity;
            }
            previous = before;
            current = AddScaled(AddScaled(pos, Sub(pos, old), keep), acceleration, dt2);
        }
    const int32_t passes = dt > kLongStep ? 2 : 1;
    ZUN::GVector3* points = m_points.Data();
    const Link* links = m_links.Data();
    for (int32_t pass = 0; pass < passes; ++pass)
        for (int32_t j = 0; j < m_linkCount; ++j) {
            const Link& link = links[j];
            // A zero rest length is left out because two ends at the same point would then divide
            // zero by zero below.
            if (link.torn || !(link.rest > 0.0f)) continue;
            ZUN::GVector3& a = points[2 * link.a];
            ZUN::GVector3& b = points[2 * link.b];
            const ZUN::GVector3 d = Sub(b, a);
            // The length estimated without a square root, l = (|d|² / r + r) / 2, good near
            // the rest length r; the share to move, (l - r) / l, is then (|d|² - r²) / (|d|² + r²).
            const float dd = d.Dot(d), rr = link.rest * link.rest;
            // For r = 1 and a length of 1.1 this gives 0.21 / 2.21, about 0.095, against an exact
            // 0.091. A link that is too short gives a negative share and is pushed apart.
            const float m = (dd - rr) / (dd + rr);
            // A pinned end cannot give way, so b takes the whole correction; otherwise each end
            // takes half.
            if (link.pinnedA) {
                b = AddScaled(b, d, -m);
            } else {
                a = AddScaled(a, d, m * 0.5f);
                b = AddScaled(b, d, -m * 0.5f);
            }
        }
}

} // namespace PhysicsAnimators
