/*
 * Ties a world's resources to its lifetime: destruction empties the lists, then gives up the
 * counted camera reference.
 */
#include "platform/render/World.h"

#include "libs/genericlib/Memory.h"

namespace ZUN {

// Pairs with MemNew: the deallocator handed out below returns the world to the engine allocator it
// came from.
static void DeleteWorld(Object* world) { MemDeleteObject(world); }

DeallocatorFunc CWorld::GetDeallocatorFunc() const { return &DeleteWorld; }

CWorld::~CWorld()
{
    RemoveAllResources();
    ObjectRef::Release(m_pCamera);
}

int CWorld::Initialize()
{
    m_bInitialized = true;
    return 1;
}

void CWorld::SetCurrentCamera(CCamera* camera)
{
    AssignRef(m_pCamera, camera);
}

void CWorld::RemoveAllResources()
{
    m_objects.RemoveAll();
    m_alphaObjects.RemoveAll();
    m_meshes.RemoveAll();
    m_materials.RemoveAll();
    m_textures.RemoveAll();
    m_animations.RemoveAll();
    m_animators.RemoveAll();
}

} // namespace ZUN
