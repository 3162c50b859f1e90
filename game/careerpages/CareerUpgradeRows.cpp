/*
 * Compute gathers the state of one upgrade on one car from the cars module, the database and the
 * office; Fill writes that state into three rows. Done, running and waiting exclude each other, so
 * exactly one row is visible. Fill asks the office again for durations and progress, so it needs
 * the same car and upgrade the state was computed for.
 */
#include "game/careerpages/CareerUpgradeRows.h"

#include "game/career/ICareerCars.h"
#include "game/career/ICareerOffice.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/career/CareerOfficeRecords.h"
#include "libs/db/career/CareerShopRecords.h"

namespace {

using DataView::CareerEditCarDataView;

TextLib::TextEntry ReadyInWeeksText(int32_t weeks)
{
    // Negative weeks become 0 before the cast, which would otherwise turn -1 into 4294967295.
    TextLib::TextEntry text("CAREER_READY_IN_WEEKS", 0);
    text.SetParamUInt(u"NUMBER_OF_WEEKS", uint32_t(weeks < 0 ? 0 : weeks));
    return text;
}

void FillCommon(CareerEditCarDataView::MovDevelopRow& row, const TextLib::TextEntry& name,
                const CareerUpgradeRows::State& state)
{
    row.Component.Set(name);
    row.DevelopProgress.Set(uint32_t(state.level < 0 ? 0 : state.level));
    // The flags go by the number of levels, not the level reached: level 1 of 2 sets progress 1
    // and ShowDevelop2. With 0 or more than 3 levels none is set.
    row.ShowDevelop1.Set(state.levels == 1);
    row.ShowDevelop2.Set(state.levels == 2);
    row.ShowDevelop3.Set(state.levels == 3);
}

} // namespace

CareerUpgradeRows::State CareerUpgradeRows::Compute(const DB::CareerVehicle& car, const DB::CareerUpgrade& upgrade,
                                                    const ICareerCars& cars, const ICareerOffice& office)
{
    const ZUN::CObjectId& kind = GameData::CareerIds::kUpgrade;
    State state;
    state.level = cars.GetUpgradeLevel(car.GetId(), upgrade.GetId());
    state.levels = DB::GetCareerUpgradeMaxLevel(car.m_oCategory, upgrade.GetId());
    state.done = office.IsItemObtained(kind, upgrade.GetId(), car.GetId());
    // Done takes precedence, so an upgrade is never both done and running.
    state.running = !state.done && office.IsInResearch(kind, upgrade.GetId(), car.GetId());
    state.startable = office.CanStartResearch(kind, upgrade.GetId(), car.GetId());
    return state;
}

void CareerUpgradeRows::Fill(CareerEditCarDataView::MovDevelopFully& fully, CareerEditCarDataView::MovDevelopReq& request,
                             CareerEditCarDataView::MovDevelop& develop, const DB::CareerVehicle& car,
                             const DB::CareerUpgrade& upgrade, const State& state, const ICareerOffice& office,
                             ReadyText ready)
{
    fully.Visible.Set(state.done);
    fully.Fully.Set(TextLib::TextEntry("CAREER_EDIT_CARS_UPGRADE_FULL", 0));
    FillCommon(fully, upgrade.m_Name, state);

    const bool waiting = !state.done && !state.running;
    request.Visible.Set(waiting);
    if (waiting) {
        // The entry of the level to be reached: at level 1, that of level 2. It can be null, and
        // the texts below then show 0.
        const DB::CareerUpgradeLevel* next =
            DB::FindCareerUpgradeLevelEntry(car.m_oCategory, upgrade.GetId(), state.level + 1);
        // Tested first, so an upgrade that cannot be started shows its skill requirement whichever
        // ready text the page asked for.
        if (!state.startable) {
            TextLib::TextEntry needs("CAREER_EDIT_CARS_UPGRADES_REQ_SKILL", 0);
            needs.SetParamInt(u"RESEARCH_SKILL", next ? next->m_iUnlockSkillPoint : 0);
            request.Request.Set(needs);
        } else if (ready == kReadyToDevelop) {
            request.Request.Set(TextLib::TextEntry("CAREER_EDIT_CARS_UPGRADE_READY", 0));
        } else {
            TextLib::TextEntry price("CAREER_EDIT_CARS_UPGRADES_COST_DURATION", 0);
            price.SetParamInt(u"COST", next ? next->m_iCost : 0);
            const int32_t weeks = next ? office.GetResearchDuration(GameData::CareerIds::kGarage,
                                                                     GameData::CareerIds::kUpgrade, upgrade.GetId(),
                                                                     car.GetId())
                                       : 0;
            price.SetParamUInt(u"DURATION", uint32_t(weeks < 0 ? 0 : weeks));
            request.Request.Set(price);
        }
    }
    // The common fields are filled in hidden rows too; only Visible tells the rows apart.
    FillCommon(request, upgrade.m_Name, state);

    develop.Visible.Set(state.running);
    CareerResearchSlotInfo info;
    if (state.running && office.FindResearch(GameData::CareerIds::kGarage, upgrade.GetId(), car.GetId(), info)) {
        // The share of the research done, 3 of 4 weeks giving 0.75. The casts avoid an integer
        // division, and a total of 0 gives 0 instead of a division by zero.
        develop.ClippedImage.Set(info.TotalWeek > 0 ? float(info.CurrentWeek) / float(info.TotalWeek) : 0.0f);
        develop.WeeksLeft.Set(ReadyInWeeksText(info.WeeksLeft));
    } else {
        // Resets the row, so it does not keep the progress of research it showed before.
        develop.ClippedImage.Set(0.0f);
        develop.WeeksLeft.Set(ReadyInWeeksText(0));
    }
    FillCommon(develop, upgrade.m_Name, state);
}
