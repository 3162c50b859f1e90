#include "libs/savesystem/WINPC_AchievementWrapper.h"

bool WINPC_AchievementWrapper::Commit()
{
    m_unlocked.Clear();
    return true;
}
