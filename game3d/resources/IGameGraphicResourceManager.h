// The game's graphic resource manager as the construction works see it: their target.
#pragma once
#include "game3d/resources/GraphicResourceManagerBase.h"

namespace ResourceManagement {

class IGameGraphicResourceManager : public GraphicResourceManagerBase {};

} // namespace ResourceManagement
