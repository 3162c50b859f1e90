// The road's surfaces of a stage between its start line and its finish, measured on its
// centre line: the metres of each material in the order the road first meets it, and each
// one's whole percentage of the stage, as the database gives a stage's terrain shares. The
// percentages add up to 100: each share is rounded down and the points left go to the
// largest remainders (the earlier surface on a tie); a stretch under half a percent may get
// none.
#pragma once
#include <string>
#include <vector>

#include "libs/collisionlib/TrackCentreLine.h"

class SurfaceShares {
public:
    struct Share {
        std::string surface;
        double metres = 0.0;
        int percent = 0;
    };

    // Measures `line` from `start` to `finish` metres (clamped to the line; a finish before the
    // start measures nothing).
    void Measure(const CollisionLib::TrackCentreLine& line, float start, float finish);

    const std::vector<Share>& Shares() const { return m_shares; }
    double Length() const { return m_length; }
    // "length METRES" then "SURFACE METRES PERCENT" a line each, metres to a decimal.
    std::string Text() const;

private:
    std::vector<Share> m_shares;
    double m_length = 0.0;
};
