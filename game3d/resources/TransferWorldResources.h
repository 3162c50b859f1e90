// How the builders assemble a world of their own from loaded files: the lists of a file's
// world that join it, shared rather than moved (the file keeps what it loaded).
#pragma once
#include <cstdint>

namespace ZUN {
class CWorld;
}

// Which lists TransferWorldResources takes, one bit each.
enum eWorldResourceLists : uint32_t {
    kWorldListObjects = 1u << 0,
    kWorldListAlphaObjects = 1u << 1,
    kWorldListMeshes = 1u << 2,
    kWorldListMaterials = 1u << 3,
    kWorldListTextures = 1u << 4,
    kWorldListAnimations = 1u << 5,
    kWorldListAnimators = 1u << 6,
    kWorldListAll = 0x7Fu,
};

// Adds the entries of the chosen lists of `from` that the lists of `to` lack, in their
// order; `from` keeps its own (the two worlds then share the objects, each counted).
void TransferWorldResources(ZUN::CWorld& to, ZUN::CWorld& from, uint32_t lists = kWorldListAll);
