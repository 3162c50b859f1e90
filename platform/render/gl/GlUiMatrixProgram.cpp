/*
 * Rewrites shader text, repeats a matrix for each vertex and unrolls strips, as independent steps
 * with no shared state. Matrix copies for an unrolled strip must follow the new vertex count, 3 *
 * (count - 2), not the strip's own.
 */
#include "platform/render/gl/GlUiMatrixProgram.h"

#include <string>

namespace ZUN::gl_detail {

namespace {

constexpr const char kUiMatrixUniform[] = "uniform mat4 Matrix;";
constexpr const char kUiMatrixInput[] = "in mat4 Matrix;";

} // namespace

bool UiProgramWithMatrixPerVertex(const CEffect::Program& program, CEffect::Program& out)
{
    std::string vertex(program.vertex.c_str());
    const size_t at = vertex.find(kUiMatrixUniform);
    // The match is on exact text, and a second declaration is refused too, since only the first
    // would be replaced.
    if (at == std::string::npos || vertex.find(kUiMatrixUniform, at + 1) != std::string::npos) return false;
    vertex.replace(at, sizeof kUiMatrixUniform - 1, kUiMatrixInput);
    out = program;
    out.vertex = vertex.c_str();
    return true;
}

void AppendUiVertexMatrix(std::vector<float>& columns, const GMatrix& matrix, uint32_t vertexCount)
{
    // Column c of the shader's matrix holds the device's m[0..3][c] (the uniform goes up
    // transposed from the device's rows).
    float column[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) column[c * 4 + r] = matrix.m[r][c];
    columns.reserve(columns.size() + size_t(vertexCount) * 16);
    for (uint32_t v = 0; v < vertexCount; ++v) columns.insert(columns.end(), column, column + 16);
}

void UiStripAsTriangles(const uint8_t* vertices, uint32_t stride, uint32_t count, std::vector<uint8_t>& out)
{
    out.clear();
    // Also keeps the unsigned count - 2 below from wrapping.
    if (count < 3) return;
    out.reserve(size_t(count - 2) * 3 * stride);
    for (uint32_t i = 0; i + 2 < count; ++i) {
        // For i = 1 the corners are 2, 1, 3: the swap undoes the strip's alternating winding.
        const uint32_t corners[3] = {i % 2 ? i + 1 : i, i % 2 ? i : i + 1, i + 2};
        for (const uint32_t corner : corners)
            out.insert(out.end(), vertices + size_t(corner) * stride, vertices + size_t(corner + 1) * stride);
    }
}

} // namespace ZUN::gl_detail
