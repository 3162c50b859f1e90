#include "game/gamedata/playermade/PhantomDataSlots.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/gamedata/reflection/NamedIds.h"
#include "libs/iolib/DataIntegrity.h"
#include "libs/savesystem/BufferStream.h"
#include "libs/savesystem/Serializer.h"

namespace GameData {

namespace {

// Reading or checking a save: the stored values come from the bytes.
bool Parsing(const SaveSystem::BufferStream& stream)
{
    return stream.IsReading() || stream.GetMode() == SaveSystem::BufferStream::kModeCheck;
}

} // namespace

const ZUN::CObjectId& GetLoadedPhantomId(int32_t slot)
{
    return GhostSlotIds::kLoadedPhantom[slot >= 0 && slot < 4 ? slot : 0];
}

uint64_t PhantomDataSlots::Header::ComputeChecksum() const
{
    // The time enters in whole milliseconds, cut toward zero.
    const double ms = double(VehicleResults.fRaceTime) * 1000.0;
    const int64_t t = std::isfinite(ms) && std::fabs(ms) < 9.0e18 ? int64_t(ms) : 0;
    const uint32_t low = uint32_t(Version) ^ kChecksumMask ^ uint32_t(uint64_t(t)) ^ uint32_t(CalendarTime) ^
                         TrackHash.Low() ^ VehicleHash.Low() ^ DriverHash.Low();
    return low;
}

// --- one slot ---------------------------------------------------------------------------

PhantomDataSlots::PhantomDataStruct::PhantomDataStruct(int32_t bufferSize)
    : recording(size_t(bufferSize > 0 ? bufferSize : 0), 0), BufferSize(int32_t(recording.size()))
{
    RewindStreams();
}

PhantomDataSlots::PhantomDataStruct::PhantomDataStruct(const PhantomDataStruct& other)
    : header(other.header), recording(other.recording), BufferSize(other.BufferSize), selected(other.selected)
{
    RewindStreams();
}

PhantomDataSlots::PhantomDataStruct& PhantomDataSlots::PhantomDataStruct::operator=(const PhantomDataStruct& other)
{
    if (this == &other) return *this;
    header = other.header;
    recording = other.recording;
    BufferSize = other.BufferSize;
    selected = other.selected;
    RewindStreams();
    return *this;
}

void PhantomDataSlots::PhantomDataStruct::RewindStreams()
{
    m_input = ZUN::MemInputStream(recording.data(), recording.size());
    m_output = ZUN::MemBufferOutputStream(recording.data(), recording.size());
}

bool PhantomDataSlots::PhantomDataStruct::ShouldReplace(const CAbsVehicleResults& run, float timeLimit) const
{
    if (GetDataIntegrityMark()) return false;
    if (!(run.fRaceTime < timeLimit) || run.fRealDistanceFromEnd != 0.0f) return false;
    const CAbsVehicleResults& stored = header.VehicleResults;
    return !header.m_bUsed || run.fRaceTime <= stored.fRaceTime || (stored.bFastForwardUsed && !run.bFastForwardUsed);
}

void PhantomDataSlots::PhantomDataStruct::ResetHeader() { header = Header(); }

void PhantomDataSlots::PhantomDataStruct::Clear()
{
    ResetHeader();
    std::fill(recording.begin(), recording.end(), uint8_t(0));
    RewindStreams();
}

void PhantomDataSlots::PhantomDataStruct::SetPilotName(const char16_t* name)
{
    std::fill(std::begin(header.PilotName), std::end(header.PilotName), u'\0');
    if (!name) return;
    for (int32_t i = 0; i < kNameUnits - 1 && name[i]; ++i) header.PilotName[i] = name[i];
}

bool PhantomDataSlots::PhantomDataStruct::WriteBuffer(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() > recording.size()) return false;
    std::copy(bytes.begin(), bytes.end(), recording.begin());
    std::fill(recording.begin() + long(bytes.size()), recording.end(), uint8_t(0));
    RewindStreams();
    return true;
}

bool PhantomDataSlots::PhantomDataStruct::Serialize(SaveSystem::BufferStream& stream, std::string& report)
{
    uint8_t reserved[1024] = {};
    stream.SerializeReservedSpace("ReservedSpace", reserved);
    stream.SerializeObject("Header", Header::GetMetaClass(), &header);
    if (stream.HasFailed()) return false;
    // The buffer is moved at this slot's size; the size written after it must agree, or the
    // bytes just read belong to a slot of another size and nothing of them is kept.
    std::vector<uint8_t> bytes;
    uint8_t* target = recording.data();
    if (Parsing(stream)) {
        bytes.assign(recording.size(), 0);
        target = bytes.data();
    }
    // (Counting moves no bytes: only a failed stream stops here.)
    if (!recording.empty()) stream.SerializeRaw("Buffer", target, recording.size());
    if (stream.HasFailed()) return false;
    uint32_t size = uint32_t(recording.size());
    stream.SerializeStoredInt("Size", &size);
    if (stream.HasFailed()) return false;
    if (!stream.IsReading()) return true;
    header.PilotName[kNameUnits - 1] = 0;
    if (size != recording.size()) {
        Clear();
        report += "a ghost slot saved with " + std::to_string(size) + " bytes for a buffer of " +
                  std::to_string(recording.size()) + " was cleared; ";
        return true;
    }
    std::copy(bytes.begin(), bytes.end(), recording.begin());
    RewindStreams();
    return true;
}

