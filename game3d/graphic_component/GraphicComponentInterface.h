// A game object's drawable side as the race meets it: a vehicle's exterior graphics (its
// component slot 0), its cockpit graphics, the scene's components. Composite components
// are built from named child components.
#pragma once
#include <cstdint>

namespace GCLib {

class GraphicComponentInterface {
public:
    virtual ~GraphicComponentInterface() = default;
    // The child whose name has that 64-bit hash: composites search their children, a plain
    // component answers null.
    virtual GraphicComponentInterface* FindComponent(uint64_t nameHash) = 0;
};

} // namespace GCLib
