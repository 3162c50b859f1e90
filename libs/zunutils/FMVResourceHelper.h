// Hands a finished full-screen movie's player and render target to the engine's frame:
// the target is cleared on the render side (no stale movie frame stays visible) and the
// player released at the synchronisation point, when the render side no longer reads it.
#pragma once
#include "platform/engine/Math.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"
#include "platform/render/VideoPlayer.h"

class CFMVResourceHelper {
public:
    class CThreadFMVSync;

    // Nothing without a thread manager, or with neither a player nor a target. The
    // caller gives up its references to both. True when a sync object was added.
    static bool ReleaseMovie(ZUN::CThreadManager* manager, ZUN::CRenderDevice* device, ZUN::IVideoPlayer* player,
                             ZUN::ITexture* target, ZUN::GColor clearColour);
};

class CFMVResourceHelper::CThreadFMVSync : public ZUN::ThreadSync {
public:
    static CThreadFMVSync* Create(ZUN::CThreadManager* manager);
    ~CThreadFMVSync() override;
    void Set(ZUN::CRenderDevice* device, ZUN::IVideoPlayer* player, ZUN::ITexture* target, ZUN::GColor colour);

protected:
    // Render side: clears the target once.
    void SecondHook() override;
    // Synchronisation point: releases the player; finished once the render side ran.
    bool ThirdHook() override;

private:
    ZUN::GColor m_clearColour = ZUN::GColor::FromARGB(0);
    ZUN::IVideoPlayer* m_pPlayer = nullptr;
    ZUN::ITexture* m_pTarget = nullptr;
    ZUN::CRenderDevice* m_pDevice = nullptr;
    bool m_bDone = false;
};
