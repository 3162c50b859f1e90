// The synchronisation object of a wheel occlusion: at the engine's synchronisation point it
// has its occlusion copy the vertices built this frame into the next vertex buffer. Owned
// by the thread manager, which frees it once the occlusion has removed it.
#pragma once
#include "platform/engine/ThreadSync.h"

class CWheelOcclusion;

class CWheelOcclusionUpdate : public ZUN::ThreadSync {
public:
    // Freed by a thread manager that goes first (with its engine): the occlusion forgets it.
    ~CWheelOcclusionUpdate() override;
    void SetOwner(CWheelOcclusion* owner) { m_pOwner = owner; }
    CWheelOcclusion* GetOwner() const { return m_pOwner; }

protected:
    bool ThirdHook() override;

private:
    CWheelOcclusion* m_pOwner = nullptr;
};
