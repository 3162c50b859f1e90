/*
 * Gives the overprint views their car, their frame gate and their answers to the movie's
 * transitions. OnAttach keeps a target that was set beforehand and otherwise looks one up, then
 * lets the subclass pass it on through OnTargetChosen. OnDetach drops the target, so a later
 * attach looks it up afresh.
 */
#include "game/overprints/OverprintView.h"

#include "platform/engine/String.h"

#include "game/overprints/OverprintVisibility.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/VData.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/TransitionMng.h"

OverprintView::OverprintView(CXR_ZFlashFile* movie) : CXR_ZPluginView(movie)
{
    if (CXR_ZDisplayList* stage = movie ? movie->GetDisplayList() : nullptr) stage->SetBackgroundEnabled(false);
}

int32_t OverprintView::OnAttach(int32_t attachArg)
{
    const int32_t result = CXR_ZPluginView::OnAttach(attachArg);
    if (!m_pTarget) InitWindow();
    OnTargetChosen();
    return result;
}

void OverprintView::OnDetach()
{
    m_pTarget = nullptr;
    CXR_ZPluginView::OnDetach();
}

void OverprintView::InitWindow()
{
    const CAbsRace* race = CurrentRace.Get();
    const VData* human = race ? race->GetHumanVData(0) : nullptr;
    m_pTarget = human ? human->vehicle : nullptr;
}

bool OverprintView::OnBeforeFrame(float) { return m_bAlwaysDraw || Overprints::GetShowCount() > 0; }

int32_t OverprintView::OnTransition(CXR_ZTransitionSlot& slot)
{
    const CXR_ZTransitionMng* transitions = GetMovie() ? GetMovie()->GetTransitionMng() : nullptr;
    // Tested before the names, so an "EXIT" repeated while an exit is running answers 0 and not 2.
    if (transitions && transitions->HasCurrentExit()) return 0;
    for (const char* exit : {"EXIT", "RESTART", "REPLAY", "ENDRACE"})
        if (ZUN::EqualsNoCaseAscii(slot.name, exit)) return 2;
    return CXR_ZPluginView::OnTransition(slot);
}
