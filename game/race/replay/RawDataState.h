// A recorded state as raw bytes: a record whose first 4 bytes hold its whole length
// (those 4 included), then the recordable's payload. The bytes lie in a raw-data ring, or in
// a block the state owns when it lives outside a ring (a run-length element's last copy).
#pragma once
#include <cstdint>
#include <memory>

#include "game/race/replay/RecordableState.h"

namespace Replay {

class RawDataState : public RecordableState {
public:
    static constexpr uint32_t kLengthSize = 4;

    RawDataState() = default;
    // A state with a zeroed block of its own of `capacity` bytes.
    explicit RawDataState(uint32_t capacity);

    bool Write(ZUN::OutputStream& out) const override;
    // Refuses a length word below 4 or above the room the bytes have.
    bool Read(ZUN::InputStream& in, std::string& error) override;
    uint32_t GetSize() const override;
    RecordableState* CreateEmpty() const override { return new RawDataState(); }
    bool Equals(const RecordableState& other) const override;
    void CopyFrom(const RecordableState& other) override;

    // Points the state at bytes it does not own, with room for `capacity` bytes.
    void SetBytes(uint8_t* bytes, uint32_t capacity)
    {
        m_pBytes = bytes;
        m_uCapacity = bytes ? capacity : 0;
    }
    uint8_t* GetBytes() const { return m_pBytes; }
    uint32_t GetCapacity() const { return m_uCapacity; }
    void SetLength(uint32_t length);

private:
    uint8_t* m_pBytes = nullptr;
    uint32_t m_uCapacity = 0;
    std::unique_ptr<uint8_t[]> m_pOwned;
};

} // namespace Replay
