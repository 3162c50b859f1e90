// Reading the "Header" file of each listed slot.
#include "libs/savesystem/SaveHeaderTemplates.h"

#include "libs/savesystem/BaseTarget.h"

namespace SaveGame {

SaveSystem::EResult SingleHeaderSaveTemplate::ReleaseObject()
{
    // The binder lets go first, because it was bound to the header inside the item that the next
    // line destroys.
    m_binder.ReleaseObject();
    m_pCurrent.reset();
    return SaveSystem::kResultSuccess;
}

SaveSystem::EResult SingleHeaderSaveTemplate::Bind(SaveSystem::BaseTarget* target)
{
    static const ZUN::CObjectId kHeader("Header");
    // A file with another id never reaches the binder.
    if (target && target->GetFileId() == kHeader && m_binder.Bind(target)) return SaveSystem::kResultSuccess;
    return SaveSystem::kResultReadWriteError;
}

} // namespace SaveGame
