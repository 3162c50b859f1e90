// Saves a ghost under the operation dialog. A full device is put to the player; giving up
// lets the flow go on without the ghost (5, forward).
#pragma once
#include "libs/savesystem/SpaceRetrySaveBehaviour.h"

namespace SaveSystem {

class GhostSaveBehaviour : public SpaceRetrySaveBehaviour {
public:
    static constexpr ZUN::TypeDescriptor kType{"GhostSaveBehaviour", &BaseBehaviour::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    GhostSaveBehaviour();
    bool Execute() override;
};

} // namespace SaveSystem
