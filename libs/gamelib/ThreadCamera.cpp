/*
 * Gives the linked viewport to the world's current camera at the third hook, or does nothing
 * without either.
 */
#include "libs/gamelib/ThreadCamera.h"

#include "platform/render/Camera.h"
#include "platform/render/World.h"

bool CThreadCamera::ThirdHook()
{
    ZUN::CCamera* camera = m_pWorld ? m_pWorld->GetCurrentCamera() : nullptr;
    if (camera && m_pViewport) {
        camera->SetViewport(*m_pViewport);
        ++m_uiTakes;
    }
    return false;
}
