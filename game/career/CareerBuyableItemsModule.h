// Purchases over the career record's "Bought" flags and the player's money. A bought car
// joins the cars module's owned cars at once.
#pragma once
#include "game/career/ICareerBuyableItemsModule.h"

namespace GameData {
class CareerConfig;
class CareerPlayerState;
class PropertyTableDBExtension;
} // namespace GameData

class CareerBuyableItemsModule : public ICareerBuyableItemsModule {
public:
    static constexpr const ZUN::TypeDescriptor& kClassType = CareerTypes::kCareerBuyableItemsModule;

    void SetCareer(GameData::CareerConfig* career);

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kClassType; }
    bool Buy(int32_t kind, const ZUN::CObjectId& item) override;
    bool CanAfford(int32_t kind, const ZUN::CObjectId& item) const override;
    bool IsBought(int32_t kind, const ZUN::CObjectId& item) const override;
    bool TakeIfFree(int32_t kind, const ZUN::CObjectId& item) override;

private:
    // The item's price and its index in its list; false for an unknown kind or item, or an
    // index past the career's table (a record the loaded career does not know).
    bool FindItem(int32_t kind, const ZUN::CObjectId& item, int32_t& price, int32_t& index) const;
    GameData::PropertyTableDBExtension* TableOf(int32_t kind) const;

    GameData::PropertyTableDBExtension* m_pColors = nullptr;
    GameData::PropertyTableDBExtension* m_pLiveries = nullptr;
    GameData::PropertyTableDBExtension* m_pCars = nullptr;
    GameData::CareerPlayerState* m_pPlayerState = nullptr;
};
