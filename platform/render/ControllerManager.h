// Makes engine controllers by their class id: a library registers a factory for each of its
// controller classes once, and code that only knows the id asks for a new one.
#pragma once
#include <cstdint>

#include "platform/render/Controller.h"

namespace ZUN {

class ControllerManager {
public:
    using Factory = CController* (*)();

    // A second factory for an id replaces the first; a null factory removes the id.
    static void Register(uint32_t classId, Factory factory);
    static bool IsRegistered(uint32_t classId);
    // A new controller holding one reference for the caller, or null for an unknown id.
    static CController* Create(uint32_t classId);
};

} // namespace ZUN
