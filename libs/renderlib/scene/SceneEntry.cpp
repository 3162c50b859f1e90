/*
 * Manages the references that scene entries, their descriptions and visibility records hold on
 * sections, render functions and objects. A SceneEntry is built from a SceneEntryDesc and takes
 * references of its own, so the description may be destroyed afterwards. Pointers are set through
 * AssignRef, and the destructors assign null to give the references back.
 */
#include "libs/renderlib/scene/SceneEntry.h"

#include "libs/renderlib/sections/RenderFunction.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "platform/render/Object3d.h"
#include "platform/render/RenderObject.h"

namespace RenderLib {

using ZUN::AssignRef;

SceneEntryDesc::SceneEntryDesc(CWorldRenderSection* s, uint32_t visibility, const SceneEntryTargets& t,
                               IRenderFunction* pre, IRenderFunction* post)
    : visibilityCheckType(visibility), targets(t)
{
    AssignRef(section, s);
    AssignRef(preRenderFunction, pre);
    AssignRef(postRenderFunction, post);
}

// Copying goes through the assignment, which replaces whatever the pointers hold, so they have to
// start out null.
SceneEntryDesc::SceneEntryDesc(const SceneEntryDesc& other) { *this = other; }

SceneEntryDesc& SceneEntryDesc::operator=(const SceneEntryDesc& other)
{
    AssignRef(section, other.section);
    AssignRef(preRenderFunction, other.preRenderFunction);
    AssignRef(postRenderFunction, other.postRenderFunction);
    visibilityCheckType = other.visibilityCheckType;
    targets = other.targets;
    return *this;
}

SceneEntryDesc::~SceneEntryDesc()
{
    AssignRef<CWorldRenderSection>(section, nullptr);
    AssignRef<IRenderFunction>(preRenderFunction, nullptr);
    AssignRef<IRenderFunction>(postRenderFunction, nullptr);
}

SceneEntry::SceneEntry(const SceneEntryDesc& desc)
    : visibilityCheckType(desc.visibilityCheckType), targets(desc.targets)
{
    AssignRef(section, desc.section);
    AssignRef(preRenderFunction, desc.preRenderFunction);
    AssignRef(postRenderFunction, desc.postRenderFunction);
    // Each object of the section gets one flag in both arrays, all zero at first: three objects
    // give two arrays of three zeros. The count is taken once, at construction. With
    // kSkipVisibility or no section the arrays are not sized here.
    if (visibilityCheckType != kSkipVisibility && section) {
        const size_t n = section->GetObjects().GetSize();
        visibleFlags.Resize(n);
        visibleFlagsCopy.Resize(n);
        for (size_t i = 0; i < n; ++i) visibleFlags[i] = visibleFlagsCopy[i] = 0;
    }
}

SceneEntry::SceneEntry(const SceneEntry& other) { *this = other; }

SceneEntry& SceneEntry::operator=(const SceneEntry& other)
{
    // Assigning an entry to itself changes nothing, so its references and flag arrays are left
    // alone.
    if (this == &other) return *this;
    AssignRef(section, other.section);
    AssignRef(preRenderFunction, other.preRenderFunction);
    AssignRef(postRenderFunction, other.postRenderFunction);
    visibilityCheckType = other.visibilityCheckType;
    targets = other.targets;
    flags = other.flags;
    // Both flag arrays are copied as they stand, so the copy keeps the visibility results so far
    // instead of starting from zeros.
    visibleFlags = other.visibleFlags;
    visibleFlagsCopy = other.visibleFlagsCopy;
    return *this;
}

SceneEntry::~SceneEntry()
{
    AssignRef<CWorldRenderSection>(section, nullptr);
    AssignRef<IRenderFunction>(preRenderFunction, nullptr);
    AssignRef<IRenderFunction>(postRenderFunction, nullptr);
}

// The record keeps its object alive for as long as it exists; copies take a further reference
// each.
SceneVisibilityRecord::SceneVisibilityRecord(ZUN::CObject3d* o) { AssignRef(object, o); }

SceneVisibilityRecord::SceneVisibilityRecord(const SceneVisibilityRecord& other) { *this = other; }

SceneVisibilityRecord& SceneVisibilityRecord::operator=(const SceneVisibilityRecord& other)
{
    if (this == &other) return *this;
    AssignRef(object, other.object);
    flags = other.flags;
    return *this;
}

SceneVisibilityRecord::~SceneVisibilityRecord() { AssignRef<ZUN::CObject3d>(object, nullptr); }

} // namespace RenderLib
