// A UI draw's placement worked into its vertices: taken where every corner comes out exactly,
// refused (the vertices left as they were) where any does not.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/render/gl/GlUiPlacement.h"

namespace {

// Vertices of `floats` position floats each, then a colour word (a UI vertex's shape).
std::vector<uint8_t> UiPlacementTestVertices(const std::vector<std::vector<float>>& positions, uint32_t floats)
{
    const uint32_t stride = floats * 4 + 4;
    // The fill leaves 0xAB in each colour word, since the copy below covers only the position
    // bytes. Each inner vector must hold at least `floats` values. Three floats give a stride of
    // 16, two give 12.
    std::vector<uint8_t> bytes(positions.size() * stride, 0xAB);
    for (size_t i = 0; i < positions.size(); ++i) std::memcpy(&bytes[i * stride], positions[i].data(), floats * 4);
    return bytes;
}

} // namespace

TEST(GlUiPlacement, WorksThePlacementInWhereEveryCornerComesOutExactlyAndLeavesTheVerticesElse)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct BakeCase {
        const char* what;
        uint32_t floats;
        std::vector<std::vector<float>> positions;
        // Row 0 to 3 of the matrix (row vectors times it; row 3 the translation).
        float m[4][4];
        bool taken;
        std::vector<std::vector<float>> expected; // where taken
    };
    // In the first case x is 0.5 * 2 + 0.125 = 1.125 and y is -0.25 * 2 - 0.375 = -0.875, both
    // exact. A third times three rounds to 1.0f, yet the unrounded product is not 1, so that case
    // is refused. In the last, 16777215 + 2 = 16777217 is 2^24 + 1, which no float holds.
    const std::vector<BakeCase> cases = {
        {"moved by eighths and doubled", 3, {{0.5f, -0.25f, 0.5f}, {1.0f, 1.0f, 0.5f}},
         {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 1, 0}, {0.125f, -0.375f, 0, 1}}, true,
         {{1.125f, -0.875f, 0.5f}, {2.125f, 1.625f, 0.5f}}},
        {"two floats, x and y swapped", 2, {{3.0f, 4.0f}}, {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, true,
         {{4.0f, 3.0f}}},
        {"moved by a tenth, which is no float's sum with a half", 3, {{0.5f, 0.0f, 0.0f}},
         {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0.1f, 0, 0, 1}}, false, {}},
        {"three scaled by a third", 3, {{3.0f, 1.0f, 0.0f}}, {{1.0f / 3.0f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
         false, {}},
        {"a fourth coordinate other than 1", 3, {{1.0f, 1.0f, 0.0f}}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 2}},
         false, {}},
        {"two floats moved off the plane", 2, {{1.0f, 1.0f}}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0.5f, 1}},
         false, {}},
        {"a corner that is no number", 3, {{0.0f, 0.0f, 0.0f}, {nan, 0.0f, 0.0f}},
         {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, false, {}},
        {"exact but for the second corner", 3, {{1.0f, 0.0f, 0.0f}, {16777215.0f, 0.0f, 0.0f}},
         {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {2, 0, 0, 1}}, false, {}},
    };
    for (const BakeCase& c : cases) {
        SCOPED_TRACE(c.what);
        ZUN::GMatrix matrix;
        // Copied row by row, so the case's fourth row lands in matrix.m[3], the translation.
        std::memcpy(matrix.m, c.m, sizeof matrix.m);
        std::vector<uint8_t> vertices = UiPlacementTestVertices(c.positions, c.floats);
        // Kept from before the call, as the helper works on `vertices` in place.
        const std::vector<uint8_t> given = vertices;
        const uint32_t stride = c.floats * 4 + 4;
        EXPECT_EQ(c.taken, ZUN::gl_detail::BakeUiPlacement(vertices, stride, 0, c.floats, matrix));
        if (!c.taken) {
            // The whole buffer is compared, so a corner written before a later one is refused
            // would show. In the last case the first corner alone would come out exactly, as 3.
            EXPECT_EQ(0, std::memcmp(given.data(), vertices.data(), given.size())) << "left as they were";
            continue;
        }
        // Fatal, because the loop below indexes both buffers by the same offsets.
        ASSERT_EQ(given.size(), vertices.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            float got[3] = {};
            std::memcpy(got, &vertices[i * stride], c.floats * 4);
            // Compared for equality rather than nearness, since a placement may be taken only when
            // nothing is rounded. With two floats, got[2] is neither filled nor compared.
            for (uint32_t k = 0; k < c.floats; ++k) EXPECT_EQ(c.expected[i][k], got[k]) << "corner " << i << ", " << k;
            // The colour word after the position is kept.
            EXPECT_EQ(0, std::memcmp(&given[i * stride + c.floats * 4], &vertices[i * stride + c.floats * 4], 4));
        }
    }
}
