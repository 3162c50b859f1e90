/*
 * Turns the database's categories into cards and the cards into menu-bar buttons. Build asks for
 * the category ids of one game-mode group, drops career categories without a free car, and fills a
 * card for each remaining id through FillCategoryById and FillCategory. FillSelectionModel works
 * from a finished list, so it has to run after Build. The class keeps no state: the ownership and
 * novelty modules come in as arguments and may be null.
 */
#include "game/menu/controllers/CategoryList.h"

#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"

namespace {

// The maker of the car, once per list.
void AddBrandOf(DataView::Category& card, const DB::Vehicle* vehicle)
{
    // A null vehicle is accepted, so callers pass the result of FindVehicle straight in.
    const DB::Manufacturer* maker = vehicle ? DB::FindManufacturer(vehicle->m_oManufacturer) : nullptr;
    if (!maker) return;
    // Brands keep the order of their first car: cars by makers A, B, A give the list A, B.
    for (const DataView::Manufacturer& brand : card.EligibleCarBrandList)
        if (brand.Key.IsEqual(maker->GetId())) return;
    DataView::Manufacturer* brand = card.EligibleCarBrandList.EmplaceBack();
    // When no row can be added the brand is left out and the card keeps those it has.
    if (!brand) return;
    brand->Key = maker->GetId();
    brand->Logo = maker->m_szBrandTextureName.c_str();
    brand->LogoBig = maker->m_szBrandTextureNameBig.c_str();
    brand->LogoPic = maker->m_szBrandTextureNamePic.c_str();
    brand->SelectionIcon = maker->m_szCategorySelectionIcon.c_str();
}

// A career car that counts for the player: with `checkOwned`, one he owns.
bool IsCareerCarHeld(const DB::CareerVehicle& car, bool checkOwned, const ICareerBuyableItemsModule* buyables)
{
    // Asking for owned cars without the buyables module counts no car as held, so the result is an
    // empty selection and not the full one.
    return !checkOwned || (buyables && buyables->IsBought(ICareerBuyableItemsModule::kCar, car.GetId()));
}

// Whether the category has a career car no team drives (held, with `checkOwned`).
bool HasFreeCareerCar(const ZUN::CObjectId& category, bool checkOwned, const ICareerBuyableItemsModule* buyables)
{
    for (size_t i = 0; i < DB::GetCareerVehicleCount(); ++i) {
        const DB::CareerVehicle* car = DB::GetCareerVehicle(i);
        if (car && car->m_oCategory.IsEqual(category) && !DB::FindTeamByRecordId(car->m_oVehicleKey) &&
            IsCareerCarHeld(*car, checkOwned, buyables))
            return true;
    }
    return false;
}

} // namespace

void CategoryList::FillCategory(DataView::Category& card, const DB::Category* category, const char* group,
                                bool checkOwned, const ICareerBuyableItemsModule* buyables)
{
    // The card may have been used before, so the state, the "new" mark and the brands are reset
    // below along with the copied fields.
    if (!category) return;
    card.Key = category->GetId();
    card.Name = category->m_Name;
    card.Description = category->m_Description;
    card.Logo = category->m_szMainLogo.c_str();
    card.MiniLogo = category->m_szTextureMiniLogo.c_str();
    card.LogoLeft = category->m_szTextureLogoLeft.c_str();
    card.LogoRight = category->m_szTextureLogoRight.c_str();
    card.IsDerived = category->m_bIsDerived;
    card.ParentKey = category->m_oDerivedFrom;
    // The lock is looked up under the category's own id, even for a derived one. It goes into
    // Enabled alone; State stays DEFAULT for a locked category.
    card.Enabled = !DB::IsContentLocked(ZUN::CObjectId(kCategoryContent), category->GetId());
    card.State = DataView::DEFAULT;
    card.New = false;
    card.EligibleCarBrandList.Clear();
    // A derived category D with parent P takes its brands from P's roster. This id serves the
    // single-player branch only.
    const ZUN::CObjectId& cars = category->m_bIsDerived ? category->m_oDerivedFrom : category->GetId();
    // A null group counts as single player.
    if (ZUN::CObjectId(group ? group : kSinglePlayerGroup).IsEqual(ZUN::CObjectId(kSinglePlayerGroup))) {
        const DB::Roster* roster = DB::GetOfficialRoster(cars);
        // Without a roster the card stays valid, with no brands.
        if (!roster) return;
        for (size_t i = 0; i < roster->GetCount(false); ++i) AddBrandOf(card, DB::FindVehicle(roster->GetAt(i).m_oVehicle));
        return;
    }
    for (size_t i = 0; i < DB::GetCareerVehicleCount(); ++i) {
        const DB::CareerVehicle* car = DB::GetCareerVehicle(i);
        // Career cars are matched against the category's own id, so a derived category does not
        // take over its parent's cars here.
        if (car && car->m_oCategory.IsEqual(category->GetId()) && IsCareerCarHeld(*car, checkOwned, buyables))
            AddBrandOf(card, DB::FindVehicle(car->m_oVehicleKey));
    }
}

