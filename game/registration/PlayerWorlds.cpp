// The UI player's two named 3D worlds, made at the UI set-up: the menu world's camera and
// the navigator map's. The player's library knows worlds only as I3dWorld; their classes
// belong to the race HUD, so they are made here.
#include "game/overprints/UIGPSWorldInterface.h"
#include "game/overprints/UIMenuWorldInterface.h"
#include "libs/plixplayer/Player.h"

#include <memory>

namespace {

// Registers a new world under the id; a world made for an id already filed is dropped by
// the player, and the one filed first answers.
I3dWorld* File(CXR_ZPlayer& player, const ZUN::CObjectId& id, std::unique_ptr<I3dWorld> world)
{
    player.RegisterWorldInterface(id, std::move(world));
    return player.FindNamedObject(id);
}

} // namespace

I3dWorld* CXR_ZPlayer::CreateMenuWorld(const ZUN::CObjectId& id)
{
    return File(*this, id, std::make_unique<UIMenuWorldInterface>());
}

I3dWorld* CXR_ZPlayer::CreateGPSWorld(const ZUN::CObjectId& id)
{
    // The navigator's texture comes from the player's own render targets.
    return File(*this, id, std::make_unique<UIGPSWorldInterface>(m_p2dManager));
}
