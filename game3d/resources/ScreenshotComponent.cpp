#include "game3d/resources/ScreenshotComponent.h"

#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/engine/Object.h"

void ScreenshotComponent::SetWorld(RenderLib::Base3dWorld* world)
{
    if (world == m_pWorld) return;
    LetGo();
    m_pWorld = world;
}

bool ScreenshotComponent::Grab()
{
    if (!m_pWorld) return false;
    if (m_bGrabbed) return true;
    ZUN::ObjectRef::AddRef(m_pWorld);
    m_uiFlagsBefore = m_pWorld->GetEnabled();
    m_uiFlagsHeld = m_uiFlagsBefore & ~uint32_t(ZUN::kWorldUpdate);
    m_pWorld->SetEnabled(m_uiFlagsHeld);
    m_bGrabbed = true;
    return true;
}

void ScreenshotComponent::LetGo()
{
    if (!m_bGrabbed) return;
    m_bGrabbed = false;
    if (m_pWorld->GetEnabled() == m_uiFlagsHeld) m_pWorld->SetEnabled(m_uiFlagsBefore);
    // The world may go with this reference: the component forgets it (the next photo names
    // its world again).
    ZUN::ObjectRef::Release(m_pWorld);
    m_pWorld = nullptr;
}
