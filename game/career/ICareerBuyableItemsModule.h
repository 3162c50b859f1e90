// Buying colours, liveries and cars with the player's money.
#pragma once
#include "game/career/CareerModuleTypes.h"
#include "game/flow/machine/Module.h"

class ICareerBuyableItemsModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = CareerTypes::kICareerBuyableItemsModule;
    // The kinds of item on sale.
    enum Kind : int32_t { kColor = 0, kLivery = 1, kCar = 2 };

    // False, changing nothing, for an unknown item, one bought already or one the money
    // does not cover.
    virtual bool Buy(int32_t kind, const ZUN::CObjectId& item) = 0;
    virtual bool CanAfford(int32_t kind, const ZUN::CObjectId& item) const = 0;
    virtual bool IsBought(int32_t kind, const ZUN::CObjectId& item) const = 0;
    // A free item becomes the player's; false for one with a price.
    virtual bool TakeIfFree(int32_t kind, const ZUN::CObjectId& item) = 0;
};
