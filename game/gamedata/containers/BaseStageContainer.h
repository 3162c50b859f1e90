// A special stage: with several human players on one screen the same stage is driven once
// per player, in player order, all turns on one race descriptor; a player who retired
// earlier in the rally is skipped.
#pragma once
#include <cstdint>

#include "game/gamedata/containers/RaceEventContainer.h"

namespace GameData {

class BaseStageContainer : public RaceEventContainer {
public:
    static constexpr int32_t kPlayerSlots = 4;
    // The ghost that records the run of the player who drives now.
    static constexpr const char* kRecordingPhantom = "__Recording_Phantom__";

    const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return kBaseStageContainerType; }
    bool Reset() override;
    // A stage loaded in the middle of its turns takes the current player's turn again.
    void RestoreAfterLoad() override;

    virtual bool IsLastPlayer() { return IsLastEvent(); }
    virtual int32_t GetCurrentDriver() const { return m_iCurrentDriver; }

    // The results of the rally's previous stage.
    void SetOldResults(EventResult* results) { m_pOldResults = results; }
    EventResult* GetOldResults() const { return m_pOldResults; }
    void SetRetiredPlayers(const bool retired[kPlayerSlots]);
    bool IsPlayerRetired(int32_t player) const { return player >= 0 && player < kPlayerSlots && m_abRetiredPlayers[player]; }
    // Whether every other player of the game has retired.
    bool AreAllOthersRetired(int32_t player) const;
    // Players whose results say they retired are marked.
    void UpdateRetiredPlayers(const EventResult* results);
    // A roster driver takes part without a car.
    void AddRosterDriver(const ZUN::CObjectId& driver);

    ZUN_METADATA_DECLARE(BaseStageContainer);

protected:
    // The number of players of the player choice (0 without one), at most four.
    int32_t GetNumPlayers() const;
    // Player i's participant: his player configuration.
    static ParticipantId PlayerParticipant(int32_t player);
    // Player i's driver; the empty id without a player choice.
    ZUN::CObjectId PlayerDriver(int32_t player) const;
    // Clears the stage's own fields, then the race event's reset.
    bool ResetStage();
    // The race settings every stage starts from.
    void ApplyStageDefaults(const char* gameMode);
    // The ghost that records the current player's run, when his driver has a car in the roster.
    void AddRecordingGhost();
    // Forgets what the stage noted of its participants (how each stage keys them is its own).
    virtual void ClearParticipantFlags() {}

    EventResult* m_pOldResults = nullptr;
    bool m_abRetiredPlayers[kPlayerSlots] = {};
    // How many players' turns have been taken: the 1-based number of the player driving now.
    int32_t m_iCurrentDriver = 0;
};

} // namespace GameData
