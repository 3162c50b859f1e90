#include "game/online/race/OLOverprintHolder.h"

#include "game/online/race/OLOverprint.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/Player.h"

OLOverprintHolder::~OLOverprintHolder() { Close(); }

CXR_ZPlayer* OLOverprintHolder::Player() const { return m_pPlayer ? m_pPlayer : CXR_ZPlayer::GetInstance(); }

bool OLOverprintHolder::Open(const char* name, int32_t layer, int32_t position, std::string* error)
{
    Close();
    CXR_ZPlayer* player = Player();
    if (!player) {
        if (error) *error = "online overprint: no UI player";
        return false;
    }
    const ZUN::CObjectId section(kRenderSection);
    const int32_t key = player->OpenMovie(name, false, 0, {}, layer, position, section);
    CXR_ZFlashFile* movie = key ? player->FindMovie(key) : nullptr;
    if (!movie) {
        if (error) *error = player->GetLastError();
        return false;
    }
    m_pOpenIn = player;
    m_iKey = key;
    m_pMovie = movie;
    m_pView = new OLOverprint(movie);
    movie->SetView(m_pView, 0);
    // The overprint lies over the race and the lobby: its stage is transparent, whatever
    // background colour the movie names.
    if (CXR_ZDisplayList* stage = movie->GetDisplayList()) stage->SetBackgroundEnabled(false);
    return true;
}

void OLOverprintHolder::Close()
{
    if (!m_iKey) return;
    // A player that closed the movie itself (its own end) leaves nothing to close.
    if (m_pOpenIn && m_pOpenIn == Player() && m_pOpenIn->FindMovie(m_iKey) == m_pMovie) m_pOpenIn->CloseMovie(m_iKey);
    m_pOpenIn = nullptr;
    m_iKey = 0;
    m_pMovie = nullptr;
    m_pView = nullptr;
}
