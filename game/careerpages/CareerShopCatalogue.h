// The catalogue beside a career shop's buy page: the item on view and the one a page turn
// leads to, as two pages of "CareerShopCarDataView" (cars) or "CareerShopColorDataView"
// (colours and liveries). Moving the focus turns a page towards the neighbour (forward or
// backward; the colour and livery catalogues wrap at both ends, the cars' does not); at the
// end of the turn ("FRM_switch_ffw", "FRM_switch_rew") the two pages swap.
#pragma once
#include <cstdint>
#include <vector>

#include "game/careerpages/CareerShopItems.h"

class CareerShopCatalogue {
public:
    explicit CareerShopCatalogue(CareerShopItems::Goods goods) : m_eGoods(goods) {}

    // The page an item's neighbour is on: forward the next (past the end: 0), backward the
    // previous (before the first: the last for colours and liveries, 0 for cars); 0 for an
    // empty list or an index outside it.
    static uint32_t Neighbour(CareerShopItems::Goods goods, bool forward, uint32_t index, size_t count);

    // Item `index` on view, the next beside it (an index outside the list: item 0).
    void Init(int32_t index, size_t count);
    // A turn from item `index` towards its neighbour: the second page shows.
    void Scroll(bool forward, int32_t index, size_t count);
    // The turn is over: the page turned to is on view, the second page hides.
    void Swap();

    uint32_t GetCurrentIndex() const { return m_uCurrent; }
    uint32_t GetIncomingIndex() const { return m_uIncoming; }
    bool IsSecondPageShown() const { return m_bSecondShown; }

    // Both pages from the list, when the catalogue's data view is kept and both providers
    // are given: the item, its price or why it cannot be bought, its page number of the
    // list's length, a locked one's unlock text in the player's units.
    void Fill(const std::vector<ZUN::CObjectId>& items, const ICareerBuyableItemsModule* buyable,
              const ICareerUnlockableItemsModule* unlockable, bool imperial) const;

private:
    CareerShopItems::Goods m_eGoods;
    uint32_t m_uCurrent = 0;
    uint32_t m_uIncoming = 0;
    bool m_bSecondShown = false;
};
