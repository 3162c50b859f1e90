/*
 * Shares the chosen lists of one world with another: each set bit of the mask merges one manager's
 * entries, so 0x14 takes the meshes and textures only.
 */
#include "game3d/resources/TransferWorldResources.h"

#include "platform/render/World.h"

namespace {

// Reserves for the case of no duplicates: 10 entries joined by 4, of which 3 are already there,
// reserve 14 and end at 11.
template <typename T>
void AddMissing(ZUN::TManager<T>& to, const ZUN::TManager<T>& from)
{
    to.Reserve(to.GetSize() + from.GetSize());
    // Add refuses what the list holds already.
    for (size_t i = 0; i < from.GetSize(); ++i) to.Add(from.GetAt(i));
}

} // namespace

void TransferWorldResources(ZUN::CWorld& to, ZUN::CWorld& from, uint32_t lists)
{
    // A world merged with itself has nothing to gain.
    if (&from == &to) return;
    if (lists & kWorldListObjects) AddMissing(to.GetObjectManager(), from.GetObjectManager());
    if (lists & kWorldListAlphaObjects) AddMissing(to.GetAlphaObjectManager(), from.GetAlphaObjectManager());
    if (lists & kWorldListMeshes) AddMissing(to.GetMeshManager(), from.GetMeshManager());
    if (lists & kWorldListMaterials) AddMissing(to.GetMaterialManager(), from.GetMaterialManager());
    if (lists & kWorldListTextures) AddMissing(to.GetTextureManager(), from.GetTextureManager());
    if (lists & kWorldListAnimations) AddMissing(to.GetAnimationManager(), from.GetAnimationManager());
    if (lists & kWorldListAnimators) AddMissing(to.GetAnimatorManager(), from.GetAnimatorManager());
}
