#include "game/gamedata/playermade/PhantomDataSlots.h"

#include <algorithm>
#include <cstring>

#include "libs/iolib/DataIntegrity.h"
#include "libs/savesystem/BufferStream.h"
#include "libs/savesystem/Serializer.h"

namespace GameData {

namespace {

void Mix(uint64_t& h, const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 0x100000001B3ull;
    }
}

// Reading or checking a save: the stored values come from the bytes.
bool Parsing(const SaveSystem::BufferStream& stream)
{
    return stream.IsReading() || stream.GetMode() == SaveSystem::BufferStream::kModeCheck;
}

// One slot's stored form. On reading, the recording is sized from the stream, within the
// limit, before its bytes are read.
bool SerializeSlot(SaveSystem::BufferStream& stream, PhantomDataSlots::Header& header, std::vector<uint8_t>& recording)
{
    uint8_t reserved[1024] = {};
    stream.SerializeReservedSpace("ReservedSpace", reserved);
    stream.SerializeObject("Header", PhantomDataSlots::Header::GetMetaClass(), &header);
    uint32_t size = uint32_t(std::min<size_t>(recording.size(), PhantomDataSlots::kMaxRecordingBytes));
    stream.SerializeStoredInt("Size", &size);
    if (stream.HasFailed()) return false;
    if (Parsing(stream)) {
        if (size > PhantomDataSlots::kMaxRecordingBytes) {
            stream.Fail(SaveSystem::BufferStream::kErrorFormat, "a ghost recording longer than a slot holds");
            return false;
        }
        recording.assign(size, 0);
    }
    if (size) stream.SerializeRaw("Buffer", recording.data(), size);
    return !stream.HasFailed();
}

} // namespace

uint64_t PhantomDataSlots::Header::ComputeChecksum() const
{
    uint64_t h = 0xCBF29CE484222325ull;
    Mix(h, &VehicleResults.fRaceTime, sizeof VehicleResults.fRaceTime);
    Mix(h, PilotName, sizeof PilotName);
    for (const ZUN::CObjectId* id : {&DriverHash, &VehicleHash, &TeamHash, &TrackHash}) {
        const uint64_t v = id->Get64();
        Mix(h, &v, sizeof v);
    }
    const uint8_t used = m_bUsed ? 1 : 0;
    Mix(h, &used, 1);
    Mix(h, &Version, sizeof Version);
    Mix(h, &CalendarTime, sizeof CalendarTime);
    return h;
}

PhantomDataSlots::PhantomDataSlots(int32_t slotCount) : m_slots(size_t(slotCount > 0 ? slotCount : 0)) {}

PhantomDataSlots::Slot* PhantomDataSlots::GetSlot(int32_t slot)
{
    return slot >= 0 && slot < GetSlotCount() ? &m_slots[size_t(slot)] : nullptr;
}

const PhantomDataSlots::Slot* PhantomDataSlots::GetSlot(int32_t slot) const
{
    return slot >= 0 && slot < GetSlotCount() ? &m_slots[size_t(slot)] : nullptr;
}

bool PhantomDataSlots::Accepts(int32_t slot, const CAbsVehicleResults& run, bool forced) const
{
    const Slot* s = GetSlot(slot);
    if (!s || !(run.fRaceTime > 0.0f)) return false;
    if (forced) return true;
    if (GetDataIntegrityMark()) return false;
    if (!(m_fMaxTime > run.fRaceTime)) return false;
    if (run.fRealDistanceFromEnd != 0.0f) return false;
    const Header& stored = s->header;
    if (stored.m_bUsed && stored.VehicleResults.fRaceTime < run.fRaceTime &&
        !(stored.VehicleResults.bFastForwardUsed && !run.bFastForwardUsed))
        return false;
    return true;
}

void PhantomDataSlots::Stored(int32_t slot)
{
    m_bChanged = true;
    if (slot == 0) m_bImproved = true;
    if (GetDataIntegrityMark()) m_bImproved = false;
}

