/*
 * Carries the director's phases through entry, re-entry and exit. An entry makes the macro
 * controller if none is held, then creates and connects the menu flow; where a flow already exists
 * it is resumed, or, outside the race, its controller may be told of a profile change or
 * invitation instead. FSMMenuState::OnEnter runs last, on a phase already set up. Except in the
 * start-up phase, the controller is also attached to the profile-change and invite modules. The
 * event filters decide when TearDown drops the controller, so that a later entry builds a new one.
 */
#include "game/flow/director/GDPhaseStates.h"

#include "game/flow/modes/GameModeMacroController.h"
#include "game/flow/modes/GameModeTable.h"
#include "game/flow/director/InitPhaseMacroController.h"
#include "game/flow/director/MainMenuMacroController.h"
#include "game/flow/race/RaceMacroController.h"
#include "game/flow/modules/StartupModules.h"

namespace {

// One race kind and the name of its flow. FlowOfRace scans the rows from the top and stops at the
// first match, so a second row with the same kind would have no effect.
struct ModeRow {
    const char* mode;
    const char* flow;
};
// The race kinds the director passes and the race flows they run.
const ModeRow kRaces[] = {
    {"SSTAGE", "SingleStage"},
    {"ONLINE", "OnlineRace"},
    {"RALLY", "Rally"},
    {"RALLY_PARTY", "RallyParty"},
    {"CHAMP_PARTY", "ChampionshipParty"},
    {"SSTAGE_PARTY", "SingleStageParty"},
    {"CHAMP", "Championship"},
    {"CAREER_RALLY", "CareerRally"},
    {"CAREER_CHAMP", "CareerChampionship"},
    {"CAREER_TOUR", "CareerTournament"},
    {"CAREER_FIRST_EVENT", "CareerFirstEvent"},
    {"CHALLENGE", "Challenge"},
    {"TIME_ATTACK", "TimeAttack"},
    {"SUPER_STAGE", "SuperSingleStage"},
};

// A null label becomes an empty view, because a string_view must not be built from a null pointer.
// The view owns nothing and is valid only as long as the label's characters.
std::string_view Text(const char* label) { return label ? std::string_view(label) : std::string_view(); }

// The common end of a re-entry: the flow brought back, or the phase's controller told of a
// profile change or an invitation (the flow made current first where the phase says so).
void Reenter(FSMMenuState& state, std::string_view parameter, bool makeCurrent)
{
    CMacroController* controller = state.GetMacroController();
    if (parameter == "EXIT_PROFILE" || parameter == "EXIT_INVITE") {
        // Done before the controller test, so the flow becomes current even when the phase holds
        // no controller to fire the label.
        if (makeCurrent) state.MakeFlowCurrent();
        if (!controller) return;
        if (parameter == "EXIT_PROFILE") controller->FireProfileChangeLabel();
        else controller->FireInviteRequestLabel();
        return;
    }
    state.ResumeFlow();
}

// The order matters: the modules are found through the controller and hold it as their handler, so
// they are detached while it still exists. Destroying it also makes the next OnEnter take its
// creation branch.
void TearDown(FSMMenuState& state)
{
    DetachPhaseModules(state.GetMacroController());
    state.ResetDataPackage();
    state.DestroyMacroController();
}

} // namespace

// A null controller is accepted, which a game mode phase with an unknown mode name relies on.
// Either module may be absent and is then skipped.
void AttachPhaseModules(CMacroController* controller)
{
    if (!controller) return;
    if (auto* profile = controller->GetModule<IProfileChangeModule>()) profile->SetHandler(controller);
    if (auto* invite = controller->GetModule<IInviteModule>()) invite->SetHandler(controller);
}

// Call it while the controller is alive, since the modules are looked up through it. Null is
// accepted because OnExit can follow a teardown that has already dropped the controller.
void DetachPhaseModules(CMacroController* controller)
{
    if (!controller) return;
    if (auto* profile = controller->GetModule<IProfileChangeModule>()) profile->ClearHandler(controller);
    if (auto* invite = controller->GetModule<IInviteModule>()) invite->ClearHandler(controller);
}

void CGDController::CInitState::OnEnter(const char* label, ZUN::Metadata::DataPackageClass* package)
{
    // The start-up controller is made once and stays at the bottom of the stack.
    if (!GetMacroController()) SetMacroController(new CInitPhaseMacroController(package, m_pHost));
    if (!GetFlow()) {
        CreateFlow();
        ConnectFlow();
    } else {
        Reenter(*this, Text(label), false);
    }
    FSMMenuState::OnEnter(label, package);
}

void CGDController::CMainMenu::OnEnter(const char* label, ZUN::Metadata::DataPackageClass* package)
{
    if (!GetMacroController()) SetMacroController(new CMainMenuMacroController(package));
    if (!GetFlow()) {
        CreateFlow();
        ConnectFlow();
    } else {
        Reenter(*this, Text(label), true);
    }
    CMacroController* controller = GetMacroController();
    // Attached before the two Unblock calls, so that a profile change or invitation released by
    // them finds this controller as its handler.
    AttachPhaseModules(controller);
    // What arrived while no phase could take it is acted on now.
    if (auto* profile = controller->GetModule<IProfileChangeModule>()) profile->Unblock();
    if (auto* invite = controller->GetModule<IInviteModule>()) invite->Unblock();
    FSMMenuState::OnEnter(label, package);
}

