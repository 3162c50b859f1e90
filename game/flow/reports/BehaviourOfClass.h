// A graphic component's first behaviour of a class, for the reports that read a car's
// behaviours: null without the component or such a behaviour.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"

template <class T>
T* FindBehaviourOfClass(GCLib::GraphicComponentInterface* component, uint32_t classId)
{
    for (size_t i = 0; component && i < component->GetBehaviourCount(); ++i) {
        GCLib::GraphicBehaviourInterface* b = component->GetBehaviourAt(i);
        if (b && b->GetClassId() == classId) return dynamic_cast<T*>(b);
    }
    return nullptr;
}