bool PhantomDataSlots::StoreRun(int32_t slot, const CAbsVehicleResults& run, const RunDescription& description,
                                const std::vector<uint8_t>& recording, bool forced)
{
    if (!Accepts(slot, run, forced)) return m_bChanged;
    Slot& s = m_slots[size_t(slot)];
    Header& h = s.header;
    h = Header();
    h.VehicleResults = run;
    if (description.pilotName)
        for (int32_t i = 0; i < kNameUnits - 1 && description.pilotName[i]; ++i) h.PilotName[i] = description.pilotName[i];
    h.DriverHash = description.driver;
    h.VehicleHash = description.vehicle;
    h.TeamHash = description.team;
    h.TrackHash = description.track;
    h.m_bUsed = true;
    h.Version = kVersion;
    h.CalendarTime = description.calendarTime;
    h.Checksum = h.ComputeChecksum();
    h.StartingGridPos = description.startedFromGrid ? 1 : 0;
    s.recording = recording;
    Stored(slot);
    return m_bChanged;
}

bool PhantomDataSlots::StoreFrom(int32_t slot, const Slot& source, bool forced)
{
    if (!source.header.m_bUsed || !Accepts(slot, source.header.VehicleResults, forced)) return m_bChanged;
    if (&m_slots[size_t(slot)] != &source) {
        m_slots[size_t(slot)].header = source.header;
        m_slots[size_t(slot)].recording = source.recording;
    }
    Stored(slot);
    return m_bChanged;
}

bool PhantomDataSlots::StoreLoaded(int32_t slot, const Header& header, const std::vector<uint8_t>& recording)
{
    Slot* s = GetSlot(slot);
    if (!s) return false;
    s->header = header;
    s->header.PilotName[kNameUnits - 1] = 0;
    s->recording = recording;
    return true;
}

void PhantomDataSlots::Serialize(SaveSystem::SerializeContext& context)
{
    SaveSystem::BufferStream& stream = *context.pStream;
    uint32_t count = uint32_t(m_slots.size());
    stream.SerializeStoredInt("Count", &count);
    if (!Parsing(stream)) {
        for (Slot& s : m_slots) SerializeSlot(stream, s.header, s.recording);
        return;
    }
    if (stream.HasFailed()) return;
    if (count != m_slots.size()) {
        stream.Fail(SaveSystem::BufferStream::kErrorFormat, "a ghost slot count of another length");
        return;
    }
    // The headers are read in place: the stream knows objects by their address, and a header
    // read into storage freed before the load ends could hand its address to an object read
    // later, which the stream would then take for the header. What the slots held is kept
    // aside and put back when the load is refused. The recordings are plain bytes and wait
    // in their own buffers until the load has been accepted.
    std::vector<Header> previous;
    previous.reserve(m_slots.size());
    for (const Slot& s : m_slots) previous.push_back(s.header);
    std::vector<std::vector<uint8_t>> recordings(m_slots.size());
    bool accepted = true;
    for (size_t i = 0; i < m_slots.size() && accepted; ++i)
        accepted = SerializeSlot(stream, m_slots[i].header, recordings[i]);
    // The check word that closes the record comes after the slots: a save cut there, or one
    // whose word differs, is refused before the slots give up what they held.
    if (accepted && stream.IsReading() && !stream.ObjectEndsIntact()) {
        stream.Fail(SaveSystem::BufferStream::kErrorFormat);
        accepted = false;
    }
    if (!accepted || !stream.IsReading()) {
        for (size_t i = 0; i < m_slots.size(); ++i) m_slots[i].header = previous[i];
        return;
    }
    for (size_t i = 0; i < m_slots.size(); ++i) {
        m_slots[i].header.PilotName[kNameUnits - 1] = 0;
        m_slots[i].recording.swap(recordings[i]);
    }
}

} // namespace GameData

ZUN_METADATA_DEFINE(GameData::PhantomDataSlots::Header, "GameData::PhantomDataSlots::Header")
{
    using H = GameData::PhantomDataSlots::Header;
    c.Member("VehicleResults", &H::VehicleResults);
    c.Member("PilotName", &H::PilotName);
    c.Member("DriverHash", &H::DriverHash);
    c.Member("VehicleHash", &H::VehicleHash);
    c.Member("TeamHash", &H::TeamHash);
    c.Member("TrackHash", &H::TrackHash);
    c.Member("m_bUsed", &H::m_bUsed);
    c.Member("CalendarTime", &H::CalendarTime);
    c.Member("Version", &H::Version);
    c.Member("Checksum", &H::Checksum);
    c.Member("StartingGridPos", &H::StartingGridPos);
    c.Member("Unused0", &H::Unused0);
    c.Member("Unused1", &H::Unused1);
    c.Member("UnusedX", &H::UnusedX);
}

// Stored through its own Serialize (registered with the game's save serializers).
ZUN_METADATA_DEFINE(GameData::PhantomDataSlots, "GameData::PhantomDataSlots") {}
