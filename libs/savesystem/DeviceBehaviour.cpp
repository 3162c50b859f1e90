/*
 * Lets a flow's start result through besides what the base class accepts, then finishes in its
 * first `Execute`.
 */
#include "libs/savesystem/DeviceBehaviour.h"

namespace SaveSystem {

bool DeviceBehaviour::Accepts(EResult incoming)
{
    return incoming == kResultRunning || BaseBehaviour::Accepts(incoming);
}

bool DeviceBehaviour::Execute()
{
    Finish(kResultSuccess);
    return true;
}

} // namespace SaveSystem
