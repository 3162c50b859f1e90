/*
 * Plays one movie of the list and fires the exit label when it ends or is skipped. OnEnter creates
 * the player, OpenMovie draws a movie and starts it, and OnUpdate watches the skip action and the
 * player's status. Both ways out go through Finish, which stops the player before it fires. The
 * player is kept until OnExit or the destructor, where it is handed to the render side if there is
 * a thread manager.
 */
#include "game/flow/states/VideoState.h"

#include <cmath>
#include <cstdio>

#include "game/flow/machine/IGameFlowHost.h"
#include "game/flow/modules/GameFlowAccess.h"
#include "libs/genericlib/Random.h"
#include "libs/iolib/FileLayer.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/zunutils/DataRoot.h"
#include "libs/zunutils/FMVResourceHelper.h"
#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"
#include "platform/engine/Threads.h"
#include "platform/render/Engine.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"
#include "platform/render/VideoPlayer.h"

namespace {

// Input device slots the skip action is looked for on: the pads, the keyboard and two more.
constexpr int kSkipDeviceSlots = 7;
// The movie's share of the mixer's master volume.
constexpr float kMovieVolumeFactor = 0.6f;

ZUN::CEngine* AppEngine()
{
    IGameFlowHost* app = IGameFlowHost::GetPublished();
    return app ? app->GetEngine() : nullptr;
}

} // namespace

VideoState::VideoState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : DefaultState(handler, name, owner)
{
    SetExitLabel("");
}

VideoState::~VideoState() { ReleasePlayer(); }

// A name added twice is kept twice and so is drawn twice as often.
void VideoState::AddMovie(const char* name) { m_movies.emplace_back(name ? name : ""); }

void VideoState::ComputeOutputRect(uint32_t targetWidth, uint32_t targetHeight, bool halveAspect, float o_rect[4])
{
    o_rect[0] = 0.0f;
    o_rect[1] = 0.0f;
    o_rect[2] = 1.0f;
    o_rect[3] = 1.0f;
    // Without a size there is no aspect to work with, so the whole target is used.
    if (targetWidth == 0 || targetHeight == 0) return;
    const float movieAspect = float(double(kMovieWidth) / double(kMovieHeight));
    float displayAspect = float(targetWidth) / float(targetHeight);
    if (halveAspect) displayAspect *= 0.5f;
    const float r = movieAspect / displayAspect;
    // A 2560x1080 target has an aspect of 2.37, so r is 0.75 and the movie fills 0.125 to 0.875 of
    // the width. At 640x480 r is 1.333 and the same fractions apply to the height. Ratios within
    // 0.0001 of 1 count as equal, so rounding adds no thin bars.
    if (r < 0.9999f) {
        o_rect[0] = (1.0f - r) * 0.5f;
        o_rect[2] = 1.0f - o_rect[0];
    } else if (r > 1.0001f) {
        o_rect[1] = (1.0f - 1.0f / r) * 0.5f;
        o_rect[3] = 1.0f - o_rect[1];
    }
}

// The seed is a copy, so the same seed picks the same index: with 3 movies a draw of 0.5 gives
// 1.5, cut to 1. The 0 for an empty list is no valid index; OpenMovie tests for that first.
size_t VideoState::PickIndex(uint32_t seed, size_t count)
{
    if (count == 0) return 0;
    const size_t index = size_t(RandomUnitFloat(&seed) * float(count));
    // The draw stays below 1; the guard keeps a rounding at the top inside the list.
    return index < count ? index : count - 1;
}

void VideoState::OnEnter()
{
    // The flag stays set even when no player came back, so creation is not tried again until
    // OnExit clears it.
    if (!m_bPlayerCreated) {
        m_pPlayer = ZUN::CVideoManager::Create(ZUN::CVideoManager::kMoviePlayer);
        m_bPlayerCreated = true;
        // A skip still held from the screen before must be let go before it counts.
        if (IsSkipPressed()) m_bSkipHeldAtEntry = true;
    }
    OpenMovie();
}

