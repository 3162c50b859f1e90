#include "game/careerpages/CareerShopRunReport.h"

#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerShopBuyController.h"
#include "game/flow/program/ProgramReportLines.h"
#include "game/menu/controllers/ControllerFrame.h"

void CareerShopRunReport::Print(std::FILE* out)
{
    const CareerShopBuyController* page = CareerShopBuyController::GetOpen();
    if (!page) return;
    const ICareerBuyableItemsModule* buyable = FrontEnd::GetModule<ICareerBuyableItemsModule>(*page);
    const ICareerUnlockableItemsModule* unlockable = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*page);
    const CareerShopItems::Goods goods = page->GetGoods();
    size_t owned = 0, locked = 0;
    for (const ZUN::CObjectId& item : page->GetItems()) {
        owned += buyable && buyable->IsBought(CareerShopItems::BuyableKind(goods), item) ? 1 : 0;
        locked += unlockable && !unlockable->IsItemUnlocked(CareerShopItems::UnlockableKind(goods), item) ? 1 : 0;
    }
    const char* name = goods == CareerShopItems::kCars ? "cars" : goods == CareerShopItems::kColors ? "colours" : "liveries";
    std::fprintf(out, "Qel2 career shop page: %s, items %zu (owned %zu, locked %zu), focus %d, bought %s\n", name,
                 page->GetItems().size(), owned, locked, int(page->GetFocus()), page->HasBought() ? "yes" : "no");
}

namespace {

const bool s_shopReportAdded = ProgramReportLines::Add(&CareerShopRunReport::Print);

} // namespace
