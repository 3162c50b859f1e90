/*
 * Fills the prizes page's data view for prizes that have no item of their own. The staff,
 * mechanic, slot and money notices are rows of constants passed to one shared writer, so they
 * differ only in text keys and visible parts. The team contract has its own path, because its
 * name, brand and logo come from a chain of database records. Nothing here commits the view.
 */
#include "game/careerpages/CareerPrizeNotices.h"

#include "game/dataviews/CareerPrizesDataView.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/Queries.h"
#include "libs/db/Team.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerShopRecords.h"

namespace {

// One staff panel: which of its parts show and its texts; "unchanged" parts are left.
struct StaffPanel {
    // The order of the fields matters: the notices below fill this struct by position, so a new
    // field in the middle would shift their values.
    const char* subTitle;
    bool dollar, employ, mech;
    // -1 leaves the long and short description parts and the number as they are.
    int32_t description;
    // When true, the number is written as 0; the panel carries no other value for it.
    bool number;
    const char* text;
};

// The dollar, employ and mechanic flags are written on each call, true or false, so a part shown
// by an earlier notice is hidden again.
void ShowPrizeNotice(DataView::CareerPrizesDataView* data, const StaffPanel& panel)
{
    if (!data) return;
    data->StaffVisible.Set(true);
    data->SubTitle.Set(TextLib::TextEntry(panel.subTitle, 0));
    data->StaffDollarVisible.Set(panel.dollar);
    data->StaffEmployVisible.Set(panel.employ);
    data->StaffMechVisible.Set(panel.mech);
    // 1 shows the long description and hides the short one, 0 does the opposite, and -1 skips both
    // writes.
    if (panel.description >= 0) {
        data->StaffLongDescriptionVisible.Set(panel.description == 1);
        data->StaffShortDescriptionVisible.Set(panel.description == 0);
    }
    if (panel.number) {
        TextLib::TextEntry zero;
        zero.SetNumber(0);
        data->StaffNum.Set(zero);
    }
    data->StaffDescription.Set(TextLib::TextEntry(panel.text, 0));
    data->TypeOfAnim.Set(2);
}

} // namespace

void CareerPrizeNotices::ShowNewStaff(DataView::CareerPrizesDataView* data)
{
    ShowPrizeNotice(data, {"CAREER_NEW_UNLOCKED_STAFF", false, true, false, -1, false, "CAREER_NEW_UNLOCKED_STAFF_DESC"});
}

void CareerPrizeNotices::ShowStaffSlot(DataView::CareerPrizesDataView* data)
{
    ShowPrizeNotice(data, {"CAREER_TITLE_UNLOCK_MEMBER_SLOT", false, true, false, -1, false, "CAREER_UNLOCK_MEMBER_STAFF_SLOT"});
}

void CareerPrizeNotices::ShowNewMechanic(DataView::CareerPrizesDataView* data)
{
    ShowPrizeNotice(data, {"CAREER_NEW_UNLOCKED_MECHANIC", false, false, true, -1, true, "CAREER_NEW_UNLOCKED_MECHANIC_DESC"});
}

void CareerPrizeNotices::ShowMechanicSlot(DataView::CareerPrizesDataView* data)
{
    ShowPrizeNotice(data, {"CAREER_TITLE_UNLOCK_MEMBER_SLOT", false, false, true, -1, false, "CAREER_UNLOCK_MEMBER_MECH_SLOT"});
}

void CareerPrizeNotices::ShowMoney(DataView::CareerPrizesDataView* data)
{
    // The one notice that sets the description parts: its 1 selects the long one.
    ShowPrizeNotice(data, {"CAREER_TITLE_PRIZE_MONEY", true, false, false, 1, true, "CAREER_PRIZE_MONEY"});
}

bool CareerPrizeNotices::ShowTeamContract(DataView::CareerPrizesDataView* data, const ZUN::CObjectId& team)
{
    if (!data) return false;
    data->ContractVisible.Set(true);
    data->TypeOfAnim.Set(3);
    // Its own title line: the prize shown before it wrote its own.
    data->SubTitle.Set(TextLib::TextEntry(kContractSubTitle, 0));
    // Written before the lookups, so the name from an earlier contract can't remain when a record
    // is missing.
    data->ContractName.Set(TextLib::TextEntry("OL_MATCH_LINES", 0));
    const DB::CareerQELTeamInfo* info = DB::FindCareerTeamInfo(team);
    const DB::CareerVehicle* car = info ? DB::FindCareerVehicle(info->m_oVehicle) : nullptr;
    const DB::Vehicle* vehicle = car ? DB::FindVehicle(car->m_oVehicleKey) : nullptr;
    // A break anywhere in the chain from team to career car to vehicle ends up as a null vehicle.
    // Past this line info and car are therefore non-null too, and are used unchecked below.
    if (!vehicle) return false;
    // The racing team is the database team driving the car's vehicle.
    if (const DB::ITeam* database = DB::FindTeamByRecordId(car->m_oVehicleKey)) data->ContractName.Set(database->GetText());
    if (const DB::Manufacturer* brand = DB::FindManufacturer(vehicle->m_oManufacturer))
        data->ContractBrand.Set(brand->m_szBrandTextureNameBig.c_str());
    data->ContractIcon.Set(info->m_szLogo.c_str());
    return true;
}
