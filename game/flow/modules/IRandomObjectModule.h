// Random objects for the menus and loading pages: an item drawn at random from the group
// (random-object type) of the given id, and the group's items in order for the menus that
// enumerate them. The main menu keeps the pickers per type; callers reach them through this
// interface.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/flow/machine/MacroController.h"
#include "libs/genericlib/ObjectId.h"

class IRandomObjectModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIRandomObjectModuleTypeDescriptor;
    // The next random item of the group; the empty id for a group that is not registered.
    virtual ZUN::CObjectId GetRandomItem(const ZUN::CObjectId& group) = 0;
    // The group's items; 0 and the empty id for a group that is not registered.
    virtual size_t GetItemCount(const ZUN::CObjectId& /*group*/) const { return 0; }
    virtual ZUN::CObjectId GetItem(const ZUN::CObjectId& /*group*/, size_t /*index*/) const
    {
        return ZUN::CObjectId();
    }
    // Registers the group with a picker of that mode (non-zero: the group's default item
    // comes first after each reset) and history (no item again before every item that can
    // come came); draws are weighed by the items' probabilities. A group registered
    // already keeps its picker.
    virtual void CreateRandomObject(const ZUN::CObjectId& /*group*/, int32_t /*mode*/, bool /*keepHistory*/) {}
    virtual void DestroyRandomObject(const ZUN::CObjectId& /*group*/) {}
    // The group's picker forgets what it drew.
    virtual void ResetRandomObject(const ZUN::CObjectId& /*group*/) {}
};
