/*
 * Creates the objects that askers pass to a dispatcher and keeps the pointer to the installed one,
 * which the program sets and reads through two free functions.
 */
#include "game/dialogs/MessageDispatcher.h"

#include <atomic>
#include <new>

#include "game/dialogs/AsyncMessageResponse.h"
#include "game/dialogs/DialogManager.h"

namespace {
// Atomic because threads may read it while another installs a dispatcher; it does not own the
// object.
std::atomic<IMessageDispatcher*> g_dispatcher{nullptr};
} // namespace

IMessageDispatcher::IMessageResponse* DialogDispatcherBase::CreateAsyncResponse()
{
    // Null when memory runs out, as in the two methods below, so callers must test the result.
    return new (std::nothrow) AsyncMessageResponse();
}

IMessageDispatcher::IExpectedResponses* DialogDispatcherBase::CreateExpectedResponses()
{
    return new (std::nothrow) DialogManager::ExpectedResponses();
}

IMessageDispatcher::IMessageParams* DialogDispatcherBase::CreateParams()
{
    return new (std::nothrow) DialogManager::DialogParams();
}

IMessageDispatcher* GetMessageDispatcher() { return g_dispatcher; }

void SetMessageDispatcher(IMessageDispatcher* dispatcher) { g_dispatcher = dispatcher; }
