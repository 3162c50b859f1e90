// A chain of textured squares placed by a list of sample transforms (a ghost's path), built
// in chunks of a fixed number of samples so that only the chunks near the ghost change
// visibility and no geometry is rebuilt while racing. A chunk's squares past the last
// sample collapse onto it, moved by the tail offset.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

class SampledTexturedCurve {
public:
    // One sample: its transform and the texture coordinates of its square's corners
    // (-h, h), (h, h), (h, -h), (-h, -h).
    struct Sample {
        ZUN::GMatrix m_mTransform = ZUN::GMatrix::IDENTITY;
        float m_afUV[8] = {};
    };
    struct Vertex {
        ZUN::GVector3 m_vPosition;
        float m_fU = 0.0f;
        float m_fV = 0.0f;
    };

    virtual ~SampledTexturedCurve() { Clear(); }

    // Room for `chunks` chunks of `samplesPerChunk` samples, every vertex zeroed.
    void Setup(int chunks, int samplesPerChunk);
    // The square of side `width` in the sample's local XZ plane (two triangles).
    void SetQuad(float width);
    void SetTailOffset(const ZUN::GVector3& offset) { m_vTail = offset; }
    // Lays the samples into as many chunks as they need (at most the chunk count) and
    // attaches them; with `tail`, the unused squares of a chunk sit at its last sample moved
    // by the tail offset (without, at the sample itself).
    void Build(const Sample* samples, size_t count, bool tail);
    // Detaches the chunks; they may be built again.
    void Unbuild();
    // Unbuilds and forgets the chunks and the set-up.
    void Clear();

    void SetShowAll(bool showAll);
    // Stores the chunk (only when it changes) and refreshes the visibility.
    void SetCurrentChunk(int chunk);
    // An attached chunk shows when all show, or when the current chunk is known and it is
    // more than one chunk away from it.
    bool IsChunkShown(int chunk) const;

    bool IsInitialised() const { return m_bInitialised; }
    bool IsBuilt() const { return m_bBuilt; }
    int GetChunkCount() const { return m_iChunks; }
    int GetSamplesPerChunk() const { return m_iPerChunk; }
    int GetCurrentChunk() const { return m_iCurrentChunk; }
    bool IsShowAll() const { return m_bShowAll; }
    // Chunks holding samples since the last Build, and the first sample of each.
    int GetAttachedCount() const { return int(m_chunkStarts.size()); }
    int GetChunkStart(int chunk) const
    {
        return chunk >= 0 && size_t(chunk) < m_chunkStarts.size() ? m_chunkStarts[size_t(chunk)] : -1;
    }
    const std::vector<Vertex>& GetChunkVertices(int chunk) const { return m_chunks[size_t(chunk)]; }

private:
    void RefreshVisibility();

    int m_iChunks = 0;
    int m_iPerChunk = 0;
    int m_iCurrentChunk = -1;
    bool m_bInitialised = false;
    bool m_bBuilt = false;
    bool m_bShowAll = true;
    ZUN::GVector3 m_vTail;
    float m_afQuad[6][4] = {};
    std::vector<std::vector<Vertex>> m_chunks;
    std::vector<int> m_chunkStarts;
    std::vector<bool> m_shown;
};