// --- the slots ----------------------------------------------------------------------------

PhantomDataSlots::PhantomDataSlots(int32_t slotCount, int32_t bufferSize, float timeLimit)
    : BufferSize(bufferSize > 0 ? bufferSize : 0), m_fMaxTime(timeLimit)
{
    const int32_t n = slotCount > 0 ? slotCount : 0;
    Data.Reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) Data.EmplaceBack(BufferSize);
}

PhantomDataSlots::~PhantomDataSlots() = default;

PhantomDataSlots::PhantomDataSlots(const PhantomDataSlots& other)
    : BufferSize(other.BufferSize), m_iPlayerSlot(other.m_iPlayerSlot), m_fMaxTime(other.m_fMaxTime),
      m_bChanged(other.m_bChanged), m_bImproved(other.m_bImproved), m_loadReport(other.m_loadReport)
{
    Data.Reserve(other.Data.Count());
    for (const PhantomDataStruct& slot : other.Data) Data.PushBack(slot);
}

PhantomDataSlots& PhantomDataSlots::operator=(const PhantomDataSlots& other)
{
    if (this != &other) *this = PhantomDataSlots(other);
    return *this;
}

PhantomDataSlots::PhantomDataSlots(PhantomDataSlots&& other) noexcept
    : Data(std::move(other.Data)), BufferSize(other.BufferSize), m_iPlayerSlot(other.m_iPlayerSlot),
      m_fMaxTime(other.m_fMaxTime), m_bChanged(other.m_bChanged), m_bImproved(other.m_bImproved),
      m_loadReport(std::move(other.m_loadReport))
{
}

PhantomDataSlots& PhantomDataSlots::operator=(PhantomDataSlots&& other) noexcept
{
    if (this == &other) return *this;
    Data.Clear();
    Data.Swap(other.Data);
    BufferSize = other.BufferSize;
    m_iPlayerSlot = other.m_iPlayerSlot;
    m_fMaxTime = other.m_fMaxTime;
    m_bChanged = other.m_bChanged;
    m_bImproved = other.m_bImproved;
    m_loadReport = std::move(other.m_loadReport);
    return *this;
}

PhantomDataSlots::Slot* PhantomDataSlots::GetSlot(int32_t slot)
{
    return slot >= 0 && slot < GetSlotCount() ? &Data[size_t(slot)] : nullptr;
}

const PhantomDataSlots::Slot* PhantomDataSlots::GetSlot(int32_t slot) const
{
    return slot >= 0 && slot < GetSlotCount() ? &Data[size_t(slot)] : nullptr;
}

ZUN::MemInputStream* PhantomDataSlots::GetInputStream(int32_t slot)
{
    Slot* s = GetSlot(slot);
    return s ? &s->GetInputStream() : nullptr;
}

void PhantomDataSlots::FillEmptyPlaces()
{
    // A place the reflection added holds an unused slot of the standard size: it takes the
    // slots' size. A stored ghost is never dropped here; a buffer that differs is reported
    // when the slots are next read.
    for (PhantomDataStruct& slot : Data)
        if (!slot.header.m_bUsed && slot.GetBufferSize() != BufferSize) slot = PhantomDataStruct(BufferSize);
}

void PhantomDataSlots::ClearAll()
{
    FillEmptyPlaces();
    for (PhantomDataStruct& slot : Data) slot.Clear();
}

bool PhantomDataSlots::Accepts(int32_t slot, const CAbsVehicleResults& run, bool forced) const
{
    const Slot* s = GetSlot(slot);
    if (!s || !(run.fRaceTime > 0.0f)) return false;
    return forced || s->ShouldReplace(run, m_fMaxTime);
}

