// Records the first human driver's controls into the replay each step: three amounts of 7
// bits with a flag each and two plain bytes of the vehicle's 10-byte control record. The
// other two bytes of the record are not kept and come back as 0.
#pragma once
#include <cstdint>

#include "game/race/replay/Recordable.h"
#include "game/race/replay/RecordableState.h"

// The vehicle's control record: amount A, flag A, amount B, flag B, amount C, flag C, then
// four further bytes.
struct ControllerRecord {
    uint8_t bytes[10] = {};
};

class ControllerState : public Replay::RecordableState {
public:
    static constexpr uint32_t kSize = 5;

    bool Write(ZUN::OutputStream& out) const override;
    bool Read(ZUN::InputStream& in, std::string& error) override;
    uint32_t GetSize() const override { return kSize; }
    Replay::RecordableState* CreateEmpty() const override;
    bool Equals(const Replay::RecordableState& other) const override;
    void CopyFrom(const Replay::RecordableState& other) override;

    void Capture(const ControllerRecord& record);
    void Restore(ControllerRecord& record) const;

    uint8_t data[kSize] = {};
};

class ControllerVehicleReplay : public Replay::Recordable {
public:
    uint64_t GetClassId() const override;
    void Capture(Replay::RecordableState& state) override;
    void Restore(const Replay::RecordableState& state, bool catchUp) override;
    Replay::StateBuffer* CreateStateBuffer(uint32_t capacity) override;
    // Controls are never blended: the earlier state until the later one is reached.
    void Interpolate(const Replay::RecordableState* a, const Replay::RecordableState* b, float t,
                     bool forward) override;

    // The control record recorded and restored; nothing is recorded without one.
    void BindRecord(ControllerRecord* record) { m_pRecord = record; }
    ControllerRecord* GetRecord() const { return m_pRecord; }

    ZUN_METADATA_DECLARE(ControllerVehicleReplay);

private:
    ControllerRecord* m_pRecord = nullptr;
};
