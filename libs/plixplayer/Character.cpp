// Lazy building and deferred release of characters.
#include "libs/plixplayer/Character.h"

#include <algorithm>
#include <cmath>

#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/PlacedObj.h"
#include "ui/render/MT_Renderer.h"

// Counts the uses of a character, builds it on the first one and queues it for deferred release
// after the last, and holds the geometry that characters share. AddRef and Release move the
// character off and onto the manager's release list, which is linked through the characters
// themselves; a release state of 0 means that it is on the list. Drawing, bounds, hit tests and
// ray queries start from a placed object, whose matrices carry the local shape outwards, and the
// static helpers do the arithmetic.
void CXR_ZGarbage::JoinReleaseList(CXR_ZGarbage** head)
{
    if (m_iReleaseState == 0 || !head) return;
    m_ppHead = head;
    m_pNext = nullptr;
    m_pPrev = nullptr;
    if (!*head) {
        *head = this;
    } else {
        // Appending at the tail keeps the list in the order in which the characters fell out of
        // use.
        CXR_ZGarbage* last = *head;
        while (last->m_pNext) last = last->m_pNext;
        last->m_pNext = this;
        m_pPrev = last;
    }
    m_iReleaseState = 0;
}

void CXR_ZGarbage::LeaveReleaseList()
{
    if (m_iReleaseState != 0) return;
    // Without a predecessor the object is the first of the list, so the head pointer itself has to
    // move on.
    if (m_pPrev) m_pPrev->m_pNext = m_pNext;
    else if (m_ppHead) *m_ppHead = m_pNext;
    if (m_pNext) m_pNext->m_pPrev = m_pPrev;
    m_pNext = m_pPrev = nullptr;
    m_ppHead = nullptr;
    m_iReleaseState = -1;
}

CXR_ZCharacter::~CXR_ZCharacter()
{
    // Classes free what they built in their own destructors; the base only leaves the list.
    m_bInitialised = false;
    LeaveReleaseList();
}

void CXR_ZCharacter::Uninit()
{
    m_bInitialised = false;
    LeaveReleaseList();
}

void CXR_ZCharacter::Init() { m_bInitialised = true; }

void CXR_ZCharacter::AddRef()
{
    // Init is virtual, so this builds whatever the class needs; after Uninit the next AddRef
    // builds it again.
    if (!m_bInitialised) Init();
    ++m_iUseCount;
    LeaveReleaseList();
}

void CXR_ZCharacter::Release()
{
    if (m_iUseCount <= 0) return;
    // Nothing is freed here: at zero the character only joins the list, still built, and an AddRef
    // before its release takes it off again.
    if (--m_iUseCount == 0) JoinReleaseList(m_pManager->GetReleaseListHead());
}

CXR_ZFlashFile* CXR_ZCharacter::GetMovie() const { return m_pManager ? m_pManager->GetMovie() : nullptr; }

void CXR_ZCharacter::Draw(CXR_ZPlacedObj* placed)
{
    CXR_ZFlashFile* movie = GetMovie();
    UI::MT_Renderer* renderer = movie ? movie->GetRenderer() : nullptr;
    if (!renderer) return;
    const ZUN::GMatrix& w = placed->GetWorldMatrix();
    // The 2x2 part goes first, row by row, then the translation, which sits in row 3 of the
    // matrix.
    const float m[6] = {w.m[0][0], w.m[0][1], w.m[1][0], w.m[1][1], w.m[3][0], w.m[3][1]};
    const CXR_ZColorTransform& c = placed->GetEffectiveColorTransform();
    const int16_t t[8] = {c.mul[0], c.mul[1], c.mul[2], c.mul[3], c.add[0], c.add[1], c.add[2], c.add[3]};
    renderer->DrawCharacter(uint8_t(m_iType), m_uiId, m, t);
}

void CXR_ZCharacter::GetBounds(const CXR_ZPlacedObj* placed, CXR_ZRect* out, bool withOverride) const
{
    // The base has no shape of its own, so it passes an empty rectangle and the bounds come from
    // the children alone.
    GetBoundsRule(placed, CXR_ZRect(), out, withOverride);
}

