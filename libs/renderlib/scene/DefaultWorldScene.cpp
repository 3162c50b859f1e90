/*
 * Registers the default scene class under kSceneDefault during static initialisation.
 */
#include "libs/renderlib/scene/DefaultWorldScene.h"

#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static ZUN::TRegistrar<CWorldScene, CDefaultWorldScene, unsigned int> s_defaultScene(kSceneDefault);

} // namespace RenderLib
