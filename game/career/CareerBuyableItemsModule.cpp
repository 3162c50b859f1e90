/*
 * Sells colours, liveries and cars by combining three sources: the item records give price and
 * index, the career's tables hold the bought flags, and the player state holds the money.
 * SetCareer must supply a career first; until then every request is refused. All four public
 * requests go through FindItem, which picks the table by kind and checks the index before a flag
 * is read or written.
 */
#include "game/career/CareerBuyableItemsModule.h"

#include "game/career/ICareerCars.h"
#include "game/flow/machine/MacroController.h"
#include "game/gamedata/containers/CareerConfig.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/career/CareerShopRecords.h"

using GameData::CareerIds::kBought;

void CareerBuyableItemsModule::SetCareer(GameData::CareerConfig* career)
{
    // The pointers lead into the career object and do not own it, so call this again, with null if
    // need be, before that object goes away.
    m_pColors = career ? &career->ColorsState : nullptr;
    m_pLiveries = career ? &career->LiveriesState : nullptr;
    m_pCars = career ? &career->VehiclesState : nullptr;
    m_pPlayerState = career ? &career->PlayerState : nullptr;
}

GameData::PropertyTableDBExtension* CareerBuyableItemsModule::TableOf(int32_t kind) const
{
    switch (kind) {
    case kColor: return m_pColors;
    case kLivery: return m_pLiveries;
    case kCar: return m_pCars;
    default: return nullptr;
    }
}

bool CareerBuyableItemsModule::FindItem(int32_t kind, const ZUN::CObjectId& item, int32_t& price, int32_t& index) const
{
    const GameData::PropertyTableDBExtension* table = TableOf(kind);
    if (!table) return false;
    switch (kind) {
    case kColor: {
        const DB::CareerColor* record = DB::FindCareerColor(item);
        if (!record) return false;
        price = record->m_iPrize;
        index = int32_t(DB::GetCareerColorIndex(item));
        break;
    }
    case kLivery: {
        const DB::CareerLivery* record = DB::FindCareerLivery(item);
        if (!record) return false;
        price = record->m_iPrize;
        index = int32_t(DB::GetCareerLiveryIndex(item));
        break;
    }
    default: {
        const DB::CareerVehicle* record = DB::FindCareerVehicle(item);
        if (!record) return false;
        price = record->m_iPrize;
        index = int32_t(DB::GetCareerVehicleIndex(item));
        break;
    }
    }
    // A record may exist without a slot in this career's table. Price and index are already
    // written by then, so callers use them only when the result is true.
    return index >= 0 && index < table->GetItemCount();
}

bool CareerBuyableItemsModule::Buy(int32_t kind, const ZUN::CObjectId& item)
{
    // IsBought is also false for an unknown item; the FindItem call below refuses that one.
    if (!m_pPlayerState || IsBought(kind, item)) return false;
    int32_t price = 0, index = 0;
    if (!FindItem(kind, item, price, index)) return false;
    // All refusals come before the first change: with a price of 500 and 400 in hand, neither flag
    // nor money is touched.
    if (price != 0 && uint32_t(m_pPlayerState->Money) < uint32_t(price)) return false;
    // TableOf cannot be null here, since FindItem has succeeded for the same kind.
    TableOf(kind)->Set(kBought, index, true);
    m_pPlayerState->SpendMoney(uint32_t(price));
    if (kind == kCar && GetHandler()) {
        if (ICareerCars* cars = GetHandler()->GetModule<ICareerCars>()) cars->AddOwnedCar(item);
    }
    return true;
}

bool CareerBuyableItemsModule::CanAfford(int32_t kind, const ZUN::CObjectId& item) const
{
    int32_t price = 0, index = 0;
    if (!FindItem(kind, item, price, index)) return false;
    // A free item counts as affordable even without a player state.
    if (price == 0) return true;
    return m_pPlayerState && uint32_t(m_pPlayerState->Money) >= uint32_t(price);
}

bool CareerBuyableItemsModule::IsBought(int32_t kind, const ZUN::CObjectId& item) const
{
    int32_t price = 0, index = 0;
    if (!FindItem(kind, item, price, index)) return false;
    return TableOf(kind)->Get(kBought, index);
}

bool CareerBuyableItemsModule::TakeIfFree(int32_t kind, const ZUN::CObjectId& item)
{
    if (!m_pPlayerState) return false;
    int32_t price = 0, index = 0;
    if (!FindItem(kind, item, price, index) || price != 0) return false;
    TableOf(kind)->Set(kBought, index, true);
    return true;
}
