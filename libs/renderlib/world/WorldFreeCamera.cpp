#include "libs/renderlib/world/WorldFreeCamera.h"

#include <cmath>

#include "libs/xmllib/ActionMapXmlReader.h"
#include "platform/engine/InputManager.h"
#include "platform/render/FirstPersonCamera.h"
#include "platform/render/Objects3dManager.h"

WorldFreeCamera::~WorldFreeCamera()
{
    ZUN::ObjectRef::Release(m_pCamera);
    m_pCamera = nullptr;
}

bool WorldFreeCamera::Bind(ZUN::CEngine* engine)
{
    m_pEngine = engine;
    if (!engine) return false;
    if (!m_pCamera) {
        ZUN::CObject3d* made = ZUN::CObjects3dManager::Create(ZUN::CFirstPersonCamera::kClassFirstPersonCamera);
        m_pCamera = static_cast<ZUN::CFirstPersonCamera*>(made);
        if (m_pCamera && m_bMatrixSaved) m_pCamera->PlaceAt(m_matrix);
    }
    m_bSetupPending = true;
    return true;
}

void WorldFreeCamera::Update(ZUN::CCamera* current, float time, float elapsed)
{
    if (!current || !m_pCamera) {
        // Nothing to fly, or no camera to take over.
        m_bActive = false;
        return;
    }
    if (m_bSetupPending) {
        m_bSetupPending = false;
        m_szLoadError.clear();
        // The installation ships the map as XML (its binary image); a map the input holds
        // already is taken as it stands.
        ZUN::CInputManager* input = m_pEngine ? m_pEngine->GetInputManager() : nullptr;
        const bool loaded =
            (!input || input->FindActionMap(ZUN::CFirstPersonCamera::kActionMapName, 0) >= 0 ||
             ActionMapXmlReader::Load(kActionMapFile, *input, &m_szLoadError)) &&
            m_pCamera->LoadActionMap(kActionMapFile, input, &m_szLoadError);
        if (!loaded) {
            m_pEngine = nullptr;
            ZUN::ObjectRef::Release(m_pCamera);
            m_pCamera = nullptr;
            m_bActive = false;
            return;
        }
    }
    UpdateToggle(elapsed);
    if (!m_bEnabled) {
        m_bActive = false;
        return;
    }
    m_fTime = time;
    m_fFrameTime = elapsed;
    if (!m_bMatrixSaved) {
        // The flight starts where the world's camera stands.
        m_pCamera->PlaceAt(current->GetWorldMatrix());
        m_bMatrixSaved = true;
    }
    m_pCamera->Fly(elapsed);
    current->SetLocalMatrix(m_pCamera->GetWorldMatrix());
    m_bActive = true;
}

void WorldFreeCamera::UpdateToggle(float elapsed)
{
    if (m_fToggleCoolDown > 0.0f && elapsed > 0.0f && std::isfinite(elapsed)) {
        m_fToggleCoolDown -= elapsed;
        if (m_fToggleCoolDown <= 0.0f) m_fToggleCoolDown = -1.0f;
    }
    const bool held = m_pCamera->GetActionValue(kToggleAction) >= kToggleThreshold;
    // A press switches, a key held down switches once; and not again before the cool-down
    // has run out, so that a bouncing key or a double tap cannot switch twice.
    const bool pressed = held && !m_bToggleHeld;
    m_bToggleHeld = held;
    if (!pressed || m_fToggleCoolDown > 0.0f) return;
    m_bEnabled = !m_bEnabled;
    m_fToggleCoolDown = kToggleCoolDown;
    // Switched off, the next flight starts again from the world's camera.
    if (!m_bEnabled) m_bMatrixSaved = false;
}

void WorldFreeCamera::Reset()
{
    m_bActive = false;
    m_bMatrixSaved = false;
    m_fTime = -1.0f;
    m_fFrameTime = -1.0f;
    m_fToggleCoolDown = -1.0f;
}

void WorldFreeCamera::SetWorldMatrix(const ZUN::GMatrix& matrix)
{
    m_matrix = matrix;
    m_bMatrixSaved = true;
    if (m_pCamera) m_pCamera->PlaceAt(matrix);
}

const ZUN::GMatrix& WorldFreeCamera::GetWorldMatrix() const
{
    return m_pCamera ? m_pCamera->GetWorldMatrix() : m_matrix;
}
