// The first step of most flows: on this platform the save folder is always there, so it
// succeeds at once and turns a flow's start result 0 into 2 for the steps after it.
#pragma once
#include "libs/savesystem/BaseBehaviour.h"

namespace SaveSystem {

class DeviceBehaviour : public BaseBehaviour {
public:
    static constexpr ZUN::TypeDescriptor kDeviceBaseType{"PC_DeviceBehaviour", &BaseBehaviour::kType};
    static constexpr ZUN::TypeDescriptor kType{"DeviceBehaviour", &kDeviceBaseType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    bool Accepts(EResult incoming) override;
    bool Configure(EResult /*incoming*/) override { return true; }
    bool Execute() override;
};

} // namespace SaveSystem
