// One entry of a scene's pass list: the section drawn, its hooks, the targets it reads
// and writes, whether it is updated and drawn, and its per-object visibility flags
// (written by the visibility test, copied before the section sees them).
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/renderlib/scene/SceneEntryTargets.h"

namespace ZUN {
class CObject3d;
}

namespace RenderLib {

class CWorldRenderSection;
class IRenderFunction;

// The world XML's "VisibilityCheckType".
enum eVisibilityCheckType : uint32_t { kSkipVisibility = 1, kRootObject = 2, kEachObject = 3 };

// What an entry is made from. Section and hooks are counted references.
struct SceneEntryDesc {
    CWorldRenderSection* section = nullptr;
    uint32_t visibilityCheckType = kEachObject;
    IRenderFunction* preRenderFunction = nullptr;
    IRenderFunction* postRenderFunction = nullptr;
    SceneEntryTargets targets;

    SceneEntryDesc() = default;
    SceneEntryDesc(CWorldRenderSection* section, uint32_t visibility, const SceneEntryTargets& targets,
                   IRenderFunction* pre = nullptr, IRenderFunction* post = nullptr);
    SceneEntryDesc(const SceneEntryDesc& other);
    SceneEntryDesc& operator=(const SceneEntryDesc& other);
    ~SceneEntryDesc();
};

struct SceneEntry {
    CWorldRenderSection* section = nullptr;
    uint32_t visibilityCheckType = kEachObject;
    IRenderFunction* preRenderFunction = nullptr;
    IRenderFunction* postRenderFunction = nullptr;
    SceneEntryTargets targets;
    // Bit value 1: update the entry; 2: draw it.
    uint32_t flags = 3;
    ZUN::CGrowableArray<uint32_t> visibleFlags;
    ZUN::CGrowableArray<uint32_t> visibleFlagsCopy;

    SceneEntry() = default;
    // Flags 3; unless the entry skips visibility, both flag arrays sized to the section's
    // objects, all 0.
    explicit SceneEntry(const SceneEntryDesc& desc);
    SceneEntry(const SceneEntry& other);
    SceneEntry& operator=(const SceneEntry& other);
    ~SceneEntry();
};

// One tested object (counted) and every entry flag that receives its visibility.
struct SceneVisibilityRecord {
    ZUN::CObject3d* object = nullptr;
    ZUN::CGrowableArray<uint32_t*> flags;

    SceneVisibilityRecord() = default;
    explicit SceneVisibilityRecord(ZUN::CObject3d* object);
    SceneVisibilityRecord(const SceneVisibilityRecord& other);
    SceneVisibilityRecord& operator=(const SceneVisibilityRecord& other);
    ~SceneVisibilityRecord();
};

} // namespace RenderLib
