// A stage for the computer drivers' tests: a centre line of straights and arcs sampled
// every 2 m, and a flat tarmac ground around it as a text mesh for the adjacency map.
#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "libs/collisionlib/TrackCentreLine.h"
#include "platform/engine/Math.h"

namespace AITest {

using Piece = CollisionLib::TrackCentreLine::Piece;

// The centre line from the origin heading +z, a point every `spacing` metres.
inline std::vector<ZUN::GVector3> CentreLine(const std::vector<Piece>& pieces, float spacing = 2.0f)
{
    CollisionLib::TrackCentreLine line;
    line.SetPieces(pieces);
    line.Spacing = spacing;
    return line.Points();
}

// Flat tarmac covering the points with a margin, in cells of `cell` metres.
inline std::string FlatGround(const std::vector<ZUN::GVector3>& points, float margin = 60.0f, float cell = 20.0f)
{
    float x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    for (const ZUN::GVector3& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
    }
    x0 -= margin, x1 += margin, z0 -= margin, z1 += margin;
    const int nx = int(std::ceil((x1 - x0) / cell)), nz = int(std::ceil((z1 - z0) / cell));
    std::string text = "g TARMAC\n";
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i)
            text += "v " + std::to_string(x0 + cell * float(i)) + " 0 " + std::to_string(z0 + cell * float(j)) + "\n";
    auto at = [&](int i, int j) { return j * (nx + 1) + i; };
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            text += "t " + std::to_string(at(i, j)) + " " + std::to_string(at(i + 1, j)) + " " +
                    std::to_string(at(i + 1, j + 1)) + "\n";
            text += "t " + std::to_string(at(i, j)) + " " + std::to_string(at(i + 1, j + 1)) + " " +
                    std::to_string(at(i, j + 1)) + "\n";
        }
    return text;
}

} // namespace AITest
