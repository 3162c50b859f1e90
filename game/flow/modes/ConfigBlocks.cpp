/*
 * Writes and reads the pointer members of a data package by name, so that flow states share
 * records by address.
 */
#include "game/flow/modes/ConfigBlocks.h"

#include "libs/genericlib/DataPackageClass.h"

void PointConfigBlocks(void* packageObject, std::initializer_list<ConfigBlock> blocks)
{
    auto* package = static_cast<ZUN::Metadata::DataPackageClass*>(packageObject);
    if (!package) return;
    package->EnsureClass();
    if (!package->GetStorage() && !package->AllocateStorage()) return;
    void* storage = package->GetStorage();
    // An undeclared name or a member that is not a pointer is passed over, and the remaining
    // blocks are still set.
    for (const ConfigBlock& block : blocks)
        if (const ZUN::Metadata::Property* member = package->FindMember(block.name))
            if (member->bPointer) member->SetElement(storage, 0, block.record);
}

void* FindConfigBlock(void* packageObject, const char* name)
{
    auto* package = static_cast<ZUN::Metadata::DataPackageClass*>(packageObject);
    if (!package || !package->GetStorage()) return nullptr;
    const ZUN::Metadata::Property* member = package->FindMember(name);
    // The result is untyped: the caller's cast must match the type the member was declared with.
    return member && member->bPointer ? member->GetElementAddress(package->GetStorage(), 0) : nullptr;
}