void CGDController::CMainMenu::OnExit()
{
    DetachPhaseModules(GetMacroController());
    FSMMenuState::OnExit();
}

// A profile change or invitation tears the menu down without asking the controller, and the label
// goes out unchanged. Other events are the controller's to answer; the base class answers only
// when there is none.
bool CGDController::CMainMenu::OnEvent(const FSMLabel& event, FSMLabel& o_label)
{
    const std::string_view text = event.view();
    if (text == "EXIT_PROFILE" || text == "EXIT_INVITE") {
        TearDown(*this);
        o_label = text;
        return true;
    }
    CMacroController* controller = GetMacroController();
    return controller ? controller->OnEvent(event, o_label) : FSMMenuState::OnEvent(event, o_label);
}

const char* CGDController::CGameModeConf::FlowOfMode(std::string_view mode)
{
    const GameModeEntry* entry = FindGameMode(mode);
    return entry ? entry->flow : nullptr;
}

void CGDController::CGameModeConf::OnEnter(const char* label, ZUN::Metadata::DataPackageClass* package)
{
    const std::string_view parameter = Text(label);
    // The label is read as a mode name only while no controller is held. On a re-entry it can be
    // "EXIT_PROFILE" or "EXIT_INVITE", which must not replace the mode being configured.
    if (!GetMacroController()) {
        // A name outside the table makes no controller: the phase then hosts nothing.
        if (const GameModeEntry* mode = FindGameMode(parameter)) {
            // The flow name is set here because CreateFlow, further down, takes no argument to say
            // which flow to make.
            SetFlowName(mode->flow);
            SetMacroController(CreateGameModeController(*mode, package));
        }
    }
    if (!GetFlow()) {
        CreateFlow();
        ConnectFlow();
    } else {
        Reenter(*this, parameter, true);
    }
    if (CMacroController* controller = GetMacroController()) {
        controller->OnLabel(FSMLabel(parameter));
        AttachPhaseModules(controller);
    }
    FSMMenuState::OnEnter(label, package);
}

void CGDController::CGameModeConf::OnExit()
{
    DetachPhaseModules(GetMacroController());
    FSMMenuState::OnExit();
}

// For the four exits the controller answers first, as TearDown destroys it. If it returns false
// the phase stays whole; if true, its answer is in o_label and the phase is torn down. Other
// events never tear it down.
bool CGDController::CGameModeConf::OnEvent(const FSMLabel& event, FSMLabel& o_label)
{
    CMacroController* controller = GetMacroController();
    if (!controller) return FSMMenuState::OnEvent(event, o_label);
    const std::string_view text = event.view();
    if (text == "EXIT_BACK" || text == "EXIT_ERROR" || text == "EXIT_PROFILE" || text == "EXIT_INVITE") {
        if (!controller->OnEvent(event, o_label)) return false;
        TearDown(*this);
        return true;
    }
    return controller->OnEvent(event, o_label);
}

const char* CGDController::CRaceState::FlowOfRace(std::string_view kind)
{
    for (const ModeRow& row : kRaces)
        if (kind == row.mode) return row.flow;
    return "SingleStage";
}

void CGDController::CRaceState::OnEnter(const char* label, ZUN::Metadata::DataPackageClass* package)
{
    if (!GetMacroController()) SetMacroController(new RaceMacroController(package, 0, m_pHost));
    // Chosen anew on each entry: "RALLY" gives "Rally", while a null label becomes an empty view,
    // matches no row and gives "SingleStage".
    SetFlowName(FlowOfRace(Text(label)));
    if (GetFlow()) ResumeFlow();
    else CreateFlow();
    ConnectFlow();
    AttachPhaseModules(GetMacroController());
    FSMMenuState::OnEnter(label, package);
}

// Events other than the five race exits, or with no controller, pass straight out under their own
// label and leave the phase standing. The five exits go through the controller, and the teardown
// follows only if it returns true.
bool CGDController::CRaceState::OnEvent(const FSMLabel& event, FSMLabel& o_label)
{
    const std::string_view text = event.view();
    CMacroController* controller = GetMacroController();
    if (!controller || (text != "END_RACE_RETIRED" && text != "END_RACE_SUPER_RALLY_RULE" &&
                        text != "EXIT_LEAVE_RACE" && text != "EXIT_PROFILE" && text != "EXIT_INVITE")) {
        o_label = text;
        return true;
    }
    // Comes before the controller is asked, so track 0 is requested even when the controller then
    // returns false.
    if (auto* music = controller->GetModule<IMusicGame>()) music->PlayTrack(0);
    if (!controller->OnEvent(event, o_label)) return false;
    TearDown(*this);
    return true;
}
