// Loads a ghost: the auto-load's steps, with the ghost's own questions for a missing or a
// damaged ghost.
#pragma once
#include "libs/savesystem/AutoLoadBehaviour.h"
#include "libs/savesystem/SaveDialogIds.h"

namespace SaveSystem {

class GhostLoadBehaviour : public AutoLoadBehaviour {
public:
    static constexpr ZUN::TypeDescriptor kType{"GhostLoadBehaviour", &BaseBehaviour::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    GhostLoadBehaviour()
    {
        m_notFoundDialog = SaveDialogIds::kNotFoundNoDisable;
        m_corruptedDialog = SaveDialogIds::kCorruptedNoDisable;
    }
};

} // namespace SaveSystem
