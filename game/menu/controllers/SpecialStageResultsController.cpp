/*
 * Gathers everything the page shows in the constructor: it picks the results container, fills the
 * standings from it or else from the race's cars, and derives the buttons from the player count
 * and the way the race ended. After that the controller mostly delegates to m_record, which sees
 * each event first and gets every frame. Modules and race host may be missing; the flags then keep
 * their defaults or are worked out for a single player.
 */
#include "game/menu/controllers/SpecialStageResultsController.h"

#include "game/flow/machine/IEndRacePageHost.h"
#include "game/flow/modules/DefaultPhantomModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/GameStatsModule.h"
#include "game/flow/modules/IPlayerCustomDataModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/menu/controllers/ControllerFrame.h"

ZUN_METADATA_DEFINE(SpecialStageResultsController, "SpecialStageResultsController")
{
    c.Member("StageTime", &SpecialStageResultsController::m_StageTime);
    c.Member("Standings", &SpecialStageResultsController::m_Standings);
    c.Member("EnableRestart", &SpecialStageResultsController::m_bEnableRestart);
    c.Member("EnableReplay", &SpecialStageResultsController::m_bEnableReplay);
    c.Member("ArePowerStageResults", &SpecialStageResultsController::m_bArePowerStageResults);
    c.Member("AreFinalResults", &SpecialStageResultsController::m_bAreFinalResults);
    c.Member("ShowUploadButton", &SpecialStageResultsController::m_bShowUploadButton);
    c.Member("SuperRallyRuleRows", &SpecialStageResultsController::m_aSuperRallyRuleRows);
}

SpecialStageResultsController::SpecialStageResultsController(Widgets::View* page,
                                                             ZUN::CXR_MetadataRegistryContext* registry,
                                                             IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    const IInRaceResults* results = FrontEnd::GetModule<IInRaceResults>(*this);
    static const ZUN::CObjectId s_power("PowerStageContainer");
    static const ZUN::CObjectId s_super("SuperSingleStageContainer");
    static const ZUN::CObjectId s_single("SingleStageContainer");
    m_bArePowerStageResults = results && results->HasContainer(s_power);
    // The power stage container comes first, then the super special one; the single stage
    // container is the fallback, also when there is no results module. The same choice feeds the
    // standings and the super-rally rows, so both describe one container.
    const ZUN::CObjectId& container = m_bArePowerStageResults                        ? s_power
                                      : results && results->HasContainer(s_super) ? s_super
                                                                                    : s_single;
    // A null owner stays null through the cast, as does an owner that is no end-of-race host,
    // hence the tests on race below.
    const auto* race = dynamic_cast<const IEndRacePageHost*>(
        FrontEnd::GetCheckedOwner(*this, ZUN::kRaceMacroControllerTypeDescriptor));
    // If either module is missing, the super-rally rows keep their initial -1.
    if (results && choices) {
        m_filler.FillSpecialStageStandings(m_Standings, *results, *choices, container);
        m_filler.FindSuperRallyRows(m_aSuperRallyRuleRows, *results, container);
    }
    if (m_Standings.Results.Result.Empty() && choices && race) {
        // The stage has not yet taken the race's results (the mode does once the race is
        // left): its own results, from the race's cars.
        constexpr uint32_t kFieldSize = 21;
        GameData::EventResult stage;
        stage.CreateSingleStageItems(kFieldSize);
        // If the host has no results to give, the standings stay empty.
        if (race->GetStageResults(stage)) m_filler.FillLoneStageStandings(m_Standings, stage, *choices);
    }
    // Counting one player when choices is null also protects the next test: players above 1
    // implies that choices exists. With three players, slot 2 gives 2 + 1 == 3 and is final, while
    // slots 0 and 1 are not.
    const int32_t players = choices ? choices->GetNumPlayers() : 1;
    // In a party only the last player's page is the final one.
    if (players > 1) m_bAreFinalResults = choices->GetCurrentSlot() + 1 == players;
    const int32_t exit = race ? race->GetRaceExitKind() : 0;
    const bool retired = exit == IEndRacePageHost::kExitRetired || exit == IEndRacePageHost::kExitSuperRallyRule;
    // Restart needs a lone player who did not retire; the replay depends only on the latter, so it
    // stays available in a party.
    m_bEnableRestart = players == 1 && !retired;
    m_bEnableReplay = !retired;
    if (const IGameStatsModule* stats = FrontEnd::GetModule<IGameStatsModule>(*this))
        m_filler.FillStageTimeTexts(m_StageTime, *stats);
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    m_published.Publish("Controller.Upload", &m_record.GetUpload());
    // Attach hands over the modules and has to come before CanUpload, whose answer is read once
    // here and kept for the button.
    m_record.Attach(choices, FrontEnd::GetModule<IPlayerCustomDataModule>(*this),
                    FrontEnd::GetModule<IPhantomModule>(*this));
    m_bShowUploadButton = m_record.CanUpload();
}

void SpecialStageResultsController::Update(float) { m_record.Update(); }

void SpecialStageResultsController::LeaveAfterSave() { m_record.LeaveAfterSave(); }

void SpecialStageResultsController::HandleEvent(const char* name, const ZUN::GVariant&)
{
    // An event m_record takes ends here; only the ones it declines are compared with CONFIRM.
    if (m_record.HandleEvent(name)) return;
    if (FrontEnd::EventIs(name, "CONFIRM")) {
        // The page's way on: the race flow's state takes it.
        FrontEnd::FireLabel(*this, "CONFIRM");
    }
}
