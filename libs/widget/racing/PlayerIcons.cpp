/*
 * Turns a null movie, or one without a texture manager, into a plain false before the shared icon
 * set is requested.
 */
#include "libs/widget/racing/PlayerIcons.h"

#include "libs/plixplayer/FlashFile.h"
#include "ui/render/TextureManager.h"

namespace Widgets::Racing {

bool PlayerIcons::Load(CXR_ZFlashFile* movie)
{
    UI::TextureManager* textures = movie ? movie->GetTextureManager() : nullptr;
    return textures && textures->LoadTexture(kIconsSet, UI::TextureManager::kDefaultKind);
}

} // namespace Widgets::Racing
