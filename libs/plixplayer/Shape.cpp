// Shapes built into meshes: records walked into fill and line paths, curves flattened,
// fills coloured by their styles, lines stroked into bands.
#include "libs/plixplayer/Shape.h"

#include <cmath>

#include "libs/plixplayer/Bitmap.h"
#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/FillPath.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/LinePath.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/QuadCurve.h"
#include "ui/render/MT_Renderer.h"
#include "ui/render/TextureEntry.h"

namespace {

// Bits of Record::flags in a style change. A clear fill or line bit keeps the style chosen before;
// a set bit with index 0 turns that style off.
constexpr uint8_t kHasNewStyles = 0x40;
constexpr uint8_t kHasFill0 = 0x08;
constexpr uint8_t kHasFill1 = 0x10;
constexpr uint8_t kHasLine = 0x20;

// Compares squared distances, which needs no square root. A NaN coordinate makes the comparison
// false, so such points never count as near.
bool Near(const ZUN::GVector2& a, const ZUN::GVector2& b, float d)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy <= d * d;
}

bool Same(const ZUN::GVector2& a, const ZUN::GVector2& b) { return a.x == b.x && a.y == b.y; }

bool Finite(const ZUN::GVector2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A float to an integer of the range the gradient rules work in; NaN gives 0.
int32_t Truncate(float v)
{
    if (!(v == v)) return 0;
    // Clamped before the cast, because casting a float outside the range of int32_t is undefined.
    if (v > 1e8f) return 100000000;
    if (v < -1e8f) return -100000000;
    return static_cast<int32_t>(v);
}

template <typename Style>
const Style* Lookup(const std::vector<Style>* source, uint16_t index)
{
    // Index 0 names no style; an index past the table names none either.
    if (!source || index == 0 || index > source->size()) return nullptr;
    // Indices start at 1, so index 1 is the first style. The pointer reaches into the caller's
    // table, which must not change while a walk over the records holds it.
    return &(*source)[index - 1];
}

ZUN::GVector2 StartPoint(const CXR_ZShape::Record& r)
{
    return r.hasMove ? ZUN::GVector2{r.x, r.y} : ZUN::GVector2{0.0f, 0.0f};
}

} // namespace

// Expects the stops in ascending order of ratio. A ratio below the first stop takes the first
// colour, one above the last stop takes the last colour, and an empty gradient gives 0.
uint32_t CXR_ZShape::ColorAt(const std::vector<GradientStop>& g, uint8_t ratio)
{
    if (g.empty()) return 0;
    for (size_t i = 0; i < g.size(); ++i) {
        if (g[i].ratio < ratio) continue;
        if (i == 0 || g[i].ratio == ratio) return g[i].colour;
        const GradientStop &a = g[i - 1], &b = g[i];
        // Never zero: the previous stop lies below the ratio and this one above it, as an equal
        // ratio has returned already.
        const int32_t span = b.ratio - a.ratio;
        // Weights in 256ths. Between stops at 0 and 100, ratio 25 gives wa = 75 * 256 / 100 = 192
        // and wb = 64, so a channel going from 200 to 100 becomes 150 + 25 = 175.
        const int32_t wa = (b.ratio - ratio) * 256 / span, wb = (ratio - a.ratio) * 256 / span;
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const int32_t ca = (a.colour >> shift) & 0xFF, cb = (b.colour >> shift) & 0xFF;
            out |= static_cast<uint32_t>(((ca * wa) >> 8) + ((cb * wb) >> 8)) << shift;
        }
        return out;
    }
    return g.back().colour;
}

