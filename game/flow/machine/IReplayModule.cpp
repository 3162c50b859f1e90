/*
 * Holds the current replay module as an unowned pointer; withdrawing an older module leaves a
 * newer publication standing.
 */
#include "game/flow/machine/IReplayModule.h"

namespace {
IReplayModule* s_pCurrentReplay = nullptr;
}

IReplayModule* IReplayModule::GetCurrent() { return s_pCurrentReplay; }

void IReplayModule::Publish(IReplayModule* module) { s_pCurrentReplay = module; }

void IReplayModule::Withdraw(IReplayModule* module)
{
    if (s_pCurrentReplay == module) s_pCurrentReplay = nullptr;
}
