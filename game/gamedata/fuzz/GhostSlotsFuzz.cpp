// Fuzz entry: any bytes read as the saved form of ghost slots (four small slots, as a party
// keeps them, and a single one read on its own), straight from the stream, in the check pass
// and through the codec as loaders read. A read must never touch memory outside the buffer,
// never change a slot's buffer size, and a read that fails must leave the slots exactly as
// they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/gamedata/playermade/PhantomDataSlots.h"
#include "game/gamedata/reflection/SaveSerializers.h"
#include "libs/savesystem/BinaryObjectCodec.h"
#include "libs/savesystem/BufferStream.h"
#include "libs/savesystem/SerializerTable.h"

namespace {

using GameData::PhantomDataSlots;

SaveSystem::SerializerTable& GhostSlotsTable()
{
    static SaveSystem::SerializerTable table;
    static const bool registered = (GameData::RegisterSaveSerializers(table), true);
    (void)registered;
    return table;
}

// The seeds are written with buffers of this size.
constexpr int32_t kBufferSize = 64;

// Four slots, one of them holding a run, as a party keeps them.
struct Ghosts {
    PhantomDataSlots slots{4, kBufferSize, 480.0f};
    Ghosts()
    {
        CAbsVehicleResults run;
        run.fRaceTime = 75.0f;
        PhantomDataSlots::RunDescription d;
        d.pilotName = u"Kept";
        slots.StoreRun(1, run, d, {1, 2, 3}, true);
    }
    std::vector<uint8_t> State() const
    {
        std::vector<uint8_t> s;
        for (int32_t i = 0; i < slots.GetSlotCount(); ++i) {
            const PhantomDataSlots::Slot& slot = *slots.GetSlot(i);
            if (slot.recording.size() != size_t(kBufferSize) || slot.GetBufferSize() != kBufferSize) std::abort();
            const auto* h = reinterpret_cast<const uint8_t*>(slot.header.PilotName);
            s.insert(s.end(), h, h + sizeof slot.header.PilotName);
            s.push_back(slot.header.m_bUsed ? 1 : 0);
            s.insert(s.end(), slot.recording.begin(), slot.recording.end());
            s.push_back(0xFF);
        }
        return s;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SaveSystem::SerializerTable& table = GhostSlotsTable();
    const ZUN::Metadata::Class* cls = PhantomDataSlots::GetMetaClass();
    {
        Ghosts g;
        const std::vector<uint8_t> before = g.State();
        // A copy of exactly the input's size, so a read past its end is caught.
        std::vector<uint8_t> bytes(data, data + size);
        SaveSystem::BufferStream read(table, SaveSystem::BufferStream::kModeRead, bytes.data(), bytes.size());
        read.SerializeObject("Root", cls, &g.slots);
        if (read.HasFailed() && g.State() != before) std::abort();
        SaveSystem::BufferStream check(table, SaveSystem::BufferStream::kModeCheck, bytes.data(), bytes.size());
        check.SerializeObject("Root", cls, &g.slots);
    }
    {
        Ghosts g;
        const std::vector<uint8_t> before = g.State();
        SaveSystem::BinaryObjectCodec codec(table);
        codec.Verify(cls, &g.slots, data, size);
        if (g.State() != before) std::abort();
        if (codec.Read(cls, &g.slots, data, size) != 0 && g.State() != before) std::abort();
    }
    {
        // One slot read alone through its own form.
        PhantomDataSlots::PhantomDataStruct slot(kBufferSize);
        slot.SetPilotName(u"Kept");
        slot.header.m_bUsed = true;
        const PhantomDataSlots::Header header = slot.header;
        std::vector<uint8_t> bytes(data, data + size);
        SaveSystem::BufferStream read(table, SaveSystem::BufferStream::kModeRead, bytes.data(), bytes.size());
        std::string report;
        const bool read_ok = slot.Serialize(read, report);
        if (slot.recording.size() != size_t(kBufferSize)) std::abort();
        if (read_ok && !report.empty() && slot.header.m_bUsed) std::abort();
        (void)header;
    }
    return 0;
}