// Rewrites the path's vertices in place: positions stay as they are, while colour and texture
// coordinates come from the style. The style's matrix leads from gradient or bitmap space to the
// shape, so points go through its inverse.
void CXR_ZShape::FillStyle::Apply(CXR_ZFillPath& path, const CXR_ZShape* shape) const
{
    const uint32_t n = path.GetPointCount();
    ZUN::GMatrix texture = ZUN::GMatrix::IDENTITY;
    const bool isGradient = type == 0x10 || type == 0x12;
    const bool bitmap = type >= 0x40 && type <= 0x43;
    // The bitmap's texture entry, when its movie's textures hold it: the fill shows its
    // texels, the sprite's corner to corner over the bitmap's size.
    const UI::TextureEntry* entry = nullptr;
    // A bitmap fill with id 0xFFFF names no bitmap: the matrix stays the identity, no entry is
    // looked up, and the path ends up without a texture.
    if ((isGradient || bitmap) && !(bitmap && bitmapId == 0xFFFF)) {
        // A fill matrix without an inverse maps every point to the gradient's or bitmap's origin.
        if (!D3DXMatrixInverse(&texture, nullptr, &matrix)) texture = ZUN::GMatrix{};
        if (bitmap) {
            const CXR_ZCharacter* c = shape && shape->GetManager() ? shape->GetManager()->GetCharacter(bitmapId) : nullptr;
            const auto* b = c && c->GetType() == kBitmap ? static_cast<const CXR_ZBitmap*>(c) : nullptr;
            if (b && b->GetWidth() && b->GetHeight()) {
                ZUN::GMatrix scale;
                D3DXMatrixScaling(&scale, 1.0f / b->GetWidth(), 1.0f / b->GetHeight(), 1.0f);
                // Dividing by the bitmap's size turns texel positions into fractions: x = 32 in a
                // bitmap 64 wide becomes 0.5.
                ZUN::GMatrix::Multiply(texture, texture, scale);
                entry = b->GetTexture() && b->GetTexture()->GetTexture() ? b->GetTexture() : nullptr;
            }
        }
    }
    for (uint32_t i = 0; i < n; ++i) {
        ZUN::GVector2 p;
        path.GetVertex(i, &p, nullptr, nullptr);
        const ZUN::GVector2 zero{0.0f, 0.0f};
        switch (type) {
        case 0x00: path.SetVertex(i, p, zero, colour); break;
        case 0x10: {
            const int32_t x = Truncate(TransformPoint(texture, p).x * 20.0f);
            // Maps x from -16384..16384 to ratio 0..255: -16384 gives 0, 0 gives 127 and 16384
            // gives 255. The product needs 64 bits, since Truncate lets x reach 100000000 and 255
            // times that overflows an int32_t.
            const uint8_t ratio = static_cast<uint8_t>(((int64_t(x) + 16384) * 255) >> 15);
            path.SetVertex(i, p, zero, ColorAt(gradient, ratio));
            break;
        }
        case 0x12: {
            const ZUN::GVector2 t = TransformPoint(texture, p);
            const uint8_t ratio = static_cast<uint8_t>(Truncate(std::sqrt(t.x * t.x + t.y * t.y) * 255.0f) >> 15);
            path.SetVertex(i, p, zero, ColorAt(gradient, ratio));
            break;
        }
        case 0x40:
        case 0x41:
        case 0x42:
        case 0x43: {
            ZUN::GVector2 uv = TransformPoint(texture, p);
            if (!Finite(uv)) uv = zero;
            if (entry) entry->TransformUV(&uv, uv);
            path.SetVertex(i, p, uv, 0xFFFFFFFFu);
            break;
        }
        default: return; // empty: colours nothing
        }
    }
    // A bitmap whose texture the movie does not hold draws untextured.
    if (bitmap) path.SetTexture(entry ? entry->GetTexture() : nullptr);
}

