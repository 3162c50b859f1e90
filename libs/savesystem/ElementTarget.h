// The target of one save file: while saving it provides the file's bytes, while loading it
// takes them. The device moves the bytes and never looks into them.
#pragma once
#include <cstdint>

#include "libs/savesystem/BaseTarget.h"
#include "libs/savesystem/EResult.h"

namespace SaveSystem {

class ElementTarget : public BaseTarget {
public:
    static constexpr ZUN::TypeDescriptor kType{"ElementTarget", &BaseTarget::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    enum Direction : int32_t { kIdle = 0, kDestination = 1, kSource = 2 };

    // Something is bound that can provide or take the bytes.
    virtual bool IsReady() const = 0;
    // Sets the size the target provides; false when it cannot tell.
    virtual bool PrepareSize() = 0;
    // Starts a save (kSource: `buffer` then holds GetOwnSize bytes) or a load (kDestination:
    // `buffer` takes GetIncomingSize bytes).
    virtual EResult Begin(Direction direction, uint8_t** buffer) = 0;
    virtual uint8_t* GetBuffer() = 0;
    // Finishes what Begin started (a load applies the bytes here).
    virtual EResult End() = 0;

    uint64_t GetOwnSize() const { return m_uiOwnSize; }
    uint64_t GetIncomingSize() const { return m_uiIncomingSize; }
    void SetIncomingSize(uint64_t size) { m_uiIncomingSize = size; }
    int32_t GetFileIndex() const { return m_iFileIndex; }
    void SetFileIndex(int32_t index) { m_iFileIndex = index; }
    Direction GetDirection() const { return m_eDirection; }

protected:
    Direction m_eDirection = kIdle;
    uint64_t m_uiIncomingSize = 0;
    uint64_t m_uiOwnSize = 0;
    int32_t m_iFileIndex = -1;
};

} // namespace SaveSystem
