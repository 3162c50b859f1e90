// A super special stage: each player in turn races one opponent side by side on a lap
// track while the rest of the field is simulated; or, for a tournament's races the player
// is not in, the whole race is simulated.
#pragma once
#include <cstdint>

#include "game/gamedata/containers/BaseStageContainer.h"
#include "game/gamedata/containers/SuperSingleStageRaceBehaviour.h"
#include "game/gamedata/events/EventConfig.h"
#include "game/gamedata/events/VehicleCustomInfo.h"

namespace GameData {

class SuperSingleStageContainer : public BaseStageContainer {
public:
    // Which of the two sides a car starts on: the players' cars 0, the opponent's 1.
    class SSStageContainerVehicleCustomInfo : public VehicleCustomInfo {
    public:
        void Apply(CVehicleCfg* vehicleConfig) override;
        int32_t m_iSide = 0;
    };

    class Config : public EventConfig {
    public:
        struct Participant {
            ParticipantId Id;
            ZUN::CObjectId Driver;
        };
        Config() { m_aParticipants.Reserve(21); }
        const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return kSuperSingleStageEventConfigType; }
        // Appends; a full list grows to twice its size, at least 16.
        void AddParticipant(const ParticipantId& participant, const ZUN::CObjectId& driver);
        // Empties the list and keeps its storage.
        void ClearParticipants() { m_aParticipants.Clear(); }
        const ZUN::CGrowableArray<Participant>& GetParticipants() const { return m_aParticipants; }

        // Add the roster's drivers as participants without cars.
        bool UseRosterForVirtualParticipants = true;
        // The race is simulated instead of driven.
        bool SimulateRace = false;

        ZUN_METADATA_DECLARE(Config);

    private:
        ZUN::CGrowableArray<Participant> m_aParticipants;
    };

    SuperSingleStageContainer();

    const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return kSuperSingleStageContainerType; }
    RaceEventBehaviour* GetRaceBehaviour() override;
    StandingsCalculator GetStandingsFunctor() const override;
    bool ResetRaceSetup() override { return true; }
    bool Reset() override;
    // 1 for a simulated race.
    int32_t GetRaceEvent(RaceEvent** out) override;
    void OnMainEntered() override;
    void OnBegin() override;
    void OnEnd() override;
    bool IsLastEvent() override;

    // The vehicle flags of a participant this turn; 0 when he has none.
    uint8_t GetParticipantFlags(const ParticipantId& participant) const;

    int32_t m_iFake = 0;

    ZUN_METADATA_DECLARE(SuperSingleStageContainer);

private:
    struct ParticipantFlags {
        ParticipantId Participant;
        uint8_t Flags = 0;
    };
    // The event config when it is a super special stage's; null otherwise.
    const Config* GetStageConfig() const;
    bool IsSimulated() const;
    // True when one of this stage's players drives as the given driver.
    bool IsPlayersDriver(const ZUN::CObjectId& driver) const;
    void SetParticipantFlags(const ParticipantId& participant, uint8_t flags);
    void ApplyDefaults();

    void ClearParticipantFlags() override;
    ZUN::CGrowableArray<ParticipantFlags> m_aParticipantFlags;
    SSStageContainerVehicleCustomInfo m_CustomInfo;
    SuperSingleStageRaceBehaviour m_Behaviour;
};

} // namespace GameData
