/*
 * Turns sample transforms into triangle vertices, chunk by chunk, and works out which chunks show.
 * Setup has to come first, and SetQuad and the tail offset before Build, because Build bakes them
 * into the vertices. After that, moving the current chunk touches only the visibility flags.
 * RefreshVisibility takes the attached count from m_chunkStarts, so that list must be up to date
 * before it runs.
 */
#include "game/phantom/SampledTexturedCurve.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The point is a row vector; its fourth component, 1 for the square's corners, brings in the
// translation held in row 3.
ZUN::GVector3 Place(const float point[4], const ZUN::GMatrix& m)
{
    float out[3];
    for (int c = 0; c < 3; ++c)
        out[c] = point[0] * m.m[0][c] + point[1] * m.m[1][c] + point[2] * m.m[2][c] + point[3] * m.m[3][c];
    return {out[0], out[1], out[2]};
}

} // namespace

void SampledTexturedCurve::Setup(int chunks, int samplesPerChunk)
{
    Clear();
    m_iChunks = std::max(chunks, 0);
    m_iPerChunk = std::max(samplesPerChunk, 0);
    m_chunks.assign(size_t(m_iChunks), std::vector<Vertex>(size_t(m_iPerChunk) * 6));
    m_shown.assign(size_t(m_iChunks), false);
    m_bInitialised = true;
}

void SampledTexturedCurve::SetQuad(float width)
{
    const float h = width * 0.5f;
    // The corners follow the same order as the corner table in Build, which pairs them with their
    // texture coordinates; change both together.
    const float quad[6][4] = {{-h, 0.0f, h, 1.0f}, {h, 0.0f, h, 1.0f},  {-h, 0.0f, -h, 1.0f},
                              {h, 0.0f, h, 1.0f},  {h, 0.0f, -h, 1.0f}, {-h, 0.0f, -h, 1.0f}};
    std::copy(&quad[0][0], &quad[0][0] + 24, &m_afQuad[0][0]);
}

void SampledTexturedCurve::Build(const Sample* samples, size_t count, bool tail)
{
    if (!m_bInitialised || m_iPerChunk == 0) return;
    if (!samples) count = 0;
    const size_t per = size_t(m_iPerChunk);
    // Rounded up: 10 samples at 4 a chunk use 3 chunks, starting at 0, 4 and 8. Samples beyond the
    // room of all chunks are left out.
    const size_t used = std::min(size_t(m_iChunks), (count + per - 1) / per);
    m_chunkStarts.assign(used, 0);
    // Corner order of the two triangles: A, B, D then B, C, D.
    const int corner[6] = {0, 1, 3, 1, 2, 3};
    for (size_t k = 0; k < used; ++k) {
        const size_t first = k * per;
        // At least 1, since a used chunk starts below count, so the last-sample index further down
        // is valid. In that example the third chunk gets 2 samples and 2 collapsed squares.
        const size_t n = std::min(per, count - first);
        m_chunkStarts[k] = int(first);
        std::vector<Vertex>& vertices = m_chunks[k];
        for (size_t j = 0; j < n; ++j) {
            const Sample& s = samples[first + j];
            for (int v = 0; v < 6; ++v) {
                Vertex& out = vertices[6 * j + size_t(v)];
                out.m_vPosition = Place(m_afQuad[v], s.m_mTransform);
                out.m_fU = s.m_afUV[2 * corner[v]];
                out.m_fV = s.m_afUV[2 * corner[v] + 1];
            }
        }
        // The squares past the last sample collapse onto it (moved by the tail offset).
        ZUN::GMatrix last = samples[first + n - 1].m_mTransform;
        if (tail) {
            last.m[3][0] += m_vTail.x;
            last.m[3][1] += m_vTail.y;
            last.m[3][2] += m_vTail.z;
        }
        for (size_t j = n; j < per; ++j)
            for (int v = 0; v < 6; ++v) vertices[6 * j + size_t(v)] = {Place(m_afQuad[v], last), 0.0f, 0.0f};
    }
    m_bBuilt = true;
    RefreshVisibility();
}

void SampledTexturedCurve::Unbuild()
{
    m_chunkStarts.clear();
    m_bBuilt = false;
    RefreshVisibility();
}

void SampledTexturedCurve::Clear()
{
    if (m_bBuilt) Unbuild();
    m_chunks.clear();
    m_shown.clear();
    m_chunkStarts.clear();
    m_iChunks = 0;
    m_iPerChunk = 0;
    m_bInitialised = false;
}

void SampledTexturedCurve::SetShowAll(bool showAll)
{
    m_bShowAll = showAll;
    RefreshVisibility();
}

void SampledTexturedCurve::SetCurrentChunk(int chunk)
{
    if (chunk == m_iCurrentChunk) return;
    m_iCurrentChunk = chunk;
    RefreshVisibility();
}

bool SampledTexturedCurve::IsChunkShown(int chunk) const
{
    return chunk >= 0 && size_t(chunk) < m_shown.size() && m_shown[size_t(chunk)];
}

void SampledTexturedCurve::RefreshVisibility()
{
    const int attached = GetAttachedCount();
    // With current chunk 5, chunks 4 to 6 are hidden and the other attached ones show; at -1 none
    // shows unless m_bShowAll is set.
    for (int i = 0; i < int(m_shown.size()); ++i)
        m_shown[size_t(i)] = i < attached && (m_bShowAll || (m_iCurrentChunk >= 0 && std::abs(i - m_iCurrentChunk) > 1));
}
