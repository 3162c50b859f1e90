// The UI batch's helpers: the default 2D effect's programs with their matrix taken per vertex
// (the one declaration changed, nothing else), each vertex's matrix laid out column by column,
// and a strip laid out as the list of its triangles in the GL's order.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/render/EffectWrapper.h"
#include "platform/render/gl/GlUiMatrixProgram.h"

// Runs three helpers of gl_detail on plain values and compares their results with ones worked out
// in the test, without making any GL call. The program helper gets both accepted and refused
// input, and its result is read only through its return value and its output program. The matrix
// and strip helpers write into vectors that already hold a marker value, which shows that the
// first appends while the second replaces.
TEST(GlUiMatrixProgram, EachDefaultTechniqueTakesItsMatrixPerVertexWithNothingElseChanged)
{
    for (uint32_t t = ZUN::EffectWrapper::kTechniqueTextured; t < ZUN::EffectWrapper::kTechniqueReserved; ++t) {
        SCOPED_TRACE(t);
        const ZUN::CEffect::Program* given = ZUN::EffectWrapper::GetProgram(t);
        ASSERT_NE(nullptr, given);
        ZUN::CEffect::Program perVertex;
        ASSERT_TRUE(ZUN::gl_detail::UiProgramWithMatrixPerVertex(*given, perVertex));
        std::string expected(given->vertex.c_str());
        const size_t at = expected.find("uniform mat4 Matrix;");
        // The search must have succeeded before the replace below, because std::string::replace
        // throws when given npos as its position.
        ASSERT_NE(std::string::npos, at);
        expected.replace(at, std::strlen("uniform mat4 Matrix;"), "in mat4 Matrix;");
        EXPECT_EQ(expected, std::string(perVertex.vertex.c_str()));
        EXPECT_EQ(std::string(given->fragment.c_str()), std::string(perVertex.fragment.c_str()));
        EXPECT_EQ(given->defines, perVertex.defines);
    }
}

TEST(GlUiMatrixProgram, AVertexStageWithoutOneMatrixUniformIsLeftAsItIs)
{
    struct RefusedCase {
        const char* what;
        const char* vertex;
    };
    // The last case begins with the same words as the wanted declaration and differs only before
    // the semicolon, so matching a mere prefix would wrongly take it.
    const RefusedCase cases[] = {
        {"no matrix", "in vec3 inPosition;\nvoid main() { gl_Position = vec4(inPosition, 1.0); }\n"},
        {"the matrix twice", "uniform mat4 Matrix;\nuniform mat4 Matrix;\nvoid main() {}\n"},
        {"another matrix's name", "uniform mat4 MatrixB;\nvoid main() {}\n"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        ZUN::CEffect::Program given;
        given.vertex = c.vertex;
        ZUN::CEffect::Program out;
        out.vertex = "untouched";
        const bool taken = ZUN::gl_detail::UiProgramWithMatrixPerVertex(given, out);
        EXPECT_FALSE(taken);
        EXPECT_EQ(std::string("untouched"), std::string(out.vertex.c_str()));
    }
}

TEST(GlUiMatrixProgram, EachVertexGetsTheMatrixsColumnsOneAfterAnother)
{
    ZUN::GMatrix m;
    // Each entry tells its own place: row 2, column 3 holds 23, so a transposed layout can't pass.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m.m[r][c] = float(10 * r + c);
    std::vector<float> columns = {-1.0f};
    ZUN::gl_detail::AppendUiVertexMatrix(columns, m, 2);
    ASSERT_EQ(1u + 32u, columns.size());
    EXPECT_EQ(-1.0f, columns[0]) << "what was there stays";
    // Index 0 is the marker, then come 16 floats a vertex. For v = 1, c = 2, r = 3 the index is 1
    // + 16 + 8 + 3 = 28, and the value there is 32.
    for (int v = 0; v < 2; ++v)
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_EQ(float(10 * r + c), columns[1 + v * 16 + c * 4 + r]);
}

TEST(GlUiMatrixProgram, AStripBecomesItsTrianglesEverySecondOnesFirstTwoCornersSwapped)
{
    struct StripCase {
        uint32_t count;
        std::vector<uint8_t> corners; // the strip's vertices' indices, triangle by triangle
    };
    // A strip of n vertices has n - 2 triangles, and none below three. Triangle 1 of the strip
    // would be 1, 2, 3; swapped to 2, 1, 3 it keeps the winding of triangle 0.
    const StripCase cases[] = {
        {2, {}},
        {3, {0, 1, 2}},
        {4, {0, 1, 2, 2, 1, 3}},
        {6, {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5}},
    };
    constexpr uint32_t kStride = 3;
    for (const StripCase& c : cases) {
        SCOPED_TRACE(c.count);
        // Each vertex three bytes: its index and two bytes after it.
        std::vector<uint8_t> strip;
        for (uint32_t v = 0; v < c.count; ++v) strip.insert(strip.end(), {uint8_t(v), uint8_t(100 + v), uint8_t(200 + v)});
        std::vector<uint8_t> out = {42};
        ZUN::gl_detail::UiStripAsTriangles(strip.data(), kStride, c.count, out);
        std::vector<uint8_t> expected;
        for (const uint8_t v : c.corners) expected.insert(expected.end(), {v, uint8_t(100 + v), uint8_t(200 + v)});
        // The 42 put in beforehand is not expected, even for the strip of two vertices, which must
        // leave the vector empty.
        EXPECT_EQ(expected, out);
    }
}
