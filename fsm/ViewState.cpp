#include "fsm/ViewState.h"

ViewState::ViewState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : SavedState(handler, name, owner)
{
    SetFlag(kViewState);
}
