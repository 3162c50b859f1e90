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
    return CollisionLib::TrackCentreLine::GroundMeshAround(points, "TARMAC", margin, cell);
}

} // namespace AITest