CXR_ZRect CXR_ZCharacter::Union(const CXR_ZRect& a, const CXR_ZRect& b)
{
    // An empty rectangle is passed over, since merging its coordinates could stretch the result;
    // two empty ones give an empty one.
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

CXR_ZRect CXR_ZCharacter::Transform(const CXR_ZRect& r, const ZUN::GMatrix& m)
{
    // With scale 2 and offset 5, a left of 0 and a right of 10 become 5 and 25.
    return {r.left * m.m[0][0] + m.m[3][0], r.top * m.m[1][1] + m.m[3][1], r.right * m.m[0][0] + m.m[3][0],
            r.bottom * m.m[1][1] + m.m[3][1]};
}

void CXR_ZCharacter::GetBoundsRule(const CXR_ZPlacedObj* placed, const CXR_ZRect& local, CXR_ZRect* out,
                                   bool withOverride)
{
    if (!placed) {
        *out = local;
        return;
    }
    CXR_ZRect all = local;
    for (const CXR_ZPlacedObj* c = placed->GetFirstChild(); c; c = c->GetNext()) {
        CXR_ZRect child;
        // The child's own call applies its local matrix, so its result is already in this object's
        // space; a transform override on the child is left out. A child without a character adds
        // nothing.
        if (c->GetCharacter()) c->GetCharacter()->GetBounds(c, &child, false);
        all = Union(all, child);
    }
    ZUN::GMatrix m = placed->HasLocalMatrix() ? placed->GetLocalMatrix() : ZUN::GMatrix().SetIdentity();
    if (withOverride && placed->GetTransformOverride()) ZUN::GMatrix::Multiply(m, *placed->GetTransformOverride(), m);
    *out = Transform(all, m);
}

namespace {

ZUN::GMatrix WorldOf(const CXR_ZPlacedObj* placed)
{
    ZUN::GMatrix world;
    placed->ComputeWorldMatrix(world);
    return world;
}

} // namespace

bool CXR_ZCharacter::IntersectRayPlaced(const CXR_ZPlacedObj* placed, const ZUN::GVector2& origin,
                                        const ZUN::GVector2& direction, ZUN::GVector2* nearest) const
{
    // The null check comes first because WorldOf dereferences the object.
    return placed && IntersectRay(WorldOf(placed), origin, direction, nearest);
}

bool CXR_ZCharacter::HitTestPlaced(const CXR_ZPlacedObj* placed, const ZUN::GVector2& point) const
{
    return placed && ContainsPoint(WorldOf(placed), point);
}

bool CXR_ZCharacter::GetMiddlePointPlaced(const CXR_ZPlacedObj* placed, ZUN::GVector2* out) const
{
    return placed && out && GetMiddlePoint(WorldOf(placed), out);
}

ZUN::GVector2 CXR_ZCharacter::TransformPoint(const ZUN::GMatrix& m, const ZUN::GVector2& p)
{
    // Points are row vectors: x is scaled by m[0][0], y feeds into x through m[1][0], and row 3
    // adds the offset.
    return ZUN::GVector2{p.x * m.m[0][0] + p.y * m.m[1][0] + m.m[3][0], p.x * m.m[0][1] + p.y * m.m[1][1] + m.m[3][1]};
}

bool CXR_ZCharacter::IntersectRectEdges(const CXR_ZRect& r, const ZUN::GMatrix& m, const ZUN::GVector2& origin,
                                        const ZUN::GVector2& direction, ZUN::GVector2* nearest)
{
    // The first corner is repeated at the end so that edge i can run from corner i to i + 1, the
    // closing edge included.
    const ZUN::GVector2 corners[5] = {TransformPoint(m, {r.left, r.top}), TransformPoint(m, {r.right, r.top}),
                                      TransformPoint(m, {r.right, r.bottom}), TransformPoint(m, {r.left, r.bottom}),
                                      TransformPoint(m, {r.left, r.top})};
    bool any = false;
    float best = 0.0f;
    for (int i = 0; i < 4; ++i) {
        ZUN::GVector2 hit;
        if (!SegmentIntersection(origin, direction, corners[i], corners[i + 1], &hit)) continue;
        // A caller that wants only yes or no passes null and gets its answer at the first edge
        // hit.
        if (!nearest) return true;
        KeepNearer(hit, origin, &any, &best, nearest);
    }
    return any;
}

void CXR_ZCharacter::KeepNearer(const ZUN::GVector2& hit, const ZUN::GVector2& origin, bool* any, float* best,
                                ZUN::GVector2* nearest)
{
    const float dx = hit.x - origin.x, dy = hit.y - origin.y;
    // Squared distances order the hits as real ones would, without a square root.
    const float d = dx * dx + dy * dy;
    if (!*any || d < *best) {
        *best = d;
        *nearest = hit;
    }
    *any = true;
}

bool CXR_ZCharacter::RectContains(const CXR_ZRect& r, const ZUN::GMatrix& m, const ZUN::GVector2& point)
{
    const ZUN::GVector2 corners[4] = {TransformPoint(m, {r.left, r.top}), TransformPoint(m, {r.right, r.top}),
                                      TransformPoint(m, {r.right, r.bottom}), TransformPoint(m, {r.left, r.bottom})};
    // Testing the transformed corners as a polygon keeps the answer right for a rotated or skewed
    // rectangle.
    return PointInPolygon(corners, 4, point.x, point.y);
}

bool CXR_ZCharacter::SolveEquation2(float a, float b, float c, float* root1, float* root2)
{
    if (!root1 || !root2) return false;
    // Without a square term the equation is linear and both roots get its one solution; with b
    // zero as well there is nothing to solve for.
    if (a == 0.0f) {
        if (b == 0.0f) return false;
        *root1 = *root2 = -c / b;
        return true;
    }
    const float d = b * b - 4.0f * a * c;
    if (d < 0.0f) return false;
    const float s = std::sqrt(d);
    *root1 = (-b + s) / (2.0f * a);
    *root2 = (-b - s) / (2.0f * a);
    return true;
}

bool CXR_ZCharacter::SegmentIntersection(const ZUN::GVector2& origin, const ZUN::GVector2& direction,
                                         const ZUN::GVector2& b1, const ZUN::GVector2& b2, ZUN::GVector2* out)
{
    constexpr float kEpsilon = 1e-6f;
    if (std::fabs(direction.x) < kEpsilon && std::fabs(direction.y) < kEpsilon) return false;
    // Solve origin + t d = b1 + s (b2 - b1) by Cramer's rule; the two axes play the same
    // part, so the case of a vertical ray needs no exchange here.
    const float ex = b2.x - b1.x, ey = b2.y - b1.y;
    // The determinant is near zero when ray and edge are parallel. For origin (0, 0), direction
    // (1, 0) and an edge from (5, -1) to (5, 1) it is -2, which gives t = 5, s = 0.5 and the hit
    // (5, 0).
    const float det = direction.x * -ey - direction.y * -ex;
    if (std::fabs(det) < kEpsilon) return false;
    const float rx = b1.x - origin.x, ry = b1.y - origin.y;
    const float t = (rx * -ey - ry * -ex) / det;
    const float s = (direction.x * ry - direction.y * rx) / det;
    // s keeps the hit on the edge and t keeps it in front of the origin; t has no upper limit, so
    // the length of the direction does not bound the reach.
    if (s < 0.0f || s > 1.0f || t < 0.0f) return false;
    if (out) out->Set(origin.x + t * direction.x, origin.y + t * direction.y);
    return true;
}

bool CXR_ZCharacter::CurveIntersection(const ZUN::GVector2& point, const ZUN::GVector2& direction,
                                       const ZUN::GVector2& p0, const ZUN::GVector2& control, const ZUN::GVector2& p2,
                                       ZUN::GVector2* out)
{
    // The curve B(u) = (p0 - 2c + p2) u^2 + 2 (c - p0) u + p0 meets the line n . (X - point) = 0,
    // n normal to the direction (for a vertical line, x = point.x).
    const float nx = direction.x == 0.0f ? 1.0f : -direction.y;
    const float ny = direction.x == 0.0f ? 0.0f : direction.x;
    const float ax = p0.x - 2.0f * control.x + p2.x, ay = p0.y - 2.0f * control.y + p2.y;
    const float bx = 2.0f * (control.x - p0.x), by = 2.0f * (control.y - p0.y);
    const float cx = p0.x - point.x, cy = p0.y - point.y;
    float u[2];
    // Putting B(u) into the line equation leaves a quadratic in u. For p0 (0, 0), control (1, 2),
    // p2 (2, 0) and a vertical line at x = 1 it shrinks to 2u - 1 = 0, so u is 0.5 and the hit is
    // (1, 1).
    if (!SolveEquation2(nx * ax + ny * ay, nx * bx + ny * by, nx * cx + ny * cy, &u[0], &u[1])) return false;
    bool found = false;
    float best = 0.0f;
    ZUN::GVector2 hit;
    for (float v : u) {
        // Only u from 0 to 1 lies on the curve piece. Of two crossings the one nearer to the point
        // wins, on either side of it along the line.
        if (v < 0.0f || v > 1.0f) continue;
        const ZUN::GVector2 q{ax * v * v + bx * v + p0.x, ay * v * v + by * v + p0.y};
        const float d = (q.x - point.x) * (q.x - point.x) + (q.y - point.y) * (q.y - point.y);
        if (!found || d < best) {
            found = true;
            best = d;
            hit = q;
        }
    }
    if (found && out) *out = hit;
    return found;
}

bool CXR_ZCharacter::PointInPolygon(const ZUN::GVector2* polygon, size_t count, float x, float y)
{
    bool inside = false;
    // j trails i by one and starts at the last point, which closes the polygon; an empty polygon
    // contains nothing.
    for (size_t i = 0, j = count ? count - 1 : 0; i < count; j = i++) {
        const ZUN::GVector2& a = polygon[i];
        const ZUN::GVector2& b = polygon[j];
        // Counts the edges crossed to the right of the point; an odd number means inside. The
        // first test is false for a horizontal edge, so the division never meets a zero height. In
        // a square from 0 to 10, the point (5, 5) crosses only the edge at x = 10.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}
