/*
 * Keeps one shared director pointer without owning it; a replaced director that withdraws late
 * leaves its successor published.
 */
#include "game/flow/race/IRaceDirector.h"

namespace {
IRaceDirector* s_pCurrentDirector = nullptr;
}

IRaceDirector* IRaceDirector::GetCurrent() { return s_pCurrentDirector; }

void IRaceDirector::Publish(IRaceDirector* director) { s_pCurrentDirector = director; }

void IRaceDirector::Withdraw(const IRaceDirector* director)
{
    if (s_pCurrentDirector == director) s_pCurrentDirector = nullptr;
}
