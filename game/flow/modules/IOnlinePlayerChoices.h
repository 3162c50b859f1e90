// The online choices the profile remembers, as the online pages ask for them: the driver
// last chosen for each online category.
#pragma once
#include "game/flow/machine/Module.h"
#include "libs/genericlib/ObjectId.h"

class IOnlinePlayerChoices : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIOnlinePlayerChoicesTypeDescriptor;
    // The driver last chosen for the category; the empty id when none was.
    virtual ZUN::CObjectId GetDriver(const ZUN::CObjectId& category) const = 0;
    // The category remembers the driver; false when the table has no room for it.
    virtual bool SetDriver(const ZUN::CObjectId& category, const ZUN::CObjectId& driver) = 0;
};
