/*
 * Turns the career modules' current values into the texts of one data view. Activation, the
 * listener's callbacks and the refresh event all lead to the same fill, which rebuilds the texts
 * from the modules each time, so nothing shown is cached here. The one thing that outlives a call
 * is the listener registration, made on activation and undone on destruction.
 */
#include "game/careerpages/CareerInfoOverlayController.h"

#include <cstdio>

#include "game/career/ICareerCustomCharactersModule.h"
#include "game/career/ICareerCustomTeamModule.h"
#include "game/career/ICareerProgram.h"
#include "game/career/ICareerTutorial.h"
#include "game/dataviews/CareerInfoOverlayDataView.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/Team.h"
#include "libs/db/career/CareerShopRecords.h"

CareerInfoOverlayController::~CareerInfoOverlayController()
{
    // Another strip opened since holds the place now: it keeps it.
    ICareerState* state = FrontEnd::GetModule<ICareerState>(*this);
    // m_listener is a member holding a reference back to this controller, so a pointer left in the
    // career state would later call Refresh on a destroyed strip.
    if (state && state->GetChangeListener() == &m_listener) state->SetChangeListener(nullptr);
}

DataView::CareerInfoOverlayDataView* CareerInfoOverlayController::GetDataView()
{
    return FrontEnd::ExistingDataView<DataView::CareerInfoOverlayDataView>();
}

void CareerInfoOverlayController::OnActivate()
{
    // Changes made before this registration reach none of this strip's callbacks, so the fill
    // right after it is what shows the present standing.
    if (ICareerState* state = FrontEnd::GetModule<ICareerState>(*this)) state->SetChangeListener(&m_listener);
    Refresh();
}

void CareerInfoOverlayController::HandleEvent(const char* name, const ZUN::GVariant&)
{
    if (FrontEnd::EventIs(name, "REFRESH_CFG", FrontEnd::EventCase::kAnyCase)) Refresh();
}

TextLib::TextEntry CareerInfoOverlayController::TeamName() const
{
    const ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    const ICareerState* state = FrontEnd::GetModule<ICareerState>(*this);
    // In a team event the strip names the racing team whose car the player drives.
    if (program && state && program->IsNextEventQel()) {
        const ZUN::CObjectId car = state->GetQelVehicle();
        // An empty car id, an unknown vehicle or a vehicle key without a team ends in a null team,
        // and the name falls through to the player's own team.
        const DB::CareerVehicle* record = car.IsEmpty() ? nullptr : DB::FindCareerVehicle(car);
        if (const DB::ITeam* team = record ? DB::FindTeamByRecordId(record->m_oVehicleKey) : nullptr)
            return team->GetText();
    }
    if (const ICareerCustomTeamModule* own = FrontEnd::GetModule<ICareerCustomTeamModule>(*this)) {
        TextLib::TextEntry name;
        name.SetText(own->GetTeamName());
        return name;
    }
    return TextLib::TextEntry("EMPTY_STRING", 0);
}

void CareerInfoOverlayController::Refresh()
{
    DataView::CareerInfoOverlayDataView* view = GetDataView();
    if (!view) return;
    TextLib::TextEntry player("EMPTY_STRING", 0);
    if (const auto* people = FrontEnd::GetModule<ICareerCustomCharactersModule>(*this))
        people->GetDisplayText(ICareerCustomCharactersModule::kDriver, player);
    view->PlayerName.Set(player);
    view->TeamName.Set(TeamName());
    // The default for a career whose tutorial is missing or over; a running tutorial overrides it
    // further down, before the commit.
    view->ShowTeam.Set(true);
    if (const ICareerState* state = FrontEnd::GetModule<ICareerState>(*this)) {
        TextLib::TextEntry credits;
        credits.SetNumber(state->GetMoney());
        view->Credits.Set(credits);
        TextLib::TextEntry reputation;
        // The view gets the level looked up for the reputation points, not the points themselves.
        reputation.SetNumber(DB::GetCareerReputationLevel(state->GetReputation()));
        view->Reputation.Set(reputation);
        TextLib::TextEntry completion("PERCENTAGE_TYPE", 1);
        completion.SetParamInt(u"number", state->GetCompletionPercentage());
        view->CareerCompletion.Set(completion);
    }
    if (const ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this)) {
        // The strip counts the seasons from 1; the main menu shows the counter itself.
        TextLib::TextEntry season;
        season.SetNumber(program->GetSeasonIndex() + 1);
        view->Season.Set(season);
        const GameData::DynamicDate date = program->GetCurrentDate();
        // A day or month of 0 is shown as 1, so the month's text name starts at 01 and never asks
        // for 00.
        const int32_t day = date.m_ucDay == 0 ? 1 : date.m_ucDay;
        const int32_t month = date.m_ucMonth == 0 ? 1 : date.m_ucMonth;
        TextLib::TextEntry dayText;
        dayText.SetNumber(day);
        view->Day.Set(dayText);
        char monthName[32];
        // Two digits with a leading zero: month 3 gives CALENDAR_MONTH_ABB_03, month 12 gives
        // CALENDAR_MONTH_ABB_12. The prefix has 19 characters, so the name and its terminator take
        // 22 of the 32.
        std::snprintf(monthName, sizeof(monthName), "CALENDAR_MONTH_ABB_%02d", int(month));
        view->Month.Set(TextLib::TextEntry(monthName, 0));
    }
    const ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(*this);
    if (tutorial && !tutorial->IsTutorialOver()) view->ShowTeam.Set(tutorial->ShowTeamName());
    view->CommitChanges();
}
