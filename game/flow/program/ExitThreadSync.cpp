#include "game/flow/program/ExitThreadSync.h"

#include "game/flow/program/App.h"
#include "game/flow/program/Launcher.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/ProcessEnd.h"
#include "platform/engine/SoundBackend.h"
#include "platform/engine/SoundManager.h"
#include "platform/render/Engine.h"

void ReleaseNativeDevice(ZUN::CEngine* engine)
{
    ZUN::CRenderDevice* device = engine ? engine->GetRenderDevice() : nullptr;
    if (!device) return;
    while (device->GetNativeDevice()->Release() > 1) {
    }
}

namespace {
void (*g_lastWords)() = nullptr;
} // namespace

void CXR_ExitThreadSync::SetLastWords(void (*report)()) { g_lastWords = report; }

CXR_ExitThreadSync* CXR_ExitThreadSync::Create(ZUN::CEngine* engine)
{
    CXR_ExitThreadSync* sync = MemNew<CXR_ExitThreadSync>(engine);
    if (sync && engine) sync->CopyIdentityFrom(*engine->GetThreadManager());
    return sync;
}

bool CXR_ExitThreadSync::OnSync()
{
    CLauncher::CloseInputDevices();
    ReleaseNativeDevice(m_pEngine);
    if (CXR_App* app = CXR_App::GetInstance()) app->ReleaseResources();
    if (g_lastWords) g_lastWords();
    // The sound device is closed before the process ends: a device writing its output (a
    // wave file, a capture) completes it only when it closes.
    if (ZUN::CSoundManager* sound = m_pEngine ? m_pEngine->GetAudioDevice() : nullptr) sound->SetBackend(nullptr);
    ZUN::EndProcess(0);
    // Reached only when a test's hook stands in for the end: the sync is done with.
    if (m_pEngine) m_pEngine->Stop();
    return true;
}
