// Makes meshes for geometry built at run time (quads, grids, sky planes).
#pragma once

#include "platform/render/Mesh.h"

namespace ZUN {

class CMeshManager {
public:
    // A new empty mesh (no material, no buffers) holding one reference for the caller.
    static CMesh* Create();
};

} // namespace ZUN
