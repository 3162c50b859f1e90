// What the tessellable terrain section keeps per object: the patch's tessellation
// controller and the sub-meshes found visible on the culling thread for the next hand-over.
#pragma once
#include "libs/genericlib/GrowableArray.h"

namespace ZUN {
class CMesh;
class TessellatedHMeshController;
} // namespace ZUN

namespace RenderLib {

struct TessellationRecord {
    ZUN::TessellatedHMeshController* controller = nullptr;
    ZUN::CGrowableArray<ZUN::CMesh*> visibleMeshes;
    ZUN::CGrowableArray<ZUN::CMesh*> secondMeshes;
};

} // namespace RenderLib
