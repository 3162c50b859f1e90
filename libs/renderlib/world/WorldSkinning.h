// The skinning tables of a world. Objects brought into the world queue their skin
// controllers (software-skinned ones for the world's skin controller manager, shader-skinned
// ones for a palette per skeleton); objects taken out queue their removal. The world applies
// the queues at its synchronisation point, skins the software controllers in a task of its
// update side and compiles the palettes of the shader-skinned ones in its render phase.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/Math.h"
#include "platform/render/Object3d.h"
#include "platform/render/Skeleton.h"
#include "platform/render/SkinController.h"
#include "platform/render/SkinControllerManager.h"

namespace RenderLib {

class WorldSkinning {
public:
    // One skeleton whose palette the render phase compiles, and the controllers (not counted)
    // that draw with it.
    struct PaletteEntry {
        ZUN::CSkeleton* skeleton = nullptr;
        ZUN::CGrowableArray<ZUN::GMatrix> palette;
        ZUN::CGrowableArray<ZUN::SkinController*> controllers;
    };
    using PaletteTable = ZUN::CGrowableArray<PaletteEntry>;
    using ControllerList = ZUN::CGrowableArray<ZUN::SkinController*>;

    WorldSkinning() = default;
    WorldSkinning(const WorldSkinning&) = delete;
    WorldSkinning& operator=(const WorldSkinning&) = delete;
    ~WorldSkinning() { Clear(); }

    // --- Queued when objects enter or leave the world; applied by Synchronize ---
    // The object's skin controller, when it has one, is queued as transferred (below).
    void QueueTransferredObject(const ZUN::CObject3d* object);
    // A software-skinned controller is queued for the controller manager, switched to
    // software skinning on the update side; one whose palette is compiled at the render pass
    // joins the pending palette of each of its skeletons (a palette of identities per joint
    // for a skeleton seen first). Either undoes a queued removal. Any other is ignored.
    void QueueTransferredController(ZUN::SkinController* controller);
    void QueueRemovedObject(const ZUN::CObject3d* object);
    // Queued for removal (once, counted); a queued addition and its pending palette places
    // are undone, and a pending palette left without controllers is dropped.
    void QueueRemovedController(ZUN::SkinController* controller);

    // At the synchronisation point: the software-skinned meshes are handed to the render side,
    // then the queues, when anything is pending, in the order additions, palettes, removals.
    void Synchronize();
    // True at the first controller of the manager that is skinned neither by a compiled
    // palette nor in software at the render pass: the update side must skin them.
    bool NeedsUpdateSideSkinning() const;
    // The update side's task: software skinning of the whole controller manager (argument:
    // the WorldSkinning).
    static void SoftwareSkinningTask(void* skinning);
    // On the render side: each table entry's skeleton compiles its palette, which goes to
    // every controller of the entry that compiles at the render pass.
    void CompileRenderPassPalettes();
    // Lets go of everything: the queued controllers' references, the tables, the manager.
    void Clear();

    ZUN::SkinControllerManager& GetControllerManager() { return m_controllers; }
    const PaletteTable& GetPaletteTable() const { return m_palettes; }
    const PaletteTable& GetPendingPalettes() const { return m_pendingPalettes; }
    const ControllerList& GetPendingAdditions() const { return m_pendingAdditions; }
    const ControllerList& GetPendingRemovals() const { return m_pendingRemovals; }
    bool IsChangePending() const { return m_bChangesPending; }

private:
    static PaletteEntry* FindEntry(PaletteTable& table, const ZUN::CSkeleton* skeleton);
    // Drops the controller from the entries of its skeletons; entries left empty go.
    static void RemoveFromEntries(PaletteTable& table, PaletteTable& scratch, ZUN::SkinController* controller);
    static bool TakeOut(ControllerList& list, ZUN::SkinController* controller);
    static void ReleaseAll(ControllerList& list);

    ZUN::SkinControllerManager m_controllers;
    PaletteTable m_palettes;
    // Where the table is compacted when entries go.
    PaletteTable m_paletteScratch;
    bool m_bChangesPending = false;
    PaletteTable m_pendingPalettes;
    ControllerList m_pendingAdditions;
    ControllerList m_pendingRemovals;
};

} // namespace RenderLib
