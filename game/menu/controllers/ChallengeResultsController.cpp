/*
 * The constructor works in a fixed order: FillResults gathers the player choices and the in-race
 * results into m_Results, the Passed flag of that record decides whether the achievement event
 * goes out, and only then is the controller published, so a page that looks it up finds the record
 * filled. SavedProgress adds what was stored earlier for the same challenge.
 */
#include "game/menu/controllers/ChallengeResultsController.h"

#include "game/dataviews/RecordFillers.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/gamedata/config/UnlockableObject.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/ChallengeRecords.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/progression/UnlockableMng.h"

ZUN_METADATA_DEFINE(ChallengeResultsController, "ChallengeResultsController")
{
    c.Member("Results", &ChallengeResultsController::m_Results);
}

ChallengeResultsController::ChallengeResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                       IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    FillResults();
    if (m_Results.Passed)
        if (dblib::UnlockableMng* achievements = DB::GetAchievements()) achievements->NotifyEvent(kPassedEvent, true);
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
}

uint32_t ChallengeResultsController::SavedProgress(const ZUN::CObjectId& challenge)
{
    const GameData::UnlockableChallengeObjectWrapper* table = GameData::GetCurrentChallengeTable();
    if (!table) return 0;
    // Database and table are paired by index: entry i of the table holds the status of challenge
    // i, so both must keep the same order. The loop ends at the shorter list: with 10 challenges
    // and 8 entries it looks at 0 to 7.
    for (size_t i = 0; i < DB::GetChallengeCount() && i < table->Array.Count(); ++i)
        if (DB::GetChallenge(i)->GetId().IsEqual(challenge)) return uint32_t(table->Array[i].Status);
    return 0;
}

void ChallengeResultsController::FillResults()
{
    const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    const IInRaceResults* results = FrontEnd::GetModule<IInRaceResults>(*this);
    // Without both modules the function leaves before it touches m_Results.
    if (!choices || !results) return;
    static const ZUN::CObjectId s_challenge("ChallengeContainer");
    GameData::EventResult run;
    run.CreateChallengeItems(DataView::kChallengeEntryCount);
    results->GetStandings(s_challenge, run);
    DataView::FillChallengeResults(m_Results, choices->GetChallengeKey(), choices->GetCurrentRosterKey(), run,
                                   SavedProgress(choices->GetChallengeKey()));
}
