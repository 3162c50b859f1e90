#include "game/gamedata/playermade/PhantomDataSlots.h"

#include <cstring>

#include "libs/iolib/DataIntegrity.h"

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

} // namespace GameData
