/*
 * Keeps a world's skin controllers in two groups: software-skinned ones in m_controllers, and
 * those whose palette is compiled at the render pass, grouped by skeleton in m_palettes. The Queue
 * methods only record arrivals and departures in pending lists, and Synchronize carries them over
 * to the live ones. SoftwareSkinningTask and CompileRenderPassPalettes then work on the live lists
 * alone. Pending additions and removals hold a reference to each controller; palette entries hold
 * plain pointers, so a controller has to be queued for removal while it still exists.
 */
#include "libs/renderlib/world/WorldSkinning.h"

#include <utility>

namespace RenderLib {

static ZUN::SkinController* SkinControllerOf(const ZUN::CObject3d* object)
{
    ZUN::CController* controller = object ? object->GetControllerById(ZUN::SkinController::kControllerId) : nullptr;
    return static_cast<ZUN::SkinController*>(controller);
}

template <typename T>
static bool Contains(const ZUN::CGrowableArray<T>& list, const T& value)
{
    // IndexOf answers Count() for a value it does not find; TakeOut relies on the same rule.
    return list.IndexOf(value) != list.Count();
}

WorldSkinning::PaletteEntry* WorldSkinning::FindEntry(PaletteTable& table, const ZUN::CSkeleton* skeleton)
{
    for (PaletteEntry& entry : table)
        if (entry.skeleton == skeleton) return &entry;
    return nullptr;
}

// Does not release the controller: callers do so on true for the two pending lists, while palette
// entries never took a reference.
bool WorldSkinning::TakeOut(ControllerList& list, ZUN::SkinController* controller)
{
    const size_t at = list.IndexOf(controller);
    if (at == list.Count()) return false;
    list.RemoveAt(at);
    return true;
}

void WorldSkinning::ReleaseAll(ControllerList& list)
{
    for (ZUN::SkinController* controller : list) ZUN::ObjectRef::Release(controller);
    list.Clear();
}

// Takes the controller out of the entry of each of its skeletons, then drops entries left without
// controllers. If B of A, B, C loses its last controller, the table becomes A, C.
void WorldSkinning::RemoveFromEntries(PaletteTable& table, PaletteTable& scratch, ZUN::SkinController* controller)
{
    bool emptied = false;
    for (uint32_t i = 0; i < controller->GetSkeletonsNumber(); ++i) {
        ZUN::CSkeleton* skeleton = controller->GetSkeleton(i);
        PaletteEntry* entry = skeleton ? FindEntry(table, skeleton) : nullptr;
        if (!entry) continue;
        TakeOut(entry->controllers, controller);
        emptied |= entry->controllers.Empty();
    }
    if (!emptied) return;
    // Entries keep their order; their arrays move with them, so their storage stays put.
    scratch.Clear();
    // Moving matters because controllers were given pointers to these palettes by
    // CompileRenderPassPalettes.
    for (PaletteEntry& entry : table)
        if (!entry.controllers.Empty()) scratch.PushBack(std::move(entry));
    table.Swap(scratch);
    scratch.Clear();
}

void WorldSkinning::QueueTransferredObject(const ZUN::CObject3d* object)
{
    if (ZUN::SkinController* controller = SkinControllerOf(object)) QueueTransferredController(controller);
}

void WorldSkinning::QueueRemovedObject(const ZUN::CObject3d* object)
{
    if (ZUN::SkinController* controller = SkinControllerOf(object)) QueueRemovedController(controller);
}

void WorldSkinning::QueueTransferredController(ZUN::SkinController* controller)
{
    if (!controller) return;
    // The two kinds exclude each other: a software-skinned controller leaves at the end of this
    // branch and never enters a palette entry.
    if (controller->IsSoftwareSkinningEnabled()) {
        m_bChangesPending = true;
        if (!Contains(m_pendingAdditions, controller)) {
            // Skinned by the update side's task from now on.
            controller->EnableCompileSkinPaletteAtRenderPass(false);
            controller->EnableSoftwareSkinning(true, false);
            ZUN::ObjectRef::AddRef(controller);
            m_pendingAdditions.PushBack(controller);
        }
        if (TakeOut(m_pendingRemovals, controller)) ZUN::ObjectRef::Release(controller);
        return;
    }
    if (!controller->IsSkinPaletteCompiledAtRenderPass()) return;
    m_bChangesPending = true;
    // Stays false for a controller without skeletons; nothing is queued for it then, and a pending
    // removal stands.
    bool seen = false;
    for (uint32_t i = 0; i < controller->GetSkeletonsNumber(); ++i) {
        ZUN::CSkeleton* skeleton = controller->GetSkeleton(i);
        if (!skeleton) continue;
        seen = true;
        if (PaletteEntry* entry = FindEntry(m_pendingPalettes, skeleton)) {
            if (!Contains(entry->controllers, controller)) entry->controllers.PushBack(controller);
            continue;
        }
        PaletteEntry* entry = m_pendingPalettes.EmplaceBack();
        if (!entry) continue;
        entry->skeleton = skeleton;
        // One matrix per joint, identity until CompileRenderPassPalettes first fills them.
        entry->palette.Resize(skeleton->GetJointsNumber());
        for (ZUN::GMatrix& m : entry->palette) m = ZUN::GMatrix::IDENTITY;
        entry->controllers.PushBack(controller);
    }
    if (seen && TakeOut(m_pendingRemovals, controller)) ZUN::ObjectRef::Release(controller);
}

// The latest request wins: a controller transferred and then removed before Synchronize is left
// only in the removals. The new reference is taken before the old one is released, so the count
// cannot drop to zero in between.
void WorldSkinning::QueueRemovedController(ZUN::SkinController* controller)
{
    if (!controller) return;
    m_bChangesPending = true;
    if (!Contains(m_pendingRemovals, controller)) {
        ZUN::ObjectRef::AddRef(controller);
        m_pendingRemovals.PushBack(controller);
    }
    if (TakeOut(m_pendingAdditions, controller)) ZUN::ObjectRef::Release(controller);
    RemoveFromEntries(m_pendingPalettes, m_paletteScratch, controller);
}

void WorldSkinning::Synchronize()
{
    // Runs at each synchronisation, even when no change is pending.
    m_controllers.SynchronizeSoftwareSkinnedMeshes();
    if (!m_bChangesPending) return;
    for (ZUN::SkinController* controller : m_pendingAdditions) m_controllers.Add(controller);
    ReleaseAll(m_pendingAdditions);

    for (PaletteEntry& pending : m_pendingPalettes) {
        PaletteEntry* entry = FindEntry(m_palettes, pending.skeleton);
        if (!entry) {
            // A skeleton new to the world brings its whole entry along; for a known one only the
            // missing controllers are added, and the live palette stays.
            m_palettes.PushBack(std::move(pending));
            continue;
        }
        for (ZUN::SkinController* controller : pending.controllers)
            if (!Contains(entry->controllers, controller)) entry->controllers.PushBack(controller);
    }
    m_pendingPalettes.Clear();

    for (ZUN::SkinController* controller : m_pendingRemovals) {
        // The skinning mode tells which live group to search, m_controllers or the palette
        // entries.
        if (controller->IsSoftwareSkinningEnabled()) {
            m_controllers.Remove(controller);
            continue;
        }
        RemoveFromEntries(m_palettes, m_paletteScratch, controller);
        // Should it come back, it compiles its own palette again.
        controller->EnableCompileSkinPaletteAtRenderPass(true);
    }
    ReleaseAll(m_pendingRemovals);
    m_bChangesPending = false;
}

// One controller with neither its palette nor its skinning done at the render pass is enough for
// true; an empty list gives false.
bool WorldSkinning::NeedsUpdateSideSkinning() const
{
    for (size_t i = 0; i < m_controllers.GetSize(); ++i) {
        const ZUN::SkinController* controller = m_controllers.GetAt(i);
        if (!controller->IsSkinPaletteCompiledAtRenderPass() && !controller->IsSoftwareSkinningDoneAtRenderPass())
            return true;
    }
    return false;
}

// The pointer must be a WorldSkinning, as the cast from void* checks nothing.
void WorldSkinning::SoftwareSkinningTask(void* skinning)
{
    static_cast<WorldSkinning*>(skinning)->m_controllers.DoSoftwareSkinning();
}

// Compiles each skeleton once and shares the result: three controllers on one skeleton cost one
// compilation and three SetSkinMatrixPalette calls. They receive a pointer into the entry, not a
// palette of their own.
void WorldSkinning::CompileRenderPassPalettes()
{
    for (PaletteEntry& entry : m_palettes) {
        ZUN::CSkeleton::CompileSkinMatrixPalette(entry.skeleton, entry.palette, 0);
        for (ZUN::SkinController* controller : entry.controllers)
            if (controller->IsSkinPaletteCompiledAtRenderPass())
                controller->SetSkinMatrixPalette(entry.palette.Data(), static_cast<uint32_t>(entry.palette.Count()));
    }
}

// Drops queued changes without applying them. Only the pending lists need a release, since the
// palette entries hold no references.
void WorldSkinning::Clear()
{
    ReleaseAll(m_pendingRemovals);
    ReleaseAll(m_pendingAdditions);
    m_palettes.Clear();
    m_paletteScratch.Clear();
    m_pendingPalettes.Clear();
    m_controllers.RemoveAll();
    m_bChangesPending = false;
}

} // namespace RenderLib
