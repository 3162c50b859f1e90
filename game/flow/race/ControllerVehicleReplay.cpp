/*
 * Packs a vehicle's control record into five bytes for the replay and unpacks it again.
 * ControllerVehicleReplay works on a record bound from outside and leaves the packing to
 * ControllerState, which also reads and writes the bytes. States arrive as their base class, so
 * each use checks the real type first; a state of another kind, or a missing record, changes
 * nothing.
 */
#include "game/flow/race/ControllerVehicleReplay.h"

#include <cstring>

#include "game/race/replay/StateBuffer.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "platform/engine/InputStream.h"
#include "platform/engine/OutputStream.h"

ZUN_METADATA_DEFINE(ControllerVehicleReplay, "ControllerVehicleReplay")
{
    c.Parent<Replay::Recordable>().StructId(ZUN::Hash64("ControllerVehicleReplay"));
    c.Getter("ControllerVehicleReplayClassID", &ControllerVehicleReplay::GetClassId);
}

namespace {

constexpr uint8_t kAmountBits = 0x7F;
constexpr uint8_t kFlagBit = 0x80;

} // namespace

bool ControllerState::Write(ZUN::OutputStream& out) const { return out.Write(data, kSize); }

bool ControllerState::Read(ZUN::InputStream& in, std::string& error)
{
    // Reading into a local buffer first keeps the old data whole when the stream ends early.
    uint8_t read[kSize];
    if (!in.Read(read, kSize)) {
        error = "controller state: the stream ends before its 5 bytes";
        return false;
    }
    std::memcpy(data, read, kSize);
    return true;
}

Replay::RecordableState* ControllerState::CreateEmpty() const { return new ControllerState(); }

bool ControllerState::Equals(const Replay::RecordableState& other) const
{
    const auto* o = dynamic_cast<const ControllerState*>(&other);
    return o && std::memcmp(data, o->data, kSize) == 0;
}

void ControllerState::CopyFrom(const Replay::RecordableState& other)
{
    if (const auto* o = dynamic_cast<const ControllerState*>(&other)) std::memcpy(data, o->data, kSize);
}

void ControllerState::Capture(const ControllerRecord& record)
{
    // An amount's low 7 bits share a byte with the lowest bit of its flag: amount 0x55 with flag 1
    // gives 0xD5. A flag of 2 is stored as 0, since only its bit 0 reaches the top bit.
    for (int k = 0; k < 3; ++k)
        data[k] = uint8_t((record.bytes[2 * k] & kAmountBits) | ((record.bytes[2 * k + 1] << 7) & kFlagBit));
    data[3] = record.bytes[6];
    data[4] = record.bytes[8];
}

void ControllerState::Restore(ControllerRecord& record) const
{
    // The reverse of Capture: 0xD5 becomes amount 0x55 and flag 1.
    for (int k = 0; k < 3; ++k) {
        record.bytes[2 * k] = data[k] & kAmountBits;
        record.bytes[2 * k + 1] = (data[k] & kFlagBit) ? 1 : 0;
    }
    record.bytes[6] = data[3];
    record.bytes[7] = 0;
    record.bytes[8] = data[4];
    record.bytes[9] = 0;
}

uint64_t ControllerVehicleReplay::GetClassId() const
{
    // Hashed once, on the first call, from the same string as the registered StructId; the two
    // must stay equal.
    static const uint64_t s_id = ZUN::Hash64("ControllerVehicleReplay");
    return s_id;
}

void ControllerVehicleReplay::Capture(Replay::RecordableState& state)
{
    auto* s = dynamic_cast<ControllerState*>(&state);
    if (s && m_pRecord) s->Capture(*m_pRecord);
}

void ControllerVehicleReplay::Restore(const Replay::RecordableState& state, bool)
{
    const auto* s = dynamic_cast<const ControllerState*>(&state);
    if (s && m_pRecord) s->Restore(*m_pRecord);
}

Replay::StateBuffer* ControllerVehicleReplay::CreateStateBuffer(uint32_t capacity)
{
    return new Replay::StateBuffer(ControllerState(), capacity);
}

void ControllerVehicleReplay::Interpolate(const Replay::RecordableState* a, const Replay::RecordableState* b, float t,
                                          bool)
{
    // At t = 0.99 the state a is still shown, from 1.0 on b; a null state leaves the record as it
    // was.
    const Replay::RecordableState* shown = t < 1.0f ? a : b;
    if (shown) Restore(*shown, false);
}
