/*
 * Loads the nation flags into a movie and draws the named flag's texture in place of the movie's
 * own picture.
 */
#include "game/overprints/FlagImage.h"

#include "libs/plixplayer/FlashFile.h"
#include "ui/render/TextureManager.h"

void FlagImage::LoadFlags(CXR_ZFlashFile* movie)
{
    if (UI::TextureManager* textures = movie ? movie->GetTextureManager() : nullptr)
        textures->LoadTexture(kFlagsSet, UI::TextureManager::kDefaultKind);
}

void FlagImage::SetFlag(const char* textureName)
{
    if (!textureName || !textureName[0]) return;
    m_bFlagSet = true;
    m_sFlag = textureName;
    SetTextureByName(textureName);
}

bool FlagImage::FlagDraw::PreDraw(float dt)
{
    if (!m_pOwner->m_bFlagSet) return true;
    // Handed on before each replaced draw, because m_oReplaced is a draw interface with a target
    // of its own.
    m_oReplaced.SetTarget(GetTarget());
    return m_oReplaced.PreDraw(dt);
}
