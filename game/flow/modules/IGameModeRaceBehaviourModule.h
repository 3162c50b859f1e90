// The race's life events as a game mode hears them: the race-behaviour module forwards them
// to the listeners the mode registers (the ghost module is one).
#pragma once
#include "game/flow/machine/Module.h"

class CRace;
namespace GameData {
class EventContainer;
class RaceEvent;
}

class IGameModeRaceBehaviourListener {
public:
    virtual ~IGameModeRaceBehaviourListener() = default;
    // The race is set up for the event; `raceEvent` is what the race was built from (its
    // results are the race's own).
    virtual void OnRacePrepared(CRace* race, GameData::EventContainer* event,
                                GameData::RaceEvent* raceEvent = nullptr) = 0;
    // The race is restarted or left.
    virtual void OnRaceLeft() = 0;
    // Not sent by the game flow.
    virtual void OnRaceInterrupted() = 0;
    virtual void OnRaceStarted() = 0;
    // The race reported its end.
    virtual void OnRaceEnded() = 0;
};

class IGameModeRaceBehaviourModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIGameModeRaceBehaviourModuleTypeDescriptor;
    virtual void OnRacePrepared(CRace* race, GameData::EventContainer* event,
                                GameData::RaceEvent* raceEvent = nullptr) = 0;
    virtual void OnRaceLeft() = 0;
    virtual void OnRaceInterrupted() = 0;
    virtual void OnRaceStarted() = 0;
    virtual void OnRaceEnded() = 0;
};
