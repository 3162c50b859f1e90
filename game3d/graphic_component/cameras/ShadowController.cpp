/*
 * Keeps six shadow-setting records, of which 4 and 5 form the hand-over pair between the game and
 * the render side. Synchronize copies one of the pair over the other, and ApplyToMaterials reads
 * the copy. GetShadowController makes the shared controller on demand and the destructor forgets
 * it again.
 */
#include "game3d/graphic_component/cameras/ShadowController.h"

#include <algorithm>

#include "libs/genericlib/Memory.h"
#include "libs/renderlib/settings/MaterialManager.h"
#include "platform/engine/ThreadManager.h"

namespace {

CXR_ShadowController* g_pShadowController = nullptr;

} // namespace

CXR_ShadowController::~CXR_ShadowController()
{
    // Another controller being destroyed must not clear the shared pointer.
    if (g_pShadowController == this) g_pShadowController = nullptr;
}

bool CXR_ShadowController::Synchronize()
{
    m_settings[kBufferBase + m_iFirst] = m_settings[kBufferBase + m_iSecond];
    return false;
}

void CXR_ShadowController::ApplyToMaterials(RenderLib::MaterialManager* materials) const
{
    if (!materials) return;
    const RenderLib::ShadowMapSettings& shown = GetRenderSideSettings();
    materials->SetShadowFade(shown.m_fFadeDistance, shown.m_fFadeRange);
}

void CXR_ShadowController::TakeWorldSettings(const RenderLib::ShadowMapSettings& settings)
{
    // Slot 3 lies below kBufferBase, so Synchronize does not overwrite it.
    m_settings[kWorldRecord] = settings;
}

RenderLib::ShadowMapSettings& CXR_ShadowController::GetSettings(int position)
{
    // Position -1 gives record 0 and 9 gives record 5.
    return m_settings[static_cast<size_t>(std::clamp(position, 0, kRecordCount - 1))];
}

const RenderLib::ShadowMapSettings& CXR_ShadowController::GetSettings(int position) const
{
    return m_settings[static_cast<size_t>(std::clamp(position, 0, kRecordCount - 1))];
}

void CXR_ShadowController::TakeIndicesFrom(const ZUN::CThreadManager& threads)
{
    CopyIdentityFrom(threads);
    m_iFirst = static_cast<int>(threads.GetIdentityWord(0) & 1u);
    m_iSecond = static_cast<int>(threads.GetIdentityWord(1) & 1u);
}

CXR_ShadowController* GetShadowController(ZUN::CThreadManager* threads)
{
    if (g_pShadowController || !threads) return g_pShadowController;
    auto* controller = MemNew<CXR_ShadowController>();
    if (!controller) return nullptr;
    // The indices are set before the manager gets the controller, so its first synchronisation
    // already uses the right pair.
    controller->TakeIndicesFrom(*threads);
    g_pShadowController = controller;
    threads->Add(controller);
    return controller;
}
