/*
 * Committing appends the pending numbers, in unlock order, to the committed list and empties the
 * pending one, so committing again adds nothing.
 */
#include "libs/savesystem/WINPC_AchievementWrapper.h"

bool WINPC_AchievementWrapper::Commit()
{
    for (int32_t number : m_unlocked) m_committed.PushBack(number);
    m_unlocked.Clear();
    return true;
}
