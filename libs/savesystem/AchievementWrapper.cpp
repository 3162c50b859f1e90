/*
 * Keeps the program's single achievement wrapper pointer, null until set and never deleted here.
 */
#include "libs/savesystem/AchievementWrapper.h"

namespace {
IAchievementWrapper* g_wrapper = nullptr;
} // namespace

IAchievementWrapper* IAchievementWrapper::GetInstance() { return g_wrapper; }
void IAchievementWrapper::SetInstance(IAchievementWrapper* wrapper) { g_wrapper = wrapper; }
