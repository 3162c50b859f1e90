#include "game/flow/states/PollingPreLegalsState.h"

#include "game/flow/states/GameFlowAccess.h"

void PollingPreLegalsState::OnTaskComplete() { GameFlow::FireLabel(*this, "TASK_COMPLETE"); }
