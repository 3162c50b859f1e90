/*
 * Chooses where the overview's numbers come from and hands them to
 * ChampionshipOverview::BuildRows, which does the table work. There are three sources: the
 * championship the career is running, the one it ended last, and the in-race results of the
 * current game. The first two are considered only when the page carries the main menu parameter,
 * and they also supply a rally list and the player's car. The constructor only publishes the
 * controller; the table is filled on activation.
 */
#include "game/menu/controllers/ChampionshipOverviewController.h"

#include "game/career/CareerModuleTypes.h"
#include "game/career/ICareerProgram.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/menu/controllers/ChampionshipOverview.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/SpecialIds.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerShopRecords.h"

ZUN_METADATA_DEFINE(ChampionshipOverviewController, "ChampionshipOverviewController")
{
    c.Member("Standings", &ChampionshipOverviewController::m_Standings);
}

ChampionshipOverviewController::ChampionshipOverviewController(Widgets::View* page,
                                                               ZUN::CXR_MetadataRegistryContext* registry,
                                                               IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
}

void ChampionshipOverviewController::HandleEvent(const char* name, const ZUN::GVariant&)
{
    if (FrontEnd::EventIs(name, "BACK")) FrontEnd::FireLabel(*this, "BACK");
}

bool ChampionshipOverviewController::IsMainMenuStandings() const
{
    ZUN::GVariant value;
    // A parameter that is absent, or present with a type other than bool, counts as false.
    return GetParameter("MainMenuStandings", value) && value.GetType() == ZUN::GVariant::kBool && value.GetBool();
}

void ChampionshipOverviewController::FillOverview()
{
    static const ZUN::CObjectId s_champ("ChampionshipContainer");
    // BuildRows appends, so the old rows are dropped first; otherwise a second activation would
    // double the table. Doing it before the module check leaves an empty table, not an outdated
    // one, when a module is missing.
    m_Standings.Results.Standing = ZUN::CGrowableArray<DataView::ChampionshipOverviewRow>();
    const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    IInRaceResults* results = FrontEnd::GetModule<IInRaceResults>(*this);
    if (!choices || !results) return;
    // A null career, from another page or a missing module, makes both running and ended fail
    // below and so leads to the in-race results.
    ICareerProgram* career = IsMainMenuStandings() ? FrontEnd::GetModule<ICareerProgram>(*this) : nullptr;
    const bool running = career && career->IsCurrentContainerOfKind(s_champ);
    ZUN::CObjectId endedEvent, endedCar;
    // The two ids are filled by this call only, so they are meaningful just when there is an ended
    // championship to show.
    const IInRaceResults* ended = career && !running ? career->GetEndedChampionship(endedEvent, endedCar) : nullptr;
    if (!running && !ended) {
        ChampionshipOverview::BuildRows(m_Standings.Results.Standing, *results, choices->GetCurrentRosterKey(), *choices,
                                        nullptr, nullptr);
        return;
    }
    // The career's championship: the running one (the career's own results module pointed at
    // its event, as before a race: the menus make no module of their own), or else the one it
    // ended last, in its final standings. Its rallies in calendar order, the car the player
    // entered it with.
    const ZUN::CObjectId eventId = running ? career->GetCurrentEventId() : endedEvent;
    // The list may stay empty if the event or its championship is not found. It is still passed by
    // address, and BuildRows goes by the pointer being non-null, so the saved-championship rules
    // apply anyway.
    ZUN::CGrowableArray<ZUN::CObjectId> rallies;
    const DB::CareerEvent* event = DB::FindCareerEvent(eventId);
    if (event && event->m_oType.IsEqual(DB::kChampionshipId))
        if (const DB::Championship* championship = DB::FindChampionship(event->m_oChampionshipId))
            for (const ZUN::CObjectId& rally : championship->m_aRally) rallies.PushBack(rally);
    // The car is found in two steps: the career's own entry for it, then the vehicle that entry
    // refers to. A miss at either step gives null, which BuildRows accepts.
    const DB::CareerVehicle* entry = DB::FindCareerVehicle(running ? career->GetEventEntry() : endedCar);
    const DB::Vehicle* vehicle = entry ? DB::FindVehicle(entry->m_oVehicleKey) : nullptr;
    // This has to come before BuildRows, which reads the running championship through the same
    // results object. An ended championship brings its own results and leaves this one alone.
    if (running) career->SetUpInRaceResults(results);
    ChampionshipOverview::BuildRows(m_Standings.Results.Standing, running ? *results : *ended,
                                    choices->GetCurrentRosterKey(), *choices, &rallies, vehicle);
}
