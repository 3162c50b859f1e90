// A leaf event: exactly one race. It owns what the race is built from (the race settings,
// the race descriptor and its default behaviour) and hands the descriptor out, with the
// behaviours of the events around it, when the game mode asks for the race.
#pragma once
#include "game/gamedata/containers/DefaultRaceEventBehaviour.h"
#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/containers/RaceEvent.h"
#include "libs/gamelib/AbsRaceSettings.h"

namespace GameData {

class RaceEventContainer : public EventContainer {
public:
    static constexpr const char* kAutoRespawn = "AutoRespawn";

    RaceEventContainer() = default;

    const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return kRaceEventContainerType; }
    RaceEventBehaviour* GetRaceBehaviour() override { return &m_DefaultBehaviour; }
    void OnOptionsSet(Options* options) override { m_RaceEvent.m_pOptions = options; }
    void OnRaceOptionsSet(RaceOptions* raceOptions) override { m_RaceEvent.m_pRaceOptions = raceOptions; }
    void OnPlayerChoiceSet(PlayerChoice* playerChoice) override { m_RaceEvent.m_pPlayerChoice = playerChoice; }
    void OnResultsSet(EventResult* results) override { m_RaceEvent.m_pResults = results; }
    void OnRandomSeedSet(int32_t seed) override { m_RaceEvent.m_iSeed = seed; }
    bool Reset() override;
    // An interrupted race is prepared again from the start.
    void RestoreAfterLoad() override;
    int32_t GetRaceEvent(RaceEvent** out) override;
    void OnBegin() override { m_RaceEvent.m_pRaceSettings = &m_RaceSettings; }
    bool IsLastEvent() override { return true; }

    // A ghost to race against in the slot named by the id.
    CVehicleCfg* AddGhostCar(const ZUN::CObjectId& slotId, const ZUN::CObjectId& driver,
                             const ZUN::CObjectId& vehicle, const CAbsVehicleResults* results,
                             VehicleCustomInfo* customInfo);

    CAbsRaceSettings& GetRaceSettings() { return m_RaceSettings; }
    RaceEvent& GetRaceDescriptor() { return m_RaceEvent; }

    // The damage multipliers of a damage setting of the game configuration; 1.0 each for
    // a setting it does not know.
    static void ApplyDamageSetting(CAbsRaceSettings& settings, const ZUN::CObjectId& setting);
    // On a lap track (a super special stage) the "AutoRespawn" rule and the track's laps;
    // elsewhere no rule and one lap.
    static void ApplyTrackLaps(CAbsRaceSettings& settings, const ZUN::CObjectId& track);

protected:
    // The race settings every race event but a stage starts from: the mode and kind of
    // race, one lap, no rewinds, no time limit, no ghost race, imperial units shown.
    void ApplyRaceDefaults(const char* gameMode, ERaceType raceType);
    // Every set of defaults names the game configuration of the game-file manager (made on
    // first use), so the race reads the tuning the game loaded.
    static void ApplyGameConfig(CAbsRaceSettings& settings);
    // Clears the descriptor, then the base's reset.
    bool ResetRaceEvent();

    CAbsRaceSettings m_RaceSettings;
    DefaultRaceEventBehaviour m_DefaultBehaviour;
    RaceEvent m_RaceEvent;
    RaceEventBehaviour* m_pFirstBehaviour = nullptr;
};

} // namespace GameData
