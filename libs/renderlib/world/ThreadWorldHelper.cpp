/*
 * Changes the engine's list of live worlds through a posted helper. PostWorldChange builds the
 * helper and gives it to the thread manager, and ThirdHook later applies the flagged steps and
 * calls the completion. The world is held by reference but the world list is not, so the list must
 * still exist when the hook runs.
 */
#include "libs/renderlib/world/ThreadWorldHelper.h"

#include "libs/genericlib/Memory.h"
#include "libs/renderlib/world/SortWorlds.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/WorldManager.h"

namespace ZUN {

template <typename Sort>
CThreadWorldHelper<Sort>::CThreadWorldHelper(CWorldManager* worlds, CWorld* world, uint32_t flags,
                                             const RenderLib::WorldChangeCompletion& completion)
    : m_pWorlds(worlds), m_pWorld(world), m_flags(flags), m_completion(completion)
{
    ObjectRef::AddRef(m_pWorld);
}

template <typename Sort>
CThreadWorldHelper<Sort>::~CThreadWorldHelper()
{
    // A hand-over freed before it ran (the engine went first) still lets its world go.
    ObjectRef::Release(m_pWorld);
}

template <typename Sort>
bool CThreadWorldHelper<Sort>::ThirdHook()
{
    if (m_flags & RenderLib::kWorldChangeAdd) {
        m_pWorlds->AddWorld(m_pWorld);
        if (m_completion.added) m_completion.added(m_completion.context, m_pWorld);
    }
    if (m_flags & RenderLib::kWorldChangeRemove) {
        // The live list's reference goes; the world is destroyed with the last one.
        m_pWorlds->RemoveWorld(m_pWorld);
        CWorld* gone = m_pWorld;
        // Cleared so that the destructor does not release the world a second time; the local
        // pointer keeps it valid for the callback.
        m_pWorld = nullptr;
        if (m_completion.removed) m_completion.removed(m_completion.context, gone);
        ObjectRef::Release(gone);
    }
    if (m_flags & RenderLib::kWorldChangeSort) m_pWorlds->SortWorlds(Sort());
    return true;
}

// The template's bodies are in this source file, so another sort type needs its own instantiation
// here.
template class CThreadWorldHelper<RenderLib::SSortWorlds>;

} // namespace ZUN

namespace RenderLib {

bool PostWorldChange(ZUN::CThreadManager* threads, ZUN::CWorldManager* worlds, ZUN::CWorld* world, uint32_t flags,
                     const WorldChangeCompletion& completion)
{
    if (!threads || !worlds || !world) return false;
    auto* helper = MemNew<ZUN::CThreadWorldHelper<SSortWorlds>>(worlds, world, flags, completion);
    if (!helper) return false;
    helper->CopyIdentityFrom(*threads);
    if (!threads->Add(helper)) {
        // A refused helper still belongs to this function, which must free it.
        helper->Free();
        return false;
    }
    return true;
}

} // namespace RenderLib
