// An ordinary timed special stage, alone or as a stage of a rally, driven in turn by each
// player who has not retired.
#pragma once
#include <cstdint>

#include "game/gamedata/containers/BaseStageContainer.h"
#include "game/gamedata/containers/SingleStageRaceBehaviour.h"

namespace GameData {

class SingleStageContainer : public BaseStageContainer {
public:
    SingleStageContainer();

    const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return kSingleStageContainerType; }
    RaceEventBehaviour* GetRaceBehaviour() override;
    StandingsCalculator GetStandingsFunctor() const override;
    bool ResetRaceSetup() override { return true; }
    bool Reset() override;
    // An interrupted turn is prepared again.
    int32_t GetRaceEvent(RaceEvent** out) override;
    // Prepares the next player's turn.
    void OnMainEntered() override;
    void OnBegin() override;
    void OnEnd() override;
    // Every player has driven, or every player still to drive has retired.
    bool IsLastEvent() override;

    // The vehicle flags of a player's driver this turn; 0 when he has none.
    uint8_t GetParticipantFlags(const ZUN::CObjectId& driver) const;

    int32_t m_iFake = 0;

    ZUN_METADATA_DECLARE(SingleStageContainer);

protected:
    struct ParticipantFlags {
        ZUN::CObjectId Driver;
        uint8_t Flags = 0;
    };
    void SetParticipantFlags(const ZUN::CObjectId& driver, uint8_t flags);
    // Race settings shared by every stage's hand-out.
    void ApplyHandOutSettings();

    void ClearParticipantFlags() override;
    ZUN::CGrowableArray<ParticipantFlags> m_aParticipantFlags;
    SingleStageRaceBehaviour m_Behaviour;
};

} // namespace GameData
