// Base of every part a race vehicle is assembled from (AI, play rules, damage, co-driver,
// motion seat). Data files name a component by its class id name in "ClassID".
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

namespace NET {
class BitStream;
}
class CXR_AIComponent;
class CXR_BaseVehicle;

class GameObjectComponent {
public:
    GameObjectComponent() = default;
    GameObjectComponent(const GameObjectComponent&) = delete;
    GameObjectComponent& operator=(const GameObjectComponent&) = delete;
    virtual ~GameObjectComponent() = default;

    // The hash of the class's fixed name, computed once; the same address every call.
    virtual const uint64_t* GetClassId() const;
    // Network synchronisation of the component's state; components without state send none.
    // Reading answers whether the record was applied: a refused one leaves the component as
    // it was.
    virtual void WriteState(NET::BitStream& stream) const {}
    virtual bool ReadState(NET::BitStream& stream) { return true; }

    // Read by the reflection ("ClassID"); nothing stores into it.
    uint64_t GetClassIdValue() const { return *GetClassId(); }
    // True when this component's class or one of its reflected ancestors has the id.
    bool IsOfClass(uint64_t classId) const;
    // The component as a computer driver, or null when it is none: what a dynamic_cast
    // gives, without its search (the drivers look at each other many times a step).
    virtual CXR_AIComponent* AsAIComponent() { return nullptr; }

    CXR_BaseVehicle* Owner = nullptr;

    ZUN_METADATA_DECLARE(GameObjectComponent);
};

// Gives a component class its id from its fixed name: one definition per class.
#define QEL_COMPONENT_CLASS_ID(Class, Name)                                                                  \
    const uint64_t* Class::GetClassId() const                                                                \
    {                                                                                                        \
        static const uint64_t s_id = ZUN::Hash64(Name);                                                      \
        return &s_id;                                                                                        \
    }