// Works in three steps: a normal for each segment, gaps filled from neighbours, then two offset
// points per path point. The arrays below hold kMaxPoints entries, so the path must come with no
// more points than that; a band, with its doubled points, must not be stroked again.
void CXR_ZShape::LineStyle::Stroke(CXR_ZLinePath& path) const
{
    std::vector<ZUN::GVector2>& pts = path.GetPoints();
    const size_t n = pts.size();
    // One point has no segment and so no direction to offset it in; the path stays as it is.
    if (n <= 1) return;
    // Unit normals of the segments; a segment of no length (or of coordinates too large to
    // measure) takes its neighbour's, so that no point is offset by a division by zero.
    ZUN::GVector2 normals[CXR_ZLinePath::kMaxPoints];
    bool valid[CXR_ZLinePath::kMaxPoints];
    bool any = false;
    for (size_t i = 0; i + 1 < n; ++i) {
        const float dx = pts[i + 1].x - pts[i].x, dy = pts[i + 1].y - pts[i].y;
        const float len = std::sqrt(dx * dx + dy * dy);
        valid[i] = len > 0.0f && std::isfinite(len);
        normals[i] = valid[i] ? ZUN::GVector2{-dy / len, dx / len} : ZUN::GVector2{0.0f, 0.0f};
        any = any || valid[i];
    }
    // With no measurable segment at all, a fixed normal stands in, and the forward pass below
    // spreads it over the rest of the path.
    if (!any) {
        normals[0] = ZUN::GVector2{0.0f, 1.0f};
        valid[0] = true;
    }
    // Forward first, then backward. After this pass only a run of segments at the start can still
    // lack a normal, and the backward pass fills it from the first valid one, so it never reads
    // past the last segment.
    for (size_t i = 1; i + 1 < n; ++i)
        if (!valid[i] && valid[i - 1]) {
            normals[i] = normals[i - 1];
            valid[i] = true;
        }
    for (size_t i = n - 1; i-- > 0;)
        if (!valid[i]) {
            normals[i] = normals[i + 1];
            valid[i] = true;
        }
    // The odd unit goes to the second side: width 3 gives h1 = 1 and h2 = 2, so the band is
    // exactly 3 wide.
    const float h1 = static_cast<float>(width >> 1), h2 = static_cast<float>((width + 1) >> 1);
    std::vector<ZUN::GVector2> band;
    band.reserve(2 * n);
    for (size_t i = 0; i < n; ++i) {
        ZUN::GVector2 m;
        if (i == 0) m = normals[0];
        else if (i == n - 1) m = normals[n - 2];
        else {
            // The mitre: where the two offset lines meet. Parallel segments keep their normal;
            // a segment turning straight back has no meeting point and keeps the one before.
            const ZUN::GVector2 &a = normals[i - 1], &b = normals[i];
            // Dividing by 1 + a·b lengthens the summed normals to the mitre. For a right angle
            // with a = (0, 1) and b = (-1, 0), d is 1 and m is (-1, 1), about 1.41 long; for
            // parallel segments d is 2 and m equals a.
            const float d = 1.0f + a.x * b.x + a.y * b.y;
            m = d > 1e-6f ? ZUN::GVector2{(a.x + b.x) / d, (a.y + b.y) / d} : a;
        }
        ZUN::GVector2 p0{pts[i].x - h1 * m.x, pts[i].y - h1 * m.y}, p1{pts[i].x + h2 * m.x, pts[i].y + h2 * m.y};
        // A sharp turn or huge coordinates can overflow the offset; the band then narrows to the
        // path point itself here, and the count of two per point holds.
        if (!Finite(p0) || !Finite(p1)) p0 = p1 = pts[i];
        band.push_back(p0);
        band.push_back(p1);
    }
    // The band holds twice the points; it is drawn as it is, past the path's own limit.
    pts.swap(band);
}

