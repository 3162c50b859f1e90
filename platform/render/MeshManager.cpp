/*
 * Makes an empty mesh whose one reference the caller must release.
 */
#include "platform/render/MeshManager.h"

namespace ZUN {

CMesh* CMeshManager::Create()
{
    auto* mesh = new CMesh();
    ObjectRef::AddRef(mesh);
    return mesh;
}

} // namespace ZUN
