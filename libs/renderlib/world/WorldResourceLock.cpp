/*
 * Gives all callers one shared mutex, created on the first call.
 */
#include "libs/renderlib/world/WorldResourceLock.h"

namespace RenderLib {

std::mutex& WorldResourceListLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace RenderLib
