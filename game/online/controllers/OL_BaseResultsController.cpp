/*
 * Runs the shared proceed logic of the online results pages. The controller observes its own
 * timer: Update steps it each frame, the elapsed notice comes back through OnNotify, and that ends
 * in the virtual Proceed, as does a "CONFIRM" event. A pending connection failure blocks the timed
 * way at both ends, in Update and in OnNotify, but not the player's own confirm.
 */
#include "game/online/controllers/OL_BaseResultsController.h"

#include "game/flow/machine/IRaceMenuHost.h"
#include "game/flow/machine/MacroController.h"
#include "game/overprints/OverprintVisibility.h"
#include "libs/db/OnlineConfig.h"
#include "libs/onlinelib/OnlineManager.h"
#include "platform/engine/String.h"

OL_BaseResultsController::OL_BaseResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                   IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : ViewController(page, registry, labelTarget, owner), m_pManager(ONLINE::CXR_OnlineManager::GetInstance())
{
    m_timer.AddObserver(this);
    SetDropPageLink(true);
}

// Undoes the AddObserver of the constructor.
OL_BaseResultsController::~OL_BaseResultsController() { m_timer.RemoveObserver(this); }

bool OL_BaseResultsController::IsConnectionFailurePending() const
{
    return m_pManager && m_pManager->HasConnectionFailure();
}

void OL_BaseResultsController::Update(float)
{
    if (IsConnectionFailurePending()) {
        // Disarming rather than pausing means that the count-down does not resume if the failure
        // clears later; only a new StartProceedTimer brings it back.
        m_timer.Disarm();
        return;
    }
    m_timer.Update();
}

void OL_BaseResultsController::OnNotify(IObject* source, int32_t event, uintptr_t)
{
    // The failure is asked for again here because it may have come up after Update made its own
    // check.
    if (source != &m_timer || event != EventTimer::kEventElapsed || IsConnectionFailurePending()) return;
    Proceed();
}

void OL_BaseResultsController::HandleEvent(const char* name, const ZUN::GVariant&)
{
    if (!name) return;
    if (ZUN::EqualsNoCaseAscii(name, "CONFIRM")) {
        Proceed();
        return;
    }
    const bool leave = ZUN::EqualsNoCaseAscii(name, "CONFIRM_LEAVE_RACE");
    const bool leaveFinished = ZUN::EqualsNoCaseAscii(name, "CONFIRM_LEAVE_RACE_FINISH");
    if ((!leave && !leaveFinished) || !GetLabelTarget()) return;
    // The forced exit is set before the label fires, so the flow already finds it when it reacts.
    // An owner that is no IRaceMenuHost skips this step and the label still fires.
    if (leave)
        if (auto* race = dynamic_cast<IRaceMenuHost*>(GetOwner())) race->SetExitForced();
    FireLabel(leave ? kLeaveMatchLabel : kLeaveRaceLabel);
    Overprints::IncrementOnlineModalCount(false);
}

void OL_BaseResultsController::Proceed() { FireLabel(kProceedLabel); }

uint32_t OL_BaseResultsController::GetConfiguredSeconds(ResultsTimeout timeout)
{
    const DB::OnlineConfigValues& values = DB::GetOnlineConfig().m_Values;
    // An index past the table gives 0 seconds instead of reading beyond the array.
    return timeout < DB::OnlineConfigValues::kResultsTimeoutCount ? values.m_aResultsTimeouts[timeout] : 0;
}
