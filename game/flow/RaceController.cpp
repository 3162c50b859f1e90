/*
 * Keeps one current race controller behind a global pointer and counts the frames handed to it.
 */
#include "game/flow/RaceController.h"

#include "libs/genericlib/Memory.h"

namespace {

RaceController* g_raceController = nullptr;

} // namespace

RaceController::RaceController()
{
    g_raceController = this;
}

RaceController::~RaceController()
{
    if (g_raceController == this) g_raceController = nullptr;
}

RaceController* RaceController::Create()
{
    // The constructor stores the new object in the global, so the result is not needed here.
    if (!g_raceController) MemNew<RaceController>();
    return g_raceController;
}

RaceController* RaceController::GetInstance() { return g_raceController; }

void RaceController::UpdateFrame(float time, float dt)
{
    ++m_uiFrames;
    m_fLastTime = time;
    m_fLastStep = dt;
}
