/*
 * Writes a crew's texts once from the second hook and signals through the written flag that the
 * command has done its work. Post creates it, copies the thread manager's identity and then hands
 * it over; the identity has to be set before the manager starts running its hooks.
 */
#include "game3d/resources/CustomTextureCmd.h"

#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/ThreadManager.h"

namespace ResourceManagement {

CustomTextureCmd::CustomTextureCmd(QEL_GraphicResourceManager* graphics, const CrewLiveryInfo& info)
    : m_pGraphics(graphics), m_info(info)
{
}

bool CustomTextureCmd::Post(ZUN::CThreadManager* threads, QEL_GraphicResourceManager* graphics,
                            const CrewLiveryInfo& info)
{
    if (!threads || !graphics) return false;
    auto* command = MemNew<CustomTextureCmd>(graphics, info);
    if (!command) return false;
    command->CopyIdentityFrom(*threads);
    // Once added, the command belongs to the thread manager and is not touched here again; a
    // refused one is freed.
    if (threads->Add(command)) return true;
    command->Free();
    return false;
}

void CustomTextureCmd::SecondHook()
{
    // The hook may run more than once before the command is let go, but the texts are written only
    // the first time.
    if (m_bWritten) return;
    m_pGraphics->WriteCarNumberAndPlate(m_info);
    m_pGraphics->WriteCrewNames(m_info);
    m_bWritten = true;
}

} // namespace ResourceManagement
