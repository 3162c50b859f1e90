#include "libs/renderlib/world/WorldFreeCamera.h"

#include "platform/render/FirstPersonCamera.h"
#include "platform/render/Object3dFactory.h"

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
        ZUN::CObject3d* made = ZUN::Object3dFactory::Create(ZUN::CFirstPersonCamera::kClassFirstPersonCamera);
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
        if (!m_pCamera->LoadActionMap(kActionMapFile, m_pEngine ? m_pEngine->GetInputManager() : nullptr,
                                      &m_szLoadError)) {
            m_pEngine = nullptr;
            ZUN::ObjectRef::Release(m_pCamera);
            m_pCamera = nullptr;
            m_bActive = false;
            return;
        }
    }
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

void WorldFreeCamera::Reset()
{
    m_bActive = false;
    m_bMatrixSaved = false;
    m_fTime = -1.0f;
    m_fFrameTime = -1.0f;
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