// The last element of `paths` is the open path. finish() colours it and opens the next, and
// `pending` tells that an edge has reached it since it was opened, so a lone start point never
// makes a finished path.
void CXR_ZShape::BuildFills(std::vector<CXR_ZFillPath>& paths) const
{
    const std::vector<FillStyle>* source = &m_aFills;
    const FillStyle *fill0 = nullptr, *fill1 = nullptr, *current = nullptr;
    bool pending = false;
    ZUN::GVector2 pen{0.0f, 0.0f};
    paths.emplace_back();
    auto finish = [&] {
        if (current) current->Apply(paths.back(), this);
        paths.emplace_back();
        pending = false;
    };
    auto add = [&](const ZUN::GVector2& p) {
        if (Finite(p)) paths.back().AddPoint(p);
    };
    for (const Record& r : m_aRecords) {
        if (r.kind == Record::kStyleChange) {
            // Must come before the styles change, as finish() colours the path with the style that
            // was current while its edges were read.
            if (pending) finish();
            // The new table replaces the old one for this record's indices and for later records.
            // A fill whose bit is clear goes on pointing to its style in the earlier table.
            if (r.flags & kHasNewStyles) source = &r.newFills;
            if (r.flags & kHasFill0) fill0 = Lookup(source, r.fill0);
            if (r.flags & kHasFill1) fill1 = Lookup(source, r.fill1);
            // Fill 0 wins when both are set; fill 1 counts only where fill 0 names no style.
            current = fill0 ? fill0 : fill1;
            // A new path starts at the move-to point, or at the origin without one.
            pen = StartPoint(r);
            if (current) {
                CXR_ZFillPath& path = paths.back();
                // A path that holds points here holds just the start of a move without edges, so
                // that start is replaced.
                if (path.GetPointCount() > 0) path.SetPoint(0, pen);
                else add(pen);
            }
            continue;
        }
        // Edges without a fill still move the pen, because the deltas of the following edges count
        // from there.
        if (!current) {
            pen = r.kind == Record::kStraight ? ZUN::GVector2{pen.x + r.x, pen.y + r.y}
                                              : ZUN::GVector2{pen.x + r.controlX + r.x, pen.y + r.controlY + r.y};
            continue;
        }
        CXR_ZFillPath& path = paths.back();
        // After a path closed, the next edges go on from where the pen stands.
        const ZUN::GVector2 last = path.GetPointCount() > 0 ? path.GetLastPoint() : pen;
        if (path.GetPointCount() == 0) add(last);
        pending = true;
        if (r.kind == Record::kStraight) {
            const ZUN::GVector2 p{last.x + r.x, last.y + r.y};
            pen = p;
            // The closing point is not added, so the outline does not repeat its start: a square
            // from (0, 0) ends with four points, not five. finish() may move the elements of
            // `paths`, so `path` must not be used after it.
            if (path.GetPointCount() > 0 && Near(p, path.GetFirstPoint(), kCloseDistance)) finish();
            else add(p);
            continue;
        }
        CXR_ZQuadCurve curve;
        curve.start = last;
        // The control point is relative to the pen and the end relative to the control point: from
        // (10, 0), deltas (5, 5) and (5, -5) give control (15, 5) and end (20, 0).
        curve.control = ZUN::GVector2{last.x + r.controlX, last.y + r.controlY};
        curve.end = ZUN::GVector2{curve.control.x + r.x, curve.control.y + r.y};
        std::vector<ZUN::GVector2> flat;
        curve.Flatten(kCurveTolerance, &flat);
        // Holds back the curve's last point, which is tested for closing the path below. Points
        // equal to the one before are skipped, so the path gets no edges of zero length here.
        for (size_t i = 0; i + 1 < flat.size(); ++i)
            if (path.GetPointCount() == 0 || !Same(flat[i], path.GetLastPoint())) add(flat[i]);
        pen = flat.back();
        if (path.GetPointCount() > 0 && Near(flat.back(), path.GetFirstPoint(), kCloseDistance)) finish();
        else if (path.GetPointCount() == 0 || !Same(flat.back(), path.GetLastPoint())) add(flat.back());
    }
    // An outline that never came back to its start is still finished and filled.
    if (pending) finish();
    paths.pop_back(); // the path opened last received nothing
}

