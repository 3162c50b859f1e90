/*
 * Maps each mode name to its menu flow, controller maker, sound kind and statistics mode, and
 * builds controllers from those rows. A caller looks an entry up by name and passes it on to be
 * created, which runs the row's maker and then applies its two settings. The table is writable: a
 * maker swapped in at run time affects the creations that follow, so it has to be set before the
 * mode is entered.
 */
#include "game/flow/modes/GameModeTable.h"

#include "game/flow/modes/AcademyMacroController.h"
#include "game/flow/modes/ChampionshipPartyMacroController.h"
#include "game/flow/modes/OnlineMacroController.h"
#include "game/flow/modes/RallyPartyMacroController.h"
#include "game/flow/modes/SinglePlayerChampionshipMacroController.h"
#include "game/flow/modes/SinglePlayerRallyMacroController.h"
#include "game/flow/modes/SingleStageMacroController.h"
#include "game/flow/modes/SuperSingleStageMacroController.h"
#include "game/flow/modes/TimeAttackMacroController.h"

namespace {

// Each controller class gets its own instantiation, which gives the table function pointers of one
// common type.
template <class Mode>
GameModeMacroController* Make(void* package)
{
    return new Mode(package);
}

// Not const, because SetGameModeCreator writes the maker. Until it does, "CAREER" and
// "FIRST_STEPS" have none and get the base controller.
GameModeEntry kGameModes[] = {
    {"CAREER", "CareerGameModeConf", nullptr, -1, nullptr},
    {"FIRST_STEPS", "CareerFirstSteps", nullptr, -1, nullptr},
    {"SINGLE_STAGE", "SingleStageGameModeConf", &Make<SingleStageMacroController>, 0, "SingleStage"},
    {"RALLY", "RallyGameModeConf", &Make<SinglePlayerRallyMacroController>, 2, "Rally"},
    {"CHAMPIONSHIP", "ChampionshipGameModeConf", &Make<SinglePlayerChampionshipMacroController>, 4, "Championship"},
    {"TIMEATTACK", "TimeAttackGameModeConf", &Make<TimeAttackMacroController>, 8, "TimeAttack"},
    {"SUPERSTAGE", "SuperSingleStageGameModeConf", &Make<SuperSingleStageMacroController>, 0, "SingleStage"},
    {"PARTY_SINGLE_STAGE", "PartySingleStageGameModeConf", &Make<SingleStageMacroController>, 0, "SingleStage"},
    {"PARTY_RALLY", "PartyRallyGameModeConf", &Make<RallyPartyMacroController>, 2, "Rally"},
    {"PARTY_CHAMPIONSHIP", "PartyChampionshipGameModeConf", &Make<ChampionshipPartyMacroController>, 4,
     "Championship"},
    {"ACADEMY", "AcademyGameModeConf", &Make<AcademyMacroController>, 7, "Academy"},
    {"ONLINE", "OnlineGameModeConf", &Make<OnlineMacroController>, -1, nullptr},
};

} // namespace

const GameModeEntry* FindGameMode(std::string_view mode)
{
    for (const GameModeEntry& entry : kGameModes)
        if (mode == entry.mode) return &entry;
    return nullptr;
}

bool SetGameModeCreator(std::string_view mode, GameModeMacroController* (*create)(void* package))
{
    for (GameModeEntry& entry : kGameModes)
        if (mode == entry.mode) {
            entry.create = create;
            return true;
        }
    return false;
}

GameModeMacroController* CreateGameModeController(const GameModeEntry& entry, void* package)
{
    // The returned controller comes from a plain new, so the caller takes it over.
    GameModeMacroController* controller =
        entry.create ? entry.create(package) : new GameModeMacroController(package);
    // A maker set from outside the table may decline and return null, so the settings below must
    // not run.
    if (!controller) return nullptr;
    // Kind 0 is a real value (the single-stage rows use it), hence the test against negatives
    // rather than against zero.
    if (entry.soundKind >= 0) controller->GetSoundProvider().SetGameModeCode(entry.soundKind);
    if (entry.statsMode) controller->SetStatsMode(ZUN::CObjectId(entry.statsMode));
    return controller;
}
