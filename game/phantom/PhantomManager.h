// The race's ghost manager as the ghost module drives it: the player whose run is recorded
// (his results, driver, vehicle and grid position), the recording made of the run, and the
// ghost slots it was asked to replay, and the race's ghost register, which it publishes
// while its race is set up (the HUD finds the ghosts there). Set up per race; replaying the
// slots' recordings on the track is not built yet.
#pragma once
#include <cstdint>
#include <vector>

#include "game/phantom/PhantomsRegister.h"
#include "libs/genericlib/ObjectId.h"

class CAbsVehicleResults;

class PhantomManager {
public:
    PhantomManager() = default;
    PhantomManager(const PhantomManager&) = delete;
    PhantomManager& operator=(const PhantomManager&) = delete;
    // Withdraws its register when it is the current one.
    ~PhantomManager();

    struct Player {
        const CAbsVehicleResults* results = nullptr;
        ZUN::CObjectId driver;
        ZUN::CObjectId vehicle;
        int32_t startingGridPosition = 0;
    };

    // A new race: the recorded player (results null: none) and whether ghosts copy the
    // player's car; the slots started before are forgotten. The register, emptied, becomes
    // the current one.
    void Setup(int32_t kind, const Player& player, bool copyPlayerCar);
    // The race is over: no player, nothing recorded, no slot started, no ghost registered,
    // and the register is withdrawn.
    void Clear();
    PhantomsRegister& GetRegister() { return m_register; }
    const Player* GetPlayer() const { return m_player.results ? &m_player : nullptr; }
    int32_t GetKind() const { return m_iKind; }
    bool CopiesPlayerCar() const { return m_bCopy; }

    // The recorder's bytes of the player's run so far.
    std::vector<uint8_t>& GetRecording() { return m_recording; }
    const std::vector<uint8_t>& GetRecording() const { return m_recording; }

    // The slot's ghost replays from now on (each slot once).
    void StartSlot(int32_t slot);
    const std::vector<int32_t>& GetStartedSlots() const { return m_started; }

private:
    Player m_player;
    int32_t m_iKind = 0;
    bool m_bCopy = false;
    std::vector<uint8_t> m_recording;
    std::vector<int32_t> m_started;
    PhantomsRegister m_register;
};
