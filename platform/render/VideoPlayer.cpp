/*
 * Models playback as state only: Open must succeed before Start can move the status to kPlaying,
 * while the call counters rise either way.
 */
#include "platform/render/VideoPlayer.h"

#include <cstdio>

#include "platform/engine/FilePaths.h"

namespace ZUN {

bool IVideoPlayer::Open(const char* path, bool audio, bool loop, uint32_t)
{
    // Cleared first, so a failed Open leaves the player closed and stopped, though the path, audio
    // and loop settings of an earlier movie remain.
    m_bOpened = false;
    m_iStatus = kStopped;
    std::string native;
    if (!path || !ResolveGamePath(path, native)) return false;
    // Opened only to prove that the file can be read.
    std::FILE* file = std::fopen(native.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    m_openedPath = path;
    m_bAudio = audio;
    m_bLoop = loop;
    m_bOpened = true;
    return true;
}

void IVideoPlayer::SetOutput(ITexture* target, float left, float top, float right, float bottom, uint32_t& sync)
{
    m_pTarget = target;
    m_rect[0] = left;
    m_rect[1] = top;
    m_rect[2] = right;
    m_rect[3] = bottom;
    (void)sync;
}

void IVideoPlayer::Start()
{
    ++m_startCalls;
    if (m_bOpened) m_iStatus = kPlaying;
}

void IVideoPlayer::Stop()
{
    ++m_stopCalls;
    m_iStatus = kStopped;
}

IVideoPlayer* CVideoManager::Create(uint32_t kind)
{
    if (kind != kMoviePlayer) return nullptr;
    IVideoPlayer* player = new IVideoPlayer();
    ObjectRef::AddRef(player);
    return player;
}

} // namespace ZUN
