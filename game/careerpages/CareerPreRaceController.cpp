/*
 * Fills the pre-race page from the career programme and the database, then turns the player's
 * button presses into flow labels or the start of the race. Activation writes the page's data
 * view, builds the button bar, locks the buttons that don't apply and refreshes the nav bar from
 * the result. Later events read the same bar: a button's state decides its description, and its
 * response decides what a press does. Locking a button therefore works through the shared data
 * view, with no separate flag to keep in step.
 */
#include "game/careerpages/CareerPreRaceController.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "game/career/CareerModuleTypes.h"
#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerCars.h"
#include "game/career/ICareerProgram.h"
#include "game/career/ICareerTutorial.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerButtonListChoice.h"
#include "game/careerpages/CareerDriverSelectionController.h"
#include "game/careerpages/CareerObjectiveSet.h"
#include "game/careerpages/CareerPageLists.h"
#include "game/dataviews/CareerPreRaceDataView.h"
#include "game/dataviews/RecordFillers.h"
#include "game/careerpages/CareerTutorialStepDialog.h"
#include "game/flow/modules/DefaultOptionsModule.h"
#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/NavBarController.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/widget/DynamicMenuBarDataView.h"
#include "libs/plixplayer/Player.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/widget/MultiStateObject.h"

namespace {

using Widgets::DataView::DynamicMenuBarDataView;

// Both writes matter. The state makes UpdateNavBarForButton show the "not available" text and hide
// the confirm button, and the empty response makes HandleAction drop the press.
void Lock(Widgets::DataView::Button& button)
{
    button.State.Set(CXR_ZOMultiStateObject::kLocked);
    button.Response.Set("");
}

} // namespace

bool CareerPreRaceController::HasOwnedEligibleCar(const ZUN::CObjectId& eventId, const ICareerBuyableItemsModule* shop)
{
    // The cars the car page offers for the event: the owned ones it names, or of its
    // category when it names none.
    return shop && !CareerDriverSelectionController::EventCars(eventId, *shop).empty();
}

