// Random objects for the menus and loading pages: an item drawn at random from the group
// (random-object type) of the given id. The module that keeps the pickers per type comes
// with the menus that enumerate them; callers reach it through this interface.
#pragma once
#include "game/flow/machine/MacroController.h"
#include "libs/genericlib/ObjectId.h"

class IRandomObjectModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIRandomObjectModuleTypeDescriptor;
    // The next random item of the group; the empty id for a group that is not registered.
    virtual ZUN::CObjectId GetRandomItem(const ZUN::CObjectId& group) = 0;
};
