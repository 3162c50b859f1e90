// A save file held in a caller's memory block: saved with the block's whole capacity,
// loaded into it when the stored bytes fit.
#pragma once
#include <vector>

#include "libs/savesystem/ElementTarget.h"

namespace SaveSystem {

class MemBufferElementTarget : public ElementTarget {
public:
    static constexpr ZUN::TypeDescriptor kType{"MemBufferElementTarget", &ElementTarget::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // All three or none: false (and nothing bound) for a null buffer or no capacity.
    bool SetBuffer(void* buffer, uint64_t capacity, uint64_t* bytesUsed);

    bool IsReady() const override { return m_pBuffer && m_uiCapacity; }
    bool PrepareSize() override;
    EResult Begin(Direction direction, uint8_t** buffer) override;
    uint8_t* GetBuffer() override { return m_pBuffer; }
    EResult End() override;

    // A copy of the block: the device writes it while the caller goes on with the block.
    EResult Snapshot() override;
    EResult Backup() override;
    EResult ApplyStaged() override;
    void Restore() override;

    uint64_t GetCapacity() const { return m_uiCapacity; }

private:
    uint64_t m_uiCapacity = 0;
    uint64_t* m_pBytesUsed = nullptr;
    uint8_t* m_pBuffer = nullptr;
    // A save's copy of the block, or a staged load's stored bytes.
    std::vector<uint8_t> m_copy;
    bool m_bSnapshot = false;
    bool m_bHasStaged = false;
    std::vector<uint8_t> m_backup;
    uint64_t m_uiBackupUsed = 0;
};

} // namespace SaveSystem