bool PhantomDataSlots::Store(int32_t slot, const PhantomDataStruct& source, bool forced)
{
    if (!Accepts(slot, source.header.VehicleResults, forced)) return false;
    Slot& s = Data[size_t(slot)];
    if (&s == &source) {
        s.header.m_bUsed = true;
        return true;
    }
    s.header = source.header;
    s.header.m_bUsed = true;
    s.header.PilotName[kNameUnits - 1] = 0;
    // Slots of two sizes: only the smaller buffer's bytes exist on both sides; the rest of
    // this slot's buffer is zeroed so no part of an older path stays behind.
    const size_t n = std::min(s.recording.size(), source.recording.size());
    std::copy_n(source.recording.begin(), n, s.recording.begin());
    std::fill(s.recording.begin() + long(n), s.recording.end(), uint8_t(0));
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
    Slot& s = Data[size_t(slot)];
    if (recording.size() > s.recording.size()) return m_bChanged;
    Header& h = s.header;
    h = Header();
    h.DriverHash = description.driver;
    s.SetPilotName(description.pilotName);
    h.TeamHash = description.team;
    h.VehicleHash = description.vehicle;
    h.TrackHash = description.track;
    h.VehicleResults = run;
    h.StartingGridPos = description.startedFromGrid ? 1 : 0;
    h.m_bUsed = true;
    h.Version = kVersion;
    h.CalendarTime = description.calendarTime;
    s.WriteBuffer(recording);
    h.Checksum = h.ComputeChecksum();
    Stored(slot);
    return m_bChanged;
}

bool PhantomDataSlots::StoreFrom(int32_t slot, const Slot& source, bool forced)
{
    if (!source.header.m_bUsed || !Store(slot, source, forced)) return m_bChanged;
    Stored(slot);
    return m_bChanged;
}

bool PhantomDataSlots::StoreLoaded(int32_t slot, const Header& header, const std::vector<uint8_t>& recording)
{
    Slot* s = GetSlot(slot);
    if (!s || !s->WriteBuffer(recording)) return false;
    s->header = header;
    s->header.PilotName[kNameUnits - 1] = 0;
    return true;
}

void PhantomDataSlots::Serialize(SaveSystem::SerializeContext& context)
{
    SaveSystem::BufferStream& stream = *context.pStream;
    FillEmptyPlaces();
    uint32_t count = uint32_t(Data.Count());
    stream.SerializeStoredInt("Data", &count);
    std::string report;
    if (!Parsing(stream)) {
        for (PhantomDataStruct& s : Data) s.Serialize(stream, report);
        uint32_t size = uint32_t(BufferSize);
        stream.SerializeStoredInt("BufferSize", &size);
        return;
    }
    if (stream.HasFailed()) return;
    if (count != Data.Count()) {
        stream.Fail(SaveSystem::BufferStream::kErrorFormat, "a ghost slot count of another length");
        return;
    }
    // The slots are read in place: the stream knows objects by their address, and a header
    // read into storage freed before the load ends could hand its address to an object read
    // later, which the stream would then take for the header. What the slots held is kept
    // aside and put back when the load is refused.
    std::vector<PhantomDataStruct> previous;
    previous.reserve(Data.Count());
    for (const PhantomDataStruct& s : Data) previous.push_back(s);
    bool accepted = true;
    for (size_t i = 0; i < Data.Count() && accepted; ++i) accepted = Data[i].Serialize(stream, report);
    uint32_t size = 0;
    if (accepted) {
        stream.SerializeStoredInt("BufferSize", &size);
        accepted = !stream.HasFailed();
    }
    // The check word that closes the record comes after the slots: a save cut there, or one
    // whose word differs, is refused before the slots give up what they held.
    if (accepted && stream.IsReading() && !stream.ObjectEndsIntact()) {
        stream.Fail(SaveSystem::BufferStream::kErrorFormat);
        accepted = false;
    }
    if (!accepted || !stream.IsReading()) {
        for (size_t i = 0; i < Data.Count(); ++i) Data[i] = previous[i];
        return;
    }
    if (size != uint32_t(BufferSize))
        report += "ghost slots saved with buffers of " + std::to_string(size) + " bytes read into buffers of " +
                  std::to_string(BufferSize) + "; ";
    m_loadReport = report;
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

// Stored through its own Serialize (registered with the game's save serializers); the
// members describe its shape to the menus and the save rules.
ZUN_METADATA_DEFINE(GameData::PhantomDataSlots, "GameData::PhantomDataSlots")
{
    using S = GameData::PhantomDataSlots;
    c.Member("Data", &S::Data);
    c.Member("BufferSize", &S::BufferSize);
}

// Stored by hand inside the slots' form, where the buffer's size goes under "Size".
ZUN_METADATA_DEFINE(GameData::PhantomDataSlots::PhantomDataStruct, "GameData::PhantomDataSlots::PhantomDataStruct")
{
    using P = GameData::PhantomDataSlots::PhantomDataStruct;
    c.Member("Header", &P::header);
    c.Member("BufferSize", &P::BufferSize).NotSaved();
}
