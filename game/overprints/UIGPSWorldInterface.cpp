#include "game/overprints/UIGPSWorldInterface.h"

#include "libs/plixplayer/Z2dManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Objects3dManager.h"
#include "platform/render/Texture.h"

UIGPSWorldInterface::UIGPSWorldInterface(CXR_Z2dManager* targets)
{
    if (targets) m_pTarget = targets->AcquireRenderTexture(kTargetSize, kTargetSize, kTargetName);
    if (m_pTarget) {
        // The pool keeps the manager's camera over the texture; the acquisition took one
        // reference on it for this world, given back with the texture.
        m_pTargets = targets;
        ZUN::ObjectRef::AddRef(m_pTargets);
        m_pCamera = targets->GetRenderTextureCamera(m_pTarget);
        if (m_pCamera) return;
    }
    // Made by class id (the engine camera's, 0x31CE52B8) through the engine's 3D-object
    // manager, holding the world's one reference.
    ZUN::CObject3d* made = ZUN::CObjects3dManager::Create(ZUN::CCamera::kClassCamera);
    m_pCamera = dynamic_cast<ZUN::CCamera*>(made);
    if (!m_pCamera) {
        if (made) ZUN::ObjectRef::Release(made);
        return;
    }
    m_bOwnsCamera = true;
    m_pCamera->SetProjOrtho2d(float(kTargetSize), float(kTargetSize), 0.0f, 1.0f);
    m_pCamera->SetLocalMatrix(ZUN::GMatrix::IDENTITY);
}

UIGPSWorldInterface::~UIGPSWorldInterface()
{
    if (m_bOwnsCamera) ZUN::AssignRef<ZUN::CCamera>(m_pCamera, nullptr);
    m_pCamera = nullptr;
    if (m_pTarget && m_pTargets) m_pTargets->ReleaseRenderTexture(m_pTarget);
    m_pTarget = nullptr;
    if (m_pTargets) ZUN::ObjectRef::Release(m_pTargets);
    m_pTargets = nullptr;
}

ZUN::GMatrix UIGPSWorldInterface::GetViewMatrix() { return m_pCamera ? m_pCamera->GetViewMatrix() : ZUN::GMatrix::IDENTITY; }

ZUN::GMatrix UIGPSWorldInterface::GetProjectionMatrix()
{
    return m_pCamera ? m_pCamera->GetProjectionMatrix() : ZUN::GMatrix::IDENTITY;
}
