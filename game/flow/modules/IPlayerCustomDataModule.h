// What the player's profile remembers between sessions, as the pages ask it: for now the
// time of the ghost last uploaded for a stage.
#pragma once
#include "game/flow/machine/Module.h"
#include "libs/genericlib/ObjectId.h"

class IPlayerCustomDataModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIPlayerCustomDataModuleTypeDescriptor;
    // Seconds; an hour (3600) for a stage without an uploaded ghost.
    virtual float GetTrackTime(const ZUN::CObjectId& track) const = 0;
    // The stage's uploaded ghost took that many seconds (kept while the table has room).
    virtual void SetTrackTime(const ZUN::CObjectId& /*track*/, float /*seconds*/) {}
};
