// The target of one save file: while saving it provides the file's bytes, while loading it
// takes them. The device moves the bytes and never looks into them.
#pragma once
#include <cstdint>
#include <string>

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
    // Finishes what Begin started (a load applies the bytes here, unless it is staged).
    virtual EResult End() = 0;

    // A save takes its bytes here, on the requester's thread, so that the device writes
    // one moment's state from the worker without touching the bound object again. Targets
    // that make their bytes without a bound object take nothing.
    virtual EResult Snapshot() { return kResultSuccess; }
    // A staged load keeps the stored bytes at End; the requester's thread then checks them
    // all, keeps what the bound objects hold, and applies them, or gives every object back
    // what it held when one of them refuses. Targets without a bound object apply at End.
    void SetStaged(bool staged) { m_bStaged = staged; }
    bool IsStaged() const { return m_bStaged; }
    // The kept bytes suit the bound object (nothing is changed).
    virtual EResult CheckStaged() { return kResultSuccess; }
    // Keeps what the bound object holds now.
    virtual EResult Backup() { return kResultSuccess; }
    virtual EResult ApplyStaged() { return kResultSuccess; }
    // Gives the bound object back what Backup kept.
    virtual void Restore() {}
    // What the last refusal found wrong ("" when nothing says more than the code).
    virtual std::string DescribeRefusal() const { return {}; }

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
    bool m_bStaged = false;
};

} // namespace SaveSystem
