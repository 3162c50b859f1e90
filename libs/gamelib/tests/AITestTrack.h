// A stage for the computer drivers' tests: a centre line of straights and arcs sampled
// every 2 m, and a flat tarmac ground around it as a text mesh for the adjacency map.
#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace AITest {

// A straight (radius 0) or an arc turning by `degrees` (positive: to the left, towards +x
// when heading +z) of the given radius.
struct Piece {
    float length = 0.0f;
    float radius = 0.0f;
    float degrees = 0.0f;
};

// The centre line from the origin heading +z, a point every `spacing` metres.
inline std::vector<ZUN::GVector3> CentreLine(const std::vector<Piece>& pieces, float spacing = 2.0f)
{
    std::vector<ZUN::GVector3> points{{0.0f, 0.0f, 0.0f}};
    float x = 0.0f, z = 0.0f, heading = 0.0f; // heading: angle from +z towards +x
    float carry = 0.0f;
    for (const Piece& p : pieces) {
        const bool arc = p.radius > 0.0f;
        const float length = arc ? p.radius * std::fabs(p.degrees) * 3.14159265f / 180.0f : p.length;
        const float turn = arc ? (p.degrees > 0.0f ? 1.0f : -1.0f) / p.radius : 0.0f;
        // Walk in small steps; drop a point every `spacing` of path.
        const int steps = std::max(1, int(length / 0.05f));
        const float ds = length / float(steps);
        for (int i = 0; i < steps; ++i) {
            heading += turn * ds * 0.5f;
            x += std::sin(heading) * ds;
            z += std::cos(heading) * ds;
            heading += turn * ds * 0.5f;
            carry += ds;
            if (carry >= spacing - 1e-4f) {
                carry -= spacing;
                points.push_back({x, 0.0f, z});
            }
        }
    }
    return points;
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
