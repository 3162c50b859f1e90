// The camera targets a manager can follow; the default list holds one target answering
// from the manager's own context.
#pragma once
#include "libs/cameralib/targets/BaseTarget.h"

namespace cameralib {

class CXR_BaseTargetList : public CXR_FunctionalDependencySource {
public:
    virtual int GetTargetCount() const = 0;
    virtual CXR_BaseTarget* GetTarget(int index) = 0;
    virtual CXR_BaseTarget* GetNextTarget(CXR_BaseTarget* current) = 0;
    virtual CXR_BaseTarget* GetPreviousTarget(CXR_BaseTarget* current) = 0;
    virtual CXR_BaseTarget* GetDefaultTarget() = 0;
};

class CXR_DefaultTargetList : public CXR_BaseTargetList {
public:
    int GetTargetCount() const override { return 1; }
    CXR_BaseTarget* GetTarget(int) override { return &m_target; }
    CXR_BaseTarget* GetNextTarget(CXR_BaseTarget*) override { return &m_target; }
    CXR_BaseTarget* GetPreviousTarget(CXR_BaseTarget*) override { return &m_target; }
    CXR_BaseTarget* GetDefaultTarget() override { return &m_target; }

private:
    CXR_BaseTarget m_target;
};

} // namespace cameralib
