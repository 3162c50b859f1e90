#include "game/overprints/UIGPSWorldInterface.h"

#include "platform/render/Camera.h"

UIGPSWorldInterface::UIGPSWorldInterface()
{
    m_pCamera = new ZUN::CCamera();
    ZUN::ObjectRef::AddRef(m_pCamera);
    m_bOwnsCamera = true;
    m_pCamera->SetProjOrtho2d(float(kTargetSize), float(kTargetSize), 0.0f, 1.0f);
    m_pCamera->SetLocalMatrix(ZUN::GMatrix::IDENTITY);
}

UIGPSWorldInterface::~UIGPSWorldInterface()
{
    if (m_bOwnsCamera) ZUN::AssignRef<ZUN::CCamera>(m_pCamera, nullptr);
    m_pCamera = nullptr;
}

ZUN::GMatrix UIGPSWorldInterface::GetViewMatrix() { return m_pCamera ? m_pCamera->GetViewMatrix() : ZUN::GMatrix::IDENTITY; }

ZUN::GMatrix UIGPSWorldInterface::GetProjectionMatrix()
{
    return m_pCamera ? m_pCamera->GetProjectionMatrix() : ZUN::GMatrix::IDENTITY;
}
