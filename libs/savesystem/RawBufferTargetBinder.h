// Binds a caller's memory block to a "memory" save file.
#pragma once
#include <cstdint>

#include "libs/savesystem/BaseTargetBinder.h"

namespace SaveSystem {

class RawBufferTargetBinder : public BaseTargetBinder {
public:
    static constexpr ZUN::TypeDescriptor kType{"RawBufferTargetBinder", &BaseTargetBinder::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // A new binder from the engine allocator (the caller owns it); null when the
    // allocation fails.
    static RawBufferTargetBinder* Create();

    // The capacity comes in two 32-bit halves; `bytesUsed` (may be null) receives the size
    // of a loaded file.
    void Init(void* buffer, uint32_t capacityLow, uint32_t capacityHigh, uint64_t* bytesUsed)
    {
        m_pBuffer = buffer;
        m_uiCapacity = (uint64_t(capacityHigh) << 32) | capacityLow;
        m_pBytesUsed = bytesUsed;
    }

    bool AcceptsContent(int32_t content) const override { return content == kContentMemory; }
    bool Bind(BaseTarget* target) override;

private:
    void* m_pBuffer = nullptr;
    uint64_t* m_pBytesUsed = nullptr;
    uint64_t m_uiCapacity = 0;
};

} // namespace SaveSystem
