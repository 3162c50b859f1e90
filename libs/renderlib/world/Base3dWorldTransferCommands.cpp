/*
 * Runs resource hand-overs later than they were asked for. The object lists are filled at
 * construction and used in Execute, while a postponed whole transfer does its work in the first
 * hook.
 */
#include "libs/renderlib/world/Base3dWorldTransferCommands.h"

namespace RenderLib {

Base3dWorld::TransferResourcesCmd::TransferResourcesCmd(const ZUN::TManager<ZUN::CObject3d>& objects,
                                                        Base3dWorld* world)
    : WorldCommandBase(world)
{
    WorldResourceTransfer::CopyItems(&objects, m_objects);
}

bool Base3dWorld::TransferResourcesCmd::Execute()
{
    if (!m_pWorld) return true;
    WorldResourceTransfer::PlaceObjects(*m_pWorld, m_objects);
    WorldResourceTransfer::ApplyWorldSettings(*m_pWorld, m_objects);
    return true;
}

Base3dWorld::RemoveResourcesCmd::RemoveResourcesCmd(const ZUN::TManager<ZUN::CObject3d>& objects, Base3dWorld* world)
    : WorldCommandBase(world)
{
    WorldResourceTransfer::CopyItems(&objects, m_objects);
}

bool Base3dWorld::RemoveResourcesCmd::Execute()
{
    if (m_pWorld) WorldResourceTransfer::UnplaceObjects(*m_pWorld, m_objects);
    return true;
}

void DeferredResourcesCmd::OnPhase1()
{
    if (m_pWorld) Run(*m_pWorld, m_copies.View());
    // Set even when there is no world, so the next Execute answers true and the command does not
    // linger.
    m_bDone = true;
}

} // namespace RenderLib