// Works in order through sponsors, objectives, allowed cars, rally and the player's car. It only
// sets properties; the caller commits them. A missing event ends it at the start and a missing
// player's car ends it before the last part, with everything written so far kept.
void CareerPreRaceController::FillDataView(DataView::CareerPreRaceDataView& view, const ICareerProgram& program,
                                           bool metric, const TextDictionarySet* dictionaries)
{
    // Cleared ahead of the event lookup, so a value from an earlier visit doesn't survive when
    // there is no event; the championship branch sets it again.
    view.ChampEnabled.Set(false);
    const DB::CareerEvent* event = DB::FindCareerEvent(program.GetCurrentEventId());
    if (!event) return;
    view.EligCars.Set(event->m_CarCategory);
    // A team event is recognised by its category. Its sponsor names are skipped below and filled
    // from the car's maker at the very end.
    const bool title = event->m_oCategory.IsEqual(GameData::CategoryIds::kQEL);
    view.MainSponsorTitle.Set(TextLib::TextEntry(title ? "CAREER_TITLE_SPONSOR" : "CAREER_MAIN_OBJ", 0));
    view.SideSponsorTitle.Set(TextLib::TextEntry(title ? "CAREER_SIDE_QEL_SPONSOR" : "CAREER_SIDE_OBJ", 0));
    view.bQELProgram.Set(title);

    // The sponsors: a missing one keeps its picture, name and level, and asks level 99.
    const ZUN::CObjectId main = program.GetPrimarySponsor(), side = program.GetSecondarySponsor();
    const int32_t mainIndex = int32_t(DB::GetCareerSponsorIndex(main));
    const int32_t sideIndex = int32_t(DB::GetCareerSponsorIndex(side));
    const DB::CareerSponsor* mainRecord = DB::FindCareerSponsor(main);
    const DB::CareerSponsor* sideRecord = DB::FindCareerSponsor(side);
    int32_t mainLevel = 99, sideLevel = 99;
    if (mainRecord) {
        mainLevel = program.GetSponsorLevel(main);
        view.MainSponsorImage.Set(mainRecord->m_szIcon.c_str());
        if (!title) view.MainSponsorName.Set(mainRecord->m_Name);
        SetNumberText(view.MainLvl, mainLevel);
    }
    if (sideRecord) {
        sideLevel = program.GetSponsorLevel(side);
        view.SideSponsorImage.Set(sideRecord->m_szIcon.c_str());
        if (!title) view.SideSponsorName.Set(sideRecord->m_Name);
        SetNumberText(view.SideLvl, sideLevel);
    }

    // The slots are filled first, then given rewards, then described, and only then written to the
    // view. Outside a championship nothing is placed in kFirst.
    CareerObjectiveSet set;
    const DB::Rally* rally = nullptr;
    int32_t rallyIndex = 0;
    const bool tournament = event->m_oType.IsEqual(DB::kTournamentId);
    if (event->m_oType.IsEqual(DB::kChampionshipId)) {
        view.ChampEnabled.Set(true);
        const DB::Championship* championship = DB::FindChampionship(event->m_oChampionshipId);
        static const ZUN::CObjectId kRunning("ChampionshipContainer");
        // Copied before mainLevel can be overwritten, so a championship that isn't running yet
        // looks up its rally objective at the sponsor's own level.
        int32_t rallyLevel = mainLevel;
        if (program.IsCurrentContainerOfKind(kRunning)) {
            // The container's index is moved on by one: index 0 gives 1, the second rally in the
            // list. When the championship isn't running, rallyIndex stays 0, the first rally.
            rallyIndex = program.GetIndexInContainer(kRunning) + 1;
            // While the championship runs its levels are the programme's, with both sponsors.
            if (mainRecord && sideRecord) {
                // The counts are used as levels here and passed to Find in place of the sponsors'
                // levels.
                mainLevel = program.GetObjectiveCount(DB::kChampionshipId);
                sideLevel = program.GetObjectiveCount(DB::kStageId);
            }
            rallyLevel = program.GetObjectiveCount(DB::kRallyId);
        }
        // With three rallies and a container index of 2, rallyIndex is 3 and fails this test. The
        // rally then stays null, and the rally's picture, name, difficulty, length and maps are
        // left untouched.
        if (championship && rallyIndex >= 0 && size_t(rallyIndex) < championship->m_aRally.Count())
            rally = DB::FindRally(championship->m_aRally[size_t(rallyIndex)]);
        set.Set(CareerObjectiveSet::kFirst,
                CareerObjectiveSet::Find(program, DB::kChampionshipId, 0, mainIndex, mainLevel));
        set.Set(CareerObjectiveSet::kSecond,
                CareerObjectiveSet::Find(program, DB::kRallyId, rallyIndex, mainIndex, rallyLevel));
        set.Set(CareerObjectiveSet::kSide, CareerObjectiveSet::Find(program, DB::kStageId, rallyIndex, sideIndex, sideLevel));
    } else if (event->m_oType.IsEqual(DB::kRallyId)) {
        rally = DB::FindRally(event->m_oRallyId);
        set.Set(CareerObjectiveSet::kSecond, CareerObjectiveSet::Find(program, DB::kRallyId, 0, mainIndex, mainLevel));
        set.Set(CareerObjectiveSet::kSide, CareerObjectiveSet::Find(program, DB::kStageId, 0, sideIndex, sideLevel));
    } else if (tournament) {
        set.Set(CareerObjectiveSet::kSecond,
                CareerObjectiveSet::Find(program, DB::kTournamentId, 0, mainIndex, mainLevel));
        // A tournament's side objective is a fixed one, not looked up by sponsor and level as in
        // the other branches.
        set.Set(CareerObjectiveSet::kSide, CareerObjectiveSet::SuperSpecialStageObjective());
    }
    set.SetReward(CareerObjectiveSet::kFirst, program, *event, DB::kChampionshipId, mainLevel);
    set.SetReward(CareerObjectiveSet::kSecond, program, *event, tournament ? DB::kTournamentId : DB::kRallyId, mainLevel);
    set.SetReward(CareerObjectiveSet::kSide, program, *event, DB::kStageId, sideLevel);
    set.Describe(program, *event, rally, rallyIndex, sideIndex, 120.0f, 120.0f);
    set.Write(CareerObjectiveSet::kFirst, &view.Main1Cred, &view.Main1Rep, &view.Main1Description);
    set.Write(CareerObjectiveSet::kSecond, &view.Main2Cred, &view.Main2Rep, &view.Main2Description);
    set.Write(CareerObjectiveSet::kSide, &view.SideCred, &view.SideRep, &view.SideDescription);

    // The cars the event allows: one by its name and maker, several by the category.
    const DB::AllowedVehicles& allowed = event->m_AllowedVehicles;
    // An event that names no car takes the other branch as well and shows its category's logo.
    if (allowed.GetItemCount() == 1) {
        view.IsVehicle.Set(true);
        const DB::VehicleEntry* entry = allowed.GetItem(0);
        const DB::CareerVehicle* career =
            entry ? CareerPageLists::FindAllowedCareerVehicle(entry->GetId()) : nullptr;
        // The career record's vehicle key comes first. If there is no career record, the entry's
        // own id is tried as a vehicle id, and a null entry gives no vehicle.
        const DB::Vehicle* vehicle = career ? DB::FindVehicle(career->m_oVehicleKey)
                                     : entry ? DB::FindVehicle(entry->GetId())
                                             : nullptr;
        if (vehicle) {
            view.EleCarName.Set(vehicle->m_Texts);
            if (const DB::Manufacturer* maker = DB::FindManufacturer(vehicle->m_oManufacturer))
                view.ElegImg.Set(maker->m_szBrandTextureName.c_str());
        }
    } else {
        view.IsVehicle.Set(false);
        if (const DB::Category* category = DB::FindCategory(event->m_oCategory))
            view.ElegImg.Set(category->m_szMainLogo.c_str());
    }

    // The rally: a tournament's is the one holding its stage, at the tournament's difficulty.
    // Its length is what the player drives: the rally's stages, a tournament's one stage.
    const DB::Rally* shown = nullptr;
    // -1 stands for "no length known" and keeps the property unwritten, while 0 is a real total
    // for a rally whose stages add nothing.
    int64_t metres = -1;
    if (tournament) {
        const DB::CareerTournament* record = DB::FindCareerTournament(event->m_oTournamentId);
        const DB::Rally* holding = record ? DB::FindRallyOfStage(record->m_oTrack) : nullptr;
        if (holding) {
            view.StageImage.Set(holding->m_szLogo.c_str());
            view.StageName.Set(holding->m_Name);
            shown = holding;
        }
        if (record) view.BarDifficult.Set(record->m_iDifficulty);
        // Taken as it is: a negative track length fails the test below, so no length is written.
        if (const DB::Track* track = record ? DB::FindTrack(record->m_oTrack) : nullptr) metres = track->m_iLength;
    } else if (rally) {
        view.StageImage.Set(rally->m_szLogo.c_str());
        view.StageName.Set(rally->m_Name);
        view.BarDifficult.Set(rally->m_iDifficulty);
        shown = rally;
        metres = 0;
        // Stages without a track record, or with a negative length, add nothing. Lengths of 4000,
        // -1 and 6000 give 10000.
        for (size_t i = 0; i < rally->m_aStage.Count(); ++i)
            if (const DB::Track* track = DB::FindTrack(rally->m_aStage[i])) metres += track->m_iLength > 0 ? track->m_iLength : 0;
    }
    if (metres >= 0) {
        TextLib::TextEntry length("LENGTH_PARAM", 0);
        // The sum is kept in 64 bits and capped before the cast, so a huge total becomes
        // UINT32_MAX instead of wrapping round.
        DataView::SetLengthParams(length, uint32_t(std::min<int64_t>(metres, UINT32_MAX)), metric, dictionaries);
        view.LengthM.Set(length);
    }
    // The rally's first three map pictures; one it lacks shows none.
    if (shown) {
        view.RallyMap0.Set(shown->GetMapAt(0).c_str());
        view.RallyMap1.Set(shown->GetMapAt(1).c_str());
        view.RallyMap2.Set(shown->GetMapAt(2).c_str());
    }

    // The player's car; in a team event the sponsors are its maker.
    const DB::CareerVehicle* career = DB::FindCareerVehicle(program.GetEventEntry());
    const DB::Vehicle* vehicle = career ? DB::FindVehicle(career->m_oVehicleKey) : nullptr;
    if (!vehicle) return;
    view.CarName.Set(vehicle->m_Texts);
    // The cast cuts the fraction off, so 87.9 shows as 87.
    view.BarRating.Set(int32_t(vehicle->m_fOverall));
    if (const DB::Category* category = DB::FindCategory(career->m_oCategory))
        view.Category.Set(category->m_szMainLogo.c_str());
    if (title) {
        if (const DB::Manufacturer* maker = DB::FindManufacturer(vehicle->m_oManufacturer)) {
            // Both sponsor lines get the same maker. This needs the player's vehicle, so without
            // one a team event's names stay as they were.
            view.MainSponsorName.Set(maker->m_Name);
            view.SideSponsorName.Set(maker->m_Name);
        }
    }
}

