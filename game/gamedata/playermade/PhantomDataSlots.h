// The player's stored ghosts: a fixed number of slots, each holding one run (its header and
// its recorded path in a buffer of the slots' size) and whether the player chose to race
// against it, plus the slot the player's own runs go to, the longest run worth storing and
// two marks for the game flow: changed (a run was stored since the flow last cleared it) and
// improved (slot 0 got a better run).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/gamedata/results/AbsVehicleResults.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/MemBufferOutputStream.h"
#include "platform/engine/MemInputStream.h"

namespace SaveSystem {
class BufferStream;
struct SerializeContext;
} // namespace SaveSystem

namespace GameData {

// The id a loaded ghost is published under: "__Loaded_Phantom0__" to "__Loaded_Phantom3__"
// for slots 0 to 3, the first of them for any other slot.
const ZUN::CObjectId& GetLoadedPhantomId(int32_t slot);

class PhantomDataSlots {
public:
    static constexpr int32_t kNameUnits = 128;
    static constexpr int32_t kVersion = 2;
    // What the game modes' ghost store keeps: one slot of this many bytes, and runs up to
    // eight minutes.
    static constexpr int32_t kStandardBufferSize = 153600;
    static constexpr float kStandardTimeLimit = 480.0f;
    // The longest recording a slot of the standard size keeps.
    static constexpr uint32_t kMaxRecordingBytes = uint32_t(kStandardBufferSize);
    // Mixed into every header checksum; the writer and every checker share it.
    static constexpr uint32_t kChecksumMask = 0x6A3D51C7u;

    struct Header {
        CAbsVehicleResults VehicleResults;
        // The driver's name; the last unit is always 0.
        char16_t PilotName[kNameUnits] = {};
        ZUN::CObjectId DriverHash;
        ZUN::CObjectId VehicleHash;
        ZUN::CObjectId TeamHash;
        ZUN::CObjectId TrackHash;
        bool m_bUsed = false;
        int32_t Version = kVersion;
        // Local date and time of writing, packed as PackDateTime does.
        uint64_t CalendarTime = 0;
        // Tells a damaged header from a sound one; nothing more (anyone can recompute it).
        uint64_t Checksum = 0;
        int32_t StartingGridPos = 0;
        // Reserved for later versions; saved as they are.
        uint64_t Unused0 = 0;
        uint64_t Unused1 = 0;
        uint64_t UnusedX = 0;

        // Of the run's time in whole milliseconds, the version, the date and the track, car
        // and driver; the name, team and grid position do not enter it.
        uint64_t ComputeChecksum() const;

        ZUN_METADATA_DECLARE(Header);
    };

    // One slot: its header and a buffer of a fixed size holding the recorded path, with a
    // reading and a writing stream over the buffer.
    class PhantomDataStruct {
    public:
        explicit PhantomDataStruct(int32_t bufferSize = kStandardBufferSize);
        PhantomDataStruct(const PhantomDataStruct& other);
        PhantomDataStruct& operator=(const PhantomDataStruct& other);

        uint64_t ComputeChecksum() const { return header.ComputeChecksum(); }
        // Whether a finished run replaces this slot's ghost: never while the game data is
        // marked as modified; otherwise when the run is under the limit, reached the end, and
        // the slot is empty, or the run is as fast or faster, or the stored ghost used
        // fast-forward and the run did not.
        bool ShouldReplace(const CAbsVehicleResults& run, float timeLimit) const;
        // Header reset, buffer zeroed, both streams back to the start.
        void Clear();
        void ResetHeader();
        // At most 127 units; the last unit stays 0.
        void SetPilotName(const char16_t* name);

        int32_t GetBufferSize() const { return int32_t(recording.size()); }
        ZUN::MemInputStream& GetInputStream() { return m_input; }
        ZUN::MemBufferOutputStream& GetOutputStream() { return m_output; }
        // Both streams back to the buffer's start (a replay starting again).
        void RewindStreams();
        // Copies `bytes` into the buffer from its start and zeroes the rest; false (nothing
        // changed) when they do not fit.
        bool WriteBuffer(const std::vector<uint8_t>& bytes);

