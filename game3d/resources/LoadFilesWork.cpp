/*
 * Hands the resource id, type and request stored in the work to the target manager, whose answer
 * becomes the work's result.
 */
#include "game3d/resources/LoadFilesWork.h"

#include "libs/genericlib/Memory.h"

namespace ResourceManagement {

WorkBase* LoadFilesWork::Create() { return MemNew<LoadFilesWork>(); }

bool LoadFilesWork::DoWork()
{
    IGameGraphicResourceManager* target = GetTarget();
    if (!target) return false;
    return target->LoadFilesResource(m_params.resource, m_params.typeId, m_params.request);
}

} // namespace ResourceManagement