void VideoState::OpenMovie()
{
    if (GetExitLabel().empty() || m_movies.empty()) {
        Finish();
        return;
    }
    int64_t counter = 0, frequency = 1;
    ZUN::QueryPerformanceCounter(&counter);
    if (!ZUN::QueryPerformanceFrequency(&frequency) || frequency <= 0) frequency = 1;
    // Microseconds, cut to the low 32 bits: 50,000,000 ticks at 10,000,000 a second are 5 s, seed
    // 5,000,000.
    const uint32_t seed = uint32_t(uint64_t(double(counter) / double(frequency) * 1000000.0));
    const MovieName& name = m_movies[PickIndex(seed, m_movies.size())];

    // A movie name from the flow file stays inside the installation.
    char path[256];
    std::snprintf(path, sizeof path, "movies\\%s.WMV", name.c_str());
    char resolved[256] = {};
    if (!IsInsideDataRoot(name.view()) || !FindDiskVariant(resolved, sizeof resolved, path)) return;
    if (!m_pPlayer) return;

    // Entering again without an exit keeps the player, so a movie still playing is stopped before
    // the next one is opened.
    if (m_pPlayer->GetStatus() == ZUN::IVideoPlayer::kPlaying) {
        m_uiCurrentMovie = 0;
        m_pPlayer->Stop();
    }
    m_uiCurrentMovie = ZUN::Hash64(resolved);

    ZUN::CEngine* engine = AppEngine();
    ZUN::CRenderDevice* device = engine ? engine->GetRenderDevice() : nullptr;
    m_pTarget = m_pTargetOverride ? m_pTargetOverride : device ? device->GetDisplayBuffer(0, 0, 2) : nullptr;
    float rect[4];
    ComputeOutputRect(m_pTarget ? m_pTarget->GetWidth() : 0, m_pTarget ? m_pTarget->GetHeight() : 0, false, rect);
    m_uiRenderSync = engine ? uint32_t(engine->GetFrameCount()) : 0;
    m_pPlayer->SetOutput(m_pTarget, rect[0], rect[1], rect[2], rect[3], m_uiRenderSync);
    m_pPlayer->Open(resolved, m_bAudio, m_bLoop, 0);
    if (CXR_AudioManager::GetInstance())
        m_pPlayer->SetVolume(CXR_AudioManager::IsAudioDisabled()
                                 ? 0.0f
                                 : CXR_AudioManager::GetCategoryVolume(0) * kMovieVolumeFactor);
    m_pPlayer->Start();
}

bool VideoState::IsSkipPressed() const
{
    if (m_skipAction.empty()) return false;
    const ZUN::CInputManager* input = ZUN::CInputManager::GetCurrent();
    if (!input) return false;
    const uint64_t action = ZUN::Hash64(m_skipAction.c_str());
    for (int slot = 0; slot < kSkipDeviceSlots; ++slot) {
        const int map = input->FindActionMapForDevice(kSkipActionMap, slot);
        // This slot has no such map; another one may still have it.
        if (map < 0) continue;
        const ZUN::CInputAction* value = input->GetActionByHash(map, action);
        if (value && value->m_iValue > 0) return true;
    }
    return false;
}

void VideoState::OnUpdate()
{
    if (!IsStaying()) return;
    const bool pressed = IsSkipPressed();
    // A press held since entry counts only after one update without it; from then on the next
    // press ends the movie.
    if (!pressed) m_bSkipHeldAtEntry = false;
    else if (!m_bSkipHeldAtEntry) {
        Finish();
        return;
    }
    if (!m_bLoop && (!m_pPlayer || m_pPlayer->GetStatus() == ZUN::IVideoPlayer::kStopped)) Finish();
}

void VideoState::Finish()
{
    if (!m_pPlayer) return;
    m_pPlayer->Stop();
    GameFlow::FireLabel(*this, GetExitLabel().c_str());
}

void VideoState::OnExit()
{
    if (m_bPlayerCreated) ReleasePlayer();
    m_bPlayerCreated = false;
}

void VideoState::ReleasePlayer()
{
    if (!m_pPlayer) return;
    ZUN::CEngine* engine = AppEngine();
    // The render side lets go of the player once it no longer draws the movie (the helper
    // gives it back itself when it cannot queue that); without a frame it goes now.
    ZUN::CThreadManager* frame = engine ? engine->GetThreadManager() : nullptr;
    if (frame) {
        CFMVResourceHelper::ReleaseMovie(frame, engine->GetRenderDevice(), m_pPlayer, nullptr, ZUN::GColor::FromARGB(0));
    } else {
        m_pPlayer->ReleaseResources();
        ZUN::ObjectRef::Release(m_pPlayer);
    }
    // Forgotten on both ways, so the destructor's call after OnExit finds nothing left to release.
    m_pPlayer = nullptr;
    m_pTarget = nullptr;
}
