// The finish and split lines: one band across the road at each given distance along the
// track spline, six vertices (two triangles) a band, clipped to the drivable surface. The
// bands are built once; the frame hands them over for drawing with the line's colour.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "libs/gamelib/graphics/RaceDrawable.h"
#include "platform/engine/Math.h"

class CXR_SampledSpline;
namespace CollisionLib {
class Terrain;
class TerrainFollower;
} // namespace CollisionLib

class CXR_DrawableLine : public RaceDrawable {
public:
    // How far a probe looks for the end of the drivable surface, and its step.
    static constexpr float kProbeReach = 1000.0f;
    static constexpr float kProbeStep = 0.1f;

    ~CXR_DrawableLine() override;

    // Room for `count` bands, every vertex at the origin; marks the line built.
    void Build(size_t count);
    // The bands at the distances (ascending) along the spline, `width` along the track and
    // raised by `height`; each band spans the road's half-widths unless the terrain (when
    // given) shows its drivable surface ending sooner. A distance past the spline's length
    // ends the set: its band and the later ones stay as built.
    void Create(float width, float height, const float* distances, size_t count, uint32_t colour,
                CollisionLib::Terrain* terrain, const CXR_SampledSpline& spline);

    void Update(float frameTime, float steppedTime, const ZUN::CCamera* camera) override;
    void Reset() override;

    bool IsBuilt() const { return m_bBuilt; }
    uint32_t GetColour() const { return m_uiColour; }
    const std::vector<ZUN::GVector3>& GetVertices() const { return m_vertices; }
    // Bands handed over by the last frame (none until built or while hidden).
    size_t GetDrawnBands() const { return m_drawnBands; }

    // Whether the surface material counts as drivable for the lines.
    static bool IsDrivableMaterial(uint64_t materialId);

private:
    // From `from` along `dir`, the last drivable point before the surface ends; false when
    // the start is not on a drivable surface or the surface never ends within reach.
    bool Probe(const ZUN::GVector3& from, const ZUN::GVector3& dir, ZUN::GVector3* edge);

    std::vector<ZUN::GVector3> m_vertices;
    uint32_t m_uiColour = 0xFFFFFFFFu;
    bool m_bBuilt = false;
    size_t m_drawnBands = 0;
    CollisionLib::TerrainFollower* m_pFollower = nullptr;
};
