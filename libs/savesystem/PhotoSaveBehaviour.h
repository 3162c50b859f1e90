// Saves a photo under its own operation dialog. A photo package at its instance limit asks
// first (giving up: 16); a full device is put to the player as for ghosts, but a photo not
// saved goes back with the save's status.
#pragma once
#include "libs/savesystem/SpaceRetrySaveBehaviour.h"

namespace SaveSystem {

class PhotoSaveBehaviour : public SpaceRetrySaveBehaviour {
public:
    static constexpr ZUN::TypeDescriptor kType{"PhotoSaveBehaviour", &BaseBehaviour::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    PhotoSaveBehaviour();
    bool Execute() override;
};

} // namespace SaveSystem
