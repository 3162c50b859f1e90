#include "platform/render/World.h"

#include "libs/genericlib/Memory.h"

namespace ZUN {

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

namespace {

template <typename T>
void AddMissing(TManager<T>& to, const TManager<T>& from)
{
    to.Reserve(to.GetSize() + from.GetSize());
    // Add refuses what the list holds already.
    for (size_t i = 0; i < from.GetSize(); ++i) to.Add(from.GetAt(i));
}

} // namespace

void CWorld::TransferResources(const CWorld& from, uint32_t lists)
{
    if (&from == this) return;
    if (lists & kListObjects) AddMissing(m_objects, from.m_objects);
    if (lists & kListAlphaObjects) AddMissing(m_alphaObjects, from.m_alphaObjects);
    if (lists & kListMeshes) AddMissing(m_meshes, from.m_meshes);
    if (lists & kListMaterials) AddMissing(m_materials, from.m_materials);
    if (lists & kListTextures) AddMissing(m_textures, from.m_textures);
    if (lists & kListAnimations) AddMissing(m_animations, from.m_animations);
    if (lists & kListAnimators) AddMissing(m_animators, from.m_animators);
}

} // namespace ZUN
