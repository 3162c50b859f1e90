/*
 * Carries out a component's postponed deletion, clearing the stored pointer first so it happens
 * only once.
 */
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"

namespace GCLib {

bool GraphicComponentInterface::GCDeleteThreadSync::ThirdHook()
{
    if (!m_pComponent) return false;
    GraphicComponentInterface* component = m_pComponent;
    m_pComponent = nullptr;
    delete component;
    return true;
}

} // namespace GCLib