// The order matters: the bar is filled, then locked, then committed, and the nav bar is refreshed
// after that because it reads the state of button 0. Each module or data view that is missing
// skips its own part.
void CareerPreRaceController::OnActivate()
{
    const ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    if (auto* view = FrontEnd::ExistingDataView<DataView::CareerPreRaceDataView>(); view && program) {
        const IOptionsModule* options = FrontEnd::GetModule<IOptionsModule>(*this);
        CXR_ZPlayer* player = CXR_ZPlayer::GetInstance();
        // Metric units are the default when there is no options module.
        FillDataView(*view, *program, !options || options->GetKMSpeedUnitActive(),
                     player ? &player->GetTextDictionarySet() : nullptr);
        view->CommitChanges();
    }
    const ZUN::CObjectId running = program ? program->GetCurrentEventId() : ZUN::CObjectId();
    const DB::CareerEvent* event = DB::FindCareerEvent(running);
    m_bTeamEvent = event && event->m_oCategory.IsEqual(GameData::CategoryIds::kQEL);
    const ICareerBuyableItemsModule* shop = FrontEnd::GetModule<ICareerBuyableItemsModule>(*this);
    // Emptied on every activation, so cars from an earlier event don't remain when the event or
    // the shop module is missing.
    m_eligibleCars.Clear();
    // This list goes by category alone. The race lock below asks HasOwnedEligibleCar instead,
    // which honours the cars an event names, so the two can disagree.
    if (event && shop) CareerPageLists::CollectOwnedCareerVehiclesOfCategory(m_eligibleCars, event->m_oCategory, *shop);

    if (auto* bar = FrontEnd::ExistingDataView<DynamicMenuBarDataView>()) {
        const ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(*this);
        const ZUN::CObjectId list = CareerButtonListChoice::Choose(
            *this, tutorial, tutorial ? tutorial->GetPreRaceButtonList() : CareerTypes::kNoButtonList);
        // The focus goes back to the first button only when a list was really filled in.
        if (FrontEnd::FillButtonList(bar->Buttons, list)) {
            bar->InitialFocus.Set(0);
            bar->CurrentFocus.Set(0);
        }
        // The locks follow the fill, which supplies the rows' contents. The count checks keep a
        // shorter list from being indexed past its end.
        if (m_bTeamEvent && bar->Buttons.GetCount() > 1) Lock(bar->Buttons.Row(1));
        // A missing shop module counts as owning no car, so the race is locked then too.
        if (bar->Buttons.GetCount() > 0 && !HasOwnedEligibleCar(running, shop)) Lock(bar->Buttons.Row(0));
        bar->CommitChanges();
    }
    UpdateNavBarForButton(0);
    if (ICareerCars* cars = FrontEnd::GetModule<ICareerCars>(*this)) {
        // The provider is named before it is applied, since ApplyProviderCar takes no argument of
        // its own.
        cars->SetCarProvider(ZUN::CObjectId("PreRaceStep"));
        cars->ApplyProviderCar();
    }
}

