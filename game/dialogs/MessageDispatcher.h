// The dialogs' side of the program's dispatcher: the interface (below the toolkit, so that
// the save flows can ask too), the response, parameter and expected-answer objects every
// dispatcher of the game hands out, and the program's installed dispatcher.
#pragma once
#include "libs/genericlib/IMessageDispatcher.h"
#include "libs/widget/DialogViewBase.h"

// The base of the game's dispatchers: it hands out the dialog manager's objects.
class DialogDispatcherBase : public IMessageDispatcher {
public:
    IMessageResponse* CreateAsyncResponse() override;
    IExpectedResponses* CreateExpectedResponses() override;
    IMessageParams* CreateParams() override;
};

// The program's dispatcher (the dialog manager once the UI stands); null before one is
// installed.
IMessageDispatcher* GetMessageDispatcher();
void SetMessageDispatcher(IMessageDispatcher* dispatcher);
