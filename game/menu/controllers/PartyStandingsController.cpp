/*
 * Reads the standings of the running event, reduces them to the rows the page shows and looks for
 * the best human on the podium. Refresh does this work and runs in the constructor before the
 * controller is published. It empties the rows and resets the position first, so an early return
 * leaves an empty table and no podium player.
 */
#include "game/menu/controllers/PartyStandingsController.h"

#include <algorithm>

#include "game/dataviews/RecordFillers.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/DataViewFiller.h"
#include "libs/db/Queries.h"
#include "libs/db/TableRecords.h"

ZUN_METADATA_DEFINE(PartyStandingsController, "PartyStandingsController")
{
    c.Member("Standings", &PartyStandingsController::m_Standings);
    c.Member("FirstPlayerPos", &PartyStandingsController::m_iFirstPlayerPos);
    c.Member("FirstPlayerName", &PartyStandingsController::m_FirstPlayerName);
}

PartyStandingsController::PartyStandingsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                   IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    Refresh();
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
}

void PartyStandingsController::Refresh()
{
    const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    const IInRaceResults* results = FrontEnd::GetModule<IInRaceResults>(*this);
    m_Standings.Results.Result.Clear();
    // The position tells whether the name counts: m_FirstPlayerName is written only when a human
    // is found on the podium, and is not cleared here.
    m_iFirstPlayerPos = kNoPlayerOnPodium;
    if (!choices || !results) return;
    constexpr uint32_t kFieldSize = 21;
    GameData::EventResult standings;
    static const ZUN::CObjectId s_champ("ChampionshipContainer"), s_rally("RallyContainer"),
        s_stage("SingleStageContainer");
    bool read = false;
    // The items are created before the standings are read into them. If creating them fails, the
    // read is skipped and the result stays false.
    if (results->HasContainer(s_champ)) read = standings.CreateChampItems(kFieldSize) && results->GetStandings(s_champ, standings);
    else if (results->HasContainer(s_rally)) read = standings.CreateRallyItems(kFieldSize) && results->GetStandings(s_rally, standings);
    // A stage's own list keeps its entry order until the stage ranks it: ranked as the
    // stage's results page ranks it, or a field entered first would stand before the player.
    else read = DataViewFiller::CopyRankedStageStandings(*results, s_stage, standings);
    if (!read) return;
    ZUN::CObjectId humans[4];
    // The array has four slots, so a count of six is cut to 4. A negative count runs no loop and
    // is passed on as 0, where a plain cast to size_t would give a huge number.
    const int32_t players = std::min(choices->GetNumPlayers(), 4);
    for (int32_t i = 0; i < players; ++i) humans[i] = DB::GetPlayerConfigByNumber(i);
    DataView::FillPartyStandings(m_Standings.Results.Result, standings, choices->GetCurrentRosterKey(), humans,
                                 size_t(std::max(players, 0)));
    // The row count is a bound too, since a small field may have fewer rows than the podium has
    // places.
    for (uint32_t i = 0; i < kPodium && i < m_Standings.Results.Result.Count(); ++i) {
        const DataView::BaseResultRow& row = m_Standings.Results.Result[i].BaseInfo;
        // Numbers 0 to 3 are human players; a higher one marks a driver who is not.
        if (row.PlayerNumber >= 4) continue;
        // Position counts from 1, so second place is published as 1. Podium places give 0 to 2 and
        // cannot be mistaken for kNoPlayerOnPodium, which is 4.
        m_iFirstPlayerPos = row.Position - 1;
        if (const DB::PlayerConfig* config = DB::FindPlayerConfigByNumber(row.PlayerNumber))
            m_FirstPlayerName = config->m_Name;
        // The first human met ends the search, which relies on the rows standing in finishing
        // order.
        break;
    }
}
