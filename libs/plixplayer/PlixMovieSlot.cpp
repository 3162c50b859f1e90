/*
 * Holds a movie by its player's key rather than by pointer, so each access looks it up again and a
 * closed movie gives null. Key 0 means no movie, which is also what a failed Load leaves.
 */
#include "libs/plixplayer/PlixMovieSlot.h"

#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/Player.h"

void PlixMovieSlot::Clear()
{
    m_pPlayer = nullptr;
    m_iKey = 0;
    m_sName.clear();
    m_sError.clear();
}

bool PlixMovieSlot::Load(const char* name, int32_t layerType, int32_t layerPosition, int32_t playerFlag,
                         const ZUN::CObjectId& renderSection, bool wantsFocus, const CXR_ZViewFactory& factory)
{
    // A movie loaded earlier is only forgotten here, not closed; call Unload first to end it.
    m_iKey = 0;
    m_sName = name ? name : "";
    if (!m_pPlayer) {
        m_sError = "no movie player";
        return false;
    }
    m_iKey = m_pPlayer->OpenMovie(m_sName.c_str(), wantsFocus, playerFlag, factory, layerType, layerPosition, renderSection);
    m_sError = m_iKey ? std::string() : m_pPlayer->GetLastError();
    return m_iKey != 0;
}

CXR_ZFlashFile* PlixMovieSlot::GetMovie() const { return m_pPlayer && m_iKey ? m_pPlayer->FindMovie(m_iKey) : nullptr; }

CXR_ZView* PlixMovieSlot::GetView() const
{
    CXR_ZFlashFile* movie = GetMovie();
    return movie ? movie->GetView() : nullptr;
}

void PlixMovieSlot::Unload()
{
    // The player may have closed the movie already, so it is looked up first.
    if (m_pPlayer && m_iKey && m_pPlayer->FindMovie(m_iKey)) m_pPlayer->CloseMovie(m_iKey);
    m_iKey = 0;
}
