// Empties the device's list of saved instances.
#pragma once
#include "libs/savesystem/CoreBaseBehaviour.h"

namespace SaveSystem {

class CleanEnumerationMapBehaviour : public CoreBaseBehaviour {
public:
    static constexpr ZUN::TypeDescriptor kType{"CleanEnumerationMapBehaviour", &BaseBehaviour::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The start result 0 as well as 2.
    bool Accepts(EResult incoming) override;
    bool Configure(EResult incoming) override;
    bool Execute() override;
};

} // namespace SaveSystem
