/*
 * Gathers the stage time, the rally table and the permissions for restart and replay in the
 * constructor, all from the race's modules and its exit kind. After that the controller only turns
 * page events into flow labels. The request for the save dialog is the exception: HandleEvent just
 * sets a flag, and the next Update clears it and fires the label.
 */
#include "game/menu/controllers/RallyStandingsController.h"

#include <string_view>

#include "game/flow/machine/IEndRacePageHost.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/GameStatsModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/menu/controllers/ControllerFrame.h"

ZUN_METADATA_DEFINE(RallyStandingsController, "RallyStandingsController")
{
    c.Member("Standings", &RallyStandingsController::m_Standings);
    c.Member("EnableRestart", &RallyStandingsController::m_bEnableRestart);
    c.Member("EnableReplay", &RallyStandingsController::m_bEnableReplay);
    c.Member("StageTime", &RallyStandingsController::m_StageTime);
}

RallyStandingsController::RallyStandingsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                   IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    const auto* race = dynamic_cast<const IEndRacePageHost*>(
        FrontEnd::GetCheckedOwner(*this, ZUN::kRaceMacroControllerTypeDescriptor));
    // Without a race host the exit kind counts as 0.
    const int32_t exit = race ? race->GetRaceExitKind() : 0;
    m_bPlayerRetired = exit == IEndRacePageHost::kExitRetired || exit == IEndRacePageHost::kExitSuperRallyRule;
    if (const IGameStatsModule* stats = FrontEnd::GetModule<IGameStatsModule>(*this))
        m_filler.FillStageTimeTexts(m_StageTime, *stats);
    const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    if (const IInRaceResults* results = FrontEnd::GetModule<IInRaceResults>(*this); results && choices)
        m_filler.FillRallyStandings(m_Standings, *results, choices->GetCurrentRosterKey(), *choices);
    // Missing choices count as one player. Restart therefore needs a single player who did not
    // retire; two players lose it even when both finished.
    m_bEnableRestart = (choices ? choices->GetNumPlayers() : 1) == 1 && !m_bPlayerRetired;
    m_bEnableReplay = !m_bPlayerRetired;
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
}

void RallyStandingsController::Update(float)
{
    if (!m_bSaveDialogRequested) return;
    // Cleared before the label is fired, so that one request gives one label.
    m_bSaveDialogRequested = false;
    FrontEnd::FireLabel(*this, "VKB_RECORD_DIALOG");
}

void RallyStandingsController::HandleEvent(const char* name, const ZUN::GVariant&)
{
    // A null name becomes an empty text, since a string_view must not be built from null.
    const std::string_view text = name ? name : "";
    // The first word alone decides: "SAVE_RECORD abc" gives "SAVE_RECORD". Without a space, find
    // returns npos and substr yields the whole text.
    const std::string_view first = text.substr(0, text.find(' '));
    if (FrontEnd::EventIs(name, "SAVE_RECORD_DIALOG")) m_bSaveDialogRequested = true;
    else if (FrontEnd::EventIs(name, "RECORD_NO_SAVE") || first == "SAVE_RECORD")
        FrontEnd::FireLabel(*this, "CONFIRM_AFTER_SAVE");
    else if (FrontEnd::EventIs(name, "CONFIRM")) FrontEnd::FireLabel(*this, "CONFIRM");
}
