/*
 * Joins an event timer to a page controller: the page's update steps the timer, and its elapsed
 * notice comes back through OnNotify, which counts it and calls the hook a derived page may
 * override.
 */
#include "game/online/OL_BaseResultsController.h"

OL_BaseResultsController::OL_BaseResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                   IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : ViewController(page, registry, labelTarget, owner)
{
    m_timer.AddObserver(this);
    SetDropPageLink(true);
}

OL_BaseResultsController::~OL_BaseResultsController() { m_timer.RemoveObserver(this); }

void OL_BaseResultsController::Update(float) { m_timer.Update(); }

void OL_BaseResultsController::OnNotify(IObject* source, int32_t event, uintptr_t)
{
    if (source != &m_timer || event != EventTimer::kEventElapsed) return;
    // Counted before the hook runs, so an override already reads the new total.
    ++m_iElapsed;
    OnTimerElapsed();
}