// Reads the button's state from the bar, so it has to run after any locking. An index outside the
// bar leaves the nav bar as it is.
void CareerPreRaceController::UpdateNavBarForButton(int32_t index) const
{
    auto* bar = FrontEnd::ExistingDataView<DynamicMenuBarDataView>();
    if (!bar || index < 0 || size_t(index) >= bar->Buttons.GetCount()) return;
    const Widgets::DataView::Button& button = bar->Buttons.Row(size_t(index));
    // Only the default state counts as available; every other state, not just locked, gets the
    // "not available" text.
    const bool available = button.State.Get() == CXR_ZOMultiStateObject::kDefault;
    TextLib::TextEntry description;
    if (available) description.Assign(button.Description.Get());
    else description.SetFromName("SCROLL_BAR_NOT_AVAILABLE_OPTION", 0);
    FrontEnd::ChangeNavBarDescription(description);
    FrontEnd::SetNavBarButtonVisible("PCBTN_confirm", available);
}

void CareerPreRaceController::HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&)
{
    if (FrontEnd::EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        UpdateNavBarForButton(value.GetInt());
        return;
    }
    if (FrontEnd::EventIs(name, "VIEW_DISPLAYED")) return CareerTutorialStepDialog::ShowOnce(*this);
    // The page's back button: back to the calendar.
    if (FrontEnd::EventIs(name, "BACK")) {
        FrontEnd::FireLabel(*this, "BACK");
        return;
    }
    // Compares just the first 19 characters, the length of "MenuBarItemSelected", so names with a
    // suffix match as well. The button comes from the value, not from that suffix.
    if (!name || std::string_view(name).substr(0, 19) != "MenuBarItemSelected") return;
    auto* bar = FrontEnd::ExistingDataView<DynamicMenuBarDataView>();
    const int32_t index = value.GetInt();
    if (!bar || index < 0 || size_t(index) >= bar->Buttons.GetCount()) return;
    const char* response = bar->Buttons.Row(size_t(index)).Response.Get();
    // A locked button ends here, because Lock emptied its response.
    if (!response || !*response) return;
    // The race is the page's own; any other choice (the sponsors, the car) is a page of
    // the flow, reached by the button's response.
    if (std::string_view(response) == "RACE") StartEvent();
    else FrontEnd::FireLabel(*this, response);
}

void CareerPreRaceController::StartEvent()
{
    ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    if (!program) return;
    // The result picks the label. Any value other than these two fires nothing and the page stays,
    // but the new marks are cleared in every case.
    const int32_t mode = program->StartNextRace(program->GetCurrentEventId());
    if (mode == GameData::EventContainer::kRaceReady) FrontEnd::FireLabel(*this, "GOTORACE");
    else if (mode == GameData::EventContainer::kRaceSimulated) FrontEnd::FireLabel(*this, "GOTOSIMULATE");
    if (ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this))
        unlocks->ClearAllNewFlags();
}
