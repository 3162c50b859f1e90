#include "tools/trackgen/TrackMapDescription.h"

#include <algorithm>
#include <cmath>

using CollisionLib::TrackCentreLine;

namespace {

// To a thousandth of a map unit (a couple of millimetres on the ground): the samples' float
// noise stays out of the description, which then reads the same on every build.
float Thousandths(float v) { return std::round(v * 1000.0f) / 1000.0f; }

} // namespace

void TrackMapDescription::Fit(const TrackCentreLine& line, float margin)
{
    const std::vector<ZUN::GVector3> points = line.Points();
    float x0 = 0.0f, x1 = 0.0f, z0 = 0.0f, z1 = 0.0f;
    for (const ZUN::GVector3& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
    }
    const float extent = std::max(x1 - x0, z1 - z0) + 2.0f * std::max(margin, 0.0f);
    // A line of a single point with no margin still maps: a metre a map unit.
    m_fScale = extent > 0.0f ? kMapUnits / extent : 1.0f;
    const float centre = kMapUnits / 2.0f;
    m_fOffsetX = Thousandths(centre - m_fScale * (x0 + x1) / 2.0f);
    m_fOffsetZ = Thousandths(centre - m_fScale * (z0 + z1) / 2.0f);
    m_fTrackWidth = Thousandths(2.0f * line.HalfWidth * m_fScale);
}

std::string TrackMapDescription::Text(const std::string& stageName) const
{
    const auto n = [](float v) { return TrackCentreLine::NumberText(v); };
    const std::string size = std::to_string(kTextureSize);
    return "// " + stageName + "'s map description, made by trackgen from its centre line: how the race's track\n"
           "// map places world positions on the stage's map picture, " + n(m_fScale) +
           " map units a metre,\n"
           "// x' = " + n(m_fScale) + " x + " + n(m_fOffsetX) + " and z' = " + n(m_fScale) + " z + " + n(m_fOffsetZ) +
           ", row by row as a row vector is multiplied.\n"
           "[TrackMap]\n"
           "TrackBestFit = FALSE\n"
           "TrackWidth = " + n(m_fTrackWidth) + "\n"
           "RotationDeg = 0\n"
           "TextureSize = " + size + " " + size + "\n"
           "Transform = " + n(m_fScale) + " 0 0 0  0 1 0 0  0 0 " + n(m_fScale) + " 0  " + n(m_fOffsetX) + " 0 " +
           n(m_fOffsetZ) + " 1\n";
}

std::string TrackMapDescription::PictureText(const TrackCentreLine& line, const std::string& stageName) const
{
    const auto colour = [](const uint8_t (&c)[3]) {
        return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
    };
    // Map units to texels: the texture's 256 texels span its 255 map units.
    const float texels = float(kTextureSize) / kMapUnits;
    const int radius = std::max(1, int(std::lround(m_fTrackWidth * texels / 2.0f)));
    std::string text = "# " + stageName + "'s map picture, made by trackgen from its centre line: the road on the\n"
                       "# ground where the map description places it.\n"
                       "size " + std::to_string(kTextureSize) + " " + std::to_string(kTextureSize) + "\n"
                       "format bgra\n"
                       "fill " + colour(kGround) + "\n";
    long lastX = 0, lastY = 0;
    bool first = true;
    for (const ZUN::GVector3& p : line.Points()) {
        const long x = std::lround((m_fScale * p.x + m_fOffsetX) * texels);
        const long y = std::lround((m_fScale * p.z + m_fOffsetZ) * texels);
        // Samples closer than a texel paint the same disc once.
        if (!first && x == lastX && y == lastY) continue;
        first = false;
        lastX = x, lastY = y;
        text += "disc " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(radius) + " " +
                colour(kRoad) + "\n";
    }
    return text;
}