// Walks the records as BuildFills does, but a line path ends only at a style change or at the end
// of the records. Coming back to the start does not close it, and the returning point is kept so
// that the last edge is stroked too.
void CXR_ZShape::BuildLines(std::vector<CXR_ZLinePath>& paths) const
{
    const std::vector<LineStyle>* source = &m_aLines;
    const LineStyle* current = nullptr;
    bool pending = false;
    ZUN::GVector2 pen{0.0f, 0.0f};
    paths.emplace_back();
    auto finish = [&] {
        if (current) current->Stroke(paths.back());
        paths.emplace_back();
        pending = false;
    };
    auto add = [&](const ZUN::GVector2& p) {
        if (Finite(p)) paths.back().AddPoint(p);
    };
    for (const Record& r : m_aRecords) {
        if (r.kind == Record::kStyleChange) {
            // Strokes the finished path with the old style's width before `current` changes.
            if (pending) finish();
            if (r.flags & kHasNewStyles) source = &r.newLines;
            if (r.flags & kHasLine) current = Lookup(source, r.line);
            pen = StartPoint(r);
            if (current) {
                CXR_ZLinePath& path = paths.back();
                // Paths are opened only at the start and by finish(), so setting the colour at the
                // style change reaches every path that later receives edges.
                path.SetColor(current->colour);
                // A start with no edge after it is moved, not joined to the next start.
                if (path.GetPointCount() > 0) path.GetPoints()[0] = pen;
                else add(pen);
            }
            continue;
        }
        if (!current) {
            pen = r.kind == Record::kStraight ? ZUN::GVector2{pen.x + r.x, pen.y + r.y}
                                              : ZUN::GVector2{pen.x + r.controlX + r.x, pen.y + r.controlY + r.y};
            continue;
        }
        CXR_ZLinePath& path = paths.back();
        const ZUN::GVector2 last = path.GetPointCount() > 0 ? path.GetLastPoint() : pen;
        if (path.GetPointCount() == 0) add(last);
        pending = true;
        if (r.kind == Record::kStraight) {
            pen = ZUN::GVector2{last.x + r.x, last.y + r.y};
            add(pen);
            continue;
        }
        CXR_ZQuadCurve curve;
        curve.start = last;
        curve.control = ZUN::GVector2{last.x + r.controlX, last.y + r.controlY};
        curve.end = ZUN::GVector2{curve.control.x + r.x, curve.control.y + r.y};
        std::vector<ZUN::GVector2> flat;
        curve.Flatten(kCurveTolerance, &flat);
        for (const ZUN::GVector2& p : flat)
            if (path.GetPointCount() == 0 || !Same(p, path.GetLastPoint())) add(p);
        pen = flat.back();
    }
    if (pending) finish();
    paths.pop_back();
}

// Runs once. The source is cleared at the end, so without the m_bBuilt check a second call would
// replace the meshes with none.
void CXR_ZShape::Build()
{
    if (m_bBuilt) return;
    std::vector<CXR_ZFillPath> fills;
    BuildFills(fills);
    m_aFillMeshes.resize(fills.size());
    // The meshes follow the order of the paths, and so that of the records, which is also the
    // order Draw uses.
    for (size_t i = 0; i < fills.size(); ++i) m_aFillMeshes[i].BuildFill(fills[i]);
    std::vector<CXR_ZLinePath> lines;
    BuildLines(lines);
    m_aLineMeshes.resize(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) m_aLineMeshes[i].BuildLine(lines[i]);
    // A picture the widgets bind later covers the shape's rectangle, whatever its fill.
    for (CXR_ZMesh& mesh : m_aFillMeshes) mesh.LayOverBounds(m_oBounds);
    for (CXR_ZMesh& mesh : m_aLineMeshes) mesh.LayOverBounds(m_oBounds);
    // The source is not needed once the meshes stand.
    m_aFills.clear();
    m_aLines.clear();
    m_aRecords.clear();
    // From here on IntersectRay asks the meshes instead of the cleared records.
    m_bBuilt = true;
}

void CXR_ZShape::Init()
{
    Build();
    CXR_ZCharacter::Init();
}

