// Bitmap characters and their texture entries.
#include "libs/plixplayer/Bitmap.h"

#include "libs/plixplayer/FlashFile.h"

// Holds at most one texture entry for a bitmap character. The entry goes back to the manager it
// was acquired from, which is why m_pTextureOwner is kept beside it.
CXR_ZBitmap::~CXR_ZBitmap()
{
    if (m_pTexture && m_pTextureOwner) m_pTextureOwner->ReleaseTexture(m_pTexture->GetId());
}

UI::TextureManager* CXR_ZBitmap::Textures() const
{
    CXR_ZFlashFile* movie = GetMovie();
    return movie ? movie->GetTextureManager() : nullptr;
}

void CXR_ZBitmap::SetTextureId(const ZUN::CObjectId& id)
{
    m_oTextureId = id;
    if (!m_pTexture && (m_pTextureOwner = Textures())) m_pTexture = m_pTextureOwner->AcquireTexture(id);
}

void CXR_ZBitmap::ChangeTextureId(const ZUN::CObjectId& id)
{
    if (id == m_oTextureId) return;
    m_oTextureId = id;
    if (!IsInitialised()) return;
    // Released by the entry's own id, because m_oTextureId already holds the new one.
    if (m_pTexture && m_pTextureOwner) m_pTextureOwner->ReleaseTexture(m_pTexture->GetId());
    m_pTexture = nullptr;
    if ((m_pTextureOwner = Textures())) m_pTexture = m_pTextureOwner->AcquireTexture(id);
}
