/*
 * Subscribes to the manager's lifecycle on construction, so the hook runs the graphics sync only
 * until the manager's destruction clears the pointer.
 */
#include "game/race/trackobjects/CollidableObjectManagerThreadSync.h"

#include "game/race/trackobjects/CollidableObjectManager.h"

CollidableObjectManagerThreadSync::CollidableObjectManagerThreadSync(CollidableObjectManager* manager)
    : m_pManager(manager)
{
    if (manager) manager->SubscribeLifecycle(m_oLink);
}

bool CollidableObjectManagerThreadSync::ThirdHook()
{
    if (!m_pManager) return true;
    m_pManager->SyncGraphics();
    return false;
}