// Does not build: before Init or Build there are no meshes and nothing shows. Fills go first so
// that the lines lie over them.
void CXR_ZShape::Draw(CXR_ZPlacedObj* placed)
{
    CXR_ZCharacter::Draw(placed);
    CXR_ZFlashFile* movie = GetMovie();
    UI::MT_Renderer* renderer = movie ? movie->GetRenderer() : nullptr;
    // Leaves before the transform is pushed, so pushes and pops stay balanced.
    if (!renderer || !placed) return;
    const CXR_ZColorTransform& colour = placed->GetEffectiveColorTransform();
    const bool hasTransform = !colour.IsIdentity();
    renderer->PushTransform(placed->GetWorldMatrix());
    // Skinned shapes take the colours of the UI skin once a skin manager exists.
    for (CXR_ZMesh& mesh : m_aFillMeshes) mesh.Draw(renderer, hasTransform, colour, nullptr);
    for (CXR_ZMesh& mesh : m_aLineMeshes) mesh.Draw(renderer, hasTransform, colour, nullptr);
    renderer->PopTransform();
}

// Before Build, every edge is tested and the hit nearest to the origin wins. After it, the first
// mesh crossed answers, fills before lines.
bool CXR_ZShape::IntersectRay(const ZUN::GMatrix& matrix, const ZUN::GVector2& origin, const ZUN::GVector2& direction,
                              ZUN::GVector2* nearest) const
{
    if (m_bBuilt) {
        // The meshes keep the outline once the records are gone.
        for (const CXR_ZMesh& mesh : m_aFillMeshes)
            if (mesh.IntersectRay(matrix, origin, direction, nearest)) return true;
        for (const CXR_ZMesh& mesh : m_aLineMeshes)
            if (mesh.IntersectRay(matrix, origin, direction, nearest)) return true;
        return false;
    }
    bool any = false;
    float best = 0.0f;
    ZUN::GVector2 pen{0.0f, 0.0f};
    for (const Record& r : m_aRecords) {
        if (r.kind == Record::kStyleChange) {
            if (r.hasMove) pen = ZUN::GVector2{r.x, r.y};
            continue;
        }
        ZUN::GVector2 hit;
        bool crossed;
        if (r.kind == Record::kStraight) {
            const ZUN::GVector2 end{pen.x + r.x, pen.y + r.y};
            // Only copies go through the matrix. The pen stays in the shape's own space, where the
            // deltas of the records are added.
            crossed = SegmentIntersection(origin, direction, TransformPoint(matrix, pen), TransformPoint(matrix, end), &hit);
            pen = end;
        } else {
            const ZUN::GVector2 control{pen.x + r.controlX, pen.y + r.controlY};
            const ZUN::GVector2 end{control.x + r.x, control.y + r.y};
            crossed = CurveIntersection(origin, direction, TransformPoint(matrix, pen), TransformPoint(matrix, control),
                                        TransformPoint(matrix, end), &hit);
            pen = end;
        }
        if (!crossed) continue;
        // Without a place for the point, the first crossing settles the answer.
        if (!nearest) return true;
        KeepNearer(hit, origin, &any, &best, nearest);
    }
    return any;
}

// The centre is taken in the shape's own space and then transformed: bounds from 10 to 30 across
// and 0 to 50 down give (20, 25) before the matrix.
bool CXR_ZShape::GetMiddlePoint(const ZUN::GMatrix& matrix, ZUN::GVector2* out) const
{
    if (!out) return false;
    *out = TransformPoint(matrix, {(m_oBounds.left + m_oBounds.right) / 2.0f, (m_oBounds.top + m_oBounds.bottom) / 2.0f});
    return true;
}

bool CXR_ZShape::ContainsPoint(const ZUN::GMatrix& matrix, const ZUN::GVector2& point) const
{
    return RectContains(m_oBounds, matrix, point);
}

// Reaches only the meshes that exist, so a picture set before Build is not remembered. A null
// entry passes null for both the texture and the entry.
void CXR_ZShape::SetTexture(const UI::TextureEntry* entry)
{
    ZUN::ITexture* texture = entry ? entry->GetTexture() : nullptr;
    for (CXR_ZMesh& mesh : m_aFillMeshes) mesh.SetTexture(texture, entry);
    for (CXR_ZMesh& mesh : m_aLineMeshes) mesh.SetTexture(texture, entry);
}
