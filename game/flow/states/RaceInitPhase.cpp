/*
 * Builds the next race behind the loading page, one step per update: the old race is released,
 * contexts are let go and preloaded, then construction is started and polled. A finished
 * construction leads on to attaching the race and setting up its view, then to "INIT_PHASE_1" on
 * every update. A failed one is reported once and leads to "INIT_FAILED" on every update. Without
 * a race controller the early steps pass idly, but the wait for the construction never ends.
 */
#include "game/flow/states/RaceInitPhase.h"

#include <cstdio>

#include "game/flow/race/RaceMacroController.h"
#include "game/flow/modules/StartReport.h"
#include "game/flow/modules/IResources3dModule.h"
#include "game/flow/modules/GameFlowAccess.h"
#include "platform/engine/Log.h"

namespace {
const ZUN::LogContext s_raceInitLog("/GAME/FLOW/RACE");
}

RaceInitPhase::RaceInitPhase(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : DefaultState(handler, name, owner), m_pRace(GameFlow::ResolveController<RaceMacroController>(owner))
{
}

void RaceInitPhase::OnEnter()
{
    m_pRace = GameFlow::ResolveController<RaceMacroController>(GetOwner());
    // The frame wait runs on: only the steps set it.
    m_iStep = 0;
    m_failure.clear();
}

void RaceInitPhase::OnUpdate()
{
    if (m_uiFrameWait > 0) {
        --m_uiFrameWait;
        return;
    }
    RunStep();
}

void RaceInitPhase::RunStep()
{
    switch (m_iStep) {
    case 0:
        if (m_pRace) m_pRace->ReleaseCurrentRace();
        // The step that sets a wait is not counted in it: with step 0 on update 1, updates 2 to 6
        // count down and step 1 runs on update 7.
        m_uiFrameWait = 5;
        m_iStep = 1;
        break;
    case 1:
        if (m_pRace) m_pRace->ReleaseUnshownContexts();
        m_uiFrameWait = 2;
        m_iStep = 2;
        break;
    case 2: m_iStep = 3; break;
    case 3:
        if (m_pRace) m_pRace->PreloadRaceContext();
        m_iStep = 4;
        break;
    case 4:
        // The preload must have finished before the menu contexts are asked for; the step repeats
        // until then.
        if (!m_pRace || !m_pRace->IsPreloadBusy()) m_iStep = 5;
        break;
    case 5:
        if (m_pRace) m_pRace->PreloadMenuContexts();
        m_iStep = 6;
        break;
    case 6:
        if (!m_pRace || !m_pRace->IsPreloadBusy()) m_iStep = 7;
        break;
    case 7:
        if (m_pRace) m_pRace->StartRaceConstruction();
        m_iStep = kStepWaitConstructed;
        break;
    case kStepWaitConstructed:
        // Success is asked first, then failure; only while neither is known is the missing module
        // looked for.
        if (m_pRace && m_pRace->IsRaceConstructed()) {
            m_iStep = 9;
        } else if (std::string why; m_pRace && m_pRace->HasRaceConstructionFailed(&why)) {
            ReportFailure(why);
        } else if (!m_bReportedMissing && !GameFlow::FindModule<IResources3dModule>(*this)) {
            // Nobody can build the race: the state waits for ever, said once.
            s_raceInitLog.Log(1, "RaceInitPhase: no 3D-resources module builds the race; waiting");
            // OnEnter does not clear this flag, so entering the state again does not repeat the
            // message.
            m_bReportedMissing = true;
        }
        break;
    case 9:
        // Attaching waits for a constructed race, and the view is set up an update later, once the
        // race is attached.
        if (m_pRace) m_pRace->AttachRace();
        m_iStep = 10;
        break;
    case 10:
        if (m_pRace) m_pRace->SetUpRaceView();
        m_iStep = kStepDone;
        break;
    case kStepFailed: GameFlow::FireLabel(*this, "INIT_FAILED"); break;
    default: GameFlow::FireLabel(*this, "INIT_PHASE_1"); break;
    }
}

void RaceInitPhase::ReportFailure(const std::string& why)
{
    // The construction's report is a line a step: one line here.
    m_failure.clear();
    size_t start = 0;
    while (start < why.size()) {
        size_t end = why.find('\n', start);
        if (end == std::string::npos) end = why.size();
        // Empty lines are skipped and the rest joined, so "a\n\nb\n" becomes "a; b".
        if (end > start) m_failure += (m_failure.empty() ? "" : "; ") + why.substr(start, end - start);
        // Steps past the line break; for a last line without one, start ends up beyond the size
        // and the loop stops.
        start = end + 1;
    }
    if (m_failure.empty()) m_failure = "the construction gave no reason";
    // Where a player's or maintainer's run shows it: a waiting loading page says nothing.
    s_raceInitLog.Log(1, "RaceInitPhase: the race cannot be built: %s", m_failure.c_str());
    std::fprintf(stderr, "Qel2: the race cannot be built: %s\n", m_failure.c_str());
    StartReport::Get().Add("race construction", StartReport::State::kFailed, m_failure);
    // No null check is needed as long as the only caller gets here through a condition that has
    // already tested m_pRace.
    m_pRace->SetExitError();
    m_iStep = kStepFailed;
    // The label goes out in the same update; kStepFailed then repeats it on later ones while the
    // state stays current.
    GameFlow::FireLabel(*this, "INIT_FAILED");
}
