// Meshes the sections build for themselves at start-up (a distortion quad, a sky grid):
// named, of one primitive type, one vertex buffer laid out by the elements given and one
// 16-bit index buffer, drawn with the material given.
#pragma once
#include <cstdint>

#include "platform/render/Mesh.h"
#include "platform/render/VertexDeclaration.h"

namespace RenderLib {

// The engine's classes of the buffers such meshes are built from.
constexpr uint32_t kSectionMeshVertexClass = 0x45966538u;
constexpr uint32_t kSectionMeshIndexClass = 0x4CFFFFCEu;

// A new mesh holding one reference for the caller, its vertices copied from `vertexData`
// (`vertexCount` vertices of the elements' stride); null when a buffer cannot be made or
// filled (nothing is kept then).
ZUN::CMesh* BuildSectionMesh(const char* name, uint32_t primitiveType, const ZUN::SVertexElement* elements,
                             const float* vertexData, uint32_t vertexCount, const uint16_t* indices,
                             uint32_t indexCount, ZUN::Material* material);

} // namespace RenderLib
