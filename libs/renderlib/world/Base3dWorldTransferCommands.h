// The world's deferred resource hand-over: placing transferred objects in sections (and
// taking them out) at the synchronisation point, and whole transfers or removals postponed
// to the command manager's next first hook.
#pragma once
#include "libs/renderlib/world/Base3dWorld.h"
#include "libs/renderlib/world/Base3dWorldCommands.h"
#include "libs/renderlib/world/WorldResourceTransfer.h"

namespace RenderLib {

class Base3dWorld::TransferResourcesCmd : public WorldCommandBase {
public:
    TransferResourcesCmd(const ZUN::TManager<ZUN::CObject3d>& objects, Base3dWorld* world);
    bool Execute() override;

private:
    ZUN::TManager<ZUN::CObject3d> m_objects;
};

class Base3dWorld::RemoveResourcesCmd : public WorldCommandBase {
public:
    RemoveResourcesCmd(const ZUN::TManager<ZUN::CObject3d>& objects, Base3dWorld* world);
    bool Execute() override;

private:
    ZUN::TManager<ZUN::CObject3d> m_objects;
};

// Persistent: the first hook after posting runs the world's own transfer or removal (a
// derived world's override included); the synchronisation after it finds the command done.
class DeferredResourcesCmd : public WorldCommandBase {
public:
    DeferredResourcesCmd(const WorldResources& resources, Base3dWorld* world)
        : WorldCommandBase(world), m_copies(resources)
    {
    }
    bool Execute() override { return m_bDone; }
    void OnPhase1() override;

protected:
    virtual void Run(Base3dWorld& world, const WorldResources& resources) = 0;

private:
    WorldResourceCopies m_copies;
    bool m_bDone = false;
};

class Base3dWorld::AsyncTransferResourcesCmd : public DeferredResourcesCmd {
public:
    using DeferredResourcesCmd::DeferredResourcesCmd;

protected:
    void Run(Base3dWorld& world, const WorldResources& resources) override { world.TransferResources(resources); }
};

class Base3dWorld::AsyncRemoveResourcesCmd : public DeferredResourcesCmd {
public:
    using DeferredResourcesCmd::DeferredResourcesCmd;

protected:
    void Run(Base3dWorld& world, const WorldResources& resources) override { world.RemoveResources(resources); }
};

} // namespace RenderLib
