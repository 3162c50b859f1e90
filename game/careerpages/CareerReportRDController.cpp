/*
 * Fills the report from the completed work of the "GARAGE" department when the page is activated.
 * Each line joins three sources: the list entry, the upgrade's database record for name and icon,
 * and the career's cars for the level reached. Entry n of the list goes to line n, lines from the
 * count on are cleared, and one commit closes the pass.
 */
#include "game/careerpages/CareerReportRDController.h"

#include "game/career/ICareerCars.h"
#include "game/career/ICareerOffice.h"
#include "game/dataviews/CareerReportDataView.h"
#include "game/flow/machine/MacroController.h"
#include "game/gamedata/career/CareerResearchContainer.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerOfficeRecords.h"
#include "libs/db/career/CareerShopRecords.h"

void CareerReportRDController::OnActivate()
{
    LoadNavigationIcons();
    DataView::CareerReportDataView* view = FindDataView();
    if (view) view->ShowMech.Set(true);
    const ICareerOffice* office = FindOffice();
    if (!office) return;
    static const ZUN::CObjectId kGarage("GARAGE");
    int32_t count = 0;
    const ZUN::CGrowableArray<GameData::CareerResearchInfo>* list = ReportList(office, kGarage, count);
    if (count != 0) Report("CAREER_GARAGE_RESEARCH_COMPLETED");
    // This test comes after the completion event, which therefore goes out even without a view.
    if (!view) return;
    static const ZUN::CObjectId kUpgrade("Upgrade");
    const ICareerCars* cars = GetOwner() ? GetOwner()->GetModule<ICareerCars>() : nullptr;
    for (size_t line = 0; line < DataView::CareerReportDataView::kLines; ++line) {
        if (!list || line >= size_t(count)) {
            ClearLine(*view, line);
            continue;
        }
        const GameData::CareerResearchInfo& done = (*list)[line];
        const DB::CareerUpgrade* upgrade =
            done.ResearchedItemType.IsEqual(kUpgrade) ? DB::FindCareerUpgrade(done.ResearchedItemId) : nullptr;
        // Another kind of work, or an upgrade the database no longer has, keeps the line.
        if (!upgrade) continue;
        // The garage researches for a car of the career (its shop record), whose vehicle
        // gives the name; an entry may also name the vehicle itself.
        const DB::Vehicle* car = DB::FindVehicle(done.ExtraParam);
        // The key is first tried as a vehicle's own; only when that finds nothing is it read as a
        // shop record, whose m_oVehicleKey leads to the vehicle.
        if (!car)
            if (const DB::CareerVehicle* careerCar = DB::FindCareerVehicle(done.ExtraParam))
                car = DB::FindVehicle(careerCar->m_oVehicleKey);
        int32_t level = 0;
        if (car) {
            view->NewItemsT[line].Set(car->m_Texts);
            // The level is asked for with the entry's own key, not with the key of the vehicle
            // found above. Without the cars module it is 0.
            level = cars ? cars->GetUpgradeLevel(done.ExtraParam, done.ResearchedItemId) : 0;
        }
        TextLib::TextEntry text("CAREER_MECHANIC_PART", 0);
        text.SetParamEntry(u"TYPE", upgrade->m_Name);
        text.SetParamUInt(u"LEVEL", uint32_t(level));
        view->NewItems[line].Set(text);
        view->NewItemsIcons[line].Set(upgrade->m_szIcon.c_str());
        view->ShowItems[line].Set(true);
    }
    view->CommitChanges();
}
