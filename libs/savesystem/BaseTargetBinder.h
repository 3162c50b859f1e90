// How the game attaches its data to the files of a package: a binder fills the targets of
// one save file (or of the instance's own name and description) each time a request runs.
#pragma once
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/TypeDescriptor.h"
#include "libs/savesystem/PackageDescriptor.h"

namespace SaveSystem {

class BaseTarget;

class BaseTargetBinder {
public:
    static constexpr ZUN::TypeDescriptor kType{"BaseTargetBinder", nullptr};
    virtual const ZUN::TypeDescriptor* GetTypeDescriptor() const { return &kType; }
    virtual ~BaseTargetBinder() = default;

    // Whether the binder carries one of the instance's own texts ("CustomName",
    // "CustomDescription").
    virtual bool HandlesTextId(const ZUN::CObjectId& /*id*/) const { return false; }
    // Whether it can fill a save file of this "Contains" kind.
    virtual bool AcceptsContent(int32_t content) const = 0;
    virtual bool Bind(BaseTarget* target) = 0;
};

// The ids of the instance's own texts.
inline const ZUN::CObjectId& CustomNameId()
{
    static const ZUN::CObjectId id("CustomName");
    return id;
}
inline const ZUN::CObjectId& CustomDescriptionId()
{
    static const ZUN::CObjectId id("CustomDescription");
    return id;
}

} // namespace SaveSystem
