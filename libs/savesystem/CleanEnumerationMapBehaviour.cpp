/*
 * Runs one operation, the registry clear, through the base's mode step; Configure refuses nothing
 * and puts the machine at step 1 first.
 */
#include "libs/savesystem/CleanEnumerationMapBehaviour.h"

namespace SaveSystem {

bool CleanEnumerationMapBehaviour::Accepts(EResult incoming)
{
    return incoming == kResultRunning || BaseBehaviour::Accepts(incoming);
}

bool CleanEnumerationMapBehaviour::Configure(EResult /*incoming*/)
{
    SetStep(1);
    return true;
}

bool CleanEnumerationMapBehaviour::Execute()
{
    return RunModeStep(OperationRequest::kModeClearRegistry);
}

} // namespace SaveSystem
