/*
 * Runs the operation's fill-registry request as a step of a flow.
 */
#include "libs/savesystem/FillEnumerationMapBehaviour.h"

namespace SaveSystem {

bool FillEnumerationMapBehaviour::Accepts(EResult incoming)
{
    // FlowRunner::Run hands kResultRunning to the first step, so accepting it lets this one open a
    // flow.
    return incoming == kResultRunning || BaseBehaviour::Accepts(incoming);
}

bool FillEnumerationMapBehaviour::Configure(EResult /*incoming*/)
{
    SetStep(1);
    return true;
}

bool FillEnumerationMapBehaviour::Execute()
{
    return RunModeStep(OperationRequest::kModeFillRegistry);
}

} // namespace SaveSystem
