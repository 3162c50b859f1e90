// The UI player's two named 3D worlds, made at the UI set-up: the menu world's camera and
// the navigator map's. The player's library knows worlds only as I3dWorld; their classes
// belong to the race HUD, so they are made here.
#include "game/overprints/UIGPSWorldInterface.h"
#include "game/overprints/UIMenuWorldInterface.h"
#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/Player.h"

namespace {

// Files a new world under the id; a world made for an id already filed goes again, and the
// one filed first answers.
I3dWorld* File(CXR_ZPlayer& player, const ZUN::CObjectId& id, I3dWorld* world)
{
    if (player.AddWorld(id, world)) return world;
    MemDeleteObject(world);
    return player.FindNamedObject(id);
}

} // namespace

I3dWorld* CXR_ZPlayer::CreateMenuWorld(const ZUN::CObjectId& id)
{
    return File(*this, id, MemNew<UIMenuWorldInterface>());
}

I3dWorld* CXR_ZPlayer::CreateGPSWorld(const ZUN::CObjectId& id)
{
    return File(*this, id, MemNew<UIGPSWorldInterface>());
}
