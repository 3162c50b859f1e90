// Turns behaviour records into behaviours. The game installs its own factory, which knows
// its own kinds and passes every other record on to the library's.
#pragma once
#include "libs/cameralib/core/Behaviour.h"

namespace cameralib {

class CXR_BehaviourFactory {
public:
    CXR_BehaviourFactory() = default;
    // Also stops being the current factory.
    virtual ~CXR_BehaviourFactory();
    // Null for a record of a kind no behaviour answers to.
    virtual CXR_Behaviour* Create(const CXR_Behaviour::SXR_Params* record);
    virtual void Destroy(CXR_Behaviour* behaviour);

    // The factory all library code creates behaviours through; the library's own until
    // the game installs one.
    static CXR_BehaviourFactory* GetCurrent();
    static void SetCurrent(CXR_BehaviourFactory* factory);
};

} // namespace cameralib
