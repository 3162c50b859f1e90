/*
 * Passes a movie's player and target to a sync object queued on the thread manager. Its
 * render-side hook clears and releases the target, while its synchronisation hook releases the
 * player and reports whether the render side has run. Both hooks null what they release, so the
 * destructor gives back only what is left.
 */
#include "libs/zunutils/FMVResourceHelper.h"

#include "libs/genericlib/Memory.h"
#include "platform/render/RenderDeviceTargetContext.h"

bool CFMVResourceHelper::ReleaseMovie(ZUN::CThreadManager* manager, ZUN::CRenderDevice* device,
                                      ZUN::IVideoPlayer* player, ZUN::ITexture* target, ZUN::GColor clearColour)
{
    if (!manager || (!player && !target)) return false;
    CThreadFMVSync* sync = CThreadFMVSync::Create(manager);
    if (!sync) {
        // Nobody else will give them back.
        if (player) {
            player->ReleaseResources();
            ZUN::ObjectRef::Release(player);
        }
        ZUN::ObjectRef::Release(target);
        return false;
    }
    // The references move into the sync object without being counted again, so nothing may release
    // them here afterwards.
    sync->Set(device, player, target, clearColour);
    manager->Add(sync);
    return true;
}

CFMVResourceHelper::CThreadFMVSync* CFMVResourceHelper::CThreadFMVSync::Create(ZUN::CThreadManager* manager)
{
    auto* sync = MemNew<CThreadFMVSync>();
    if (sync && manager) sync->CopyIdentityFrom(*manager);
    return sync;
}

CFMVResourceHelper::CThreadFMVSync::~CThreadFMVSync()
{
    if (m_pPlayer) {
        // The player frees its resources before the reference goes, because that release may
        // destroy it.
        m_pPlayer->ReleaseResources();
        ZUN::ObjectRef::Release(m_pPlayer);
    }
    ZUN::ObjectRef::Release(m_pTarget);
}

void CFMVResourceHelper::CThreadFMVSync::Set(ZUN::CRenderDevice* device, ZUN::IVideoPlayer* player,
                                             ZUN::ITexture* target, ZUN::GColor colour)
{
    m_pDevice = device;
    m_pPlayer = player;
    m_pTarget = target;
    m_clearColour = colour;
}

void CFMVResourceHelper::CThreadFMVSync::SecondHook()
{
    if (m_pTarget && m_pDevice) {
        m_pDevice->BeginScene("Target Rendering");
        ZUN::CRenderDeviceTargetContext context(m_pDevice);
        context.SetRenderTarget(m_pTarget, nullptr);
        m_pDevice->ClearRenderTarget(1, m_clearColour, 1.0f, 0);
        m_pDevice->Resolve(31);
        m_pDevice->EndScene();
        context.Close();
        ZUN::ObjectRef::Release(m_pTarget);
        m_pTarget = nullptr;
    }
    // Set even when there was no target or device to clear with; otherwise ThirdHook would never
    // report completion.
    m_bDone = true;
}

bool CFMVResourceHelper::CThreadFMVSync::ThirdHook()
{
    if (m_pPlayer) {
        m_pPlayer->ReleaseResources();
        ZUN::ObjectRef::Release(m_pPlayer);
        m_pPlayer = nullptr;
    }
    // Stays false until SecondHook has run, even if the player is already released.
    return m_bDone;
}
