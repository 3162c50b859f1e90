// The race graphics manager's module list.
#include "libs/gamelib/graphics/ClassIdList.h"

#include "game3d/graphic_component/gclib/GraphicModuleInterface.h"
#include "libs/genericlib/Memory.h"

// Each entry is asked for its id in turn, so the list must hold only live, non-null modules.
GraphicModule::IGraphicModule* ClassIdList::Find(uint64_t id) const
{
    for (GraphicModule::IGraphicModule* module : m_modules)
        if (module->GetClassId() == id) return module;
    return nullptr;
}

bool ClassIdList::Remove(uint64_t id)
{
    for (auto it = m_modules.begin(); it != m_modules.end(); ++it) {
        if ((*it)->GetClassId() == id) {
            // The erase invalidates the iterator, so the loop has to end here.
            m_modules.erase(it);
            return true;
        }
    }
    return false;
}

void ClassIdList::DeleteAll()
{
    // Creators make modules through the engine allocator.
    for (GraphicModule::IGraphicModule* module : m_modules) MemDeleteObject(module);
    // The pointers are dangling by now; clearing them keeps a later Find from calling into deleted
    // modules.
    m_modules.clear();
}
