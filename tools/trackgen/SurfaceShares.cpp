// The road's surfaces of a stage and their shares: see SurfaceShares.h.
#include "tools/trackgen/SurfaceShares.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void SurfaceShares::Measure(const CollisionLib::TrackCentreLine& line, float start, float finish)
{
    m_shares.clear();
    const double total = line.Length();
    const double from = std::clamp(double(start), 0.0, total);
    // With `from` as the lower bound, a finish before the start gives `to` == `from`: the length
    // is 0 and no piece overlaps the stretch.
    const double to = std::clamp(double(finish), from, total);
    m_length = to - from;
    const auto& pieces = line.Pieces();
    for (size_t i = 0; i < pieces.size(); ++i) {
        const double begin = line.PieceStart(i);
        const double end = i + 1 < pieces.size() ? double(line.PieceStart(i + 1)) : total;
        const double metres = std::min(end, to) - std::max(begin, from);
        // The overlap is negative for a piece outside the stretch and 0 for one that only touches
        // it, so neither adds a share.
        if (!(metres > 0.0)) continue;
        // A piece without a surface of its own is the ground's material.
        const std::string& surface = pieces[i].surface.empty() ? line.Material : pieces[i].surface;
        auto found = std::find_if(m_shares.begin(), m_shares.end(), [&](const Share& s) { return s.surface == surface; });
        if (found == m_shares.end()) m_shares.push_back({surface, metres, 0});
        else found->metres += metres;
    }
    // Keeps the division by m_length below from dividing by zero.
    if (!(m_length > 0.0)) return;
    // Each rounded down, then the points left to the largest remainders.
    int given = 0;
    std::vector<std::pair<double, size_t>> remainders;
    for (size_t i = 0; i < m_shares.size(); ++i) {
        const double exact = 100.0 * m_shares[i].metres / m_length;
        m_shares[i].percent = int(std::floor(exact));
        given += m_shares[i].percent;
        remainders.push_back({exact - std::floor(exact), i});
    }
    // Stable, so equal remainders keep the order of m_shares, where the surface met first comes
    // first.
    std::stable_sort(remainders.begin(), remainders.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // With 666 m and 334 m of 1000, the shares 66.6 and 33.4 round down to 66 and 33; the one
    // point left goes to the .6, giving 67 and 33.
    for (size_t k = 0; given < 100 && k < remainders.size(); ++k, ++given) ++m_shares[remainders[k].second].percent;
}

// An empty stretch gives the length line alone.
std::string SurfaceShares::Text() const
{
    char line[160];
    std::snprintf(line, sizeof line, "length %.1f\n", m_length);
    std::string text = line;
    for (const Share& s : m_shares) {
        std::snprintf(line, sizeof line, "%s %.1f %d\n", s.surface.c_str(), s.metres, s.percent);
        text += line;
    }
    return text;
}
