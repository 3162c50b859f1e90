// The engine's video player as the full-screen movies hold it: a counted object whose
// device resources are given back before the last reference goes. The headless player
// decodes nothing: it records what it is asked (the file, the output rectangle, the volume)
// and plays until it is stopped or a test ends the movie.
#pragma once
#include <cstdint>
#include <string>

#include "platform/render/RenderObject.h"

namespace ZUN {

class ITexture;

class IVideoPlayer : public CRenderObject {
public:
    enum EStatus : int32_t { kStopped = 0, kPlaying = 2 };

    // Gives back the textures and buffers the player decodes into.
    virtual void ReleaseResources() { ++m_releaseCalls; }
    int GetReleaseResourcesCalls() const { return m_releaseCalls; }

    // Opens a movie file (a game path, inside the installation); false when it cannot be read.
    virtual bool Open(const char* path, bool audio, bool loop, uint32_t flags);
    // Where the frames go: the target and the rectangle as fractions of it. `sync` is the
    // render device's value the release must be given again.
    virtual void SetOutput(ITexture* target, float left, float top, float right, float bottom, uint32_t& sync);
    virtual void Start();
    virtual void Stop();
    virtual void SetVolume(float volume) { m_fVolume = volume; }
    virtual int32_t GetStatus() const { return m_iStatus; }

    // The headless movie's end: a movie that does not loop stops by itself.
    void EndMovie()
    {
        if (!m_bLoop) m_iStatus = kStopped;
    }

    const std::string& GetOpenedPath() const { return m_openedPath; }
    bool IsAudioOn() const { return m_bAudio; }
    bool IsLooping() const { return m_bLoop; }
    float GetVolume() const { return m_fVolume; }
    ITexture* GetTarget() const { return m_pTarget; }
    // left, top, right, bottom.
    const float* GetOutputRect() const { return m_rect; }
    int GetStartCalls() const { return m_startCalls; }
    int GetStopCalls() const { return m_stopCalls; }

private:
    int m_releaseCalls = 0;
    int m_startCalls = 0;
    int m_stopCalls = 0;
    int32_t m_iStatus = kStopped;
    bool m_bOpened = false;
    bool m_bAudio = false;
    bool m_bLoop = false;
    float m_fVolume = 1.0f;
    float m_rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    ITexture* m_pTarget = nullptr;
    std::string m_openedPath;
};

// Makes the engine's video players by kind.
class CVideoManager {
public:
    // The full-screen movie player's kind.
    static constexpr uint32_t kMoviePlayer = 0xF4E1974Au;
    // A new player with one reference for the caller; null for an unknown kind.
    static IVideoPlayer* Create(uint32_t kind);
};

} // namespace ZUN
