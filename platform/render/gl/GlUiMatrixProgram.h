// What lets more of the UI's draws join one batch (the backend's UI batch), the pixels kept:
// the programs with their placement taken per vertex, so that draws alike but for their
// matrices (HUD elements each placed by its own) join, each vertex carrying the matrix it was
// drawn with, where the placement cannot be worked into the vertices exactly (GlUiPlacement);
// the vertex stage is the default 2D effect's, its "Matrix" an input instead of a uniform, so
// each vertex goes through the same arithmetic and lands on the same pixels. And strips laid
// out as the lists of their triangles.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Effect.h"

namespace ZUN::gl_detail {

// `program` with its uniform "Matrix" made a per-vertex input of that name (four attribute
// locations, one a column); false, `out` untouched, where its vertex stage declares none.
bool UiProgramWithMatrixPerVertex(const CEffect::Program& program, CEffect::Program& out);

// `vertexCount` copies of the matrix's columns (16 floats a vertex, column by column, as the
// input "Matrix" reads them for position x matrix) appended to `columns`.
void AppendUiVertexMatrix(std::vector<float>& columns, const GMatrix& matrix, uint32_t vertexCount);

// The `count` vertices of a triangle strip (`stride` bytes each) as the list of its triangles
// into `out`: triangle i of corners i, i + 1, i + 2, every second one of i + 1, i, i + 2, as
// the GL draws a strip, so that each triangle keeps its winding and its corners' order.
void UiStripAsTriangles(const uint8_t* vertices, uint32_t stride, uint32_t count, std::vector<uint8_t>& out);

} // namespace ZUN::gl_detail