void CategoryList::FillCategoryById(DataView::Category& card, const ZUN::CObjectId& id, const char* group,
                                    bool checkOwned, const ICareerBuyableItemsModule* buyables)
{
    // An unknown id leaves the card as it was.
    if (const DB::Category* category = DB::FindCategory(id)) FillCategory(card, category, group, checkOwned, buyables);
}

bool CategoryList::FillAllCategories(DataView::CategoryList& list)
{
    // Both flags are off, so neither module is consulted and null will do.
    return Build(list, false, false, nullptr, nullptr);
}

bool CategoryList::Build(DataView::CategoryList& list, bool useCareerGroup, bool checkOwned,
                         const ICareerUnlockableItemsModule* /*unlockables*/, const ICareerBuyableItemsModule* buyables)
{
    list.Category.Clear();
    const char* group = useCareerGroup ? kCareerGroup : kSinglePlayerGroup;
    ZUN::CGrowableArray<ZUN::CObjectId> ids;
    DB::GetCategoriesForGameMode(ZUN::CObjectId(group), ids);
    for (const ZUN::CObjectId& id : ids) {
        // Filtered before a card is added, so a rejected category leaves no blank card behind.
        if (useCareerGroup && !HasFreeCareerCar(id, checkOwned, buyables)) continue;
        DataView::Category* card = list.Category.EmplaceBack();
        if (!card) {
            // The cards made so far are dropped, so a failed build never passes for a shorter
            // list.
            list.Category.Clear();
            return false;
        }
        FillCategoryById(*card, id, group, checkOwned, buyables);
    }
    return true;
}

void CategoryList::FillSelectionModel(Widgets::DataView::DynamicMenuBarNewDataView* bar,
                                      const DataView::CategoryList& list, bool checkForNew,
                                      const ICareerUnlockableItemsModule* unlockables)
{
    if (!bar) return;
    // Emptied before the resize so that no button keeps values from an earlier list. Row i then
    // belongs to card i, which lets the menu's index serve as an index into the list.
    bar->Buttons.Clear();
    bar->Buttons.SetChanged(true);
    const size_t count = list.Category.Count();
    bar->Buttons.Resize(count);
    for (size_t i = 0; i < count; ++i) {
        const DataView::Category& card = list.Category[i];
        Widgets::DataView::ButtonNewObject& button = bar->Buttons.Row(i);
        button.Image.Set(card.MiniLogo);
        button.Text.Set(card.Name);
        // Worked out from the career cars, not from card.New, which FillCategory sets to false.
        // The search stops at the first new car, and without the module no button is marked.
        bool isNew = false;
        if (checkForNew && unlockables) {
            for (size_t c = 0; c < DB::GetCareerVehicleCount() && !isNew; ++c) {
                const DB::CareerVehicle* car = DB::GetCareerVehicle(c);
                isNew = car && car->m_oCategory.IsEqual(card.Key) &&
                        unlockables->IsNew(ICareerUnlockableItemsModule::kCar, car->GetId());
            }
        }
        button.NewObjectVisible.Set(isNew);
    }
}
