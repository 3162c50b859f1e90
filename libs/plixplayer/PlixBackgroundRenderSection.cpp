/*
 * Makes the inherited render pass draw the UI's background layer.
 */
#include "libs/plixplayer/PlixBackgroundRenderSection.h"

#include "libs/plixplayer/Z2dManager.h"

const ZUN::CObjectId& PlixBackgroundRenderSection::GetLayerId() const { return CXR_Z2dManager::BackgroundLayerId(); }
