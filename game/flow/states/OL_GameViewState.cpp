/*
 * Starts the race-over watch after the base view's entry and stops it before the base exit.
 */
#include "game/flow/states/OL_GameViewState.h"

void OL_GameViewState::Enter()
{
    ViewState::Enter();
    m_watch.Start(GetOwner());
}

void OL_GameViewState::Exit()
{
    m_watch.Stop();
    ViewState::Exit();
}
