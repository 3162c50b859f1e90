/*
 * Creates the one shared instance on the first GetInstance call.
 */
#include "fsm/PortalsManager.h"

PortalsManager* PortalsManager::GetInstance()
{
    static PortalsManager s_instance;
    return &s_instance;
}
