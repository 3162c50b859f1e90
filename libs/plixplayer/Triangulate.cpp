/*
 * Cuts an outline into triangles by going round its remaining corners and clipping each one that
 * forms an ear. The working list holds corner indices in counter-clockwise order, which the tests
 * for ears and for points inside rely on.
 */
#include "libs/plixplayer/Triangulate.h"

namespace {

// Twice the signed area of a, b, c, positive when they turn counter-clockwise: (0,0), (1,0), (0,1)
// gives 1.
float Cross(const ZUN::GVector2& a, const ZUN::GVector2& b, const ZUN::GVector2& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Inside or on an edge of the triangle a, b, c (counter-clockwise).
bool Inside(const ZUN::GVector2& a, const ZUN::GVector2& b, const ZUN::GVector2& c, const ZUN::GVector2& p)
{
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

bool IsEar(const ZUN::GVector2* pts, const uint16_t* v, size_t m, size_t u, size_t vi, size_t w)
{
    const ZUN::GVector2 &a = pts[v[u]], &b = pts[v[vi]], &c = pts[v[w]];
    // Slivers and reflex corners are no ears: three points in a row leave nothing to fill.
    if (!(Cross(a, b, c) >= 1e-10f)) return false;
    for (size_t p = 0; p < m; ++p) {
        // The ear's own corners lie on its edges and Inside would count them.
        if (p == u || p == vi || p == w) continue;
        if (Inside(a, b, c, pts[v[p]])) return false;
    }
    return true;
}

} // namespace

bool CXR_ZTriangulate(const ZUN::GVector2* points, size_t n, std::vector<uint16_t>* indices)
{
    if (n < 3 || n > 0xFFFF) return false;
    float area = 0.0f;
    for (size_t i = 0, prev = n - 1; i < n; prev = i++) area += points[prev].x * points[i].y - points[i].x * points[prev].y;
    area *= 0.5f;
    uint16_t v[128];
    std::vector<uint16_t> big;
    uint16_t* list = v;
    if (n > 128) {
        big.resize(n);
        list = big.data();
    }
    // An outline with a negative area runs clockwise and is listed backwards.
    for (size_t i = 0; i < n; ++i) list[i] = static_cast<uint16_t>(area > 0.0f ? i : n - 1 - i);
    size_t m = n;
    // Two full rounds without finding an ear end the search; each clipped ear starts the count
    // afresh.
    size_t guard = 2 * m;
    size_t vi = m - 1;
    while (m > 2) {
        if (guard == 0) return false;
        --guard;
        size_t u = vi;
        if (u >= m) u = 0;
        vi = u + 1;
        if (vi >= m) vi = 0;
        size_t w = vi + 1;
        if (w >= m) w = 0;
        if (IsEar(points, list, m, u, vi, w)) {
            indices->push_back(list[u]);
            indices->push_back(list[vi]);
            indices->push_back(list[w]);
            // Closes the gap left by the clipped corner.
            for (size_t s = vi, t = vi + 1; t < m; ++s, ++t) list[s] = list[t];
            --m;
            guard = 2 * m;
        }
    }
    return true;
}
