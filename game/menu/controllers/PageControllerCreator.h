// How a page controller class becomes creatable by its class id: one creator for every
// class, registered with the menu-flow factory under the id of the class's descriptor.
//
//   FrontEnd::RegisterPageController<GameModeSelectionController>(*CFSMFactory::GetInstance());
#pragma once
#include "fsm/FSMFactory.h"
#include "fsm/ViewController.h"
#include "libs/genericlib/Memory.h"

namespace FrontEnd {

// The controller made from the engine allocator with the page's view, registry context,
// label target and owner. Null when the allocator refuses the block; a constructor that
// fails gives its block back and the page opens without a controller.
template <typename T>
ViewController* CreatePageController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                     IFSMTransitionHandler* labelTarget, CMacroController* owner) noexcept
{
    try {
        return MemNew<T>(page, registry, labelTarget, owner);
    } catch (...) {
        return nullptr;
    }
}

// Files the creator of T under T's descriptor id (registering again replaces it).
template <typename T>
void RegisterPageController(CFSMFactory& factory)
{
    factory.RegisterControllerCreator(&CreatePageController<T>, T::kType.GetId());
}

} // namespace FrontEnd
