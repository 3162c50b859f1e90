// A game mode's companion of one save package: around each save operation on the package it
// binds the texts that describe the instance (and, for ghosts, the ghost), and may name the
// instance and its slot itself.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

namespace SaveGame {

class ISaveHelper {
public:
    virtual ~ISaveHelper() = default;
    // Before the operation starts; `key` is the one queued with it.
    virtual void Prepare(const ZUN::CObjectId& key) = 0;
    // The instance's name, or null to use the queued one.
    virtual const char* GetInstanceName() = 0;
    // The instance's slot, or -1 to use the queued one.
    virtual int32_t GetInstanceIndex() = 0;
    // Once the operation has ended: undoes Prepare.
    virtual void Release() = 0;
};

} // namespace SaveGame
