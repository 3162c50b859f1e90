/*
 * Fires "PROCEED" at cursor 0 of the state's machine with priority 1, and does nothing while the
 * state has no machine.
 */
#include "game/flow/director/XR_GDController.h"

void CXR_GDController::CProceed::FireProceed()
{
    if (CFSMMachine* machine = GetMachine()) machine->SetEvent("PROCEED", 1, 0);
}
