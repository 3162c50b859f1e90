/*
 * Holds the current rewind module without owning it, so a module must be withdrawn before it is
 * destroyed.
 */
#include "game/flow/machine/IRewindModule.h"

namespace {
IRewindModule* s_pCurrentRewind = nullptr;
}

IRewindModule* IRewindModule::GetCurrent() { return s_pCurrentRewind; }

void IRewindModule::Publish(IRewindModule* module) { s_pCurrentRewind = module; }

void IRewindModule::Withdraw(IRewindModule* module)
{
    if (s_pCurrentRewind == module) s_pCurrentRewind = nullptr;
}
