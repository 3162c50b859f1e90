/*
 * Fires its own "TASK_COMPLETE" when the polled task completes.
 */
#include "game/flow/states/PollingPreLegalsState.h"

#include "game/flow/modules/GameFlowAccess.h"

void PollingPreLegalsState::OnTaskComplete() { GameFlow::FireLabel(*this, "TASK_COMPLETE"); }
