#include "game/dialogs/MessageDispatcher.h"

namespace {
IMessageDispatcher* g_dispatcher = nullptr;
} // namespace

IMessageDispatcher* GetMessageDispatcher() { return g_dispatcher; }

void SetMessageDispatcher(IMessageDispatcher* dispatcher) { g_dispatcher = dispatcher; }
