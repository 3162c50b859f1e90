// The creators the flow factory's tables hold: one instance a registered class, making a
// new object of it from the engine allocator with the table's arguments; null when the
// allocator refuses, and null when the constructor fails (its block is given back, and the
// flow goes on without the object). The caller owns the result (MemDeleteObject).
#pragma once
#include "fsm/FSMFactory.h"
#include "fsm/MenuFSM.h"
#include "libs/genericlib/Memory.h"

template <typename T>
MenuFSM* CreateFSMObject(const char* name, CMacroController* owner, void* /*context: the machine's own*/)
{
    return MemNew<T>(name, owner);
}

template <typename T>
State* CreateStateObject(MenuFSM* machine, const char* name, CMacroController* owner)
{
    return MemNew<T>(machine, name, owner);
}

template <typename T>
ViewController* CreateControllerObject(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                       IFSMTransitionHandler* labelTarget, CMacroController* owner) noexcept
{
    try {
        return MemNew<T>(page, registry, labelTarget, owner);
    } catch (...) {
        return nullptr;
    }
}
