// Makes the steps of save flows by the id of their class name, as the flows file names them
// in "BehaviourId". Steps come from the engine allocator and go back to it.
#pragma once
#include <cstdint>
#include <memory>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Registry.h"
#include "libs/genericlib/Singleton.h"
#include "libs/savesystem/BaseBehaviour.h"

namespace SaveSystem {

using BehaviourRegistry = ZUN::TRegistry<BaseBehaviour, uint64_t>;

struct BehaviourDeleter {
    void operator()(BaseBehaviour* behaviour) const { ::MemDeleteObject(behaviour); }
};
using BehaviourPtr = std::unique_ptr<BaseBehaviour, BehaviourDeleter>;

class BehaviourFactory : public ZUN::TSingleton<BehaviourFactory> {
public:
    // Registers the save system's own steps.
    BehaviourFactory();

    // A new step of that class, or null when no class of that name is registered.
    BehaviourPtr Create(const ZUN::CObjectId& id) const;
    // Registers (or replaces) the creator of a step class.
    bool Register(const ZUN::CObjectId& id, BehaviourRegistry::Creator creator);
    template <typename T>
    bool Register(const char* className)
    {
        return Register(ZUN::CObjectId(className), []() -> BaseBehaviour* { return MemNew<T>(); });
    }
};

} // namespace SaveSystem