        // The slot's stored form: a reserved block, the header through its members, the
        // buffer's bytes and its size. A size that is not this slot's clears the slot; the
        // reason goes to `report`. False when the stream failed.
        bool Serialize(SaveSystem::BufferStream& stream, std::string& report);

        Header header;
        // The buffer: always exactly the slot's buffer size.
        std::vector<uint8_t> recording;
        int32_t BufferSize = 0;
        bool selected = false;

        ZUN_METADATA_DECLARE(PhantomDataStruct);

    private:
        ZUN::MemInputStream m_input{nullptr, 0};
        ZUN::MemBufferOutputStream m_output{nullptr, 0};
    };
    using Slot = PhantomDataStruct;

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

    explicit PhantomDataSlots(int32_t slotCount = 2, int32_t bufferSize = kStandardBufferSize,
                              float timeLimit = 3600.0f);
    ~PhantomDataSlots();
    PhantomDataSlots(const PhantomDataSlots& other);
    PhantomDataSlots& operator=(const PhantomDataSlots& other);
    PhantomDataSlots(PhantomDataSlots&& other) noexcept;
    PhantomDataSlots& operator=(PhantomDataSlots&& other) noexcept;

    int32_t GetSlotCount() const { return int32_t(Data.Count()); }
    int32_t GetBufferSize() const { return BufferSize; }
    // Null outside the slots.
    Slot* GetSlot(int32_t slot);
    const Slot* GetSlot(int32_t slot) const;
    // The slot's reading stream over its buffer; null outside the slots.
    ZUN::MemInputStream* GetInputStream(int32_t slot);
    void ClearAll();

    // Copies a slot's ghost in: refused when its time is 0 or less or the slot does not
    // exist, and, unless forced, when it does not replace the stored ghost. The header is
    // copied and marked used; of the buffers, the smaller one's bytes are copied. True when
    // stored; the changed marks are left alone.
    bool Store(int32_t slot, const PhantomDataStruct& source, bool forced);

    // Writes the player's run into the slot with the same rules (a recording longer than the
    // buffer is refused). Answers the changed mark.
    bool StoreRun(int32_t slot, const CAbsVehicleResults& run, const RunDescription& description,
                  const std::vector<uint8_t>& recording, bool forced);
    // Copies another slot's ghost in with the same rules and sets the changed marks.
    bool StoreFrom(int32_t slot, const Slot& source, bool forced);
    // A ghost read from storage goes to the slot as it is (its name cut to the last unit);
    // false outside the slots or for a recording longer than the buffer.
    bool StoreLoaded(int32_t slot, const Header& header, const std::vector<uint8_t>& recording);

    int32_t GetPlayerSlot() const { return m_iPlayerSlot; }
    void SetPlayerSlot(int32_t slot) { m_iPlayerSlot = slot; }
    float GetMaxTime() const { return m_fMaxTime; }
    void SetMaxTime(float seconds) { m_fMaxTime = seconds; }
    bool IsChanged() const { return m_bChanged; }
    void ClearChanged() { m_bChanged = false; }
    bool IsImproved() const { return m_bImproved; }
    void ClearImproved() { m_bImproved = false; }
    // What the last load cleared and why ("" when it cleared nothing).
    const std::string& GetLoadReport() const { return m_loadReport; }

    // The stored form: "Data" (the slot count, then each slot's own form) and "BufferSize".
    // A read whose count is not this record's or that fails anywhere changes nothing.
    void Serialize(SaveSystem::SerializeContext& context);

    ZUN_METADATA_DECLARE(PhantomDataSlots);

    // Reflected. The slots sit in the array itself: a place the reflection drops takes its
    // slot with it, and a place it adds is a slot already (sized before it is used).
    ZUN::CGrowableArray<PhantomDataStruct> Data;
    int32_t BufferSize = kStandardBufferSize;

private:
    bool Accepts(int32_t slot, const CAbsVehicleResults& run, bool forced) const;
    void Stored(int32_t slot);
    void FillEmptyPlaces();

    int32_t m_iPlayerSlot = 0;
    float m_fMaxTime = 3600.0f;
    bool m_bChanged = false;
    bool m_bImproved = false;
    std::string m_loadReport;
};

} // namespace GameData
