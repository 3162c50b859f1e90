// How a page controller class becomes creatable by its class id: the flow factory's one
// controller creator (CreateControllerObject), filed under the id of the class's
// descriptor.
//
//   FrontEnd::RegisterPageController<GameModeSelectionController>(*CFSMFactory::GetInstance());
#pragma once
#include "fsm/FSMCreators.h"
#include "fsm/FSMFactory.h"

namespace FrontEnd {

// Registering again replaces the creator.
template <typename T>
void RegisterPageController(CFSMFactory& factory)
{
    factory.RegisterControllerCreator(&CreateControllerObject<T>, T::kType.GetId());
}

} // namespace FrontEnd
