// The player's stored ghosts: a fixed number of slots, each holding one run (its header and
// its recording) and whether the player chose to race against it, plus the slot the
// player's own runs go to, the longest run worth storing and two marks for the game flow:
// changed (a run was stored since the flow last cleared it) and improved (slot 0 got a
// better run).
#pragma once
#include <cstdint>
#include <vector>

#include "game/gamedata/results/AbsVehicleResults.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/ObjectId.h"

namespace SaveSystem {
struct SerializeContext;
}

namespace GameData {

class PhantomDataSlots {
public:
    static constexpr int32_t kNameUnits = 128;
    static constexpr uint32_t kVersion = 2;
    // The longest recording a slot keeps; a saved one claiming more is refused.
    static constexpr uint32_t kMaxRecordingBytes = 153600;

    struct Header {
        CAbsVehicleResults VehicleResults;
        // The driver's name; the last unit is always 0.
        char16_t PilotName[kNameUnits] = {};
        ZUN::CObjectId DriverHash;
        ZUN::CObjectId VehicleHash;
        ZUN::CObjectId TeamHash;
        ZUN::CObjectId TrackHash;
        bool m_bUsed = false;
        uint32_t Version = 0;
        uint64_t CalendarTime = 0;
        // Tells a damaged header from a sound one; nothing more.
        uint64_t Checksum = 0;
        uint32_t StartingGridPos = 0;
        // Reserved for later versions; saved as they are.
        uint64_t Unused0 = 0;
        uint64_t Unused1 = 0;
        uint64_t UnusedX = 0;

        // The checksum of the fields above it.
        uint64_t ComputeChecksum() const;

        ZUN_METADATA_DECLARE(Header);
    };

    struct Slot {
        Header header;
        std::vector<uint8_t> recording;
        bool selected = false;
    };

    // What a stored run is told besides its results.
    struct RunDescription {
        const char16_t* pilotName = nullptr; // null: empty
        ZUN::CObjectId driver;
        ZUN::CObjectId vehicle;
        ZUN::CObjectId team;
        ZUN::CObjectId track;
        uint64_t calendarTime = 0;
        bool startedFromGrid = false;
    };

    explicit PhantomDataSlots(int32_t slotCount = 2);

    int32_t GetSlotCount() const { return int32_t(m_slots.size()); }
    // Null outside the slots.
    Slot* GetSlot(int32_t slot);
    const Slot* GetSlot(int32_t slot) const;

    // Stores the run at the slot. Refused when the run's time is 0 or less or the slot does
    // not exist; unless forced, also while the data-integrity mark is set, when the longest
    // storable time is not above the run's, when the run did not reach the end, or when the
    // slot holds a faster ghost (unless that ghost used fast-forward and the run did not).
    // Answers the changed mark.
    bool StoreRun(int32_t slot, const CAbsVehicleResults& run, const RunDescription& description,
                  const std::vector<uint8_t>& recording, bool forced);
    // Copies another slot's ghost in with the same rules.
    bool StoreFrom(int32_t slot, const Slot& source, bool forced);
    // A ghost read from storage goes to the slot as it is (its name cut to the last unit);
    // false outside the slots.
    bool StoreLoaded(int32_t slot, const Header& header, const std::vector<uint8_t>& recording);

    int32_t GetPlayerSlot() const { return m_iPlayerSlot; }
    void SetPlayerSlot(int32_t slot) { m_iPlayerSlot = slot; }
    float GetMaxTime() const { return m_fMaxTime; }
    void SetMaxTime(float seconds) { m_fMaxTime = seconds; }
    bool IsChanged() const { return m_bChanged; }
    void ClearChanged() { m_bChanged = false; }
    bool IsImproved() const { return m_bImproved; }
    void ClearImproved() { m_bImproved = false; }

    // The stored form: the slot count, then each slot's reserved block, header (through its
    // reflected members), recording size and recording bytes. A read whose count is not
    // this record's, whose size passes the limit or that fails anywhere changes nothing.
    void Serialize(SaveSystem::SerializeContext& context);

    ZUN_METADATA_DECLARE(PhantomDataSlots);

private:
    bool Accepts(int32_t slot, const CAbsVehicleResults& run, bool forced) const;
    void Stored(int32_t slot);

    std::vector<Slot> m_slots;
    int32_t m_iPlayerSlot = 0;
    float m_fMaxTime = 3600.0f;
    bool m_bChanged = false;
    bool m_bImproved = false;
};

} // namespace GameData
