/*
 * Keeps one published host pointer without owning it; Serving only compares the handed pointer
 * with it, so a withdrawn host is never dereferenced here.
 */
#include "game/flow/machine/IGameFlowHost.h"

namespace {

IGameFlowHost* g_published = nullptr;

} // namespace

IGameFlowHost* IGameFlowHost::GetPublished() { return g_published; }

void IGameFlowHost::Publish(IGameFlowHost* host) { g_published = host; }

void IGameFlowHost::Withdraw(const IGameFlowHost* host)
{
    if (g_published == host) g_published = nullptr;
}

IGameFlowHost* IGameFlowHost::Serving(IGameFlowHost* handed)
{
    return !handed || handed == g_published ? g_published : nullptr;
}
