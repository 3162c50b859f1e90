/*
 * Prints what the open shop page and its catalogue currently hold, without changing either. Print
 * is registered with the program's report during static initialisation and starts from the open
 * page; with none open it writes nothing. The counts come from asking the two career modules about
 * the page's items, while the page numbers and the swatch are read back from the data views, so
 * the report shows what reached the display side as well as what the controllers hold.
 */
#include "game/careerpages/CareerShopRunReport.h"

#include <string>

#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerColourSwatch.h"
#include "game/careerpages/CareerShopBuyController.h"
#include "game/careerpages/CareerShopCatalogueController.h"
#include "game/dataviews/CareerShopCarDataView.h"
#include "game/dataviews/CareerShopColorDataView.h"
#include "game/flow/program/ProgramReportLines.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/widget/DynamicMenuBarImages.h"
#include "libs/widget/DynamicMenuBarPlayerImageDataView.h"

namespace {

// The page number a catalogue page shows ("?" before it was filled).
std::string PageNumber(const TextLib::TextEntry& text)
{
    // The number is held as a text parameter of the entry. Its characters are copied one by one
    // with no encoding step, which is enough for digits.
    const TextLib::TextEntryParam* number = text.FindParam(u"num");
    return number ? std::string(number->text.begin(), number->text.end()) : std::string("?");
}

// The catalogue beside the page: its pages as the data view holds them.
void PrintCatalogue(std::FILE* out, const CareerShopBuyController& page)
{
    const CareerShopItems::Goods goods = page.GetGoods();
    // The catalogue is looked up by the provider name for these goods. A failed lookup or a
    // controller of another type both end as null, and the catalogue lines are then left out.
    const auto* catalogue = dynamic_cast<const CareerShopCatalogueController*>(
        page.FindController(ZUN::CObjectId(CareerShopCatalogueController::GetProviderName(goods))));
    if (!catalogue) return;
    std::string shown = "none", incoming = "none";
    bool turning = false;
    // Cars have a data view of their own; colours and liveries share the other one, where the flag
    // for the second page has a different name. If the view does not exist, both pages print as
    // "none" and the second as "behind".
    if (goods == CareerShopItems::kCars) {
        if (const auto* view = FrontEnd::ExistingDataView<DataView::CareerShopCarDataView>()) {
            shown = PageNumber(view->MovInfo1.GetRecord().NumOfPage.Get());
            incoming = PageNumber(view->MovInfo2.GetRecord().NumOfPage.Get());
            turning = view->MovInfo2.GetRecord().Visible.Get();
        }
    } else if (const auto* view = FrontEnd::ExistingDataView<DataView::CareerShopColorDataView>()) {
        shown = PageNumber(view->MovInfo1.GetRecord().NumOfPage.Get());
        incoming = PageNumber(view->MovInfo2.GetRecord().NumOfPage.Get());
        turning = view->MovInfo2.GetRecord().MovVisibility.Get();
    }
    std::fprintf(out, "Qel2 career shop catalogue: items %zu, page %s on view, page %s %s, turns %u\n",
                 catalogue->GetItems().size(), shown.c_str(), incoming.c_str(), turning ? "turning in" : "behind",
                 unsigned(catalogue->GetTurnsStarted()));
    // The catalogue's own list against the page's: an index means the same item on both.
    std::fprintf(out, "Qel2 career shop catalogue list: built %u, %s the page's\n", unsigned(catalogue->GetBuilds()),
                 catalogue->GetItems() == page.GetItems() ? "the same as" : "out of step with");
}

} // namespace

void CareerShopRunReport::Print(std::FILE* out)
{
    const CareerShopBuyController* page = CareerShopBuyController::GetOpen();
    if (!page) return;
    const ICareerBuyableItemsModule* buyable = FrontEnd::GetModule<ICareerBuyableItemsModule>(*page);
    const ICareerUnlockableItemsModule* unlockable = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*page);
    const CareerShopItems::Goods goods = page->GetGoods();
    size_t owned = 0, locked = 0;
    for (const ZUN::CObjectId& item : page->GetItems()) {
        // A missing module adds nothing, so a zero can also mean that the module was not there to
        // ask. The two counts are independent of each other and need not add up to the number of
        // items.
        owned += buyable && buyable->IsBought(CareerShopItems::BuyableKind(goods), item) ? 1 : 0;
        locked += unlockable && !unlockable->IsItemUnlocked(CareerShopItems::UnlockableKind(goods), item) ? 1 : 0;
    }
    const char* name = goods == CareerShopItems::kCars ? "cars" : goods == CareerShopItems::kColors ? "colours" : "liveries";
    std::fprintf(out, "Qel2 career shop page: %s, items %zu (owned %zu, locked %zu), focus %d, bought %s\n", name,
                 page->GetItems().size(), owned, locked, int(page->GetFocus()), page->HasBought() ? "yes" : "no");
    PrintCatalogue(out, *page);
    // The colours' page: the swatch its bar shows for the focused colour, read back from the
    // bar, and the focus moves the other pages were told of.
    if (goods != CareerShopItems::kColors) return;
    const auto* bar = CareerShopBuyController::GetMenuBar(goods);
    // A negative focus turns into a very large value in this cast and so fails the range test
    // below, instead of indexing the images.
    const size_t focus = size_t(page->GetFocus());
    const char* swatch = bar && focus < bar->Images.GetCount() ? CareerColourSwatch::Of(bar->Images[focus].GetRecord()) : nullptr;
    // The swatch prints as "none" when there is no bar, when the focus lies outside its images, or
    // when the record yields no colour.
    std::fprintf(out, "Qel2 career shop swatches: %zu, focused %s, focus changes told %u\n",
                 bar ? bar->Images.GetCount() : size_t(0), swatch ? swatch : "none", unsigned(page->GetFocusNotices()));
}

namespace {

// The constant exists for its initialiser, which adds Print to the report before the program asks
// for it; nothing else in this file calls Print.
const bool s_shopReportAdded =
    ProgramReportLines::Add(&CareerShopRunReport::Print, ProgramReportLines::Place::kModes);

} // namespace
