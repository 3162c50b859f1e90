/*
 * Ranks a world by its class id; a null world shares the last rank with unlisted classes.
 */
#include "libs/renderlib/world/SortWorlds.h"

#include "platform/render/World.h"

namespace RenderLib {

int SSortWorlds::Rank(const ZUN::CWorld* world)
{
    if (!world) return 2;
    const uint32_t id = world->GetClassId();
    return id == kMenuWorldClass ? 0 : id == kGameWorldClass ? 1 : 2;
}

} // namespace RenderLib
