/*
 * Keeps the race-over watch inside the layered view's lifetime: started last, stopped first.
 */
#include "game/flow/states/OL_LayeredGameViewState.h"

void OL_LayeredGameViewState::Enter()
{
    LayeredViewState::Enter();
    m_watch.Start(GetOwner());
}

void OL_LayeredGameViewState::Exit()
{
    m_watch.Stop();
    LayeredViewState::Exit();
}
