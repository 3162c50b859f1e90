/*
 * Makes the four dialog state classes known to the flow factory, first a creator for each under
 * its type id, then their descriptor properties. The property calls run from base to derived, and
 * a key belongs to the class of the setter it is registered with.
 */
#include "game/flow/states/DialogStateRows.h"

#include "fsm/FSMCreators.h"
#include "fsm/FSMFactory.h"
#include "game/flow/states/DialogState.h"
#include "game/flow/states/InternalDialogState.h"
#include "game/flow/states/InternalPlayerInfoDialogState.h"
#include "game/flow/states/InternalVirtualKeyboardDialogState.h"
#include "libs/genericlib/PropertiesRegister.h"

namespace GameFlow {

void RegisterDialogStateCreators(CFSMFactory& factory)
{
    factory.RegisterStateCreator(&CreateStateObject<DialogState>, DialogState::kType.GetId());
    factory.RegisterStateCreator(&CreateStateObject<InternalDialogState>, InternalDialogState::kType.GetId());
    factory.RegisterStateCreator(&CreateStateObject<InternalVirtualKeyboardDialogState>,
                                 InternalVirtualKeyboardDialogState::kType.GetId());
    factory.RegisterStateCreator(&CreateStateObject<InternalPlayerInfoDialogState>,
                                 InternalPlayerInfoDialogState::kType.GetId());

    CPropertiesRegister& properties = factory.GetPropertiesRegister();
    properties.InheritProperties<SavedState, DialogState>();
    // The default is the name the constructor also sets.
    properties.RegisterProperty("Dialog", &DialogState::SetDialog, DialogState::kUnsetDialog);
    // This setter and the one for "Param" add to a list, so they are given kNullValue where the
    // others have a default text.
    properties.RegisterProperty("ResponseBinding", &DialogState::AddResponseBinding, CPropertiesRegister::kNullValue);
    properties.RegisterProperty("Controller", &DialogState::SetController, "");
    properties.RegisterProperty("Param", &DialogState::AddParam, CPropertiesRegister::kNullValue);
    properties.InheritProperties<DialogState, InternalDialogState>();
    properties.InheritProperties<InternalDialogState, InternalVirtualKeyboardDialogState>();
    properties.RegisterProperty("Title", &InternalVirtualKeyboardDialogState::SetTitle, "");
    properties.RegisterProperty("Text", &InternalVirtualKeyboardDialogState::SetText, "");
    // The text "8" repeats kDefaultMaxTextLength, so the two must change together.
    properties.RegisterProperty("MaxTextLength", &InternalVirtualKeyboardDialogState::SetMaxTextLength, "8");
    // Inherits from InternalDialogState, so the keyboard's three keys do not come along.
    properties.InheritProperties<InternalDialogState, InternalPlayerInfoDialogState>();
}

} // namespace GameFlow
