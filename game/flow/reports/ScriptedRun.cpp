#include "game/flow/reports/ScriptedRun.h"

#include <cstdint>
#include <utility>

#include "fsm/FSMMenuState.h"
#include "fsm/MenuFSM.h"
#include "fsm/State.h"
#include "game/flow/director/GDController.h"
#include "game/flow/machine/MacroController.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/render/Engine.h"

namespace {

// A scripted choice goes to the running phase's mode, as its selection pages would hand it.
std::string TakeScriptedChoice(const std::string& what, const std::string& key)
{
    CGDController* director = CGDController::GetInstance();
    FSMMenuState* phase = director ? director->GetCurrentPhase() : nullptr;
    CMacroController* controller = phase ? phase->GetMacroController() : nullptr;
    IPlayerChoices* choices = controller ? controller->GetModule<IPlayerChoices>() : nullptr;
    if (!choices) return "no choices for " + what + ":" + key;
    const ZUN::CObjectId id(key.c_str());
    bool taken = false;
    if (what == "players") {
        int32_t count = 0;
        for (char c : key) count = c >= '0' && c <= '9' && count < 100 ? count * 10 + (c - '0') : -1;
        taken = count > 0 && choices->SetNumPlayers(count);
    } else if (what == "driver") {
        taken = choices->SetPilot(0, id);
    } else if (what == "category") {
        taken = choices->SetTeamCategory(id);
    } else if (what == "roster") {
        taken = choices->SetRoster(id);
    } else if (what == "track") {
        taken = choices->SetTrack(id);
    }
    return (taken ? "choose " : "refused ") + what + ":" + key;
}

} // namespace

// Never freed: a director may run its last frame while the process's statics end.
ScriptedRun& ScriptedRun::Get()
{
    static auto* s_run = new ScriptedRun();
    return *s_run;
}

void ScriptedRun::SetStopPhase(const std::string& phase)
{
    m_stopPhase = phase;
    m_bStoppedInPhase = false;
}

void ScriptedRun::SetInputScript(std::vector<FrontEnd::InputScriptStep> steps)
{
    m_script = FrontEnd::InputScriptPlayer();
    m_script.SetSteps(std::move(steps));
    m_script.SetChoiceHandler(&TakeScriptedChoice);
}

void ScriptedRun::BeforeInvites(CGDController& director)
{
    if (!m_script.HasSteps()) return;
    FSMMenuState* phase = director.GetCurrentPhase();
    m_script.RunNextFrame(phase ? phase->GetFlow() : nullptr);
}

void ScriptedRun::AfterInvites(CGDController& director, ZUN::CEngine* engine)
{
    if (m_script.HasSteps()) {
        if (m_patience > 0.0 && !m_script.HasEnded()) {
            // Counted from the frame the steps before the wait have all run: their own frames
            // (a photo saved over minutes of frames) are the script's, not the game's lateness.
            const FrontEnd::InputScriptStep* wait = m_script.GetLookedAtWait();
            const auto now = std::chrono::steady_clock::now();
            if (wait != m_pWatchedWait) {
                m_pWatchedWait = wait;
                m_watchedSince = now;
            } else if (wait && std::chrono::duration<double>(now - m_watchedSince).count() > m_patience) {
                m_script.GiveUp();
            }
        }
        // The script's end ends the main loop, as the engine's quit does.
        if (m_script.HasEnded() && engine) engine->Stop();
    }
    if (!m_stopPhase.empty()) {
        const FSMMenuState* phase = director.GetCurrentPhase();
        // The phase's flow first settles: its state runs, its pages shown, and it takes the
        // player's input (a load or save of the flow's has ended).
        const MenuFSM* flow = phase ? phase->GetFlow() : nullptr;
        const State* state = flow ? flow->GetCurrentState() : nullptr;
        const bool settled = !state || (state->GetPhase() == State::kPhaseRunning && state->TakesInput());
        if (phase && m_stopPhase == phase->GetName() && settled && engine) {
            engine->Stop();
            m_bStoppedInPhase = true;
        }
    }
}

namespace {

const bool s_scriptedRunInstalled = [] {
    IProgramRunScript::Install(&ScriptedRun::Get());
    CGDController::SetFrameHook(&ScriptedRun::Get());
    return true;
}();

} // namespace
