/*
 * Race events reach the listeners through one shared list of raw pointers, which AddListener fills
 * and the five notifications walk from the front, so a registered listener has to stay alive for
 * as long as events are sent.
 */
#include "game/flow/modules/GameModeRaceBehaviourContainerModule.h"

bool GameModeRaceBehaviourContainerModule::AddListener(IGameModeRaceBehaviourListener* listener)
{
    // Null is refused here because the loops below call through each pointer unchecked; a PushBack
    // that returns null also gives false.
    return listener && m_listeners.PushBack(listener) != nullptr;
}

void GameModeRaceBehaviourContainerModule::OnRacePrepared(CRace* race, GameData::EventContainer* event,
                                                          GameData::RaceEvent* raceEvent)
{
    for (IGameModeRaceBehaviourListener* l : m_listeners) l->OnRacePrepared(race, event, raceEvent);
}

void GameModeRaceBehaviourContainerModule::OnRaceLeft()
{
    for (IGameModeRaceBehaviourListener* l : m_listeners) l->OnRaceLeft();
}

void GameModeRaceBehaviourContainerModule::OnRaceInterrupted()
{
    for (IGameModeRaceBehaviourListener* l : m_listeners) l->OnRaceInterrupted();
}

void GameModeRaceBehaviourContainerModule::OnRaceStarted()
{
    for (IGameModeRaceBehaviourListener* l : m_listeners) l->OnRaceStarted();
}

void GameModeRaceBehaviourContainerModule::OnRaceEnded()
{
    for (IGameModeRaceBehaviourListener* l : m_listeners) l->OnRaceEnded();
}
