// Counts the instances of the operation's package on the device into the operation
// handle.
#pragma once
#include "libs/savesystem/CoreBaseBehaviour.h"

namespace SaveSystem {

class CountBehaviour : public CoreBaseBehaviour {
public:
    static constexpr ZUN::TypeDescriptor kType{"CountBehaviour", &BaseBehaviour::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    bool Configure(EResult incoming) override;
    bool Execute() override;
};

} // namespace SaveSystem
