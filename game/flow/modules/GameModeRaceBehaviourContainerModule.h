// Forwards each race life event to every listener the game mode registered, in the order
// they were added. The listeners are not owned.
#pragma once
#include "game/flow/modules/IGameModeRaceBehaviourModule.h"
#include "libs/genericlib/GrowableArray.h"

class GameModeRaceBehaviourContainerModule : public IGameModeRaceBehaviourModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"GameModeRaceBehaviourContainerModule",
                                              &IGameModeRaceBehaviourModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }

    // False for null.
    bool AddListener(IGameModeRaceBehaviourListener* listener);
    size_t GetListenerCount() const { return m_listeners.Count(); }

    void OnRacePrepared(CRace* race, GameData::EventContainer* event,
                        GameData::RaceEvent* raceEvent = nullptr) override;
    void OnRaceLeft() override;
    void OnRaceInterrupted() override;
    void OnRaceStarted() override;
    void OnRaceEnded() override;

private:
    ZUN::CGrowableArray<IGameModeRaceBehaviourListener*> m_listeners;
};
